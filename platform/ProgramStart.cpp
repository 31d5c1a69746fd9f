/*
 * Sends each start through one process-wide pointer: while it is null the real detached start
 * runs, otherwise the installed handler decides.
 */
#include "platform/ProgramStart.h"

#include <QProcess>

namespace {

class DetachedProcess final : public ProgramStart
{
public:
    bool start(const QString& program, const QString& workingDir) override
    {
        // The program is started without arguments.
        return QProcess::startDetached(program, {}, workingDir);
    }
};

DetachedProcess g_detachedProcess;
ProgramStart* g_handler = nullptr;

} // namespace

bool ProgramStart::detached(const QString& program, const QString& workingDir)
{
    return (g_handler ? g_handler : &g_detachedProcess)->start(program, workingDir);
}

ProgramStart* ProgramStart::install(ProgramStart* handler)
{
    ProgramStart* previous = g_handler;
    // The handler is not owned: it must stay alive until another one, or null, is installed.
    g_handler = handler;
    return previous;
}
