#pragma once

#include "calls/CallFinisher.h"
#include "calls/CallRecordWriter.h"
#include "calls/DeviceEventDispatcher.h"
#include "calls/LinkNumbers.h"

#include <QDateTime>
#include <QSqlDatabase>

#include <functional>
#include <memory>

struct BoxFacts;
struct CallState;
struct StartupSettings;
class LineWindowsQuery;
class OperationsLog;
class PhoneBox;

// The road of a call in one piece: the link numbers, the call-record writer, the finisher and the event
// dispatcher over one connection, fed by the box's device events. The desk and the tests build it
// through this one constructor, so the road the tests drive is the road the operator depends on.
class CallRoad
{
public:
    struct Deps
    {
        QSqlDatabase database;
        CallState& state;
        const BoxFacts& facts;
        const StartupSettings& settings;
        OperationsLog& log;
        PhoneBox& box;
        const LineWindowsQuery& windows;
        // After a call's rows are stored (or could not be): the call log follows.
        std::function<void()> callStored;
        DeviceEventDispatcher::Callbacks frame;
        // The desk's clock, by which events are stamped and link numbers are made for the day.
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };

    explicit CallRoad(Deps deps);
    ~CallRoad();

    DeviceEventDispatcher& dispatcher() { return *m_dispatcher; }
    CallFinisher& finisher() { return *m_finisher; }
    CallRecordWriter& writer() { return m_writer; }
    LinkNumbers& linkNumbers() { return m_linkNumbers; }

    // Start-up: the line is idle until the box reports otherwise.
    void markLineIdle();
    // The desk is about to end: the recordings still open are finished and their calls stored as the
    // line's last event left them.
    void storeCallInProgress();

    // Stores the recordings in the recording directory that no row refers to (a crash, or a database
    // that would not take their rows, cut their calls off); how many were stored.
    int recoverUnstoredRecordings();

private:
    QSqlDatabase m_database;
    CallState& m_state;
    const StartupSettings& m_settings;
    OperationsLog& m_log;
    LinkNumbers m_linkNumbers;
    CallRecordWriter m_writer;
    std::unique_ptr<CallFinisher> m_finisher;
    std::unique_ptr<DeviceEventDispatcher> m_dispatcher;
};
