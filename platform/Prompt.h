#pragma once

#include <QString>

class QWidget;

// Every message box of the program goes through Prompt::show, so that tests can install a recorder in
// place of the modal QMessageBox and no test ever blocks in a dialog's loop. The hook is process-wide in
// the way qInstallMessageHandler is: install() returns the previous handler, nullptr means QMessageBox.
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

    static Answer show(const QString& text, const QString& title = {}, Buttons buttons = Buttons::Ok,
                       Icon icon = Icon::None, QWidget* parent = nullptr);
    static Prompt* install(Prompt* handler);
};
