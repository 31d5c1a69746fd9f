/*
 * Drives the real query page inside a MainWindow, with a temporary database and a fake phone box
 * in place of the device. Clicks, key presses and changed selections go in through controls looked
 * up by name; the results are read from the query's grid, the shared state, the recorded prompts
 * and the calls the fake box received. Page builds this set-up anew for each test and attaches
 * query, playback and tab access to the page. The last test damages the database file after a
 * first listing and checks what stays on show.
 */
#include "CallTablesDatabase.h"
#include "Controls.h"
#include "DatabaseDamage.h"
#include "FakePhoneBox.h"
#include "PromptRecorder.h"
#include "StoredCalls.h"
#include "TempProgramDir.h"
#include "TestFiles.h"

#include "app/MainWindow.h"
#include "core/QueryState.h"
#include "core/Selection.h"
#include "core/StartupSettings.h"
#include "database/CallStorageCheck.h"
#include "query/PlaybackBar.h"
#include "query/RecordingPlayback.h"
#include "query/RecordingQuery.h"
#include "query/RecordingQueryPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// The query page's controls wired to the query and the playback: filters, spin buttons, check boxes,
// date boxes, the buttons, the grid's selection and the playback bar.
class TestRecordingQueryPage : public QObject
{
    Q_OBJECT

private slots:
    // Test mode sends QStandardPaths to locations of its own, so a test run does not touch the
    // user's files and settings there.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void filterBoxesSetTheFiltersOnlyWhenTheirSelectionChanges();
    void spinButtonsMoveADay_data();
    void spinButtonsMoveADay();
    void checkBoxesEnableTheirEditBoxes();
    void dateBoxesShowChineseWeekdays();
    void queryButtonAndRefusal();
    void contactQueryShowsThePageAndListsTheContactsCalls();
    void selectingDeletingAndEditingTheSelectedCall();
    void playbackBar();
    void listThatCannotBeReadKeepsWhatItShowedAndSaysWhy_data();
    void listThatCannotBeReadKeepsWhatItShowedAndSaysWhy();
};

namespace {

// The order of the members matters: page is a reference into window, and query and playback are
// built from the members above them. Each must be declared after what it uses.
struct Page
{
    Page()
        : db(home.file(QStringLiteral("pkdrm.sj"))), query(db.handle(), state, selection),
          page(window.queryPage()),
          playback(db.handle(), box, settings, selection, home.file(QStringLiteral("cache")))
    {
        // The page reaches the tab widget through these two functions. Its checks of the current
        // tab and its change to the query page therefore act on the real tabs of this window.
        page.attach(
            query, playback, [this] { return tabs()->currentIndex(); },
            [this](int index) { tabs()->setCurrentIndex(index); });
        // The fake box has to report a successful start, and the settings have to name audio in
        // the database as the source of recordings, before a test uses the playback.
        box.answer(BoxPlayback::Start, "1");
        settings.recordingInDatabase = StartupSettings::RecordingInDatabase::Audio;
        storeCall(db, {"2405010001", "2024-05-01 09:00:00", "", "13800000001", "呼入", "12", ""});
        storeCall(db, {"2405010002", "2024-05-01 10:00:00", "888", "", "呼出", "5", ""});
        // Only the earlier call has a recording, two seconds of silence. In the newest-first list
        // it is row 2, the row that the tests of selection and playback use.
        storeRecording(db, QStringLiteral("2405010001"), silentWav(2));
        setRange(QDate(2024, 5, 1), QDate(2024, 5, 1));
    }
    QTabWidget* tabs() { return control<QTabWidget>(window, "高级选择夹1"); }
    // Both boxes get the time 10:00, so equal days give equal values and pass the check that the
    // start is not after the end.
    void setRange(const QDate& start, const QDate& end)
    {
        control<QDateTimeEdit>(page, "日期框1")->setDateTime(QDateTime(start, QTime(10, 0)));
        control<QDateTimeEdit>(page, "日期框2")->setDateTime(QDateTime(end, QTime(10, 0)));
    }
    QStringList listed() const
    {
        QStringList links;
        for (int r = 1; r <= query.callRows(); ++r)
            links.append(query.grid().text(r, RecordingQuery::LinkNumberColumn));
        return links;
    }
    // Changing the view's current cell takes the same way as a user's choice in the table. The row
    // counts from the header, so 1 is the newest call.
    void selectRow(int row)
    {
        control<QTableView>(page, "高级表格2")->setCurrentIndex(page.grid().index(row, 1));
    }

    PromptRecorder prompts;
    TempProgramDir home;
    CallTablesDatabase db;
    MainWindow window;
    QueryState state;
    Selection selection;
    RecordingQuery query;
    RecordingQueryPage& page;
    FakePhoneBox box;
    StartupSettings settings;
    RecordingPlayback playback;
};

} // namespace

void TestRecordingQueryPage::filterBoxesSetTheFiltersOnlyWhenTheirSelectionChanges()
{
    Page p;
    p.page.fillNumberFilterList();
    QComboBox* numbers = control<QComboBox>(p.page, "组合框2");
    // ALL, the dialled 888 and the caller 13800000001. ALL stands for the filter "%", which
    // matches any number.
    QCOMPARE(numbers->count(), 3);
    QCOMPARE(numbers->currentIndex(), 0);
    QCOMPARE(p.state.phoneFilter, QStringLiteral("%"));

    numbers->setCurrentIndex(numbers->findText(QStringLiteral("888")));
    QCOMPARE(p.state.phoneFilter, QStringLiteral("888"));
    control<QComboBox>(p.page, "组合框3方向")->setCurrentIndex(1);
    control<QComboBox>(p.page, "组合框4类型")->setCurrentIndex(2);
    QCOMPARE(p.state.direction, QueryState::Direction::Dialled);
    QCOMPARE(p.state.callType, QueryState::CallType::Outgoing);

    // The query reads the filters, not the boxes: a box changed without its signal changes nothing.
    {
        // Moves the box without its signal, so box and state now disagree on purpose: the box
        // shows item 2 while the state still says Dialled.
        const QSignalBlocker blocker(control<QComboBox>(p.page, "组合框3方向"));
        control<QComboBox>(p.page, "组合框3方向")->setCurrentIndex(2);
    }
    control<QComboBox>(p.page, "组合框3方向")
        ->setCurrentIndex(2); // the same item again: no change of selection
    QCOMPARE(p.state.direction, QueryState::Direction::Dialled);
    QTest::mouseClick(control<QPushButton>(p.page, "位图按钮1查询"), Qt::LeftButton);
    // 888, Dialled and Outgoing fit this one call. Had the query read the direction from the box,
    // which now stands for incoming calls, the list would be empty.
    QCOMPARE(p.listed(), QStringList{"2405010002"});

    numbers->setCurrentIndex(0);
    control<QComboBox>(p.page, "组合框3方向")->setCurrentIndex(0);
    control<QComboBox>(p.page, "组合框4类型")->setCurrentIndex(0);
    QCOMPARE(p.state.phoneFilter, QStringLiteral("%"));
    QCOMPARE(p.state.direction, QueryState::Direction::All);
    QCOMPARE(p.state.callType, QueryState::CallType::All);
}

void TestRecordingQueryPage::spinButtonsMoveADay_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QDateTime>("to");
    // The odd time shows that a step changes the date alone and keeps hours, minutes and seconds,
    // even where the box does not display the seconds.
    const QTime t(23, 30, 15);
    QTest::newRow("into the next year")
        << 1 << QDateTime(QDate(2024, 12, 31), t) << 1 << QDateTime(QDate(2025, 1, 1), t);
    QTest::newRow("back into the last year")
        << 2 << QDateTime(QDate(2025, 1, 1), t) << -1 << QDateTime(QDate(2024, 12, 31), t);
    QTest::newRow("leap day") << 1 << QDateTime(QDate(2024, 2, 28), t) << 1
                              << QDateTime(QDate(2024, 2, 29), t);
    // 2023 is no leap year, so the day after 28 February is 1 March; the row above has 29 February
    // 2024.
    QTest::newRow("end of February") << 2 << QDateTime(QDate(2023, 2, 28), t) << 1
                                     << QDateTime(QDate(2023, 3, 1), t);
    QTest::newRow("back across a month")
        << 1 << QDateTime(QDate(2024, 5, 1), t) << -1 << QDateTime(QDate(2024, 4, 30), t);
}

void TestRecordingQueryPage::spinButtonsMoveADay()
{
    QFETCH(int, box);
    QFETCH(QDateTime, from);
    QFETCH(int, direction);
    QFETCH(QDateTime, to);
    Page p;
    QDateTimeEdit* date =
        box == 1 ? control<QDateTimeEdit>(p.page, "日期框1") : control<QDateTimeEdit>(p.page, "日期框2");
    QDateTimeEdit* other =
        box == 1 ? control<QDateTimeEdit>(p.page, "日期框2") : control<QDateTimeEdit>(p.page, "日期框1");
    QSpinBox* spin = box == 1 ? control<QSpinBox>(p.page, "调节器1") : control<QSpinBox>(p.page, "调节器2");
    const QDateTime untouched = other->dateTime();
    date->setDateTime(from);
    // One step of the spin box moves its own date box by a day. Each spin box belongs to one date
    // box, so the other date must not change.
    direction > 0 ? spin->stepUp() : spin->stepDown();
    QCOMPARE(date->dateTime(), to);
    QCOMPARE(other->dateTime(), untouched);
    // Back again: the spin box itself never drifts towards a limit.
    direction > 0 ? spin->stepDown() : spin->stepUp();
    QCOMPARE(date->dateTime(), from);
    // The value is back at 0 after every step. If it added up, the spin box would reach its limit
    // after enough clicks and stop moving the date.
    QCOMPARE(spin->value(), 0);
}

void TestRecordingQueryPage::checkBoxesEnableTheirEditBoxes()
{
    Page p;
    QVERIFY(!control<QLineEdit>(p.page, "编辑框2")->isEnabled());
    QTest::mouseClick(control<QCheckBox>(p.page, "选择框5"), Qt::LeftButton);
    QVERIFY(control<QLineEdit>(p.page, "编辑框2")->isEnabled());
    control<QLineEdit>(p.page, "编辑框2")->setText(QStringLiteral("复诊"));
    QTest::mouseClick(control<QCheckBox>(p.page, "选择框5"), Qt::LeftButton);
    QVERIFY(!control<QLineEdit>(p.page, "编辑框2")->isEnabled());
    // Unticking the notes box empties its text as well as disabling it. The duration boxes further
    // down behave differently and keep theirs.
    QCOMPARE(control<QLineEdit>(p.page, "编辑框2")->text(), QString());

    QTest::mouseClick(control<QCheckBox>(p.page, "选择框6通话时长"), Qt::LeftButton);
    QVERIFY(control<QLineEdit>(p.page, "编辑框3从")->isEnabled() &&
            control<QLineEdit>(p.page, "编辑框4秒至")->isEnabled());
    control<QLineEdit>(p.page, "编辑框3从")->setText(QStringLiteral("10"));
    control<QLineEdit>(p.page, "编辑框4秒至")->setText(QStringLiteral("20"));
    QCOMPARE(p.page.input().lowerBound, QStringLiteral("10"));
    QTest::mouseClick(control<QCheckBox>(p.page, "选择框6通话时长"), Qt::LeftButton);
    QVERIFY(!control<QLineEdit>(p.page, "编辑框3从")->isEnabled() &&
            !control<QLineEdit>(p.page, "编辑框4秒至")->isEnabled());
    // The text 20 remains in the disabled box. What keeps it out of the query is durationFilter,
    // which follows the check box.
    QCOMPARE(control<QLineEdit>(p.page, "编辑框4秒至")->text(), QStringLiteral("20"));
    QVERIFY(!p.page.input().durationFilter);
}

void TestRecordingQueryPage::dateBoxesShowChineseWeekdays()
{
    const QLocale before;
    // Simulates an English system. The weekday must come out in Chinese all the same, so the page
    // has to set the language itself and cannot rely on the default locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    {
        // The inner block destroys the page and its window before the default locale is put back.
        Page p;
        control<QDateTimeEdit>(p.page, "日期框1")
            ->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(control<QDateTimeEdit>(p.page, "日期框1")->text(),
                 QStringLiteral("2024-05-01 10:00 Wednesday"));
        // Preparing the page sets the language of both date boxes even when it is told that no
        // channels were reported. Only the query depends on that argument.
        p.page.pageShown(false);
        QCOMPARE(control<QDateTimeEdit>(p.page, "日期框1")->text(),
                 QStringLiteral("2024-05-01 10:00 星期三"));
        QCOMPARE(control<QDateTimeEdit>(p.page, "日期框2")->text(),
                 QStringLiteral("2024-05-01 10:00 星期三"));
        // Without a box that reported channels the page lists nothing.
        QCOMPARE(p.query.grid().rows(), 0);
        p.page.pageShown(true);
        QCOMPARE(p.listed(), (QStringList{"2405010002", "2405010001"}));
    }
    QLocale::setDefault(before);
}

void TestRecordingQueryPage::queryButtonAndRefusal()
{
    Page p;
    // Keyboard focus needs a window that is really on screen, so the test shows it and waits until
    // it is exposed before it looks at the focus.
    p.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    p.tabs()->setCurrentIndex(RecordingQueryPage::QueryPage);
    QTest::mouseClick(control<QPushButton>(p.page, "位图按钮1查询"), Qt::LeftButton);
    QCOMPARE(p.listed(), (QStringList{"2405010002", "2405010001"}));
    QCOMPARE(control<QTableView>(p.page, "高级表格2")->model(), &p.page.grid());
    // Header, two calls and totals make four rows. The view shows the grid itself as its model,
    // not a copy of the listed calls.
    QCOMPARE(control<QTableView>(p.page, "高级表格2")->model()->rowCount(), 4);

    p.setRange(QDate(2024, 5, 2), QDate(2024, 5, 1));
    // Puts the focus on the button first, so that finding it on the start date afterwards can only
    // come from the refusal.
    control<QPushButton>(p.page, "位图按钮1查询")->setFocus();
    QTest::mouseClick(control<QPushButton>(p.page, "位图按钮1查询"), Qt::LeftButton);
    QCOMPARE(p.prompts.texts(), QStringList{"起始日期应小于截止日期。"});
    QCOMPARE(p.listed(), (QStringList{"2405010002", "2405010001"}));
    // The focus may arrive after the click has returned, so the comparison is repeated while
    // events are processed.
    QTRY_COMPARE(QApplication::focusWidget(), control<QDateTimeEdit>(p.page, "日期框1"));
}

void TestRecordingQueryPage::contactQueryShowsThePageAndListsTheContactsCalls()
{
    Page p;
    // The page change prepares the page as the main window's handler does: its own query runs inside.
    int pageQueries = 0;
    connect(p.tabs(), &QTabWidget::currentChanged, &p.page, [&](int index) {
        if (index == RecordingQueryPage::QueryPage) {
            ++pageQueries;
            p.page.pageShown(true);
        }
    });
    // Starts on another tab. Otherwise the change to the query page would emit no signal and the
    // page's own query inside it would not be tested.
    p.tabs()->setCurrentIndex(1);
    // The contact form hands its link number.
    p.page.setContactLinkText([] { return QStringLiteral("2405010001"); });
    p.page.queryContactRecordings();
    QCOMPARE(p.tabs()->currentIndex(), RecordingQueryPage::QueryPage);
    // The page's own query runs once, inside the change of tab, and must not replace the contact's
    // call by the full list.
    QCOMPARE(pageQueries, 1);
    QCOMPARE(p.listed(), QStringList{"2405010001"});
    QCOMPARE(p.state.contactRecordingsQueryFlag, QString());

    // Another contact's.
    p.page.setContactLinkText([] { return QStringLiteral("2405010002"); });
    p.page.queryContactRecordings();
    // The query page is already in front, so no change of tab happens this time. The request has
    // to list the call without that help.
    QCOMPARE(p.listed(), QStringList{"2405010002"});
    p.page.runQuery();
    // Both calls are back, so the contact request ended with its own query and left nothing behind
    // for the next one.
    QCOMPARE(p.listed().size(), 2);
}

void TestRecordingQueryPage::selectingDeletingAndEditingTheSelectedCall()
{
    Page p;
    QSignalSpy selected(&p.page, &RecordingQueryPage::recordingSelected);
    QSignalSpy edit(&p.page, &RecordingQueryPage::noteEditRequested);
    // The query knows nothing of the playback; this connection is what lets a deletion stop it.
    p.query.setStopPlayback([&] { p.playback.stop(); });
    p.page.runQuery();

    // 记录修改 without a selected call does nothing.
    p.tabs()->setCurrentIndex(RecordingQueryPage::QueryPage);
    QTest::mouseClick(control<QPushButton>(p.page, "位图按钮1记录修改"), Qt::LeftButton);
    QCOMPARE(edit.size(), 0);

    p.selectRow(2);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected[0], (QVariantList{"2405010001", "2024-05-01 09:00:00"}));
    QCOMPARE(p.selection.linkNumber, QStringLiteral("2405010001"));
    // The label adds 【数据】 to the call's time. This call's recording is audio stored in the
    // database.
    QCOMPARE(control<QLabel>(p.page, "时间标签42")->text(), QStringLiteral("2024-05-01 09:00:00  【数据】"));

    QTest::mouseClick(control<QPushButton>(p.page, "位图按钮1记录修改"), Qt::LeftButton);
    QCOMPARE(edit.size(), 1);
    p.tabs()->setCurrentIndex(1);
    QTest::mouseClick(control<QPushButton>(p.page, "位图按钮1记录修改"), Qt::LeftButton);
    // The edit button needs a selected call and the query tab in front. The call is still selected
    // here, so the missing signal is due to the tab.
    QCOMPARE(edit.size(), 1);

    // Empties the list of box calls, so that entry 0 is the first thing the deletion itself sends.
    p.box.calls.clear();
    QTest::mouseClick(control<QPushButton>(p.page, "位图按钮1删除"), Qt::LeftButton);
    QCOMPARE(p.box.calls.value(0), QStringLiteral("6(0,24,0,0,)")); // the playback stops first
    QCOMPARE(p.prompts.texts(), QStringList{"删除成功！"});
    QCOMPARE(p.query.grid().text(2, RecordingQuery::RecordingColumn), QString());
    QCOMPARE(p.query.grid().background(2, 1), QColor(0x80, 0x80, 0x80));

    // The header row is no call.
    p.selectRow(0);
    // Choosing the header still emits the signal, with two empty texts, so listeners can clear
    // what they show about the last call.
    QCOMPARE(selected.last(), (QVariantList{QString(), QString()}));
    QCOMPARE(p.selection.linkNumber, QString());
    QCOMPARE(control<QLabel>(p.page, "时间标签42")->text(), QString());
}

void TestRecordingQueryPage::playbackBar()
{
    Page p;
    p.page.runQuery();
    p.selectRow(2);

    // The speaker starts switched off. Pressing play below ticks the box and switches it on, which
    // is the first of the two box calls checked there.
    QVERIFY(!control<QCheckBox>(p.page, "打开喇叭选择框6")->isChecked());
    QTest::keyClick(control<QLineEdit>(p.page, "编辑框3"), Qt::Key_Up);
    QTest::keyClick(control<QLineEdit>(p.page, "编辑框3"), Qt::Key_Up);
    // Each arrow key changes the value by one, so it started at 1000. After one step down it is
    // 1001, the number that the play call below carries.
    QCOMPARE(control<QLineEdit>(p.page, "编辑框3")->text(), QStringLiteral("1002"));
    QTest::keyClick(control<QLineEdit>(p.page, "编辑框3"), Qt::Key_Down);
    QTest::mouseClick(control<QPushButton>(p.page, "播放按钮1"), Qt::LeftButton);
    QVERIFY(control<QCheckBox>(p.page, "打开喇叭选择框6")->isChecked());
    QVERIFY(p.box.calls.contains(QStringLiteral("2(0,4,1)")));
    QCOMPARE(p.box.calls.last(), QStringLiteral("6(0,3,1,1001,)"));

    QTest::mouseClick(control<QCheckBox>(p.page, "打开喇叭选择框6"), Qt::LeftButton);
    QCOMPARE(p.box.calls.last(), QStringLiteral("2(0,4,0)"));
    QTest::mouseClick(control<QCheckBox>(p.page, "循环播放选择框6"), Qt::LeftButton);
    QCOMPARE(p.box.calls.last(), QStringLiteral("6(0,8,1,1,)"));
    // Pause, resume and stop send the same call with a different operation number. The loop checks
    // the last call after each click, so the order of the buttons is part of the test.
    for (auto [button, operation] : {std::pair{control<QPushButton>(p.page, "暂停按钮1"), 5},
                                     std::pair{control<QPushButton>(p.page, "恢复按钮1"), 6},
                                     std::pair{control<QPushButton>(p.page, "停止按钮2"), 24}}) {
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(p.box.calls.last(), QStringLiteral("6(0,%1,1,0,)").arg(operation));
    }

    // A typed value beyond the limit comes back within it.
    control<QLineEdit>(p.page, "编辑框3")->setText(QStringLiteral("99999"));
    // setText() alone does not emit editingFinished, and the limit is applied on that signal, so
    // the test emits it by hand.
    emit control<QLineEdit>(p.page, "编辑框3")->editingFinished();
    QCOMPARE(control<QLineEdit>(p.page, "编辑框3")->text(), QStringLiteral("10000"));

    QStringList filters;
    QString answer;
    // Replaces the file dialog, which would otherwise wait for a user. The empty answer of the
    // first click stands for a cancelled dialog and must lead to no message.
    p.page.playbackBar().chooseSaveFile = [&](const QString& filter) {
        filters.append(filter);
        return answer;
    };
    QTest::mouseClick(control<QPushButton>(p.page, "位图按钮1输出"), Qt::LeftButton); // cancelled
    QVERIFY(p.prompts.requests.isEmpty());
    answer = p.home.file(QStringLiteral("saved"));
    QTest::mouseClick(control<QPushButton>(p.page, "位图按钮1输出"), Qt::LeftButton);
    QCOMPARE(filters, (QStringList{"录音文件(*.wav)", "录音文件(*.wav)"}));
    QCOMPARE(p.prompts.texts(), QStringList{"保存成功！"});
    // The chosen name had no extension and the file is found as saved.wav, so .wav was added. Its
    // bytes are those stored in the database.
    QCOMPARE(readFileBytes(p.home.file(QStringLiteral("saved.wav"))), silentWav(2));
}

void TestRecordingQueryPage::listThatCannotBeReadKeepsWhatItShowedAndSaysWhy_data()
{
    QTest::addColumn<QString>("list");
    // The page of the table to damage: -1 is its root page, 0 a page that holds calls.
    QTest::addColumn<int>("page");
    QTest::addColumn<QDate>("shownDay"); // the day 高级表格2 lists before the request
    QTest::addColumn<bool>("kept");
    const QString grid = QStringLiteral("高级表格2");
    const QString numbers = QStringLiteral("组合框2");
    const QDate day(2024, 5, 1);
    QTest::newRow("高级表格2, root page: fails before its first row") << grid << -1 << day << true;
    QTest::newRow("高级表格2, a page of calls, another day shown: that day read again")
        << grid << 0 << day.addDays(1) << true;
    // The rows read before the damage took the grid's memory, and the rows shown are no longer there.
    QTest::newRow("高级表格2, a page of calls, the same day shown: none left") << grid << 0 << day << false;
    QTest::newRow("组合框2, root page") << numbers << -1 << day << true;
    QTest::newRow("组合框2, a page of calls") << numbers << 0 << day << true;
}

// A damaged page of the call table: the query's grid (查询 of 1 May) and the number filter (filled at
// start-up) keep what they showed where they can, and say why once for each request, in the words of a
// damaged pkdrm.sj.
void TestRecordingQueryPage::listThatCannotBeReadKeepsWhatItShowedAndSaysWhy()
{
    QFETCH(QString, list);
    QFETCH(int, page);
    QFETCH(QDate, shownDay);
    QFETCH(bool, kept);
    Page p;
    // Enough calls to spread the table over several pages, so that a page of calls can be damaged
    // apart from the root. Each has its own caller's number, from 13900000001 to 13900000300.
    QVERIFY(p.db.exec(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
        "insert into 电话通道表(本地电话,对方号码,呼叫,时长,时间,关联编号) "
        "select '', printf('139%08d', i), '呼入', '5', '2024-05-01 11:00:00', 2405011000 + i from n")));
    QVERIFY(storeCall(p.db, {"2405020001", "2024-05-02 09:00:00", "", "13700000001", "呼入", "3", ""}));
    QComboBox* numbers = control<QComboBox>(p.page, "组合框2");
    const bool ofTheGrid = list == QStringLiteral("高级表格2");
    // For the grid the number of rows is added to the links. A grid without any row gives just
    // "0", whereas one with header and totals but no calls would give "2".
    const auto shown = [&] {
        QStringList texts;
        if (ofTheGrid) {
            texts = p.listed();
            texts.append(QString::number(p.query.grid().rows()));
        } else {
            for (int i = 0; i < numbers->count(); ++i)
                texts.append(numbers->itemText(i));
        }
        return texts;
    };
    const auto request = [&] {
        if (ofTheGrid) {
            p.setRange(QDate(2024, 5, 1), QDate(2024, 5, 1));
            QTest::mouseClick(control<QPushButton>(p.page, "位图按钮1查询"), Qt::LeftButton);
        } else {
            p.page.fillNumberFilterList();
        }
    };
    // Shows a list and fills the filter while the file is still intact. Without this there would
    // be nothing whose survival could be checked.
    p.setRange(shownDay, shownDay);
    QTest::mouseClick(control<QPushButton>(p.page, "位图按钮1查询"), Qt::LeftButton);
    p.page.fillNumberFilterList();
    const QStringList before = shown();
    QVERIFY(!p.listed().isEmpty());
    // 303 calls are stored: ALL, the dialled 888 and 302 different callers make 304 items.
    QCOMPARE(numbers->count(), 304);
    // The last item is 13900000300, and choosing it sets the number filter as well. The list of 2
    // May has another caller, so it must come back as it was shown and not narrowed by this new
    // choice.
    numbers->setCurrentIndex(numbers->count() - 1);
    const QString chosen = numbers->currentText();
    const QString path = p.home.file(QStringLiteral("pkdrm.sj"));
    QVERIFY(spoilPageOf(path, QStringLiteral("电话通道表"), page));

    // Two reads of one request say it once; the next request says it again.
    request();
    request();
    // Where the rows could not be kept, the grid is completely empty, without header or totals.
    const QStringList after = kept ? before : QStringList{QStringLiteral("0")};
    QCOMPARE(shown(), after);
    QCOMPARE(p.prompts.told.size(), 1);
    QCOMPARE(p.prompts.requests.size(), 1);
    const QString told = p.prompts.told.first();
    // The message starts with the general text for a damaged file, followed by the path on a line
    // of its own, and shows a warning icon.
    QVERIFY2(told.startsWith(CallStorageCheck::kDamaged + "\n" + path + "\n"), qPrintable(told));
    QCOMPARE(p.prompts.requests.first().icon, Prompt::Icon::Warning);
    // Lets pending events run, which ends the stretch in which repeated failures are reported
    // once. The same failure is then told again in the same words.
    QCoreApplication::processEvents();
    request();
    QCOMPARE(p.prompts.told, (QStringList{told, told}));
    QCOMPARE(shown(), after);
    // The failed refill must not move the user's choice in the number box, whichever list was
    // damaged.
    QCOMPARE(numbers->currentText(), chosen);
}

QTEST_MAIN(TestRecordingQueryPage)
#include "tst_recordingquerypage.moc"
