/*
 * Drives a whole desk over a simulated phone box and checks how its pages react to one another.
 * Each test starts from a fresh desk in a temporary program directory with two calls already
 * played and stored. The calls' link numbers, read back from the database, tie the stored contacts
 * to the calls and serve as the expected results. Tests act on real widgets found by object name,
 * then read the query grid and the contact list. Modal windows are recorded by class name instead
 * of being run.
 */
#include "BoxScript.h"
#include "Controls.h"
#include "DeskLogin.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"

#include "app/Desk.h"
#include "box/SimulatedPhoneBox.h"
#include "contacts/ContactsPage.h"
#include "contacts/ItemTemplateWindow.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

// How the pages of the running desk reach each other: the contact form lists a contact's calls on the
// query page, a call chosen there lists its contacts, 记录修改 opens the item templates on the call's
// notes, and the contacts and query pages fill themselves when shown.
class TestDeskPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void contactButtonsListTheContactsCallsOnTheQueryPage_data();
    void contactButtonsListTheContactsCallsOnTheQueryPage();
    void choosingACallListsItsContacts();
    void noteEditOpensTheTemplatesOnTheChosenCall();
    void pagesFillThemselvesWhenShown();
    void emptySearchWhileTheDialPanelIsOpenSearchesNothing();

private:
    QStringList queryLinks() const;
    QStringList listedContactNames() const;
    void storeContact(const QString& name, const QString& linkNumber);

    // Members are destroyed in reverse order, so the desk goes before the prompt recorder and the
    // directory, as in cleanup(). Keep m_desk below both.
    std::unique_ptr<TempProgramDir> m_home;
    std::unique_ptr<PromptRecorder> m_prompts;
    std::unique_ptr<Desk> m_desk;
    QStringList m_links;  // of the two calls played, oldest first
    QStringList m_modals; // class names of the modal windows opened, in order
};

namespace {

// QVERIFY2 returns only from this helper: a refused command marks the test as failed and skips the
// event delivery, but the caller carries on with its next command.
void run(SimulatedPhoneBox& box, const QStringList& command)
{
    QVERIFY2(!SimulatedPhoneBox::isRefusal(box.runCommand(command)), qPrintable(command.join(u' ')));
    deliverEvents(box);
}

} // namespace

void TestDeskPages::initTestCase()
{
    // Qt's standard locations point to test directories from here on, which keeps the run out of
    // the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    // The process id keeps two runs at the same time from sharing a socket name. It is set once,
    // before the first init() builds a desk.
    qputenv("VOICEDESK_BOX_SOCKET",
            "voicedesk-box-tst-deskpages-" + QByteArray::number(QCoreApplication::applicationPid()));
}

void TestDeskPages::init()
{
    // A failed init leaves its desk behind: it goes first, so that two desks or two prompt recorders
    // never live at once.
    cleanup();
    m_home = std::make_unique<TempProgramDir>();
    m_prompts = std::make_unique<PromptRecorder>();
    m_desk = std::make_unique<Desk>();
    logInAtOnce(*m_desk);
    m_desk->startApplication();
    // After the login every modal window is only noted, so nothing waits in a dialog's loop.
    m_modals.clear();
    // Rejected tells the opener that the window was cancelled, so a test sees that a window was
    // asked for but none of its effects.
    m_desk->runModal = [this](QDialog& dialog) {
        m_modals.append(QString::fromLatin1(dialog.metaObject()->className()));
        return int(QDialog::Rejected);
    };
    SimulatedPhoneBox& box = m_desk->phoneBox();
    box.setAudioOutputEnabled(false);
    for (const QString& number : {QStringLiteral("13800138000"), QStringLiteral("13900139000")}) {
        run(box, {QStringLiteral("ring"), number});
        run(box, {QStringLiteral("answer")});
        run(box, {QStringLiteral("hangup")});
    }
    QSqlQuery query(m_desk->database().connection());
    m_links.clear();
    // Ordering by id puts the call from 13800138000 first and the one from 13900139000 last.
    QVERIFY(query.exec(QStringLiteral("select 关联编号 from 电话通道表 order by id")));
    while (query.next())
        m_links.append(query.value(0).toString());
    // The tests call m_links.first() and last() unchecked. A wrong count fails init(), and Qt Test
    // then skips the test function.
    QCOMPARE(m_links.size(), 2);
}

void TestDeskPages::cleanup()
{
    // The desk goes while the recorder and the directory still exist. Resetting an empty pointer
    // does nothing, so init() can call this before any desk has been made.
    m_desk.reset();
    m_prompts.reset();
    m_home.reset();
}

QStringList TestDeskPages::queryLinks() const
{
    const RecordingQuery& query = m_desk->recordingQueryPage().query();
    QStringList links;
    // Grid row 0 is the header and the totals follow the calls: with two calls, rows 1 and 2 are
    // read and row 3 is left out.
    for (int r = 1; r <= query.callRows(); ++r)
        links.append(query.grid().text(r, RecordingQuery::LinkNumberColumn));
    return links;
}

QStringList TestDeskPages::listedContactNames() const
{
    const QAbstractItemModel* list = control<QTreeView>(m_desk->contactsPage(), "超级列表框1")->model();
    QStringList names;
    for (int r = 0; r < list->rowCount(); ++r)
        names.append(list->index(r, 0).data().toString());
    return names;
}

void TestDeskPages::storeContact(const QString& name, const QString& linkNumber)
{
    QSqlQuery query(m_desk->database().connection());
    query.prepare(QStringLiteral("insert into 人员信息(姓名, 手机号码, 编号) values (?, ?, ?)"));
    query.addBindValue(name);
    // Every contact gets the same number, which is neither caller's, so a contact can match a call
    // only through 编号.
    query.addBindValue(QStringLiteral("13700137000"));
    query.addBindValue(linkNumber);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

void TestDeskPages::contactButtonsListTheContactsCallsOnTheQueryPage_data()
{
    // The column holds the button's object name; the row names are only labels in the test report.
    QTest::addColumn<QString>("button");
    QTest::newRow("调取电话录音") << "调取电话录音按钮1";
    QTest::newRow("语音") << "语音按钮1";
}

void TestDeskPages::contactButtonsListTheContactsCallsOnTheQueryPage()
{
    QFETCH(QString, button);
    m_desk->mainWindow().showPage(MainWindow::ContactsPage);
    // No contact is stored here: the label's text alone stands for the chosen contact's link
    // number.
    control<QLabel>(m_desk->contactsPage(), "关联编号标签43")->setText(m_links.first());

    auto* clicked = m_desk->mainWindow().findChild<QAbstractButton*>(button);
    QVERIFY(clicked);
    clicked->click();
    QCOMPARE(m_desk->mainWindow().currentPage(), int(MainWindow::QueryPage));
    // Two calls are stored, so a list of exactly one shows that the query was narrowed.
    QCOMPARE(queryLinks(), QStringList{m_links.first()});
}

void TestDeskPages::choosingACallListsItsContacts()
{
    storeContact(QStringLiteral("甲"), m_links.first());
    storeContact(QStringLiteral("乙"), m_links.last());
    m_desk->mainWindow().showPage(MainWindow::QueryPage);
    QCOMPARE(queryLinks().size(), 2);

    QTableView* grid = control<QTableView>(m_desk->recordingQueryPage(), "高级表格2");
    // The row is looked up so that the test does not depend on the grid's sort order. List index 1
    // is grid row 2, because of the header.
    const int row = queryLinks().indexOf(m_links.last()) + 1;
    grid->selectionModel()->select(grid->model()->index(row, 1), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(listedContactNames(), QStringList{QStringLiteral("乙")});

    // The totals row is no call: the list stays as it was.
    grid->selectionModel()->select(grid->model()->index(3, 1), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(listedContactNames(), QStringList{QStringLiteral("乙")});
}

void TestDeskPages::noteEditOpensTheTemplatesOnTheChosenCall()
{
    m_desk->mainWindow().showPage(MainWindow::QueryPage);
    QTableView* grid = control<QTableView>(m_desk->recordingQueryPage(), "高级表格2");
    grid->selectionModel()->select(grid->model()->index(1, 1), QItemSelectionModel::ClearAndSelect);
    // Choosing a call must not open a window by itself; only the button below may.
    QVERIFY(m_modals.isEmpty());

    control<QPushButton>(m_desk->recordingQueryPage(), "位图按钮1记录修改")->click();
    QCOMPARE(m_modals.size(), 1);
    QCOMPARE(m_modals.first(), QString::fromLatin1(ItemTemplateWindow::staticMetaObject.className()));
}

void TestDeskPages::pagesFillThemselvesWhenShown()
{
    storeContact(QStringLiteral("丙"), m_links.first());
    // This name is typed but never saved, so it must not turn up in the list below.
    control<QLineEdit>(m_desk->contactsPage(), "编辑框姓名")->setText(QStringLiteral("未存"));

    m_desk->mainWindow().showPage(MainWindow::ContactsPage);
    // 丙 was written straight to the database after the desk had started, so the page has to read
    // the contacts when it is shown.
    QCOMPARE(listedContactNames(), QStringList{QStringLiteral("丙")});
    QVERIFY(control<QPushButton>(m_desk->contactsPage(), "按钮添加")->isEnabled());

    m_desk->mainWindow().showPage(MainWindow::QueryPage);
    QCOMPARE(queryLinks().size(), 2);
    QCOMPARE(control<QDateTimeEdit>(m_desk->recordingQueryPage(), "日期框1")->locale().language(),
             QLocale::Chinese);
}

void TestDeskPages::emptySearchWhileTheDialPanelIsOpenSearchesNothing()
{
    storeContact(QStringLiteral("丁"), m_links.first());
    storeContact(QStringLiteral("戊"), m_links.last());
    m_desk->mainWindow().showPage(MainWindow::ContactsPage);
    control<QLineEdit>(m_desk->contactsPage(), "编辑框查询")->setText(QStringLiteral("丁"));
    control<QPushButton>(m_desk->contactsPage(), "按钮查询")->click();
    // Narrowing to one of two contacts first makes the last check telling: a search that ran would
    // list both.
    QCOMPARE(listedContactNames(), QStringList{QStringLiteral("丁")});

    // An empty search would list everyone; with the panel open it is the operator's slip.
    m_desk->lineWindows().openDialPanel();
    QVERIFY(m_desk->lineWindows().dialPanel());
    control<QLineEdit>(m_desk->contactsPage(), "编辑框查询")->clear();
    control<QPushButton>(m_desk->contactsPage(), "按钮查询")->click();
    QCOMPARE(listedContactNames(), QStringList{QStringLiteral("丁")});
}

// Qt Test runs the private slots in the order declared, each test between init() and cleanup(),
// and the _data slot only supplies rows to its test.
QTEST_MAIN(TestDeskPages)
#include "tst_deskpages.moc"
