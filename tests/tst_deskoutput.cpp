/*
 * Checks that the print button of the query page opens a report window filled from the desk's
 * query grid and stored query range, by preparing both on a live desk, clicking, and reading the
 * window found among the top-level widgets.
 */
#include "app/Desk.h"
#include "output/ReportSettingsWindow.h"
#include "platform/Grid.h"
#include "support/Controls.h"

#include "support/PromptRecorder.h"
#include "support/TempProgramDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// Gives null when no report window is visible, so the caller must test the result before using it.
ReportSettingsWindow* openReportWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<ReportSettingsWindow*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

} // namespace

// The query page's 打印 reaches the report with the query grid and the range of the last query.
class TestDeskOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("VOICEDESK_BOX_SOCKET",
                "voicedesk-box-tst-deskoutput-" + QByteArray::number(QCoreApplication::applicationPid()));
    }

    void printButtonOpensTheReportOfTheQueryGrid()
    {
        TempProgramDir home;
        PromptRecorder prompts;
        // Declared last and so destroyed first, while the prompt recorder and the program folder
        // still exist.
        Desk desk;

        Grid& grid = desk.recordingQueryPage().grid();
        grid.setSize(3, 2);
        grid.setFixedRows(1);
        grid.setText(0, 1, u"对方号码"_qs);
        desk.queryState().queryStartTime = u"2026-12-01 00:00:00"_qs;
        // The two blanks before the time are deliberate input: the subtitle must repeat them
        // unchanged.
        desk.queryState().queryEndTime = u"2026-12-26  23:59:59"_qs;
        control<QPushButton>(desk.recordingQueryPage(), "位图按钮1打印")->click();
        ReportSettingsWindow* window = openReportWindow();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), u"录音记录表"_qs);
        QCOMPARE(control<QLineEdit>(*window, "副标题编辑框")->text(),
                 u"日期时间:2026-12-01 00:00:00至2026-12-26  23:59:59  制表人:会计"_qs);
        // List item 1 stands for grid column 1, whose heading was set in fixed row 0.
        QCOMPARE(control<QListWidget>(*window, "选择列表框")->item(1)->text(), u"对方号码"_qs);
        window->close();
        QVERIFY(prompts.requests.isEmpty());
    }
};

QTEST_MAIN(TestDeskOutput)
#include "tst_deskoutput.moc"
