#pragma once

#include "box/BoxReply.h"

#include <QDateTime>
#include <QString>

#include <functional>

class CallFinisher;
class DispatcherPort;
class LinkNumbers;
class OperationsLog;
class PhoneBox;
struct BoxFacts;
struct CallState;
struct StartupSettings;

// The handler of the box's one device event: it keeps the call state, writes the operations log,
// starts the recording of every call, has the finisher store a call when its recording ends, opens the
// pop-up and the dial panel, holds the front page during a call and has the channel table and tiles
// rebuilt around every event.
class DeviceEventDispatcher
{
public:
    struct Callbacks
    {
        std::function<void()> rebuildChannelTable; // from the state before the event
        std::function<void()> rebuildStatusTiles;  // after the event
    };

    // The event types the box raises.
    enum EventType
    {
        OffHook = 1,
        OnHook = 2,
        Ring = 3,
        CallerId = 4,
        Unanswered = 5,
        TalkTimerStop = 17,
        DialTone = 19,
        DialledDigits = 20,
        OutgoingBegins = 21,
        Idle = 27,
        RecordingEnded = 36,
        SoftHook = 106,
        DialToneNotice = 110,
    };

    DeviceEventDispatcher(CallState& state, const BoxFacts& facts, const StartupSettings& settings,
                          OperationsLog& log, PhoneBox& box, DispatcherPort& windows,
                          LinkNumbers& linkNumbers, CallFinisher& finisher, Callbacks callbacks,
                          std::function<QDateTime()> clock = &QDateTime::currentDateTime);

    void dispatch(int type, int result, const QString& text);

private:
    void dialToneNotice();
    void offHook();
    void onHook();
    void idle();
    void ring();
    void callerId(const QString& number);
    void unanswered();
    void softDial();
    void dialledDigits();
    void outgoingBegins();
    void holdFrontPage();

    void makeLinkNumber(const QString& recordingPath);
    // Method 7, operation 1: the box writes the WAV file at the path, or at the first free name like it
    // when a file has that name; its reply is the handle. Then the call gets its link number, kept in
    // the journal beside the file, and its identity is kept with the handle.
    BoxReply startRecording(const QString& path, const QString& callKind);
    // The file of an answered or missed call: named by its kind, caller and ring.
    QString incomingRecordingPath() const;

    CallState& m_state;
    const BoxFacts& m_facts;
    const StartupSettings& m_settings;
    OperationsLog& m_log;
    PhoneBox& m_box;
    DispatcherPort& m_windows;
    LinkNumbers& m_linkNumbers;
    CallFinisher& m_finisher;
    Callbacks m_callbacks;
    std::function<QDateTime()> m_clock;
};
