/*
 * Offers the choices for a grid report and turns them into a printed or previewed one.
 * PrintGridReport() builds the window; the constructor fills it from the grid's columns and the
 * stored settings. Printing and previewing share one path: settings() reads the controls,
 * saveAndBuild() stores them and builds the layout, and a ReportPrintJob paints that layout. The
 * window is then hidden rather than closed, because it owns the layout and the printer that the
 * job or the preview works with.
 */
#include "output/ReportSettingsWindow.h"

#include "output/ReportBuilder.h"
#include "output/ReportPainter.h"
#include "output/ReportPrintJob.h"
#include "platform/Grid.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/Prompt.h"
#include "ui_ReportSettingsWindow.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

namespace {

// Clears itself when the window is destroyed, so it is set as long as a window object exists,
// hidden ones included.
QPointer<ReportSettingsWindow> g_openWindow;

// The little pictures beside the border styles: a table of 3 x 3 cells with the lines the style draws.
QPixmap lineStylePicture(int style)
{
    QPixmap picture(72, 42);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(Qt::black);
    const QRect outer(6, 5, 60, 32);
    const int rowY[] = {outer.top() + 10, outer.top() + 21};
    const int colX[] = {outer.left() + 20, outer.left() + 40};
    // Style 1 draws the full grid; 2 has the frame and the line under the caption; 3 adds row
    // lines, with column lines inside the caption alone; 4 runs the columns to the bottom without
    // lines between the data rows. In style 1 the caption line comes from innerRows.
    const bool captionAll = style != 1;
    const bool innerRows = style == 1 || style == 3;
    const bool innerColumns = style == 1 || style == 4;
    p.fillRect(QRect(outer.left(), outer.top(), outer.width(), 10), QColor(0xE0, 0xE0, 0xE0));
    p.drawRect(outer);
    if (captionAll || innerRows)
        p.drawLine(outer.left(), rowY[0], outer.right(), rowY[0]);
    if (innerRows)
        p.drawLine(outer.left(), rowY[1], outer.right(), rowY[1]);
    for (int x : colX) {
        if (innerColumns)
            p.drawLine(x, outer.top(), x, outer.bottom());
        else if (captionAll && style != 2)
            p.drawLine(x, outer.top(), x, rowY[0]);
    }
    return picture;
}

} // namespace

ReportSettingsWindow::ReportSettingsWindow(const Grid& grid, Report report, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ui(std::make_unique<Ui::ReportSettingsWindow>()), m_grid(&grid),
      m_report(std::move(report))
{
    m_ui->setupUi(this);
    // close() destroys the window through a deferred delete, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui->标签7->hide();
    const QList<QLabel*> pictures{m_ui->图片框1, m_ui->图片框2, m_ui->图片框3, m_ui->图片框4};
    for (int i = 0; i < pictures.size(); ++i)
        pictures[i]->setPixmap(lineStylePicture(i + 1));

    chooseFont = [](const QFont& initial, QWidget* parent) -> std::optional<QFont> {
        // On cancel the dialog hands back the initial font, so this flag is what tells a choice
        // from a cancellation.
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, parent);
        if (!ok)
            return std::nullopt;
        return font;
    };
    chooseColor = [](const QColor& initial, QWidget* parent) {
        return QColorDialog::getColor(initial, parent);
    };

    connect(m_ui->标题字体按钮, &QAbstractButton::clicked, this, [this] { chooseFontFor(m_ui->字体编辑框); });
    connect(m_ui->副标题字体按钮, &QAbstractButton::clicked, this,
            [this] { chooseFontFor(m_ui->副标题字体); });
    connect(m_ui->标题背景色, &QAbstractButton::clicked, this, [this] {
        const QColor chosen = chooseColor(m_captionBackground, this);
        // A cancelled colour dialog returns an invalid colour, which keeps the present fill.
        if (chosen.isValid())
            setCaptionBackground(chosen);
    });
    // Unlike toggled, clicked is not emitted by setChecked(), so restoring the box in
    // setSettings() leaves the items' ticks alone.
    connect(m_ui->全部选择框, &QAbstractButton::clicked, this, [this](bool ticked) {
        for (int i = 0; i < m_ui->选择列表框->count(); ++i)
            m_ui->选择列表框->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    });
    connect(m_ui->取消打印, &QAbstractButton::clicked, this, &QWidget::close);
    connect(m_ui->立即打印按钮, &QAbstractButton::clicked, this, &ReportSettingsWindow::printNow);
    connect(m_ui->打印预览, &QAbstractButton::clicked, this, &ReportSettingsWindow::previewNow);

    setWindowTitle(m_report.reportName);
    // The order matters: the list is filled first so that settings() has the captions and ticks
    // that load() matches 打印字段 against, and the fill is set so that it passes through settings()
    // and setSettings() unchanged. The caller's title comes last, or the stored one would replace
    // it.
    listGridColumns();
    setCaptionBackground(grid.fixedBackground());
    ReportSettings stored = settings();
    ReportSettingsStore::load(IniFile(m_report.settingsPath), stored);
    setSettings(stored);
    if (!m_report.titleOverride.isEmpty())
        m_ui->标题编辑框->setText(m_report.titleOverride);
}

// Defined here because destroying the unique_ptr members needs the complete types, which the
// header merely declares.
ReportSettingsWindow::~ReportSettingsWindow() = default;

// Adds one item per column in grid order, so an item's index is its column number. It appends
// without clearing, so a second call would list the columns twice.
void ReportSettingsWindow::listGridColumns()
{
    const Grid& grid = *m_grid;
    const int fixedRows = std::max(grid.fixedRows(), 1);
    for (int c = 0; c < grid.columns(); ++c) {
        // The first text of the column within its title rows.
        QString caption = grid.text(0, c);
        // With two title rows holding an empty text and 单价, the caption becomes 单价. A column
        // without text there still gets its item, which keeps the indexes aligned.
        for (int r = 1; caption.isEmpty() && r < fixedRows; ++r)
            caption = grid.text(r, c);
        auto* item = new QListWidgetItem(caption, m_ui->选择列表框);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    }
}

void ReportSettingsWindow::setCaptionBackground(const QColor& color)
{
    m_captionBackground = color;
    m_ui->标题背景色->setStyleSheet(QStringLiteral("background-color: %1;").arg(color.name()));
}

// Takes the texts unchecked, so a margin or size that is not a number is passed on as typed.
ReportSettings ReportSettingsWindow::settings() const
{
    ReportSettings s;
    const Ui::ReportSettingsWindow& ui = *m_ui;
    s.title = ui.标题编辑框->text();
    for (int i = 0; i < ui.选择列表框->count(); ++i) {
        s.columnCaptions.append(ui.选择列表框->item(i)->text());
        s.printedColumns.append(ui.选择列表框->item(i)->checkState() == Qt::Checked);
    }
    s.titleFont = ui.字体编辑框->text();
    s.titleAlignment = ui.标题对齐方式组合框->currentIndex();
    s.subtitle = ui.副标题编辑框->text();
    s.subtitleFont = ui.副标题字体->text();
    s.subtitleAlignment = ui.副标题对齐方式组合框->currentIndex();
    s.topMargin = ui.上边距编辑框->text();
    s.bottomMargin = ui.下边距编辑框->text();
    s.leftMargin = ui.左边距编辑框->text();
    s.rightMargin = ui.右边距编辑框->text();
    s.paper = ui.纸型组合框->currentIndex();
    s.orientation = ui.打印方向组合框->currentIndex();
    s.rowsPerPage = ui.行数编辑框->text();
    s.rowHeight = ui.行高编辑框->text();
    s.lineStyle = ui.线型1->isChecked()   ? 1
                  : ui.线型2->isChecked() ? 2
                  : ui.线型3->isChecked() ? 3
                  : ui.线型4->isChecked() ? 4
                                          : 5;
    s.duplex = ui.双面打印组合框->currentIndex();
    s.pageNumberPosition = ui.页号位置组合框->currentIndex();
    s.fontSize = ui.字体大小->text();
    s.serialColumn = ui.序号->isChecked();
    s.dateLine = ui.制表日期->isChecked();
    s.saveSettings = ui.保存配置->isChecked();
    s.selectAll = ui.全部选择框->isChecked();
    s.captionBackground = m_captionBackground;
    return s;
}

void ReportSettingsWindow::setSettings(const ReportSettings& s)
{
    Ui::ReportSettingsWindow& ui = *m_ui;
    ui.标题编辑框->setText(s.title);
    // Stops at the shorter of the two lists; items beyond the given ticks keep their state.
    for (int i = 0; i < ui.选择列表框->count() && i < s.printedColumns.size(); ++i)
        ui.选择列表框->item(i)->setCheckState(s.printedColumns[i] ? Qt::Checked : Qt::Unchecked);
    ui.字体编辑框->setText(s.titleFont);
    ui.标题对齐方式组合框->setCurrentIndex(s.titleAlignment);
    ui.副标题编辑框->setText(s.subtitle);
    ui.副标题字体->setText(s.subtitleFont);
    ui.副标题对齐方式组合框->setCurrentIndex(s.subtitleAlignment);
    ui.上边距编辑框->setText(s.topMargin);
    ui.下边距编辑框->setText(s.bottomMargin);
    ui.左边距编辑框->setText(s.leftMargin);
    ui.右边距编辑框->setText(s.rightMargin);
    ui.纸型组合框->setCurrentIndex(s.paper);
    ui.打印方向组合框->setCurrentIndex(s.orientation);
    ui.行数编辑框->setText(s.rowsPerPage);
    ui.行高编辑框->setText(s.rowHeight);
    const QList<QRadioButton*> lines{ui.线型1, ui.线型2, ui.线型3, ui.线型4, ui.线型5};
    // The clamp keeps the index inside the list: 0 selects style 1 and 9 selects style 5.
    lines[std::clamp(s.lineStyle, 1, 5) - 1]->setChecked(true);
    ui.双面打印组合框->setCurrentIndex(s.duplex);
    ui.页号位置组合框->setCurrentIndex(s.pageNumberPosition);
    ui.字体大小->setText(s.fontSize);
    ui.序号->setChecked(s.serialColumn);
    ui.制表日期->setChecked(s.dateLine);
    ui.保存配置->setChecked(s.saveSettings);
    ui.全部选择框->setChecked(s.selectAll); // only the box: the items keep their ticks
    // A default ReportSettings carries an invalid colour, which leaves the current fill alone.
    if (s.captionBackground.isValid())
        setCaptionBackground(s.captionBackground);
}

void ReportSettingsWindow::setSubtitle(const QString& subtitle)
{
    m_ui->副标题编辑框->setText(subtitle);
}

// Goes from the box's text to a font and back: choosing 宋体 at 12 points writes "宋体,12". A
// cancelled dialog leaves the text as it was.
void ReportSettingsWindow::chooseFontFor(QLineEdit* box)
{
    const auto [name, size] = ReportBuilder::fontOf(box->text(), QStringLiteral("宋体"), 9);
    QFont initial(name);
    // Qt rejects point sizes of zero or less, so the dialog opens at 1 or more.
    initial.setPointSize(std::max(int(size), 1));
    const std::optional<QFont> chosen = chooseFont(initial, this);
    if (chosen)
        box->setText(chosen->family() + u',' + QString::number(chosen->pointSize()));
}

// One snapshot of the controls serves both the file and the builder, so both get the same choices.
// An empty result means that the grid has gone or the builder refused; the callers then stop
// before hiding the window.
std::optional<ReportLayout> ReportSettingsWindow::saveAndBuild()
{
    const ReportSettings s = settings();
    IniFile file(m_report.settingsPath);
    // The report is still built from what the window shows; only keeping the settings failed.
    if (QString error; !ReportSettingsStore::save(file, s, &error))
        Prompt::show(error, QString(), Prompt::Buttons::Ok, Prompt::Icon::Warning, this);
    // The QPointer turns null if the grid was destroyed while the window was open; the settings
    // have been saved by then.
    if (!m_grid)
        return std::nullopt;

    // Shown while the report is built; drawn at once, without letting other events run meanwhile.
    m_ui->标签7->show();
    m_ui->标签7->repaint();
    ReportBuilder builder(*m_grid, s);
    builder.setAutoFit(m_report.autoFit);
    builder.setDocumentName(m_report.reportName);
    if (!m_templatePath.isEmpty())
        builder.setTemplatePath(m_templatePath);
    setWindowTitle(s.title.trimmed());
    std::optional<ReportLayout> layout = builder.build();
    m_ui->标签7->hide();
    if (!layout)
        builder.showRefusal(this);
    return layout;
}

// Returns true once the job has started; printFinished() follows. m_printJob is not reset
// afterwards, so a window starts at most one job. A refused build leaves it null, and the operator
// can change the settings and try again.
bool ReportSettingsWindow::printNow()
{
    if (m_printJob)
        return false; // the report is printing already
    m_layout = saveAndBuild();
    if (!m_layout)
        return false;
    hide();
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QString pdf = qEnvironmentVariable("VOICEDESK_PRINT_PDF");
    // With the variable set the pages go to that file, and the check for a default printer is
    // skipped.
    if (!pdf.isEmpty()) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(pdf);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        Prompt::show(QStringLiteral("没有可用的打印机。"), QString(), Prompt::Buttons::Ok,
                     Prompt::Icon::Warning, parentWidget());
        close();
        return false;
    }
    ReportPainter::preparePrinter(*m_layout, *m_printer);
    m_printJob = std::make_unique<ReportPrintJob>(*m_layout, *m_printer, ReportPrintJob::Purpose::Print,
                                                  parentWidget());
    // Connected before start(), so an end reported from within start() is not missed. The deferred
    // delete behind close() keeps the job alive until its own signal has returned.
    connect(m_printJob.get(), &ReportPrintJob::finished, this, [this](bool printed) {
        emit printFinished(printed);
        close();
    });
    m_printJob->start();
    return true;
}

bool ReportSettingsWindow::previewNow()
{
    m_layout = saveAndBuild();
    if (!m_layout)
        return false;
    hide();
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    ReportPainter::preparePrinter(*m_layout, *m_printer);
    auto* preview = new QPrintPreviewDialog(m_printer.get(), parentWidget());
    preview->setWindowTitle(QStringLiteral("打印预览"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // Shared because the handler outlives this method: a later change of page settings paints
    // again and may write the flag after previewNow() has returned.
    auto cancelled = std::make_shared<bool>(false);
    // The preview asks for every page at once, when it opens and again after each change of its page
    // settings, and its print button asks the same for the printer: the pages are painted a few at a
    // time in between events all the same, and the request returns once they are all there.
    connect(
        preview, &QPrintPreviewDialog::paintRequested, this, [this, preview, cancelled](QPrinter* printer) {
            // In preview mode QPrinter paints through an engine that reports itself as Picture;
            // the preview's print button brings the real one.
            const bool previewing =
                printer->paintEngine() && printer->paintEngine()->type() == QPaintEngine::Picture;
            // Over the preview once it shows, over the desk while it is being made.
            QWidget* over = preview->isVisible() ? static_cast<QWidget*>(preview) : parentWidget();
            ReportPrintJob job(*m_layout, *printer,
                               previewing ? ReportPrintJob::Purpose::Preview : ReportPrintJob::Purpose::Print,
                               over);
            // Cancelling a print leaves the preview open; it is an incomplete preview that gets
            // dismissed.
            if (!job.exec() && previewing) {
                // A preview of some pages only is not the report: it goes, as the report window does.
                *cancelled = true;
                // Deferred, because the preview is still inside its own request for pages here.
                QTimer::singleShot(0, preview, &QDialog::reject);
            }
        });
    // The report window goes once the preview has gone.
    connect(preview, &QDialog::finished, this, &QWidget::close);
    // open() returns without waiting for the dialog to end, but the first painting happens inside
    // the call, so the flag can be tested right after it.
    preview->open();
    if (*cancelled) {
        preview->reject(); // before it is ever drawn
        return false;
    }
    emit previewOpened(preview);
    return true;
}

// The returned window deletes itself on closing, and a failed print has already scheduled that, so
// a caller that keeps the pointer should hold it in a QPointer.
ReportSettingsWindow* PrintGridReport(QWidget* parent, const Grid& grid, const QString& settingsFileName,
                                      const QString& reportName, const QString& title,
                                      const QString& subtitle, int mode, int autoFit)
{
    // Each report reads the columns and the settings afresh.
    if (g_openWindow) {
        // close() merely schedules the deletion; the explicit delete destroys the old window, with
        // a print job it may still hold, before the new one is built. If the window has gone by
        // then, the QPointer is null and delete does nothing.
        g_openWindow->close();
        delete g_openWindow.data();
    }
    ReportSettingsWindow::Report report{ProgramDir::file(settingsFileName), reportName, title, autoFit != 0};
    auto* window = new ReportSettingsWindow(grid, report, parent);
    g_openWindow = window;
    // Set after the constructor, whose loaded settings would otherwise replace it. Like the title
    // passed in, it becomes the window's text, so saveAndBuild() hands it to the store too.
    if (!subtitle.isEmpty())
        window->setSubtitle(subtitle);
    switch (mode) {
    case 0:
        window->printNow();
        break;
    case 1:
        window->previewNow();
        break;
    case 2:
        window->show();
        break;
    // Another number leaves the window built but hidden, and it is still returned.
    default:
        break;
    }
    return window;
}
