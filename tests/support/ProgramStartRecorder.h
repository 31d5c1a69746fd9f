#pragma once

#include "platform/ProgramStart.h"

#include <QFileInfo>
#include <QList>
#include <QPair>

// Installed for its lifetime in place of starting programs: records each program and whether it was
// executable at the moment it would have been started.
class ProgramStartRecorder final : public ProgramStart
{
public:
    struct Started
    {
        QString program;
        QString workingDir;
        bool executable = false;
    };

    ProgramStartRecorder() { m_previous = ProgramStart::install(this); }
    ~ProgramStartRecorder() override { ProgramStart::install(m_previous); }

    bool start(const QString& program, const QString& workingDir) override
    {
        started.append({program, workingDir, QFileInfo(program).isExecutable()});
        return true;
    }

    QList<Started> started;

private:
    ProgramStart* m_previous = nullptr;
};
