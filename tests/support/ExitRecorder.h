#pragma once

#include "platform/Exit.h"

#include <QList>

// Installed for its lifetime in place of the process exit: records the exit codes asked for.
class ExitRecorder final : public Exit
{
public:
    ExitRecorder() { m_previous = Exit::install(this); }
    ~ExitRecorder() override { Exit::install(m_previous); }

    void end(int code) override { codes.append(code); }

    QList<int> codes;

private:
    Exit* m_previous = nullptr;
};
