#pragma once

#include <QString>

class QWidget;

// Every message box of the program goes through Prompt::show, so that the folders without windows can
// show one and tests can install a recorder in place of the modal QMessageBox, and no test ever blocks in
// a dialog's loop. The hook is process-wide in the way qInstallMessageHandler is: install() returns the
// previous handler. The desk installs its message boxes (widgets/MessageBoxPrompt) at start; without a
// handler a message is logged and a question counts as declined.
//
// Prompt::tell is for messages that must not hold up what is running, such as the failures of the road
// of a call: the box is shown without a modal loop of its own and tell returns at once, so the telephone
// box's events and recordings go on while the operator reads it. A text already shown and not yet
// dismissed is not shown a second time.
class Prompt
{
public:
    enum class Buttons
    {
        Ok,
        OkCancel,
        YesNo
    };
    enum class Icon
    {
        None,
        Information,
        Warning,
        Error,
        Question
    };
    enum class Answer
    {
        Ok,
        Cancel,
        Yes,
        No
    };

    struct Request
    {
        QString text;
        QString title;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
    };

    virtual ~Prompt() = default;
    virtual Answer ask(const Request& request, QWidget* parent) = 0;
    // A message with an OK button only whose answer nobody waits for; a handler that cannot show one
    // without waiting asks instead.
    virtual void tellWithoutWaiting(const Request& request, QWidget* parent) { ask(request, parent); }

    static Answer show(const QString& text, const QString& title = {}, Buttons buttons = Buttons::Ok,
                       Icon icon = Icon::None, QWidget* parent = nullptr);
    static void tell(const QString& text, const QString& title = {}, Icon icon = Icon::None,
                     QWidget* parent = nullptr);
    static Prompt* install(Prompt* handler);
};
