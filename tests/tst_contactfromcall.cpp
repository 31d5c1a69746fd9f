/*
 * Tests how the two record buttons turn one row of a call grid into a contact form. Most cases run
 * against a fake contacts book that works on the same four widgets as the class under test and
 * logs the calls it gets in order, so a data row states both the sequence of steps and the form it
 * leaves. The last test stores a call in a database, logs a whole desk in, clicks the button on
 * the front page and reads the result from the contacts page itself.
 */
#include "Controls.h"
#include "DeskLogin.h"
#include "DeskTablesDatabase.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"

#include "app/Desk.h"
#include "contacts/ContactsPage.h"
#include "database/DatabaseCreator.h"
#include "frontpage/FrontPage.h"

#include "contacts/ContactFromCall.h"
#include "contacts/ContactSearchPort.h"
#include "core/Selection.h"

#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

// The data rows expect this prompt just where the name box ends as 新客户; when a stored contact was
// loaded, no prompt may appear.
const QString kHint = QStringLiteral("此手机号码未记录资料，现在开始登记吧！");

// The contacts book as far as these buttons see it: showing the page empties the form and enables 添加;
// a search loads the contact of the number only while the flag is "1", and always empties the flag.
class FakeContactsBook final : public ContactSearchPort
{
public:
    // Copies the struct but not the widgets: it holds pointers, so the fake writes into the same
    // boxes that ContactFromCall reads. The Form has to outlive this object.
    explicit FakeContactsBook(const ContactFromCallWidgets& form) : m_form(form) {}

    // Not entered in steps, so a test sees the flag through its final value and through whether a
    // search loaded a contact.
    void setAutoLoadContactFlag(const QString& f) override { flag = f; }
    // Logged as well as kept: the log shows that the link number arrives before the page is shown,
    // which the value alone could not tell.
    void setCallLinkForContact(const QString& link) override
    {
        callLink = link;
        steps.append("link:" + link);
    }
    // Because the boxes are emptied here, a number put into the search box too early is lost and
    // the next search is logged as "search:" with nothing behind it.
    void showContactsPage() override
    {
        steps.append("page");
        m_form.searchBox->clear();
        m_form.mobileBox->clear();
        m_form.nameBox->clear();
        m_form.addButton->setEnabled(true);
    }
    void searchContacts() override
    {
        const QString number = m_form.searchBox->text();
        steps.append("search:" + number);
        if (flag == QLatin1String("1") && names.contains(number)) {
            m_form.mobileBox->setText(number);
            m_form.nameBox->setText(names.value(number));
            m_form.addButton->setEnabled(false);
        }
        // Emptied even when nothing was found, so in a run with two searches the second cannot
        // load a contact.
        flag.clear();
    }
    // Logs the search box's text to show that it was emptied first; the data rows expect a bare
    // "bylink:".
    void showContactsByLinkNumber() override { steps.append("bylink:" + m_form.searchBox->text()); }

    QMap<QString, QString> names; // mobile number -> name of the stored contact
    QStringList steps;
    QString flag;
    QString callLink;

private:
    ContactFromCallWidgets m_form;
};

// Owns the widgets as plain members and hands out their addresses in widgets. Declare it before
// the book and the buttons, so that it is destroyed after them.
struct Form
{
    Form()
    {
        widgets.searchBox = &searchBox;
        widgets.mobileBox = &mobileBox;
        widgets.nameBox = &nameBox;
        widgets.addButton = &addButton;
    }
    QLineEdit searchBox;
    QLineEdit mobileBox;
    QLineEdit nameBox;
    QPushButton addButton;
    ContactFromCallWidgets widgets;
};

// A grid with its header row and one call in row 1; the other grid's link column holds a decoy.
QStandardItemModel* callGrid(bool query, const QString& dialled, const QString& caller, const QString& link)
{
    // No parent is set, so the caller owns the grid and the tests put it into a unique_ptr. Row 0
    // stays empty as the header row. A column constant of 16 or more would give an invalid index,
    // and setData would drop the value.
    auto* grid = new QStandardItemModel(2, 16);
    grid->setData(grid->index(1, ContactFromCall::DialledNumberColumn), dialled);
    grid->setData(grid->index(1, ContactFromCall::CallerNumberColumn), caller);
    // Reading the wrong link column shows up as "link:decoy" in the first logged step.
    grid->setData(grid->index(1, ContactFromCall::QueryLinkColumn), query ? link : "decoy");
    grid->setData(grid->index(1, ContactFromCall::CallLogLinkColumn), query ? "decoy" : link);
    return grid;
}

} // namespace

class TestContactFromCall : public QObject
{
    Q_OBJECT

private slots:
    void recordsTheCallsCaller_data();
    void recordsTheCallsCaller();
    void queryButtonNeedsASelectedCall();
    void callLogButtonOfTheDesk();
};

// Each row gives a button, the two numbers of the call and the outcome. query picks both the
// button that is pressed and the grid column that carries the real link number.
void TestContactFromCall::recordsTheCallsCaller_data()
{
    QTest::addColumn<bool>("query");
    QTest::addColumn<QString>("dialled");
    QTest::addColumn<QString>("caller");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("addEnabled");
    QTest::addColumn<bool>("hint");

    const QStringList pageCall = {"link:2412250007", "page"};
    // 13800000001 is not among the stored names, so the search loads nothing, the contacts are
    // listed by link number and the name becomes 新客户. The add button keeps the enabled state that
    // showing the page gave it.
    QTest::newRow("outgoing call, call log")
        << false << "13800000001"
        << "" << pageCall + QStringList{"search:13800000001", "bylink:"} << "13800000001"
        << "新客户" << true << true;
    QTest::newRow("outgoing call, query grid")
        << true << "13800000001"
        << "" << pageCall + QStringList{"search:13800000001", "bylink:"} << "13800000001"
        << "新客户" << true << true;
    // 13900000002 is stored as 张三: the search fills the form and disables the add button, and
    // neither the listing by link number nor the prompt follows.
    QTest::newRow("incoming call of a known contact")
        << false << ""
        << "13900000002" << pageCall + QStringList{"search:13900000002"} << "13900000002"
        << "张三" << false << false;
    QTest::newRow("incoming call of a new caller")
        << true << ""
        << "13700000003" << pageCall + QStringList{"search:13700000003", "bylink:"} << "13700000003"
        << "新客户" << true << true;
    // Only the first search loads: the known caller after an unknown dialled number is only listed.
    QTest::newRow("both numbers") << false << "13700000003"
                                  << "13900000002"
                                  << pageCall +
                                         QStringList{"search:13700000003", "search:13900000002", "bylink:"}
                                  << "13900000002"
                                  << "新客户" << true << true;
    // Without a number no search runs, so nothing takes the flag and it is still "1" at the end.
    QTest::newRow("neither number") << false << ""
                                    << "" << pageCall + QStringList{"bylink:"} << ""
                                    << "新客户" << true << true;
}

void TestContactFromCall::recordsTheCallsCaller()
{
    QFETCH(bool, query);
    QFETCH(QString, dialled);
    QFETCH(QString, caller);
    QFETCH(QStringList, steps);
    QFETCH(QString, mobile);
    QFETCH(QString, name);
    QFETCH(bool, addEnabled);
    QFETCH(bool, hint);

    PromptRecorder prompts;
    Form form;
    // Text from an earlier contact; the case with neither number expects an empty mobile box, so
    // it must not survive.
    form.mobileBox.setText("left from before");
    FakeContactsBook book(form.widgets);
    book.names.insert("13900000002", "张三");
    // The query button refuses to work with an empty selection, so a number is set here although
    // the grid row carries the same one.
    Selection selection{"2412250007"};
    ContactFromCall buttons(form.widgets, book, selection);
    std::unique_ptr<QStandardItemModel> grid(callGrid(query, dialled, caller, "2412250007"));
    if (query)
        buttons.recordFromQuery(grid.get(), 1);
    else
        buttons.recordFromCallLog(grid.get(), 1);

    // Compares the whole list, so a missing, additional or reordered call to the book fails the
    // row.
    QCOMPARE(book.steps, steps);
    QCOMPARE(book.callLink, QStringLiteral("2412250007"));
    QCOMPARE(form.mobileBox.text(), mobile);
    QCOMPARE(form.nameBox.text(), name);
    QCOMPARE(form.addButton.isEnabled(), addEnabled);
    QCOMPARE(prompts.texts(), hint ? QStringList{kHint} : QStringList());
    // A flag no search took stays set for the next one.
    QCOMPARE(book.flag, dialled.isEmpty() && caller.isEmpty() ? QStringLiteral("1") : QString());
}

void TestContactFromCall::queryButtonNeedsASelectedCall()
{
    PromptRecorder prompts;
    Form form;
    FakeContactsBook book(form.widgets);
    Selection selection;
    ContactFromCall buttons(form.widgets, book, selection);
    // The grid row does hold a link number; the refusal must therefore come from the empty
    // Selection and not from the row.
    std::unique_ptr<QStandardItemModel> grid(callGrid(true, "", "13700000003", "2412250007"));
    buttons.recordFromQuery(grid.get(), 1);
    QCOMPARE(prompts.texts(), QStringList{"没有选中要记录的录音电话！"});
    // The refusal comes before the book is touched: no link, no page and no flag.
    QCOMPARE(book.steps, QStringList());
    QCOMPARE(book.flag, QString());

    // The call log's button has no such test: without a row it still starts a new contact.
    buttons.recordFromCallLog(nullptr, -1);
    QCOMPARE(form.nameBox.text(), QStringLiteral("新客户"));
}

void TestContactFromCall::callLogButtonOfTheDesk()
{
    // The process id keeps the socket name of this run apart from that of another test process. It
    // is set before the desk is built.
    qputenv("VOICEDESK_BOX_SOCKET",
            "voicedesk-box-tst-contactfromcall-" + QByteArray::number(QCoreApplication::applicationPid()));
    TempProgramDir home;
    PromptRecorder prompts;
    QVERIFY(DatabaseCreator::create());
    {
        // The inner scope ends this helper before the desk starts on the same database.
        DeskTablesDatabase db(home.file("pkdrm.sj"));
        QVERIFY(db.exec("insert into 电话通道表(对方号码,呼叫,时长,时间,关联编号) values(?,?,?,?,?)",
                        {"13700000003", "呼入", "5", "2024-12-25 10:00:00", "2412250001"}));
    }
    Desk desk;
    logInAtOnce(desk);
    desk.startApplication();
    // Row 1 is the inserted call, because row 0 holds the headers. Its number belongs to no stored
    // contact, so the new-contact road is expected.
    control<QTableView>(desk.mainWindow().frontPage(), "高级表格1")
        ->setCurrentIndex(
            control<QTableView>(desk.mainWindow().frontPage(), "高级表格1")->model()->index(1, 4));
    control<QPushButton>(desk.mainWindow().frontPage(), "资料记录超级按钮2")->click();
    QCOMPARE(desk.mainWindow().currentPage(), int(MainWindow::ContactsPage));
    QCOMPARE(control<QLineEdit>(desk.contactsPage(), "编辑框手机号码")->text(),
             QStringLiteral("13700000003"));
    QCOMPARE(control<QLineEdit>(desk.contactsPage(), "编辑框姓名")->text(), QStringLiteral("新客户"));
    QVERIFY(control<QPushButton>(desk.contactsPage(), "按钮添加")->isEnabled());
    // The recorder has been in place since before the login, so this also shows that logging in
    // and starting raised no prompt of their own.
    QCOMPARE(prompts.texts(), QStringList{kHint});
}

QTEST_MAIN(TestContactFromCall)
#include "tst_contactfromcall.moc"
