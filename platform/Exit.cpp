#include "platform/Exit.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Ends the process at once, as the desk's exit roads require (the tray's "退出" skips every clean-up);
// buffered output is flushed first so that log output is not lost.
class ProcessExit final : public Exit
{
public:
    void end(int code) override
    {
        std::fflush(nullptr);
        std::_Exit(code);
    }
};

ProcessExit g_processExit;
Exit* g_handler = nullptr;

} // namespace

void Exit::now(int code)
{
    (g_handler ? g_handler : &g_processExit)->end(code);
}

Exit* Exit::install(Exit* handler)
{
    Exit* previous = g_handler;
    g_handler = handler;
    return previous;
}
