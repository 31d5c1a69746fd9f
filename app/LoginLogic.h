#pragma once

#include <QString>

#include <functional>

class Database;
class QLineEdit;
class QTabWidget;
class QWidget;

// The login window's controls the logic reads and writes.
struct LoginWidgets
{
    QWidget* window = nullptr;             // its caption changes on the account page
    QTabWidget* tabs = nullptr;            // 选择夹1
    QLineEdit* userName = nullptr;         // 编辑框1
    QLineEdit* password = nullptr;         // 编辑框2
    QLineEdit* oldUserName = nullptr;      // 编辑框3
    QLineEdit* oldPassword = nullptr;      // 编辑框4
    QLineEdit* newUserName = nullptr;      // 编辑框5
    QLineEdit* newPassword = nullptr;      // 编辑框6
    QLineEdit* newPasswordAgain = nullptr; // 编辑框7
};

// Everything the login window does: the login against the first account of zhmm, the change of user
// name and password, and the roads out, which end the program.
class LoginLogic
{
public:
    struct Hooks
    {
        std::function<void()> showMainWindow; // a correct login shows the main window
        std::function<void()> closeWindow;    // ...and then closes the login window as accepted
    };

    LoginLogic(const LoginWidgets& widgets, const Database& database, Hooks hooks);

    // Reads the first account (first row stored) and shows the login page with the focus on 编辑框2. A
    // database that could not be opened or read is what every check of a password then answers, in
    // place of a wrong password: no password can be right against an account that cannot be read.
    void initLoginWindow();
    // 按钮1 and Enter in 编辑框2.
    void login();
    // 按钮3: the account page, after the password has been checked.
    void openAccountChange();
    // 按钮4.
    void storeAccountChange();
    // 按钮5.
    void cancelAccountChange();
    // 按钮2, the close box and Escape.
    void quitFromLogin();

    QString storedUserName() const { return m_storedUserName; }

private:
    // Whether `password` is the account's; otherwise the box is refused with the reason.
    bool passwordAccepted(QLineEdit* box, bool emptyOnRefusal);
    void showLoginPage();

    LoginWidgets m_widgets;
    const Database& m_database;
    Hooks m_hooks;
    QString m_storedUserName;
    QString m_storedDigest;
    QString m_accountUnreadable; // why the account could not be read; empty when it was
};
