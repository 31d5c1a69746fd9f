/*
 * Turns message requests into Qt message boxes, either modal with an answer or left open without
 * waiting. The static functions pack their arguments into a Request and pass it to the installed
 * handler, or to the built-in message boxes while none is installed. Both kinds of box get their
 * text, title, icon and buttons from the same setup. The boxes left open are remembered, so that a
 * repeated message can bring the existing one to the front.
 */
#include "platform/Prompt.h"

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>

namespace {

void setUp(QMessageBox& box, const Prompt::Request& request)
{
    // Messages name files, cells and server answers: never taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.text);
    // A box without a title of its own shows the program's name, as the original desk did.
    box.setWindowTitle(request.title.isEmpty() ? QStringLiteral(" ") : request.title);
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

class MessageBoxPrompt final : public Prompt
{
public:
    Answer ask(const Request& request, QWidget* parent) override
    {
        // Without a parent the box belongs to the active window, so it is modal to the window the
        // operator is using.
        QMessageBox box(parent ? parent : QApplication::activeWindow());
        setUp(box, request);
        switch (box.exec()) {
        case QMessageBox::Cancel:
            return Answer::Cancel;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        // Covers the OK button. Closing a box by Escape reports its Cancel or No button where it
        // has one, so it lands in the cases above.
        default:
            return Answer::Ok;
        }
    }

    void tellWithoutWaiting(const Request& request, QWidget* parent) override
    {
        // Closed boxes delete themselves, which turns their pointers here to null. They must go
        // before the loop below follows each pointer.
        m_shown.removeAll(nullptr);
        for (const QPointer<QMessageBox>& open : std::as_const(m_shown)) {
            // Text and title must both match: the same text under another title gets a box of its
            // own.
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
        // The request is copied to force a lone OK button, because no one reads an answer from
        // this box.
        Request okOnly = request;
        okOnly.buttons = Buttons::Ok;
        setUp(*box, okOnly);
        box->show();
        m_shown.append(box);
    }

private:
    // Must give the same title that setUp puts on a box, or the search for an open duplicate would
    // miss it.
    static QString boxTitle(const Request& request)
    {
        return request.title.isEmpty() ? QStringLiteral(" ") : request.title;
    }

    QList<QPointer<QMessageBox>> m_shown;
};

// Constructed during static initialization, before QApplication exists, so it must create no
// widget until a message is requested.
MessageBoxPrompt g_messageBoxPrompt;
Prompt* g_handler = nullptr;

Prompt* handler()
{
    return g_handler ? g_handler : &g_messageBoxPrompt;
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
