/*
 * Checks passwords against the first row of zhmm and, after the same check, lets the user name and
 * password be changed. initLoginWindow copies the row into the stored name and digest, or keeps
 * the reason why it could not be read. passwordAccepted stands in front of login,
 * openAccountChange and storeAccountChange and looks only at those copies, so initLoginWindow has
 * to run first. A stored change goes to the table but not to the copies; the program then ends and
 * the next start reads the new row.
 */
#include "app/LoginLogic.h"

#include "database/CallTables.h"
#include "database/Database.h"
#include "platform/Exit.h"
#include "platform/PasswordDigest.h"
#include "platform/Prompt.h"

#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVariant>

namespace {

const QString kWrongPassword = QStringLiteral("密码错误！");
const QString kPasswordsDiffer = QStringLiteral("两次的密码 不一致！请重新输入新密码！");
const QString kEmptyUserName = QStringLiteral("用户名不能为空！");
const QString kChangeStored = QStringLiteral("用户名、密码修改成功，请重新运行软件！");
const QString kChangeFailed = QStringLiteral("用户名、密码修改失败！");
const QString kNoAccountRow = QStringLiteral("没有找到要修改的帐号。");
const QString kNoDigest = QStringLiteral("无法生成密码摘要。");
const QString kAccountCaption = QStringLiteral("用户名、密码修改");

constexpr int kLoginPage = 0;
constexpr int kAccountPage = 1;

void refuse(const QString& text, QLineEdit* box, bool empty)
{
    Prompt::show(text);
    if (empty)
        box->clear();
    box->setFocus();
}

} // namespace

LoginLogic::LoginLogic(const LoginWidgets& widgets, const Database& database, Hooks hooks)
    : m_widgets(widgets), m_database(database), m_hooks(std::move(hooks))
{
}

void LoginLogic::initLoginWindow()
{
    showLoginPage();
    // Without a row (or a database) the previous values stay: no password matches an empty digest.
    // A database that could not be opened keeps the reason its open gave.
    m_accountUnreadable = m_database.isOpen() ? QString() : m_database.lastErrorText();
    QSqlQuery query(m_database.connection());
    if (m_database.isOpen()) {
        if (!query.exec(QStringLiteral("select 用户名, 密码 from zhmm order by rowid limit 1"))) {
            m_accountUnreadable = Database::readProblem(query.lastError());
        } else if (query.next()) {
            m_storedUserName = query.value(0).toString();
            m_storedDigest = query.value(1).toString();
        } else if (query.lastError().isValid()) {
            // next() returns false both for an empty table and for a failed fetch; only a valid
            // error tells them apart. An empty table sets no reason, so a check then answers with
            // the wrong password message.
            m_accountUnreadable = Database::readProblem(query.lastError());
        }
    }
    m_widgets.userName->setText(m_storedUserName);
    m_widgets.password->setFocus();
}

bool LoginLogic::passwordAccepted(QLineEdit* box, bool emptyOnRefusal)
{
    if (!m_accountUnreadable.isEmpty()) {
        refuse(m_accountUnreadable, box, emptyOnRefusal);
        return false;
    }
    if (!PasswordDigest::verify(box->text(), m_storedDigest)) {
        refuse(kWrongPassword, box, emptyOnRefusal);
        return false;
    }
    return true;
}

void LoginLogic::login()
{
    if (!passwordAccepted(m_widgets.password, true))
        return;
    if (m_hooks.showMainWindow)
        m_hooks.showMainWindow();
    // Runs only once the password is accepted, after the main window hook and before the login
    // window closes. Either hook may be left empty.
    CallTables::ensure(m_database.connection());
    if (m_hooks.closeWindow)
        m_hooks.closeWindow();
}

void LoginLogic::openAccountChange()
{
    if (!passwordAccepted(m_widgets.password, true))
        return;
    // The tab stays unlocked until showLoginPage locks it again.
    m_widgets.tabs->setTabEnabled(kAccountPage, true);
    m_widgets.tabs->setCurrentIndex(kAccountPage);
    m_widgets.window->setWindowTitle(kAccountCaption);
    m_widgets.oldUserName->setText(m_storedUserName);
}

void LoginLogic::storeAccountChange()
{
    // The old password is asked for again here. A refusal leaves the typed text in its box,
    // whereas the login page empties it.
    if (!passwordAccepted(m_widgets.oldPassword, false))
        return;
    if (m_widgets.newPassword->text() != m_widgets.newPasswordAgain->text()) {
        // refuse empties only the box it is given, so the repeat is cleared here; both entries
        // then start again from the first.
        m_widgets.newPasswordAgain->clear();
        refuse(kPasswordsDiffer, m_widgets.newPassword, true);
        return;
    }
    if (m_widgets.newUserName->text().isEmpty()) {
        refuse(kEmptyUserName, m_widgets.newUserName, false);
        return;
    }

    // A change that was not stored must not send the operator away believing it was: the old account
    // still holds, and the window stays for another try or "退出".
    const QString digest = PasswordDigest::make(m_widgets.newPassword->text());
    // An empty reason means the change was stored, so every branch that fails has to set one.
    QString reason;
    QSqlQuery query(m_database.connection());
    if (digest.isEmpty()) {
        reason = kNoDigest;
    } else {
        // The row is found by the name in the old user name box, which openAccountChange fills in.
        // A name that is not in the table still lets the statement succeed, with 0 rows changed,
        // so the row count is tested as well as exec().
        query.prepare(QStringLiteral("update zhmm set 用户名 = ?, 密码 = ? where 用户名 = ?"));
        query.addBindValue(m_widgets.newUserName->text());
        query.addBindValue(digest);
        query.addBindValue(m_widgets.oldUserName->text());
        if (!query.exec())
            reason = query.lastError().text();
        else if (query.numRowsAffected() < 1)
            reason = kNoAccountRow;
    }
    if (!reason.isEmpty()) {
        Prompt::show(kChangeFailed + QLatin1Char('\n') + reason);
        return;
    }
    Prompt::show(kChangeStored);
    Exit::now(0);
}

void LoginLogic::cancelAccountChange()
{
    showLoginPage();
}

// The account page's tab is locked on the login page: only 按钮3, after the password, opens it.
void LoginLogic::showLoginPage()
{
    // The page is changed before its tab is locked: disabling the current tab would make Qt pick
    // another page by itself.
    m_widgets.tabs->setCurrentIndex(kLoginPage);
    m_widgets.tabs->setTabEnabled(kAccountPage, false);
}

void LoginLogic::quitFromLogin()
{
    Exit::now(0);
}
