#include "widgets/MessageBoxPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {

// A box without a title of its own shows the program's name, as the original desk did.
QString boxTitle(const Prompt::Request& request)
{
    return request.title.isEmpty() ? QStringLiteral(" ") : request.title;
}

void setUp(QMessageBox& box, const Prompt::Request& request)
{
    // Messages name files, cells and server answers: never taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.text);
    box.setWindowTitle(boxTitle(request));
    switch (request.icon) {
    case Prompt::Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Prompt::Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Prompt::Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Prompt::Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Prompt::Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (request.buttons) {
    case Prompt::Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Prompt::Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Prompt::Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    }
}

} // namespace

Prompt::Answer MessageBoxPrompt::ask(const Request& request, QWidget* parent)
{
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    setUp(box, request);
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Ok;
    }
}

void MessageBoxPrompt::tellWithoutWaiting(const Request& request, QWidget* parent)
{
    m_shown.removeAll(nullptr);
    for (const QPointer<QMessageBox>& open : std::as_const(m_shown)) {
        if (open->text() == request.text && open->windowTitle() == boxTitle(request)) {
            open->raise();
            return;
        }
    }
    // Shown and left: no loop of its own runs, and the box deletes itself when it is closed.
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A message left open does not keep the program running once its main window has closed.
    box->setAttribute(Qt::WA_QuitOnClose, false);
    box->setWindowModality(Qt::NonModal);
    Request okOnly = request;
    okOnly.buttons = Buttons::Ok;
    setUp(*box, okOnly);
    box->show();
    m_shown.append(box);
}
