/*
 * Checks how report settings move between three places: the controls of the settings window, the
 * ReportSettings struct and a GBK-encoded INI file. Some cases open a window over a small Grid and
 * read its controls back by object name; others call ReportSettingsStore directly and look at the
 * file it leaves. Stored values are read when a window opens, so a case that needs them writes the
 * file first. Each case makes its own TempProgramDir before anything else, which keeps the
 * wfre.dmo of one case out of the next.
 */
#include "core/QueryState.h"
#include "output/QueryReport.h"
#include "output/ReportSettings.h"
#include "output/ReportSettingsWindow.h"
#include "platform/Gbk.h"
#include "platform/Grid.h"
#include "platform/IniFile.h"

#include "support/Controls.h"
#include "support/PromptRecorder.h"
#include "support/TempProgramDir.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Makes one title row above two empty data rows. The captions count from zero, so with 3 columns
// the last one reads 列2, and these texts are what the window offers in its column list.
void fillGrid(Grid& grid, int columns)
{
    grid.setSize(3, columns);
    grid.setFixedRows(1);
    for (int c = 0; c < columns; ++c)
        grid.setText(0, c, QStringLiteral("列%1").arg(c));
}

// Gives one bool for each entry, in list order. Only Qt::Checked counts as ticked, so a partially
// checked entry would read as false.
QList<bool> ticks(const ReportSettingsWindow& window)
{
    const QListWidget* columns = control<QListWidget>(window, "选择列表框");
    QList<bool> list;
    for (int i = 0; i < columns->count(); ++i)
        list.append(columns->item(i)->checkState() == Qt::Checked);
    return list;
}

// Returns the keys in the order they stand in the file, repeats included, so a caller can check
// the writing order too. The section line holds no '=' and drops out; a line such as 行高=8.5 gives
// 行高, and a further '=' inside a value does no harm because only the part before the first one is
// taken.
QStringList keysIn(const QByteArray& gbkFile)
{
    QStringList keys;
    for (const QString& line : Gbk::decode(gbkFile).split(u"\r\n"_qs, Qt::SkipEmptyParts))
        if (line.contains(u'='))
            keys.append(line.section(u'=', 0, 0));
    return keys;
}

} // namespace

class TestReportSettings : public QObject
{
    Q_OBJECT

private slots:
    // No settings file has been stored yet, so the controls show built-in defaults, apart from the
    // subtitle, which is put together from the two query times.
    void firstReportUsesTheDefaultsAndTheCallersSubtitle()
    {
        TempProgramDir home;
        Grid grid;
        fillGrid(grid, 3);
        QueryState query;
        query.queryStartTime = u"2026-12-01 00:00:00"_qs;
        // The doubled blank turns up again in the expected subtitle: the times are inserted as
        // text, not parsed and formatted anew.
        query.queryEndTime = u"2026-12-26  23:59:59"_qs;
        QPointer<ReportSettingsWindow> window = QueryReport::open(nullptr, grid, query);
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), u"录音记录表"_qs);
        QCOMPARE(control<QLineEdit>(*window, "标题编辑框")->text(), u"素鸢高级表格报表"_qs);
        QCOMPARE(control<QLineEdit>(*window, "副标题编辑框")->text(),
                 u"日期时间:2026-12-01 00:00:00至2026-12-26  23:59:59  制表人:会计"_qs);
        QCOMPARE(control<QLineEdit>(*window, "字体编辑框")->text(), u"黑体,14"_qs);
        QCOMPARE(control<QLineEdit>(*window, "副标题字体")->text(), u"宋体,9"_qs);
        QCOMPARE(control<QComboBox>(*window, "标题对齐方式组合框")->currentText(), u"居中"_qs);
        QCOMPARE(control<QComboBox>(*window, "副标题对齐方式组合框")->currentText(), u"左对齐"_qs);
        QCOMPARE(control<QComboBox>(*window, "纸型组合框")->currentText(), u"#A4纸"_qs);
        QCOMPARE(control<QComboBox>(*window, "打印方向组合框")->currentText(), u"#纵向"_qs);
        QCOMPARE(control<QComboBox>(*window, "双面打印组合框")->currentText(), u"否"_qs);
        QCOMPARE(control<QComboBox>(*window, "页号位置组合框")->currentText(), u"下中页号"_qs);
        for (QLineEdit* margin :
             {control<QLineEdit>(*window, "上边距编辑框"), control<QLineEdit>(*window, "下边距编辑框"),
              control<QLineEdit>(*window, "左边距编辑框"), control<QLineEdit>(*window, "右边距编辑框")})
            QCOMPARE(margin->text(), u"10"_qs);
        QCOMPARE(control<QLineEdit>(*window, "行高编辑框")->text(), u"6"_qs);
        // These two have no default number and start blank, unlike the margins and the row height.
        QVERIFY(control<QLineEdit>(*window, "行数编辑框")->text().isEmpty() &&
                control<QLineEdit>(*window, "字体大小")->text().isEmpty());
        QVERIFY(control<QRadioButton>(*window, "线型1")->isChecked());
        QVERIFY(control<QCheckBox>(*window, "序号")->isChecked() &&
                control<QCheckBox>(*window, "制表日期")->isChecked());
        // 全部选择框 is unticked although every column below is ticked: the box is not worked out from
        // the list.
        QVERIFY(!control<QCheckBox>(*window, "保存配置")->isChecked() &&
                !control<QCheckBox>(*window, "全部选择框")->isChecked());
        QCOMPARE(ticks(*window), QList<bool>({true, true, true}));
        QCOMPARE(control<QListWidget>(*window, "选择列表框")->item(2)->text(), u"列2"_qs);
        window->close();
    }

    void settingsRoundTripThroughTheFile()
    {
        TempProgramDir home;
        ReportSettings chosen;
        // The blanks around the title do not survive the round trip; it is expected back as 一月报表.
        chosen.title = u"  一月报表 "_qs;
        chosen.printedColumns = {true, false, true};
        chosen.titleFont = u"楷体,20"_qs;
        chosen.titleAlignment = 2;
        chosen.subtitle = u"副"_qs;
        chosen.subtitleFont = u"宋体,11"_qs;
        chosen.subtitleAlignment = 1;
        // The four margins differ, so a right margin that loads as 15 cannot have come from
        // another margin's key.
        chosen.topMargin = u"12"_qs;
        chosen.bottomMargin = u"13"_qs;
        chosen.leftMargin = u"14"_qs;
        chosen.rightMargin = u"15"_qs;
        chosen.paper = 6;
        chosen.orientation = 1;
        chosen.rowsPerPage = u"30"_qs;
        chosen.rowHeight = u"8.5"_qs;
        chosen.lineStyle = 4;
        chosen.duplex = 2;
        chosen.pageNumberPosition = 3;
        chosen.fontSize = u"11"_qs;
        chosen.serialColumn = false;
        chosen.dateLine = false;
        // Needed for the full set to be written. With false, save stores this flag alone, as
        // withoutSavingOnlyTheSaveFlagIsWritten shows.
        chosen.saveSettings = true;
        chosen.selectAll = true;
        IniFile file(home.file(u"wfre.dmo"_qs));
        QVERIFY(ReportSettingsStore::save(file, chosen));

        // List equality includes the order, so a new setting has to be entered here at the place
        // where save writes it.
        QCOMPARE(
            keysIn(readFileBytes(file.path())),
            QStringList({u"主标题"_qs,       u"打印字段"_qs, u"主字体"_qs,   u"主对齐"_qs,   u"副标题"_qs,
                         u"副字体"_qs,       u"副对齐"_qs,   u"上边距"_qs,   u"下边距"_qs,   u"左边距"_qs,
                         u"右边距"_qs,       u"纸型"_qs,     u"打印方向"_qs, u"行数"_qs,     u"行高"_qs,
                         u"线型"_qs,         u"双面打印"_qs, u"页号位置"_qs, u"字体大小"_qs, u"是否序号"_qs,
                         u"打印制表日期"_qs, u"保存配置"_qs, u"全选"_qs}));
        // Two notations are in use: column ticks become 1 and 0 joined by commas, so {true, false,
        // true} gives 1,0,1, while single flags are written as 真 or 假.
        QCOMPARE(file.read(ReportSettingsStore::section(), u"打印字段"_qs), u"1,0,1"_qs);
        QCOMPARE(file.read(ReportSettingsStore::section(), u"是否序号"_qs), u"假"_qs);

        ReportSettings loaded;
        // The list gets its size before loading because stored ticks are matched against the
        // number of columns. Starting with all true also means that the false in the middle can
        // only come from the file.
        loaded.printedColumns = {true, true, true};
        ReportSettingsStore::load(file, loaded);
        QCOMPARE(loaded.title, u"一月报表"_qs);
        QCOMPARE(loaded.printedColumns, chosen.printedColumns);
        QCOMPARE(loaded.titleFont, chosen.titleFont);
        QCOMPARE(loaded.titleAlignment, 2);
        QCOMPARE(loaded.subtitleAlignment, 1);
        QCOMPARE(loaded.rightMargin, u"15"_qs);
        QCOMPARE(loaded.paper, 6);
        QCOMPARE(loaded.orientation, 1);
        QCOMPARE(loaded.rowsPerPage, u"30"_qs);
        QCOMPARE(loaded.rowHeight, u"8.5"_qs);
        QCOMPARE(loaded.lineStyle, 4);
        QCOMPARE(loaded.duplex, 2);
        QCOMPARE(loaded.pageNumberPosition, 3);
        QCOMPARE(loaded.fontSize, u"11"_qs);
        QVERIFY(!loaded.serialColumn && !loaded.dateLine && loaded.saveSettings && loaded.selectAll);
    }

    // Saving is not all or nothing: a value that cannot be encoded makes save return false and
    // fill the error text, yet the other values are still written.
    void aTitleTheFileCannotHoldIsReportedAndTheRestKept()
    {
        TempProgramDir home;
        IniFile file(home.file(u"wfre.dmo"_qs));
        ReportSettings settings;
        settings.saveSettings = true;
        settings.title = u"月报\U0001F4C8"_qs; // no GBK form: it would be stored cut short
        settings.subtitle = u"副"_qs;
        QString error;
        QVERIFY(!ReportSettingsStore::save(file, settings, &error));
        QVERIFY(!error.isEmpty());
        // A null and an empty QString compare equal, so this accepts a key that is absent as well
        // as one with an empty value.
        QCOMPARE(file.read(ReportSettingsStore::section(), u"主标题"_qs), QString());
        QCOMPARE(file.read(ReportSettingsStore::section(), u"副标题"_qs), u"副"_qs);
    }

    void withoutSavingOnlyTheSaveFlagIsWritten()
    {
        TempProgramDir home;
        IniFile file(home.file(u"wfre.dmo"_qs));
        ReportSettings settings;
        settings.title = u"不存"_qs;
        ReportSettingsStore::save(file, settings);
        // The whole file is compared, so one extra key would fail the case.
        QCOMPARE(Gbk::decode(readFileBytes(file.path())), u"[高级表格打印]\r\n保存配置=假\r\n"_qs);
        ReportSettings loaded;
        ReportSettingsStore::load(file, loaded);
        // The title falls back to the default because 不存 never reached the file.
        QCOMPARE(loaded.title, u"素鸢高级表格报表"_qs);
    }

    // checkedLine counts from 1 like the names of the radio buttons; ticked holds one entry for
    // each grid column.
    void storedValuesAppliedToTheWindow_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("printFields");
        QTest::addColumn<QString>("lineStyle");
        QTest::addColumn<QList<bool>>("ticked");
        QTest::addColumn<int>("checkedLine");
        QTest::newRow("matching list") << 3 << "1,0,1"
                                       << "3" << QList<bool>{true, false, true} << 3;
        // Three stored parts cannot be assigned to four columns, so the stored list is ignored as
        // a whole and every column is ticked.
        QTest::newRow("grid has changed") << 4 << "1,0,1"
                                          << "2" << QList<bool>{true, true, true, true} << 2;
        // Only a part that is exactly 0 unticks a column; x and 真 both tick theirs.
        QTest::newRow("any other part ticks") << 3 << "x,0,真"
                                              << "5" << QList<bool>{true, false, true} << 5;
        // Line style 7 has no button and falls back to 1. The empty list does not fit two columns,
        // so both stay ticked.
        QTest::newRow("empty list") << 2 << ""
                                    << "7" << QList<bool>{true, true} << 1;
        // A list of the right length is obeyed even if it leaves no column ticked. An empty line
        // style also falls back to 1.
        QTest::newRow("all unticked") << 2 << "0,0"
                                      << "" << QList<bool>{false, false} << 1;
    }
    void storedValuesAppliedToTheWindow()
    {
        QFETCH(int, columns);
        QFETCH(QString, printFields);
        QFETCH(QString, lineStyle);
        QFETCH(QList<bool>, ticked);
        QFETCH(int, checkedLine);
        TempProgramDir home;
        IniFile file(home.file(u"wfre.dmo"_qs));
        file.write(ReportSettingsStore::section(), u"打印字段"_qs, printFields);
        file.write(ReportSettingsStore::section(), u"线型"_qs, lineStyle);
        file.write(ReportSettingsStore::section(), u"全选"_qs, u"真"_qs); // sets the box only
        file.write(ReportSettingsStore::section(), u"纸型"_qs, u"9"_qs);  // no such paper: the default
        Grid grid;
        fillGrid(grid, columns);
        // The bare file name is looked up in the temporary program directory, where the values
        // above were written. Called with 3 and 1 at the end, the window stays hidden; the last
        // case passes 2 and 1 and gets a visible one.
        ReportSettingsWindow* window = PrintGridReport(nullptr, grid, u"wfre.dmo"_qs, u"r"_qs, {}, {}, 3, 1);
        QVERIFY(!window->isVisible());
        QCOMPARE(ticks(*window), ticked);
        QVERIFY(control<QCheckBox>(*window, "全部选择框")->isChecked());
        QCOMPARE(control<QComboBox>(*window, "纸型组合框")->currentIndex(), 1);
        const QList<QRadioButton*> lines{
            control<QRadioButton>(*window, "线型1"), control<QRadioButton>(*window, "线型2"),
            control<QRadioButton>(*window, "线型3"), control<QRadioButton>(*window, "线型4"),
            control<QRadioButton>(*window, "线型5")};
        // Turns the 1-based style into a list position: style 3 is lines[2], which is 线型3.
        QVERIFY(lines[checkedLine - 1]->isChecked());
        window->close();
    }

    // A column's caption may stand in either of the two fixed rows. Column 0 has it in the first,
    // column 1 in the second, and column 2 has none but is still listed with empty text, so list
    // positions keep matching grid columns.
    void captionsComeFromTheTitleRows()
    {
        TempProgramDir home;
        Grid grid;
        grid.setSize(4, 3);
        grid.setFixedRows(2);
        grid.setText(0, 0, u"时间"_qs);
        grid.setText(1, 1, u"号码"_qs); // empty above it
        // The title passed in takes the place of the default one, while the empty subtitle
        // argument yields the built-in subtitle.
        ReportSettingsWindow* window =
            PrintGridReport(nullptr, grid, u"wfre.dmo"_qs, u"r"_qs, u"我的标题"_qs, {}, 3, 1);
        QCOMPARE(control<QListWidget>(*window, "选择列表框")->count(), 3);
        QCOMPARE(control<QListWidget>(*window, "选择列表框")->item(0)->text(), u"时间"_qs);
        QCOMPARE(control<QListWidget>(*window, "选择列表框")->item(1)->text(), u"号码"_qs);
        QCOMPARE(control<QListWidget>(*window, "选择列表框")->item(2)->text(), QString());
        QCOMPARE(control<QLineEdit>(*window, "标题编辑框")->text(), u"我的标题"_qs);
        QCOMPARE(control<QLineEdit>(*window, "副标题编辑框")->text(), u"制表人：霍霁舟"_qs);

        // 全选 ticks and unticks every column.
        control<QCheckBox>(*window, "全部选择框")->click();
        // With nothing stored the columns start ticked, so this click changes no tick; the second
        // click is the one that shows the box driving the list.
        QCOMPARE(ticks(*window), QList<bool>({true, true, true}));
        control<QCheckBox>(*window, "全部选择框")->click();
        QCOMPARE(ticks(*window), QList<bool>({false, false, false}));
        window->close();
    }

    // Replacing chooseFont keeps a real dialog from opening. The lambda holds offered and answer
    // by reference, so each click records the font the dialog would have started from and returns
    // whatever answer holds at that moment.
    void fontButtonsUseTheFontDialog()
    {
        TempProgramDir home;
        Grid grid;
        fillGrid(grid, 1);
        ReportSettingsWindow* window = PrintGridReport(nullptr, grid, u"wfre.dmo"_qs, u"r"_qs, {}, {}, 3, 1);
        QFont offered;
        // Empty stands for a cancelled dialog, after which the field must keep its text.
        std::optional<QFont> answer;
        window->chooseFont = [&](const QFont& initial, QWidget*) {
            offered = initial;
            return answer;
        };
        control<QLineEdit>(*window, "副标题字体")->setText(u"仿宋,10.7"_qs);
        control<QPushButton>(*window, "副标题字体按钮")->click(); // cancelled
        QCOMPARE(offered.family(), u"仿宋"_qs);
        // The size is cut to a whole number, not rounded: 10.7 is offered as 10. The field itself
        // still reads 10.7.
        QCOMPARE(offered.pointSize(), 10);
        QCOMPARE(control<QLineEdit>(*window, "副标题字体")->text(), u"仿宋,10.7"_qs);

        QFont picked(u"黑体"_qs);
        picked.setPointSize(16);
        answer = picked;
        control<QPushButton>(*window, "标题字体按钮")->click();
        // The dialog is offered the default 黑体,14 that the field held before the click; the picked
        // size 16 is written back afterwards.
        QCOMPARE(offered.family(), u"黑体"_qs);
        QCOMPARE(offered.pointSize(), 14);
        QCOMPARE(control<QLineEdit>(*window, "字体编辑框")->text(), u"黑体,16"_qs);

        control<QLineEdit>(*window, "字体编辑框")
            ->setText(u"隶书"_qs); // no size: the dialog starts from the default size
        control<QPushButton>(*window, "标题字体按钮")->click();
        QCOMPARE(offered.family(), u"隶书"_qs);
        QCOMPARE(offered.pointSize(), 9);
        window->close();
    }

    // Cancelling must write no file even with 保存配置 ticked, so ticking that box does not save by
    // itself.
    void cancelClosesWithoutSavingAndAReportReplacesTheOpenWindow()
    {
        TempProgramDir home;
        Grid grid;
        fillGrid(grid, 2);
        QPointer<ReportSettingsWindow> first =
            PrintGridReport(nullptr, grid, u"wfre.dmo"_qs, u"r"_qs, {}, {}, 2, 1);
        control<QCheckBox>(*first, "保存配置")->setChecked(true);
        control<QPushButton>(*first, "取消打印")->click();
        // The window is deleted a little after it closes, so the event loop has to run before the
        // pointer becomes null.
        QTRY_VERIFY(first.isNull());
        QVERIFY(!QFile::exists(home.file(u"wfre.dmo"_qs)));

        QPointer<ReportSettingsWindow> second =
            PrintGridReport(nullptr, grid, u"wfre.dmo"_qs, u"r"_qs, {}, {}, 2, 1);
        QPointer<ReportSettingsWindow> third =
            PrintGridReport(nullptr, grid, u"wfre.dmo"_qs, u"r"_qs, {}, {}, 2, 1);
        // Checked without waiting: the old window must already be destroyed when PrintGridReport
        // returns the new one.
        QVERIFY(second.isNull());
        QVERIFY(third && third->isVisible());
        third->close();
    }
};

QTEST_MAIN(TestReportSettings)
#include "tst_reportsettings.moc"
