#include "platform/Prompt.h"

#include <QtGlobal>

namespace {

// Without message boxes (a program without a window, or before the desk installs them) a message is
// logged and nothing waits for an operator: an OK box counts as read, a question as declined.
class LoggedPrompt final : public Prompt
{
public:
    Answer ask(const Request& request, QWidget*) override
    {
        qWarning("%s", qPrintable(request.text));
        switch (request.buttons) {
        case Buttons::OkCancel:
            return Answer::Cancel;
        case Buttons::YesNo:
            return Answer::No;
        case Buttons::Ok:
            break;
        }
        return Answer::Ok;
    }
};

LoggedPrompt g_loggedPrompt;
Prompt* g_handler = nullptr;

Prompt* handler()
{
    return g_handler ? g_handler : &g_loggedPrompt;
}

} // namespace

Prompt::Answer Prompt::show(const QString& text, const QString& title, Buttons buttons, Icon icon,
                            QWidget* parent)
{
    return handler()->ask(Request{text, title, buttons, icon}, parent);
}

void Prompt::tell(const QString& text, const QString& title, Icon icon, QWidget* parent)
{
    handler()->tellWithoutWaiting(Request{text, title, Buttons::Ok, icon}, parent);
}

Prompt* Prompt::install(Prompt* handler)
{
    Prompt* previous = g_handler;
    g_handler = handler;
    return previous;
}
