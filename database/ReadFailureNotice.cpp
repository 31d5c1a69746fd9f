#include "database/ReadFailureNotice.h"

#include "database/Database.h"
#include "platform/Prompt.h"

#include <QSqlError>
#include <QTimer>

ReadFailureNotice::ReadFailureNotice(Repeat repeat) : m_repeat(repeat) {}

void ReadFailureNotice::readFailed(const QSqlError& error)
{
    if (m_told)
        return;
    toldElsewhere();
    Prompt::tell(Database::readProblem(error), QString(), Prompt::Icon::Warning,
                 m_window ? m_window() : nullptr);
}

void ReadFailureNotice::toldElsewhere()
{
    m_told = true;
    // The request ends when the event loop next runs: what the operator asks for then is told again.
    if (m_repeat == Repeat::OncePerRequest)
        QTimer::singleShot(0, &m_request, [this] { m_told = false; });
}

void ReadFailureNotice::readSucceeded()
{
    if (m_repeat == Repeat::OnceUntilRead)
        m_told = false;
}
