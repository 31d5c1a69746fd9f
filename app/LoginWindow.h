#pragma once

#include "app/LoginLogic.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class LoginWindow;
}

// The modal login window of start-up and of the menu item 修改用户名和密码. It is accepted only by a
// correct login; every other way out (退出, the close box, Escape) ends the program.
class LoginWindow : public QDialog
{
    Q_OBJECT

public:
    LoginWindow(const Database& database, std::function<void()> showMainWindow, QWidget* parent = nullptr);
    ~LoginWindow() override;

    LoginLogic& logic() { return *m_logic; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::LoginWindow> m_ui;
    std::unique_ptr<LoginLogic> m_logic;
};
