#pragma once

#include "output/ReportLayout.h"
#include "output/ReportSettings.h"
#include "output/ReportTemplate.h"

#include <QDate>

#include <optional>

class Grid;

// Lays out the report of a grid from the report window's settings: title row, subtitle row with the
// optional date line, the column captions (the grid's title rows, with their merged ranges), one row per
// further grid row, an optional serial column, borders, fonts, alignment, column widths, row heights and
// the page. A refusal (no column chosen, no template) gives no layout and the message to show.
class ReportBuilder
{
public:
    enum class Refusal
    {
        None,
        NoColumns,
        NoTemplate
    };

    ReportBuilder(const Grid& grid, const ReportSettings& settings);

    // 1: column widths fitted to the texts; 0: taken from the grid's widths.
    void setAutoFit(bool autoFit) { m_autoFit = autoFit; }
    void setTemplatePath(const QString& path) { m_templatePath = path; }
    void setToday(const QDate& today) { m_today = today; }
    void setDocumentName(const QString& name) { m_documentName = name; }

    std::optional<ReportLayout> build();
    Refusal refusal() const { return m_refusal; }
    // Shows the message of the last refusal.
    void showRefusal(QWidget* parent) const;

    // The number at the start of a box's text ("8.5" -> 8.5, "" -> 0).
    static double numberIn(const QString& text);
    // "黑体,14": a font name and a size; a missing part takes the fallback's.
    static std::pair<QString, double> fontOf(const QString& text, const QString& fallbackName,
                                             double fallbackSize);
    // The width of a text in the report's measure, by its GBK byte length.
    static int gbkLength(QStringView text);

private:
    void fitColumnsToTexts(ReportLayout& layout) const;
    void mergeCaptionRanges(ReportLayout& layout, const std::vector<int>& chosen, int firstColumn,
                            int fixedRows) const;

    const Grid& m_grid;
    ReportSettings m_settings;
    bool m_autoFit = true;
    QString m_templatePath;
    QDate m_today;
    QString m_documentName;
    Refusal m_refusal = Refusal::None;
};
