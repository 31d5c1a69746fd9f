/*
 * Builds the login dialog and joins its controls to LoginLogic, which makes the decisions. Button
 * clicks and Enter go to the logic; an accepted login comes back through the closeWindow hook,
 * while reject and the close event both lead to quitFromLogin.
 */
#include "app/LoginWindow.h"

#include "ui_LoginWindow.h"
#include "widgets/TabBarAccessible.h"

#include <QCloseEvent>
#include <QTabBar>

LoginWindow::LoginWindow(const Database& database, std::function<void()> showMainWindow, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::LoginWindow>())
{
    m_ui->setupUi(this);
    // The locked account tab must read as locked to a screen reader too, and refuse its press.
    TabBarAccessible::install(m_ui->选择夹1->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly));

    // The logic gets plain pointers to controls this dialog owns, so it must not outlive the
    // dialog; m_logic ties it to the dialog's life.
    LoginWidgets widgets;
    widgets.window = this;
    widgets.tabs = m_ui->选择夹1;
    widgets.userName = m_ui->编辑框1;
    widgets.password = m_ui->编辑框2;
    widgets.oldUserName = m_ui->编辑框3;
    widgets.oldPassword = m_ui->编辑框4;
    widgets.newUserName = m_ui->编辑框5;
    widgets.newPassword = m_ui->编辑框6;
    widgets.newPasswordAgain = m_ui->编辑框7;
    LoginLogic::Hooks hooks;
    hooks.showMainWindow = std::move(showMainWindow);
    // accept() ends the dialog with the accepted result and does not pass through reject(), which
    // would quit the program.
    hooks.closeWindow = [this] { accept(); };
    m_logic = std::make_unique<LoginLogic>(widgets, database, std::move(hooks));

    LoginLogic* logic = m_logic.get();
    connect(m_ui->按钮1, &QPushButton::clicked, this, [logic] { logic->login(); });
    connect(m_ui->编辑框2, &QLineEdit::returnPressed, this, [logic] { logic->login(); });
    connect(m_ui->按钮2, &QPushButton::clicked, this, [logic] { logic->quitFromLogin(); });
    connect(m_ui->按钮3, &QPushButton::clicked, this, [logic] { logic->openAccountChange(); });
    connect(m_ui->按钮4, &QPushButton::clicked, this, [logic] { logic->storeAccountChange(); });
    connect(m_ui->按钮5, &QPushButton::clicked, this, [logic] { logic->cancelAccountChange(); });

    // Comes last, since it fills and focuses the controls set up above.
    m_logic->initLoginWindow();
}

LoginWindow::~LoginWindow() = default;

// Escape would otherwise close the dialog as rejected and let the opener go on without a login.
void LoginWindow::reject()
{
    m_logic->quitFromLogin();
}

void LoginWindow::closeEvent(QCloseEvent* event)
{
    // The event is ignored and not handed to QDialog, so the close box by itself never closes the
    // dialog.
    event->ignore();
    m_logic->quitFromLogin();
}
