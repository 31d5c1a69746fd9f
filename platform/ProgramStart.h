#pragma once

#include <QString>

// Every program the desk starts goes through ProgramStart::detached, so that tests can install a
// recorder and see what would have been started instead of starting it.
class ProgramStart
{
public:
    virtual ~ProgramStart() = default;
    virtual bool start(const QString& program, const QString& workingDir) = 0;

    // Starts program on its own (it outlives this process); true when it was started.
    static bool detached(const QString& program, const QString& workingDir);
    static ProgramStart* install(ProgramStart* handler); // returns the previous; nullptr = the real start
};
