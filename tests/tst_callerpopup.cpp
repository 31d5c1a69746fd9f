/*
 * Drives the caller pop-up through the line's windows, the way a phone call would, and checks its
 * labels, buttons, timer and the contact it saves. Time is a plain number the tests raise, and
 * they call tickTalkTimer() themselves, so results don't hang on real waiting. A call runs from
 * callerId() through answered() to onHook(); the link number given on the way ties the pop-up to
 * that one call and decides when saving is possible. The last test sends raw box events instead,
 * to check the same tie over several calls in a row.
 */
#include "Controls.h"
#include "FakePhoneBox.h"
#include "LineWindowsFixture.h"
#include "LineWindowsOnTheRoad.h"
#include "OutsideText.h"
#include "PromptRecorder.h"

#include "core/CallState.h"
#include "line/CallerPopup.h"
#include "line/CallerPopupLogic.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTest>
#include <QToolTip>

namespace {

const QString kCaller = QStringLiteral("13800138000");
const QString kLink = QStringLiteral("1512200001");

// The pop-up with a clock the test moves.
struct Popup : LineWindowsFixture
{
    Popup() : LineWindowsFixture(box)
    {
        // The lambda reads now at each call, so raising popup.now is enough to move the clock. It
        // holds this, so a Popup has to stay where it was made.
        windows->popupLogic().setClock([this] { return now; });
    }

    // What the dispatcher has the windows do at a caller ID.
    CallerPopup& callerId(const QString& number)
    {
        // The reference returned below is valid only because the announcement opens the pop-up or
        // takes over the open one. The fixed time is what the window's call time label has to
        // show.
        windows->announceCaller(number, QStringLiteral("2015-11-20 09:05:07"));
        return *windows->popup();
    }
    // The call the pop-up was opened for is answered and recorded under link.
    void answered(const QString& link)
    {
        // Stops short of the on-hook, so tests that need a call still in progress use this and the
        // others use onHook().
        windows->handsetLifted(true);
        windows->callRecorded(link, CallState::Incoming);
    }
    // What it has them do as that call, recorded under link, is answered and hung up.
    void onHook(const QString& link)
    {
        answered(link);
        windows->handsetReplaced();
    }
    CallerPopupLogic& logic() { return windows->popupLogic(); }
    // Looks the control up in the pop-up open at that moment, so it also fits after one window has
    // closed and another has opened.
    template <class T> T* at(const char* name) { return control<T>(windows->popup(), name); }
    QString shown()
    {
        // Joins the clock and the hundredths, as in "00:00:01/23"; a bare "/" means that both
        // labels are empty.
        return at<QLabel>("通话时间标签9")->text() + QLatin1Char('/') + at<QLabel>("标签3")->text();
    }

    FakePhoneBox box;
    qint64 now = 5'000'000'000; // far beyond what 32 bits of milliseconds hold
};

QPoint cornerOfItsScreen(const QWidget& window)
{
    // Uses the same function as the program, so the tests check that the window is put there, not
    // how the corner is worked out.
    return CallerPopupLogic::cornerOf(window.screen()->geometry());
}

int contactRows(const QSqlDatabase& db)
{
    QSqlQuery count(db);
    // A failed query gives -1, so a missing table can't pass for an empty one.
    return count.exec(QStringLiteral("select count(*) from 人员信息")) && count.next()
               ? count.value(0).toInt()
               : -1;
}

} // namespace

class TestCallerPopup : public QObject
{
    Q_OBJECT

private slots:
    void formatHms_data();
    void formatHms();
    void talkTimerCountsFromTheCallerId();
    void saveButtonFollowsTheLinkNumberBox_data();
    void saveButtonFollowsTheLinkNumberBox();
    void linkNumberTypedWhileTimedStopsTheTimer();
    void savedCallerIsAContactOfTheCall();
    void nextCallerStartsWithTheFormOfANewWindow();
    void failedSaveChangesNothing();
    void locationIsAskedOncePerCallerNumber();
    void callerAndLocationAreShownAsText_data();
    void callerAndLocationAreShownAsText();
    void notesAreStoredWithCrLf_data();
    void notesAreStoredWithCrLf();
    void dateIsAppendedToTheNotes_data();
    void dateIsAppendedToTheNotes();
    void historySearchesTheCallersContacts();
    void historyWithoutANumberStartsANewContact();
    void exitClosesTheWindowButNotTheCall();
    void popupTakesOnlyItsOwnCallsLinkNumber_data();
    void popupTakesOnlyItsOwnCallsLinkNumber();
};

void TestCallerPopup::formatHms_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "00:00:00";
    QTest::newRow("59 s") << qint64(59) << "00:00:59";
    QTest::newRow("one hour") << qint64(3600) << "01:00:00";
    QTest::newRow("1 h 2 min 3 s") << qint64(3723) << "01:02:03";
    // Hours neither wrap into days nor stop at two digits: 360000 / 3600 is 100.
    QTest::newRow("100 hours") << qint64(360000) << "100:00:00";
}

void TestCallerPopup::formatHms()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(CallerPopupLogic::formatHms(seconds), text);
}

void TestCallerPopup::talkTimerCountsFromTheCallerId()
{
    Popup popup;
    CallerPopup& window = popup.callerId(kCaller);
    QCOMPARE(window.pos(), cornerOfItsScreen(window));
    QCOMPARE(popup.at<QLabel>("来电时间标签7")->text(), QStringLiteral("2015-11-20 09:05:07"));
    QCOMPARE(window.talkTimer().interval(), 10);
    QVERIFY(!popup.at<QPushButton>("保存按钮1")->isEnabled());

    // The tick below must bring the window back to its corner, which the second position check
    // proves.
    window.move(10, 10); // the operator drags it away
    popup.now += 1234;
    window.tickTalkTimer();
    // 1234 ms are 1 whole second and 234 ms, shown as 23 hundredths.
    QCOMPARE(popup.shown(), QStringLiteral("00:00:01/23"));
    QCOMPARE(popup.at<QLabel>("标签7")->text(), kCaller);
    QCOMPARE(window.pos(), cornerOfItsScreen(window));

    // Brings the total since the caller ID to 3600005 ms. The 5 ms left over the hour are less
    // than a hundredth, so the second label shows 00.
    popup.now += 3600'000 - 1234 + 5;
    window.tickTalkTimer();
    QCOMPARE(popup.shown(), QStringLiteral("01:00:00/00"));
}

// Three outcomes are covered: an empty box turns the button off, the pop-up call's own link number
// turns it on, and other text leaves it as it was. That is why the later call's number appears
// twice, once from each starting state.
void TestCallerPopup::saveButtonFollowsTheLinkNumberBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabledBefore");
    QTest::addColumn<bool>("enabledAfter");
    QTest::newRow("emptied") << "" << true << false;
    QTest::newRow("the call's link number") << kLink << false << true;
    // The line's latest call, made after the pop-up's, is not the pop-up's call.
    QTest::newRow("a later call's link number, off") << "1512200002" << false << false;
    QTest::newRow("a later call's link number, on") << "1512200002" << true << true;
    QTest::newRow("too short") << "151220" << true << true;
    // The text is compared without trimming, so a trailing blank is enough to miss the match.
    QTest::newRow("link number with blanks") << (kLink + QLatin1Char(' ')) << false << false;
}

void TestCallerPopup::saveButtonFollowsTheLinkNumberBox()
{
    QFETCH(QString, text);
    QFETCH(bool, enabledBefore);
    QFETCH(bool, enabledAfter);
    Popup popup;
    popup.callerId(kCaller);
    popup.answered(kLink);
    // Makes 1512200002 a real link number of this line, so the rows with it show that belonging to
    // another call is not enough.
    popup.windows->callRecorded(QStringLiteral("1512200002"), CallState::Outgoing);
    // QLineEdit reports no change when it is given the text it already holds. The "x" makes sure
    // that the text of the row, even an empty one, is a change. The button is set only afterwards,
    // so the "x" can't affect the starting state.
    popup.at<QLineEdit>("录音号编辑框4")->setText(QStringLiteral("x"));
    popup.at<QPushButton>("保存按钮1")->setEnabled(enabledBefore);
    popup.at<QLineEdit>("录音号编辑框4")->setText(text);
    QCOMPARE(popup.at<QPushButton>("保存按钮1")->isEnabled(), enabledAfter);
}

void TestCallerPopup::linkNumberTypedWhileTimedStopsTheTimer()
{
    Popup popup;
    CallerPopup& window = popup.callerId(kCaller);
    popup.answered(kLink);
    popup.now += 5000;
    window.tickTalkTimer();
    QCOMPARE(popup.shown(), QStringLiteral("00:00:05/00"));

    // Typed key by key, so the button also sees the unfinished numbers; none of them equals kLink,
    // and it stays off.
    QTest::keyClicks(popup.at<QLineEdit>("录音号编辑框4"), QStringLiteral("1512209999"));
    QVERIFY(!popup.at<QPushButton>("保存按钮1")->isEnabled());
    window.tickTalkTimer();
    QVERIFY(!window.talkTimer().isActive());
    // Both labels are emptied rather than set back to 00:00:00/00, and the elapsed time starts
    // again from 0.
    QCOMPARE(popup.shown(), QStringLiteral("/"));
    QCOMPARE(popup.logic().elapsedMs(), 0);
}

void TestCallerPopup::savedCallerIsAContactOfTheCall()
{
    PromptRecorder prompts;
    Popup popup;
    popup.location.asked.clear();
    CallerPopup& window = popup.callerId(kCaller);
    popup.now += 65'432;
    window.tickTalkTimer();
    popup.location.answer(0, QStringLiteral("广东广州"));
    popup.onHook(kLink);
    // Keyboard focus exists only in an active window, and a test platform may not activate one, so
    // the focus is checked only when it can be there.
    QVERIFY(popup.at<QLineEdit>("录音号编辑框4")->hasFocus() || !window.isActiveWindow());
    QVERIFY(popup.at<QPushButton>("保存按钮1")->isEnabled());

    // After the on-hook the talk time stays where it was.
    popup.now += 10'000;
    window.tickTalkTimer();
    // 65432 ms are 1 min 5 s and 43 hundredths. The 10000 ms that passed after the on-hook are
    // left out; with them it would read 00:01:15.
    QCOMPARE(popup.shown(), QStringLiteral("00:01:05/43"));

    popup.at<QLineEdit>("新客户编辑框1")->setText(QStringLiteral("张三"));
    popup.at<QLineEdit>("公司名称编辑框2")->setText(QStringLiteral("翠园公司"));
    popup.at<QPlainTextEdit>("编辑框3")->setPlainText(QStringLiteral("要回电"));
    QTest::mouseClick(popup.at<QPushButton>("保存按钮1"), Qt::LeftButton);

    // Success is told only by the tooltip; a message box is kept for a failed save, as
    // failedSaveChangesNothing() shows.
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(QToolTip::text(), QStringLiteral("来电弹窗记录成功！"));
    QVERIFY(!popup.at<QPushButton>("保存按钮1")->isEnabled());
    QVERIFY(!window.talkTimer().isActive());
    QVERIFY(window.isVisible()); // the window stays open
    QSqlQuery rows(popup.database());
    QVERIFY(rows.exec(
        QStringLiteral("select 手机号码,姓名,行政职务,备注,手机归属,编号,单位,照片 from 人员信息")));
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toString(), kCaller);
    QCOMPARE(rows.value(1).toString(), QStringLiteral("张三"));
    // The text of the company box is stored in 行政职务, while 单位 stays empty. Code that reads these
    // contacts has to look for it there.
    QCOMPARE(rows.value(2).toString(), QStringLiteral("翠园公司"));
    QCOMPARE(rows.value(3).toString(), QStringLiteral("要回电"));
    QCOMPARE(rows.value(4).toString(), QStringLiteral("广东广州"));
    // The link number becomes the contact's 编号, which is how the contact is tied to the recorded
    // call.
    QCOMPARE(rows.value(5).toString(), kLink);
    // NULL and an empty text both read as an empty string here, so either one passes.
    QCOMPARE(rows.value(6).toString(), QString());
    // The query above looked at the first row only; this rules out a second insert by the same
    // click.
    QCOMPARE(contactRows(popup.database()), 1);
}

void TestCallerPopup::nextCallerStartsWithTheFormOfANewWindow()
{
    PromptRecorder prompts;
    Popup popup;
    CallerPopup& window = popup.callerId(QStringLiteral("13600000001"));
    window.tickTalkTimer();
    popup.onHook(kLink);
    popup.at<QLineEdit>("新客户编辑框1")->setText(QStringLiteral("张三"));
    popup.at<QLineEdit>("公司名称编辑框2")->setText(QStringLiteral("翠园公司"));
    popup.at<QPlainTextEdit>("编辑框3")->setPlainText(QStringLiteral("要回电"));
    QTest::mouseClick(popup.at<QPushButton>("保存按钮1"), Qt::LeftButton);
    QVERIFY(window.isVisible());

    // The window stays open for the next caller, who gets none of the first caller's details.
    const QString secondLink = QStringLiteral("1512200002");
    // Comparing addresses proves that the open window is used again and not replaced, so its
    // fields have to be reset by the new caller ID.
    QCOMPARE(&popup.callerId(QStringLiteral("13600000002")), &window);
    QCOMPARE(popup.at<QLineEdit>("新客户编辑框1")->text(), QStringLiteral("新客户"));
    QCOMPARE(popup.at<QLineEdit>("公司名称编辑框2")->text(), QStringLiteral("公司名称"));
    QCOMPARE(popup.at<QPlainTextEdit>("编辑框3")->toPlainText(), QString());
    window.tickTalkTimer();
    popup.onHook(secondLink);
    // Saved without touching the form, so the placeholders themselves, 新客户 and 公司名称, are what gets
    // stored.
    QTest::mouseClick(popup.at<QPushButton>("保存按钮1"), Qt::LeftButton);

    QCOMPARE(prompts.texts(), QStringList());
    QSqlQuery rows(popup.database());
    // The first caller's contact is in the same table, so the row is picked by the second call's
    // link number.
    rows.prepare(QStringLiteral("select 手机号码,姓名,行政职务,备注 from 人员信息 where 编号 = ?"));
    rows.addBindValue(secondLink);
    QVERIFY(rows.exec() && rows.next());
    QCOMPARE(rows.value(0).toString(), QStringLiteral("13600000002"));
    QCOMPARE(rows.value(1).toString(), QStringLiteral("新客户"));
    QCOMPARE(rows.value(2).toString(), QStringLiteral("公司名称"));
    QCOMPARE(rows.value(3).toString(), QString());
}

void TestCallerPopup::failedSaveChangesNothing()
{
    PromptRecorder prompts;
    Popup popup;
    CallerPopup& window = popup.callerId(kCaller);
    // The call is left off the hook on purpose: after an on-hook the talk time stands still, and
    // the checks for a running timer at the end would mean nothing.
    popup.answered(kLink);
    // Filling in the call's own link number is what enables the button; without it the click would
    // do nothing.
    popup.at<QLineEdit>("录音号编辑框4")->setText(kLink);
    // With the table gone the insert has to fail, whatever the form holds.
    QVERIFY(QSqlQuery(popup.database()).exec(QStringLiteral("drop table 人员信息")));

    QTest::mouseClick(popup.at<QPushButton>("保存按钮1"), Qt::LeftButton);

    QCOMPARE(prompts.requests.size(), 1);
    // Some detail has to follow the fixed words, but its wording is not pinned down.
    QVERIFY2(prompts.requests[0].text.startsWith(QStringLiteral("电话记录表失败！。")) &&
                 prompts.requests[0].text.size() > QStringLiteral("电话记录表失败！。").size(),
             qPrintable(prompts.requests[0].text));
    QCOMPARE(prompts.requests[0].title, QStringLiteral("失败"));
    // The button stays on, so the operator can try the same save again.
    QVERIFY(popup.at<QPushButton>("保存按钮1")->isEnabled());
    QVERIFY(window.talkTimer().isActive());
    QVERIFY(popup.logic().isTiming());
}

void TestCallerPopup::locationIsAskedOncePerCallerNumber()
{
    Popup popup;
    CallerPopup& window = popup.callerId(kCaller);
    // A minute of ticks at 10 ms.
    for (int tick = 0; tick < 6000; ++tick) {
        popup.now += 10;
        window.tickTalkTimer();
    }
    // 6000 ticks led to a single question; asking at each tick would mean a hundred lookups a
    // second.
    QCOMPARE(popup.location.asked, QStringList{kCaller});
    QCOMPARE(popup.at<QLabel>("来电归属地标签3")->text(), QString());
    popup.location.answer(0, QStringLiteral("广东广州"));
    QCOMPARE(popup.at<QLabel>("来电归属地标签3")->text(), QStringLiteral("广东广州"));

    // The next caller: asked once more; a late answer for the number before shows nothing.
    popup.callerId(QStringLiteral("13912345678"));
    window.tickTalkTimer();
    window.tickTalkTimer();
    // The outer parentheses keep the preprocessor from taking the comma inside the braces as a
    // separator of macro arguments.
    QCOMPARE(popup.location.asked, (QStringList{kCaller, QStringLiteral("13912345678")}));
    QCOMPARE(popup.at<QLabel>("来电归属地标签3")->text(), QString());
    // Answers are numbered by question: 0 belongs to the first caller and comes too late, 1
    // belongs to the caller now shown.
    popup.location.answer(0, QStringLiteral("广东广州"));
    QCOMPARE(popup.at<QLabel>("来电归属地标签3")->text(), QString());
    popup.location.answer(1, QStringLiteral("北京"));
    QCOMPARE(popup.at<QLabel>("来电归属地标签3")->text(), QStringLiteral("北京"));
}

void TestCallerPopup::callerAndLocationAreShownAsText_data()
{
    OutsideText::addRows();
}

// A QLabel in its default text format renders what looks like HTML. Number and location both come
// from outside, so the same row is fed in as each of them and both labels are checked.
void TestCallerPopup::callerAndLocationAreShownAsText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    Popup popup;
    popup.location.deferred = true;
    CallerPopup& window = popup.callerId(text);
    window.tickTalkTimer();
    popup.location.answer(0, text);
    OutsideText::verifyShownAsText(popup.at<QLabel>("标签7"), shown);
    OutsideText::verifyShownAsText(popup.at<QLabel>("来电归属地标签3"), shown);
}

void TestCallerPopup::notesAreStoredWithCrLf_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("stored");
    QTest::newRow("lines") << "要回电\n下午三点"
                           << "要回电\r\n下午三点";
    // QPlainTextEdit hands its text back with bare line feeds whatever was put in, so these lines
    // must end up with one CR each and not two.
    QTest::newRow("lines in CR/LF") << "要回电\r\n下午三点\r\n"
                                    << "要回电\r\n下午三点\r\n";
    QTest::newRow("an empty line") << "要回电\n\n下午三点"
                                   << "要回电\r\n\r\n下午三点";
}

void TestCallerPopup::notesAreStoredWithCrLf()
{
    QFETCH(QString, notes);
    QFETCH(QString, stored);
    PromptRecorder prompts;
    Popup popup;
    popup.callerId(kCaller);
    popup.onHook(kLink);
    // Filled in after the caller ID, because a new caller empties the notes.
    popup.at<QPlainTextEdit>("编辑框3")->setPlainText(notes);
    QTest::mouseClick(popup.at<QPushButton>("保存按钮1"), Qt::LeftButton);
    QCOMPARE(prompts.texts(), QStringList());
    QSqlQuery rows(popup.database());
    QVERIFY(rows.exec(QStringLiteral("select 备注 from 人员信息")) && rows.next());
    QCOMPARE(rows.value(0).toString(), stored);
}

void TestCallerPopup::dateIsAppendedToTheNotes_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty") << ""
                           << "2015-11-20 09:05:07\r\n";
    // The date goes on a line of its own and ends with a line break; only notes that are not empty
    // get a break before it.
    QTest::newRow("a line") << "回电"
                            << "回电\r\n2015-11-20 09:05:07\r\n";
}

void TestCallerPopup::dateIsAppendedToTheNotes()
{
    QFETCH(QString, notes);
    QFETCH(QString, result);
    QCOMPARE(CallerPopupLogic::notesWithDate(notes, QStringLiteral("2015-11-20 09:05:07")), result);

    Popup popup;
    // Opened without a caller: the date button has to work with no call behind the window.
    popup.windows->openPopup();
    popup.at<QPlainTextEdit>("编辑框3")->setPlainText(notes);
    QTest::mouseClick(popup.at<QPushButton>("插入当前日期按钮1"), Qt::LeftButton);
    const QString text = popup.at<QPlainTextEdit>("编辑框3")->toPlainText();
    // The button takes the real time, unlike the fixed text above, so only the day is compared.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(text.count(today), 1);
    // The editor gives back "\n" where notesWithDate() writes "\r\n", so the expected text is
    // joined with a bare line feed.
    QVERIFY(text.startsWith(notes.isEmpty() ? today : notes + QLatin1Char('\n') + today));
    // The cursor has to stand at the very end, so that typing goes on after the date.
    QCOMPARE(popup.at<QPlainTextEdit>("编辑框3")->textCursor().position(), text.size());
}

void TestCallerPopup::historySearchesTheCallersContacts()
{
    Popup popup;
    CallerPopup& window = popup.callerId(kCaller);
    window.tickTalkTimer();
    // Starts from the opposite of what is expected: the add button on and the main window
    // minimised and hidden, so the click itself has to change each of them.
    control<QPushButton>(&popup.mainWindow, "按钮添加")->setEnabled(true);
    popup.mainWindow.showMinimized();
    popup.mainWindow.hide();

    QTest::mouseClick(popup.at<QPushButton>("调出历史资料超级按钮2"), Qt::LeftButton);

    QCOMPARE(popup.autoLoadContactFlag, QStringLiteral("1"));
    QVERIFY(popup.mainWindow.isVisible());
    QCOMPARE(popup.mainWindow.currentPage(), int(MainWindow::ContactsPage));
    QCOMPARE(control<QLineEdit>(&popup.mainWindow, "编辑框查询")->text(), kCaller);
    QVERIFY(!control<QPushButton>(&popup.mainWindow, "按钮添加")->isEnabled());
}

void TestCallerPopup::historyWithoutANumberStartsANewContact()
{
    PromptRecorder prompts;
    Popup popup;
    // No caller ID was announced, so the pop-up has no number to search for and takes the path of
    // a new contact.
    popup.windows->openPopup();
    // Leftovers of an earlier search: the text must be cleared and the add button switched back
    // on, the reverse of the case with a number.
    control<QLineEdit>(&popup.mainWindow, "编辑框查询")->setText(QStringLiteral("张"));
    control<QPushButton>(&popup.mainWindow, "按钮添加")->setEnabled(false);

    QTest::mouseClick(popup.at<QPushButton>("调出历史资料超级按钮2"), Qt::LeftButton);

    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("此手机号码未记录资料，现在开始登记吧！")});
    QCOMPARE(popup.mainWindow.currentPage(), int(MainWindow::ContactsPage));
    QCOMPARE(control<QLineEdit>(&popup.mainWindow, "编辑框查询")->text(), QString());
    QCOMPARE(control<QLineEdit>(&popup.mainWindow, "编辑框姓名")->text(), QStringLiteral("新客户"));
    QVERIFY(control<QPushButton>(&popup.mainWindow, "按钮添加")->isEnabled());
}

void TestCallerPopup::exitClosesTheWindowButNotTheCall()
{
    Popup popup;
    CallerPopup& window = popup.callerId(kCaller);
    popup.now += 2000;
    window.tickTalkTimer();
    // Kept for the comparison below: closing the window ends its timing and clears the elapsed
    // time, but the start of the talk belongs to the call and has to survive.
    const qint64 talkStart = popup.logic().talkStart();
    QTest::mouseClick(popup.at<QPushButton>("退出按钮1"), Qt::LeftButton);
    // Retried while events are handled, since the window need not be gone by the time the click
    // returns.
    QTRY_VERIFY(!popup.windows->isPopupOpen());
    QVERIFY(!popup.logic().isTiming());
    QCOMPARE(popup.logic().elapsedMs(), 0);
    QCOMPARE(popup.logic().talkStart(), talkStart);

    // The next caller ID makes a new pop-up that counts from its own start.
    popup.now += 5000;
    CallerPopup& next = popup.callerId(QStringLiteral("13912345678"));
    popup.now += 1500;
    next.tickTalkTimer();
    // Only the 1500 ms since the second caller ID count, so 1 s and 50 hundredths; the 5000 ms
    // before it belong to no pop-up.
    QCOMPARE(popup.shown(), QStringLiteral("00:00:01/50"));
}

void TestCallerPopup::popupTakesOnlyItsOwnCallsLinkNumber_data()
{
    using namespace BoxEvent;
    QTest::addColumn<LineEvents>("events");
    QTest::addColumn<QStringList>("written"); // the link numbers put into the pop-up, in turn
    QTest::addColumn<QString>("popupCall");   // the link number 保存 stores a contact with

    const LineEvents answered{{Ring},   {CallerId, Plain, "888"}, {OffHook},
                              {OnHook}, {RecordingEnded},         {Idle}};
    const LineEvents outgoing{{OffHook},        {DialTone}, {DialledDigits},
                              {OutgoingBegins}, {OnHook},   {RecordingEnded}};
    const QString first = QStringLiteral("1511200001");
    // The link number is listed twice because two of the events of one answered call leave it in
    // the box.
    QTest::newRow("answered") << answered << QStringList{first, first} << first;
    QTest::newRow("answered, then an outgoing call")
        << (answered + outgoing) << QStringList{first, first} << first;
    QTest::newRow("answered, then a call without caller ID")
        << (answered + LineEvents{{Ring}, {OffHook}, {OnHook}, {RecordingEnded}, {Idle}})
        << QStringList{first, first} << first;
    // A new caller ID hands the pop-up on to the second call, so from there the second link number
    // is written and saved with. The call without caller ID above doesn't do this.
    QTest::newRow("answered, then another caller")
        << (answered +
            LineEvents{{Ring}, {CallerId, Plain, "999"}, {OffHook}, {OnHook}, {RecordingEnded}, {Idle}})
        << QStringList{first, first, "1511200002", "1511200002"} << "1511200002";
    // A missed call is recorded too, so the pop-up knows its link number, yet nothing is written
    // into the box. The outgoing call after it must not replace that number.
    QTest::newRow("missed, then an outgoing call")
        << (LineEvents{{Ring}, {CallerId, Plain, "888"}, {Unanswered}, {RecordingEnded}} + outgoing)
        << QStringList() << first;
    QTest::newRow("missed, then a lift without dialling")
        << LineEvents{{Ring}, {CallerId, Plain, "888"}, {Unanswered}, {RecordingEnded}, {OffHook}, {OnHook}}
        << QStringList() << first;
    // This call ended without a recording and so has no link number; the pop-up must stay without
    // one and not borrow that of the outgoing call.
    QTest::newRow("rung and left, then an outgoing call")
        << (LineEvents{{Ring}, {CallerId, Plain, "888"}, {OnHook}} + outgoing) << QStringList() << "";
}

// On the road of a call: each on-hook puts the link number into the pop-up only for the call it was
// opened for.
void TestCallerPopup::popupTakesOnlyItsOwnCallsLinkNumber()
{
    QFETCH(LineEvents, events);
    QFETCH(QStringList, written);
    QFETCH(QString, popupCall);

    PromptRecorder prompts;
    LineWindowsOnTheRoad line;
    line.startup.incomingPopup = true;
    line.box.answer(BoxValue::Ring, BoxReply("1"));
    line.box.answer(BoxCall::DialledDigits, BoxReply("777"));

    QStringList links;
    for (const LineEvent& event : events) {
        // Fetched anew before and after each event, since there is no pop-up until a caller ID
        // opens one. The box is emptied first, so any text found after the event was written by
        // that event.
        CallerPopup* popup = line.windows->popup();
        if (popup)
            control<QLineEdit>(popup, "录音号编辑框4")->clear();
        line.send(event);
        popup = line.windows->popup();
        const QString shown = popup ? control<QLineEdit>(popup, "录音号编辑框4")->text() : QString();
        if (!shown.isEmpty())
            links.append(shown);
    }
    QCOMPARE(links, written);
    // Checked apart from the box, which the loop has been clearing: this is the number the logic
    // itself holds for the pop-up's call.
    QCOMPARE(line.windows->popupLogic().linkNumber(), popupCall);
    QVERIFY(prompts.requests.isEmpty());
}

// Creates the QApplication that the windows, the focus and the tooltip need; QTEST_GUILESS_MAIN
// would not be enough.
QTEST_MAIN(TestCallerPopup)
#include "tst_callerpopup.moc"
