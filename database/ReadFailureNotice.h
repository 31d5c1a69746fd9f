#pragma once

#include <QObject>

#include <functional>

class QSqlError;
class QWidget;

// Tells the operator that a list the desk fills from the database could not be read, in the words the
// desk has for pkdrm.sj (Database::readProblem: damaged where SQLite finds the file broken, else the
// file and SQLite's error), without a modal loop: the list keeps what it showed, and nothing waits for
// the message. A message is told once for a failure that several reads meet, not once for each read.
class ReadFailureNotice
{
public:
    enum class Repeat
    {
        // Once for each request: the reads that one turn of the event loop runs (a search, a page
        // shown, the reads one click leads to) say it once, and the next request says it again.
        OncePerRequest,
        // Once until a read of the list succeeds again: for a list refreshed without being asked, as
        // the call log is after every stored call.
        OnceUntilRead,
    };

    explicit ReadFailureNotice(Repeat repeat);

    // The window the message is shown over; without one, over none.
    void setWindow(std::function<QWidget*()> window) { m_window = std::move(window); }

    // A read of the list failed with `error`.
    void readFailed(const QSqlError& error);
    // A read of the list gave all its rows.
    void readSucceeded();
    // The failure was told in other words (the start-up check names a damaged call table): nothing more
    // is said in this request, or with OnceUntilRead until a read succeeds.
    void toldElsewhere();

private:
    Repeat m_repeat;
    std::function<QWidget*()> m_window;
    bool m_told = false;
    QObject m_request; // the end of the request is awaited in its name, and not once the notice is gone
};
