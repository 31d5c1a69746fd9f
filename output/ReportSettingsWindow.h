#pragma once

#include "output/ReportLayout.h"
#include "output/ReportSettings.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Grid;
class QPrinter;
class ReportPrintJob;
namespace Ui {
class ReportSettingsWindow;
}

// The report window: the report's titles with their fonts and alignment, margins, paper, orientation,
// rows per page, row height, font size, duplex, page numbers, the captions' fill, the serial column, the
// date line, the border style and the columns to print, kept in the report settings file. 立即打印 and
// 打印预览 save the settings and build the report, whose pages are then painted a few at a time between
// events under a progress dialog; the window closes once the report has been printed (or its printing
// cancelled) or its preview has been closed, and 取消 closes it without saving.
class ReportSettingsWindow : public QWidget
{
    Q_OBJECT

public:
    struct Report
    {
        QString settingsPath;  // the report settings file
        QString reportName;    // the caption and the print job's name
        QString titleOverride; // replaces the stored title when not empty
        bool autoFit = true;
    };

    ReportSettingsWindow(const Grid& grid, Report report, QWidget* parent = nullptr);
    ~ReportSettingsWindow() override;

    // The window's choices as the builder and the settings file take them.
    ReportSettings settings() const;
    void setSettings(const ReportSettings& settings);
    void setSubtitle(const QString& subtitle);

    // Save, build and start printing to the default printer (or to the PDF file named by
    // VOICEDESK_PRINT_PDF); false when nothing is to be printed. printFinished() tells how it ended.
    bool printNow();
    // Save, build, paint and open the preview; false when no preview was opened (nothing to show, or its
    // painting was cancelled).
    bool previewNow();

    // The font and colour dialogs; tests answer in their place.
    std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)> chooseFont;
    std::function<QColor(const QColor& initial, QWidget* parent)> chooseColor;

    // Where the report template is read from (a test may point it elsewhere).
    void setTemplatePath(const QString& path) { m_templatePath = path; }

signals:
    void previewOpened(QWidget* preview);
    // printed: every page went to the printer or the PDF file; false when cancelled or refused.
    void printFinished(bool printed);

private:
    void listGridColumns();
    void chooseFontFor(class QLineEdit* box);
    void setCaptionBackground(const QColor& color);
    std::optional<ReportLayout> saveAndBuild();

    std::unique_ptr<Ui::ReportSettingsWindow> m_ui;
    QPointer<const Grid> m_grid;
    Report m_report;
    QColor m_captionBackground;
    QString m_templatePath;
    std::optional<ReportLayout> m_layout;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<ReportPrintJob> m_printJob; // goes before the printer it paints on
};

// The one entry of reports: opens the report window for the grid, filled from the settings file in the
// program directory, with the subtitle when one is given, and then prints at once (mode 0), previews at
// once (mode 1) or shows the window (mode 2). A window still open from an earlier call is closed first.
ReportSettingsWindow* PrintGridReport(QWidget* parent, const Grid& grid, const QString& settingsFileName,
                                      const QString& reportName, const QString& title,
                                      const QString& subtitle, int mode, int autoFit);
