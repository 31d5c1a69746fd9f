/*
 * Runs a whole desk against the simulated phone box and works its query page through the widgets
 * an operator would use. Calls are made by box commands, whose events are delivered before the
 * next step, so the database and the page can be checked straight after. The tests compare three
 * views of the same calls: the rows counted in the database, the link numbers listed in the grid,
 * and the state the desk holds. Each test has a program directory of its own.
 */
#include "BoxScript.h"
#include "Controls.h"
#include "DeskLogin.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"

#include "app/Desk.h"
#include "box/SimulatedPhoneBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QtTest>

// The query page in the running desk: calls played on the simulated box are listed for their day,
// play back through the box, and a playback while a call is open does not lose that call.
class TestQueryRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void storedCallsAreListedAndPlayBack();
    void numberFilterListIsFilledAtStartUp();
};

namespace {

// Plays one box command and hands its events to the desk before returning. QVERIFY2 leaves just
// this function on a refusal: the test is marked as failed, but its later steps still run.
void run(SimulatedPhoneBox& box, const QStringList& command)
{
    QVERIFY2(!SimulatedPhoneBox::isRefusal(box.runCommand(command)), qPrintable(command.join(u' ')));
    deliverEvents(box);
}

void answeredCall(SimulatedPhoneBox& box, const QString& number)
{
    run(box, {QStringLiteral("ring"), number});
    run(box, {QStringLiteral("answer")});
    run(box, {QStringLiteral("hangup")});
}

// A failed query gives -1, which cannot be taken for an empty table.
int storedCalls(Desk& desk)
{
    QSqlQuery query(desk.database().connection());
    return query.exec(QStringLiteral("select count(*) from 电话通道表")) && query.next()
               ? query.value(0).toInt()
               : -1;
}

// Call rows count from 1 up to and including callRows(), so entry i of the returned list stands in
// grid row i + 1.
QStringList listed(Desk& desk)
{
    const RecordingQuery& query = desk.recordingQueryPage().query();
    QStringList links;
    for (int r = 1; r <= query.callRows(); ++r)
        links.append(query.grid().text(r, RecordingQuery::LinkNumberColumn));
    return links;
}

} // namespace

void TestQueryRoad::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The process id keeps test runs at the same time on sockets of their own. The name has to be
    // set before a test builds its Desk.
    qputenv("VOICEDESK_BOX_SOCKET",
            "voicedesk-box-tst-queryroad-" + QByteArray::number(QCoreApplication::applicationPid()));
}

void TestQueryRoad::storedCallsAreListedAndPlayBack()
{
    TempProgramDir home;
    PromptRecorder prompts;
    Desk desk;
    logInAtOnce(desk);
    desk.startApplication();
    SimulatedPhoneBox& box = desk.phoneBox();
    box.setAudioOutputEnabled(false);

    for (const char* number : {"13800000001", "13800000002", "13800000003"})
        answeredCall(box, QString::fromLatin1(number));
    QCOMPARE(storedCalls(desk), 3);

    desk.recordingQueryPage().pageShown(true);
    QCOMPARE(listed(desk).size(), 3);
    QCOMPARE(desk.queryState().queryStartTime, QDate::currentDate().toString("yyyy-MM-dd") + " 00:00:00");
    // With both bounds on yesterday, today's calls fall after the end and the list is empty.
    // Moving just the end to now brings all three back.
    const QDateTime yesterday = QDateTime::currentDateTime().addDays(-1);
    control<QDateTimeEdit>(desk.recordingQueryPage(), "日期框1")->setDateTime(yesterday);
    control<QDateTimeEdit>(desk.recordingQueryPage(), "日期框2")->setDateTime(yesterday);
    QTest::mouseClick(control<QPushButton>(desk.recordingQueryPage(), "位图按钮1查询"), Qt::LeftButton);
    QCOMPARE(listed(desk), QStringList{});
    control<QDateTimeEdit>(desk.recordingQueryPage(), "日期框2")->setDateTime(QDateTime::currentDateTime());
    QTest::mouseClick(control<QPushButton>(desk.recordingQueryPage(), "位图按钮1查询"), Qt::LeftButton);
    const QStringList links = listed(desk);
    QCOMPARE(links.size(), 3);

    // A call comes in and is answered; meanwhile the operator plays a stored call back.
    run(box, {QStringLiteral("ring"), QStringLiteral("13900000009")});
    run(box, {QStringLiteral("answer")});
    control<QTableView>(desk.recordingQueryPage(), "高级表格2")
        ->setCurrentIndex(desk.recordingQueryPage().grid().index(3, 1));
    // Grid row 3 is the third listed call, hence index 2 in links.
    QCOMPARE(desk.selection().linkNumber, links[2]);
    QVERIFY(control<QLabel>(desk.recordingQueryPage(), "时间标签42")
                ->text()
                .endsWith(QStringLiteral("  【数据】")));
    QTest::mouseClick(control<QPushButton>(desk.recordingQueryPage(), "播放按钮1"), Qt::LeftButton);
    QVERIFY2(box.statusText().contains(QStringLiteral("playing")), qPrintable(box.statusText()));
    QVERIFY(control<QCheckBox>(desk.recordingQueryPage(), "打开喇叭选择框6")->isChecked());
    QCOMPARE(desk.callState().callKind, CallState::Incoming);
    run(box, {QStringLiteral("hangup")});
    // The fourth row is the call that was open during the playback: hanging up still stored it.
    QCOMPARE(storedCalls(desk), 4);

    // 删除 stops the playback and leaves the call grey.
    QTest::mouseClick(control<QPushButton>(desk.recordingQueryPage(), "位图按钮1删除"), Qt::LeftButton);
    QVERIFY2(!box.statusText().contains(QStringLiteral("playing")), qPrintable(box.statusText()));
    QCOMPARE(prompts.texts().last(), QStringLiteral("删除成功！"));
    // The deleted call has to be listed still: a missing link would give -1 + 1 = row 0, which is
    // no call row.
    const int row = int(listed(desk).indexOf(links[2])) + 1;
    QCOMPARE(desk.recordingQueryPage().grid().background(row, 1), QColor(0x80, 0x80, 0x80));
    QCOMPARE(storedCalls(desk), 4);
}

void TestQueryRoad::numberFilterListIsFilledAtStartUp()
{
    TempProgramDir home;
    PromptRecorder prompts;
    {
        // The inner block ends the first desk before the second starts on the same directory, so
        // the second finds the stored call at its start.
        Desk desk;
        logInAtOnce(desk);
        desk.startApplication();
        desk.phoneBox().setAudioOutputEnabled(false);
        answeredCall(desk.phoneBox(), QStringLiteral("13800000001"));
        QCOMPARE(control<QComboBox>(desk.recordingQueryPage(), "组合框2")->count(),
                 1); // built at start-up only
    }
    Desk desk;
    logInAtOnce(desk);
    desk.startApplication();
    QComboBox* numbers = control<QComboBox>(desk.recordingQueryPage(), "组合框2");
    // One entry is there without any calls, as the first desk showed; the stored number comes
    // after it. The first entry stays selected and leaves the filter at "%".
    QCOMPARE(numbers->count(), 2);
    QCOMPARE(numbers->itemText(1), QStringLiteral("13800000001"));
    QCOMPARE(numbers->currentIndex(), 0);
    QCOMPARE(desk.queryState().phoneFilter, QStringLiteral("%"));
}

QTEST_MAIN(TestQueryRoad)
#include "tst_queryroad.moc"
