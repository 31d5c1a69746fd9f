/*
 * Exercises the login window over a newly created database: logging in, changing the account,
 * quitting, and the answers to a missing account or a damaged file. LoginFixture builds the
 * database and the window, while its recorders collect prompts and exit codes, so a test can go on
 * after the program would have ended. The window reads the first account row when it is built,
 * which is why tests that change the table beforehand call reopenWindow(). The account page is
 * reached with 按钮3 and the current password, and most tests check both the window's state and that
 * nothing else happened.
 */
#include "app/LoginWindow.h"
#include "database/CallStorageCheck.h"
#include "database/Database.h"
#include "database/DatabaseCreator.h"
#include "platform/PasswordDigest.h"

#include "DatabaseDamage.h"
#include "ExitRecorder.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"
#include "TestFiles.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

const QString kWrong = QStringLiteral("密码错误！");
const QString kDiffer = QStringLiteral("两次的密码 不一致！请重新输入新密码！");
const QString kNoName = QStringLiteral("用户名不能为空！");
const QString kStored = QStringLiteral("用户名、密码修改成功，请重新运行软件！");
// Goes with the first accepted login, in which the number of tables grows from 3 to 5.
const QString kInitialTables = QStringLiteral("初始建表成功");

// One row of the account table. The password is stored as a digest, so tests check it with
// PasswordDigest::verify().
struct Account
{
    QString name;
    QString digest;
};

// A new database in a fresh program directory, with the login window open over it.
struct LoginFixture
{
    // The file must be created before it can be opened, and the window comes last because it reads
    // the account from the open database.
    LoginFixture()
    {
        QVERIFY(DatabaseCreator::create());
        QVERIFY(database.open());
        reopenWindow();
    }

    // Stands for a new start of the program on the same database. The old window is destroyed
    // before the next is built, so two never exist together. The count of main window openings
    // runs on across both.
    void reopenWindow()
    {
        window.reset();
        window = std::make_unique<LoginWindow>(database, [this] { ++mainWindowShown; });
        window->show();
    }

    // Looks through all descendants of the window by object name. A missing control ends the run
    // with its name, instead of a null pointer that fails somewhere later.
    template <typename T> T* find(const char* name) const
    {
        T* child = window->findChild<T*>(QString::fromUtf8(name));
        if (!child)
            qFatal("control %s missing", name);
        return child;
    }
    QLineEdit* box(int n) const
    {
        // The temporary byte array lives until the end of the return statement, so the pointer is
        // valid throughout find(). box(2) looks for 编辑框2.
        return find<QLineEdit>(QStringLiteral("编辑框%1").arg(n).toUtf8().constData());
    }
    // 1 logs in, 2 quits, 3 opens the account page, 4 stores the change and 5 goes back to the
    // login page.
    QPushButton* button(int n) const
    {
        return find<QPushButton>(QStringLiteral("按钮%1").arg(n).toUtf8().constData());
    }
    QTabWidget* tabs() const { return find<QTabWidget>("选择夹1"); }

    QList<Account> accounts() const
    {
        QSqlQuery query(database.connection());
        // In order of rowid, the first entry is the row stored first, which is the account the
        // window works with.
        query.exec(QStringLiteral("select 用户名, 密码 from zhmm order by rowid"));
        QList<Account> rows;
        while (query.next())
            rows.append({query.value(0).toString(), query.value(1).toString()});
        return rows;
    }
    // Counts the program's own tables, leaving out SQLite's internal ones. A failed query gives
    // -1, which no expected count can match.
    int tableCount() const
    {
        QSqlQuery query(database.connection());
        query.exec(QStringLiteral(
            "select count(*) from sqlite_master where type = 'table' and name not like 'sqlite_%'"));
        return query.next() ? query.value(0).toInt() : -1;
    }
    // Every box of the login window has an OK button and no title.
    bool promptsArePlain() const
    {
        // Also true when no prompt was recorded, so the tests compare the prompt texts before they
        // ask this.
        for (const Prompt::Request& request : prompts.requests) {
            if (!request.title.isEmpty() || request.buttons != Prompt::Buttons::Ok)
                return false;
        }
        return true;
    }

    TempProgramDir dir;
    PromptRecorder prompts;
    ExitRecorder exits;
    // Declared before the window, so it is destroyed after it: the window works on this database
    // and must go first.
    Database database;
    std::unique_ptr<LoginWindow> window;
    int mainWindowShown = 0;
};

} // namespace

class TestLoginWindow : public QObject
{
    Q_OBJECT

private slots:
    void form_data();
    void form();
    void opensOnFirstAccount();
    void login_data();
    void login();
    void loginWithoutAccount_data();
    void loginWithoutAccount();
    void damagedDatabaseIsNamed_data();
    void damagedDatabaseIsNamed();
    void quitRoads_data();
    void quitRoads();
    void enterElsewhereDoesNothing();
    void openAccountChange_data();
    void openAccountChange();
    void accountPageTabIsLocked_data();
    void accountPageTabIsLocked();
    void storeAccountChange_data();
    void storeAccountChange();
    void changeThatIsNotStored();
    void onlyNewPasswordLogsInAfterChange();
};

void TestLoginWindow::form_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::newRow("按钮1") << QStringLiteral("按钮1") << QStringLiteral("确定");
    QTest::newRow("按钮2") << QStringLiteral("按钮2") << QStringLiteral("退出");
    QTest::newRow("按钮3") << QStringLiteral("按钮3") << QStringLiteral("修改用户名密码");
    QTest::newRow("按钮4") << QStringLiteral("按钮4") << QStringLiteral("确定");
    QTest::newRow("按钮5") << QStringLiteral("按钮5") << QStringLiteral("取消");
}

void TestLoginWindow::form()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    LoginFixture f;
    // The whole form is checked again for each button row, as every row builds a new window.
    QCOMPARE(f.window->windowTitle(), QStringLiteral("请登录，初始密码为空"));
    QCOMPARE(f.window->size(), QSize(304, 199));
    QCOMPARE(f.tabs()->tabText(0), QStringLiteral("登录"));
    QCOMPARE(f.tabs()->tabText(1), QStringLiteral("修改帐号密码"));
    QCOMPARE(f.find<QPushButton>(control.toUtf8().constData())->text(), text);

    QStringList labels;
    // Both lists are sorted, so the order of the labels does not matter but their number does: "新
    // 密 码：" has to be there twice, once for each of the two boxes.
    for (const QLabel* label : f.window->findChildren<QLabel*>())
        labels.append(label->text());
    labels.sort();
    QStringList expected{QStringLiteral("用户名："),   QStringLiteral("密  码："),
                         QStringLiteral("旧用户名："), QStringLiteral("旧 密 码："),
                         QStringLiteral("新用户名："), QStringLiteral("新 密 码："),
                         QStringLiteral("新 密 码：")};
    expected.sort();
    QCOMPARE(labels, expected);
    // Boxes 2, 4, 6 and 7 take passwords and hide what is typed. 1 and 3 show the account's
    // present name and cannot be edited. 5 takes the new name and stays readable.
    for (int n : {2, 4, 6, 7})
        QCOMPARE(f.box(n)->echoMode(), QLineEdit::Password);
    for (int n : {1, 3})
        QVERIFY(f.box(n)->isReadOnly());
    QCOMPARE(f.box(5)->echoMode(), QLineEdit::Normal);
}

void TestLoginWindow::opensOnFirstAccount()
{
    LoginFixture f;
    // A later row must not take the place of the first one stored.
    QSqlQuery query(f.database.connection());
    query.prepare(QStringLiteral("insert into zhmm(用户名,密码) values(?,?)"));
    // "aaa" sorts before "admin", so a window that picked its account by name instead of by
    // storage order would show the wrong one.
    query.addBindValue(QStringLiteral("aaa"));
    query.addBindValue(PasswordDigest::make(QStringLiteral("x")));
    QVERIFY(query.exec());
    f.reopenWindow();
    QCOMPARE(f.tabs()->currentIndex(), 0);
    QCOMPARE(f.box(1)->text(), QStringLiteral("admin"));
    // The name is filled in already, so typing starts in the password box.
    QCOMPARE(f.window->focusWidget(), f.box(2));
}

void TestLoginWindow::login_data()
{
    // Clicking 确定 and pressing Enter in the password box must lead to the same result, for a right
    // password and for a wrong one.
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("tables");
    QTest::newRow("right, 确定") << QString() << false << QStringList{kInitialTables} << true << 5;
    QTest::newRow("right, Enter") << QString() << true << QStringList{kInitialTables} << true << 5;
    QTest::newRow("wrong, 确定") << QStringLiteral("admin") << false << QStringList{kWrong} << false << 3;
    QTest::newRow("wrong, Enter") << QStringLiteral(" ") << true << QStringList{kWrong} << false << 3;
}

void TestLoginWindow::login()
{
    QFETCH(QString, password);
    QFETCH(bool, byEnter);
    QFETCH(QStringList, messages);
    QFETCH(bool, accepted);
    QFETCH(int, tables);
    LoginFixture f;
    f.box(2)->setText(password);
    if (byEnter)
        QTest::keyClick(f.box(2), Qt::Key_Return);
    else
        f.button(1)->click();

    QCOMPARE(f.prompts.texts(), messages);
    QVERIFY(f.promptsArePlain());
    QCOMPARE(f.mainWindowShown, accepted ? 1 : 0);
    // A dialog that is still open also reports Rejected, so the visibility is checked next to the
    // result.
    QCOMPARE(f.window->result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(f.window->isVisible(), !accepted);
    QCOMPARE(f.tableCount(), tables);
    QCOMPARE(f.exits.codes, QList<int>());
    // A refused password is wiped and its box gets the focus back, ready for another try.
    if (!accepted) {
        QCOMPARE(f.box(2)->text(), QString());
        QCOMPARE(f.window->focusWidget(), f.box(2));
    }
}

void TestLoginWindow::loginWithoutAccount_data()
{
    QTest::addColumn<bool>("databaseOpen");
    QTest::newRow("no account row") << true;
    QTest::newRow("no database") << false;
}

void TestLoginWindow::loginWithoutAccount()
{
    QFETCH(bool, databaseOpen);
    LoginFixture f;
    // The row is deleted while the connection is still open; closing comes afterwards.
    QSqlQuery(f.database.connection()).exec(QStringLiteral("delete from zhmm"));
    if (!databaseOpen)
        f.database.close();
    f.reopenWindow();
    QCOMPARE(f.box(1)->text(), QString());
    // Login and account change both ask for the password. With no account to compare against, each
    // of them answers that it is wrong, so two prompts are expected and neither door opens.
    for (QPushButton* button : {f.button(1), f.button(3)})
        button->click();
    QCOMPARE(f.prompts.texts(), (QStringList{kWrong, kWrong}));
    QCOMPARE(f.mainWindowShown, 0);
    QCOMPARE(f.tabs()->currentIndex(), 0);
}

void TestLoginWindow::damagedDatabaseIsNamed_data()
{
    // "opens" tells whether Database::open() still succeeds. Damage to the account page alone is
    // found later, when the account is read.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("opens");
    QTest::newRow("random bytes over the account page") << "page" << true;
    QTest::newRow("file cut to half its length") << "cut" << false;
    QTest::newRow("page size in the header broken") << "page size" << false;
}

void TestLoginWindow::damagedDatabaseIsNamed()
{
    QFETCH(QString, damage);
    QFETCH(bool, opens);
    LoginFixture f;
    // Window and database let go of the file before its bytes are changed underneath them.
    f.window.reset();
    f.database.close();
    const QString path = Database::path();
    QVERIFY(damageDatabase(path, damage));
    // Kept for the comparison at the end: opening the file and trying passwords may not alter it.
    const QByteArray damaged = readFileBytes(path);
    f.prompts.clear();

    QCOMPARE(f.database.open(), opens);
    f.reopenWindow();
    for (QPushButton* button : {f.button(1), f.button(3)})
        button->click();
    QTest::keyClick(f.box(2), Qt::Key_Return);

    // The open names the damage where it finds it; every try of the password names it again.
    const QStringList texts = f.prompts.texts();
    // Two clicks and one Enter make three tries, each with a prompt. Where the open itself fails
    // it adds its own prompt, which makes four.
    QCOMPARE(texts.size(), opens ? 3 : 4);
    for (const QString& text : texts) {
        // The prompt must start with the message and the path on lines of their own. What follows
        // is not compared, except that it may not speak of a wrong password.
        QVERIFY2(text.startsWith(CallStorageCheck::kDamaged + "\n" + path + "\n"), qPrintable(text));
        QVERIFY(!text.contains(kWrong));
    }
    QCOMPARE(f.mainWindowShown, 0);
    QCOMPARE(f.tabs()->currentIndex(), 0);
    // Both are closed before the file is read again, so that anything written on closing would
    // show up in the comparison.
    f.window.reset();
    f.database.close();
    QCOMPARE(readFileBytes(path), damaged);
}

void TestLoginWindow::quitRoads_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("page");
    // The button belongs to the login page and is tried there. Closing and Escape work on the
    // window, so they are tried on both pages.
    QTest::newRow("退出") << QStringLiteral("button") << 0;
    QTest::newRow("close box") << QStringLiteral("close") << 0;
    QTest::newRow("close box on account page") << QStringLiteral("close") << 1;
    QTest::newRow("Escape") << QStringLiteral("escape") << 0;
    QTest::newRow("Escape on account page") << QStringLiteral("escape") << 1;
}

void TestLoginWindow::quitRoads()
{
    QFETCH(QString, road);
    QFETCH(int, page);
    LoginFixture f;
    if (page == 1)
        f.button(3)->click();
    QCOMPARE(f.tabs()->currentIndex(), page);
    if (road == QStringLiteral("button"))
        f.button(2)->click();
    else if (road == QStringLiteral("close"))
        f.window->close();
    else
        QTest::keyClick(f.window.get(), Qt::Key_Escape);

    // Exactly one exit with code 0: a road that asked twice, for example on the key and again on
    // closing, would fail.
    QCOMPARE(f.exits.codes, QList<int>{0});
    QCOMPARE(f.mainWindowShown, 0);
    QVERIFY(f.window->result() != QDialog::Accepted);
    // Quitting creates no tables; the count stays at the 3 of a new database.
    QCOMPARE(f.tableCount(), 3);
}

void TestLoginWindow::enterElsewhereDoesNothing()
{
    LoginFixture f;
    f.button(3)->click();
    // Enter in a box of the account page must not store the change, although it does log in from
    // the password box.
    for (int n : {4, 5, 6, 7})
        QTest::keyClick(f.box(n), Qt::Key_Return);
    f.button(5)->click();
    f.box(2)->setText(QStringLiteral("abc"));
    // An ordinary key just adds its letter, "abc" becoming "abca", and starts no login.
    QTest::keyClick(f.box(2), Qt::Key_A);
    QCOMPARE(f.prompts.texts(), QStringList());
    QCOMPARE(f.exits.codes, QList<int>());
    QCOMPARE(f.mainWindowShown, 0);
    QCOMPARE(f.box(2)->text(), QStringLiteral("abca"));
}

void TestLoginWindow::openAccountChange_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");
    QTest::newRow("right") << QString() << QStringList() << 1 << QStringLiteral("用户名、密码修改");
    QTest::newRow("wrong") << QStringLiteral("x") << QStringList{kWrong} << 0
                           << QStringLiteral("请登录，初始密码为空");
}

void TestLoginWindow::openAccountChange()
{
    QFETCH(QString, password);
    QFETCH(QStringList, messages);
    QFETCH(int, page);
    QFETCH(QString, caption);
    LoginFixture f;
    f.box(2)->setText(password);
    f.button(3)->click();
    QCOMPARE(f.prompts.texts(), messages);
    QCOMPARE(f.tabs()->currentIndex(), page);
    QCOMPARE(f.window->windowTitle(), caption);
    // The old name is filled in when the page is opened, so after a wrong password its box is
    // still empty.
    QCOMPARE(f.box(3)->text(), page == 1 ? QStringLiteral("admin") : QString());
    if (page == 0)
        QCOMPARE(f.box(2)->text(), QString());

    // 取消 goes back to the login page; the caption stays as it is.
    f.button(5)->click();
    QCOMPARE(f.tabs()->currentIndex(), 0);
    QCOMPARE(f.window->windowTitle(), caption);
}

void TestLoginWindow::accountPageTabIsLocked_data()
{
    // What happened before the tab was tried: nothing, a wrong password through 按钮3, or the account
    // page opened with the right one and left again through 取消.
    QTest::addColumn<QString>("before");
    // "click": the tab bar; "keys": Ctrl+Tab on the window; "reader": a screen reader's press on the tab
    QTest::addColumn<QString>("road");
    // Three histories times three roads give nine rows, named like "wrong password, keys".
    for (const char* before : {"nothing", "wrong password", "opened and cancelled"}) {
        for (const char* road : {"click", "keys", "reader"})
            QTest::addRow("%s, %s", before, road) << before << road;
    }
}

void TestLoginWindow::accountPageTabIsLocked()
{
    QFETCH(QString, before);
    QFETCH(QString, road);
    LoginFixture f;
    if (before == "wrong password") {
        f.box(2)->setText(QStringLiteral("x"));
        f.button(3)->click();
    } else if (before == "opened and cancelled") {
        f.button(3)->click();
        QCOMPARE(f.tabs()->currentIndex(), 1);
        f.button(5)->click();
    }
    // Emptied so that a name turning up here afterwards would betray that the account page was
    // opened.
    f.box(3)->clear();

    QTabBar* bar = f.tabs()->findChild<QTabBar*>();
    QVERIFY(bar);
    // Each road tries to reach the second tab without the password. The page must stay at 0 for
    // all of them.
    if (road == "click") {
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    } else if (road == "keys") {
        QTest::keyClick(f.tabs(), Qt::Key_Tab, Qt::ControlModifier);
    } else {
        // Child 1 is the accessible object of the second tab. It has to be reported as disabled,
        // and the press is carried out all the same to see that it has no effect.
        QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(bar)->child(1);
        QVERIFY(tab);
        QVERIFY(tab->state().disabled);
        tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    QCOMPARE(f.tabs()->currentIndex(), 0);
    QCOMPARE(f.box(3)->text(), QString());
    QCOMPARE(f.exits.codes, QList<int>());
}

void TestLoginWindow::storeAccountChange_data()
{
    QTest::addColumn<QStringList>("typed"); // 编辑框4 to 编辑框7
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("left"); // 编辑框4 to 编辑框7 afterwards
    QTest::addColumn<int>("focus");        // number of the focused box, 0 for none checked
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("loginPassword"); // the password the stored row now takes
    QTest::addColumn<QList<int>>("exits");

    const QString np = QStringLiteral("新密码1");
    // A wrong old password leaves everything typed in place and puts the focus on box 4.
    QTest::newRow("wrong old password")
        << QStringList{QStringLiteral("bad"), QStringLiteral("boss"), np, np} << QStringList{kWrong}
        << QStringList{QStringLiteral("bad"), QStringLiteral("boss"), np, np} << 4 << QStringLiteral("admin")
        << QString() << QList<int>();
    // This row breaks two rules, different passwords and an empty name. The prompt about the
    // passwords shows that they are checked first. Unlike the other refusals, this one empties all
    // four boxes.
    QTest::newRow("new passwords differ, before the empty name")
        << QStringList{QString(), QString(), np, QStringLiteral("新密码2")} << QStringList{kDiffer}
        << QStringList{QString(), QString(), QString(), QString()} << 6 << QStringLiteral("admin")
        << QString() << QList<int>();
    // With equal passwords the check of the name is reached; the typed passwords stay and the
    // focus goes to the name.
    QTest::newRow("empty new name") << QStringList{QString(), QString(), np, np} << QStringList{kNoName}
                                    << QStringList{QString(), QString(), np, np} << 5
                                    << QStringLiteral("admin") << QString() << QList<int>();
    // After storing, the program ends with code 0, so the new account comes into use at the next
    // start.
    QTest::newRow("stored") << QStringList{QString(), QStringLiteral("值班室"), np, np}
                            << QStringList{kStored}
                            << QStringList{QString(), QStringLiteral("值班室"), np, np} << 0
                            << QStringLiteral("值班室") << np << QList<int>{0};
    QTest::newRow("stored, empty new password")
        << QStringList{QString(), QStringLiteral("boss"), QString(), QString()} << QStringList{kStored}
        << QStringList{QString(), QStringLiteral("boss"), QString(), QString()} << 0 << QStringLiteral("boss")
        << QString() << QList<int>{0};
}

void TestLoginWindow::storeAccountChange()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, left);
    QFETCH(int, focus);
    QFETCH(QString, storedName);
    QFETCH(QString, loginPassword);
    QFETCH(QList<int>, exits);
    LoginFixture f;
    f.button(3)->click();
    // typed and left hold four texts for the boxes 4 to 7: index 0 is the old password, 1 the new
    // name, 2 and 3 the new password twice.
    for (int i = 0; i < 4; ++i)
        f.box(4 + i)->setText(typed.at(i));
    f.button(4)->click();

    QCOMPARE(f.prompts.texts(), messages);
    QVERIFY(f.promptsArePlain());
    for (int i = 0; i < 4; ++i)
        QCOMPARE(f.box(4 + i)->text(), left.at(i));
    if (focus != 0)
        QCOMPARE(f.window->focusWidget(), f.box(focus));
    QCOMPARE(f.exits.codes, exits);
    const QList<Account> rows = f.accounts();
    // The change updates the row in place and adds no second one.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().name, storedName);
    // For the refused rows loginPassword is the earlier password, which must still fit the stored
    // digest.
    QVERIFY(PasswordDigest::verify(loginPassword, rows.first().digest));
    QCOMPARE(f.mainWindowShown, 0);
}

void TestLoginWindow::changeThatIsNotStored()
{
    LoginFixture f;
    f.button(3)->click();
    // The account row went away after the window read it: nothing can be updated.
    QVERIFY(QSqlQuery(f.database.connection()).exec(QStringLiteral("delete from zhmm")));
    f.box(5)->setText(QStringLiteral("boss"));
    f.button(4)->click();
    QCOMPARE(f.prompts.requests.size(), 1);
    // Just the start of the prompt is compared, as further text may follow it.
    QVERIFY(f.prompts.texts().constFirst().startsWith(QStringLiteral("用户名、密码修改失败！")));
    // A failed change does not end the program: the window stays open.
    QCOMPARE(f.exits.codes, QList<int>());
    QVERIFY(f.window->isVisible());
}

void TestLoginWindow::onlyNewPasswordLogsInAfterChange()
{
    LoginFixture f;
    f.button(3)->click();
    f.box(5)->setText(QStringLiteral("boss"));
    f.box(6)->setText(QStringLiteral("s3cret"));
    f.box(7)->setText(QStringLiteral("s3cret"));
    f.button(4)->click();
    // The recorder took the exit, so the test goes on in the same process.
    QCOMPARE(f.exits.codes, QList<int>{0});

    // The next start.
    f.prompts.clear();
    f.reopenWindow();
    QCOMPARE(f.box(1)->text(), QStringLiteral("boss"));
    // The password that opened the account page above is refused now that the change is stored.
    f.button(1)->click();
    QCOMPARE(f.prompts.texts(), QStringList{kWrong});
    QCOMPARE(f.mainWindowShown, 0);
    f.box(2)->setText(QStringLiteral("s3cret"));
    f.button(1)->click();
    // One opening in total, so the refused try before it did not show the main window.
    QCOMPARE(f.mainWindowShown, 1);
    QCOMPARE(f.window->result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestLoginWindow)
#include "tst_loginwindow.moc"
