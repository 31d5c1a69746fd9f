#include "platform/Prompt.h"

#include <QApplication>
#include <QMessageBox>

namespace {

class MessageBoxPrompt final : public Prompt
{
public:
    Answer ask(const Request& request, QWidget* parent) override
    {
        QMessageBox box(parent ? parent : QApplication::activeWindow());
        box.setText(request.text);
        // A box without a title of its own shows the program's name, as the original desk did.
        box.setWindowTitle(request.title.isEmpty() ? QStringLiteral(" ") : request.title);
        switch (request.icon) {
        case Icon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        }
        switch (request.buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        }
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
};

MessageBoxPrompt g_messageBoxPrompt;
Prompt* g_handler = nullptr;

} // namespace

Prompt::Answer Prompt::show(const QString& text, const QString& title, Buttons buttons, Icon icon,
                            QWidget* parent)
{
    Prompt* handler = g_handler ? g_handler : &g_messageBoxPrompt;
    return handler->ask(Request{text, title, buttons, icon}, parent);
}

Prompt* Prompt::install(Prompt* handler)
{
    Prompt* previous = g_handler;
    g_handler = handler;
    return previous;
}
