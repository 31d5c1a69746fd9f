#pragma once

#include "box/SimulatedPhoneBox.h"

#include <QCoreApplication>
#include <QStringList>

// Delivers the box's queued events; the box hands out one per pass of the event loop.
inline void deliverEvents(const SimulatedPhoneBox& box)
{
    for (int pass = 0; pass < 1000 && box.hasPendingEvents(); ++pass)
        QCoreApplication::processEvents();
}

// Runs voicedesk-box commands on the box one after another, each followed by the events it raised;
// "+N" lets N milliseconds pass on nowMs, the clock the box was given. False at the first refusal.
inline bool playScript(SimulatedPhoneBox& box, qint64& nowMs, const QStringList& commands)
{
    for (const QString& command : commands) {
        if (command.startsWith(u'+')) {
            nowMs += command.mid(1).toLongLong();
            box.tick();
            continue;
        }
        if (SimulatedPhoneBox::isRefusal(box.runCommand(command.split(u' '))))
            return false;
        deliverEvents(box);
    }
    return true;
}
