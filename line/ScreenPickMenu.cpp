/*
 * Shows the captured text on its first button and passes the choice to the capture object. The
 * button's caption is the one place the text is kept, so setText also changes what a later click
 * dials or saves.
 */
#include "line/ScreenPickMenu.h"

#include "line/ScreenNumberCapture.h"
#include "ui_ScreenPickMenu.h"

#include <QCursor>

ScreenPickMenu::ScreenPickMenu(ScreenNumberCapture& capture, const QString& text, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_capture(capture),
      m_ui(std::make_unique<Ui::ScreenPickMenu>())
{
    m_ui->setupUi(this);
    // Closing deletes the object, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowModality(Qt::ApplicationModal);
    setText(text);
    move(QCursor::pos());

    connect(m_ui->超级按钮1, &QAbstractButton::clicked, this, [this] {
        // A refused text leaves the menu open for another choice.
        if (m_capture.dialCaptured(m_ui->超级按钮1->text()))
            close();
    });
    connect(m_ui->超级按钮2, &QAbstractButton::clicked, this, [this] {
        m_capture.addCapturedAsContact(m_ui->超级按钮1->text());
        close();
    });
    connect(m_ui->超级按钮3, &QAbstractButton::clicked, this, &QWidget::close);
}

ScreenPickMenu::~ScreenPickMenu() = default;

void ScreenPickMenu::setText(const QString& text)
{
    m_ui->超级按钮1->setText(text);
}
