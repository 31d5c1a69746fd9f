#pragma once

#include "box/BoxLine.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class CallFinisher;
class LineWindowsQuery;
class LinkNumbers;
class OperationsLog;
class PhoneBox;
struct BoxFacts;
struct CallState;
struct StartupSettings;

// The handler of the box's one device event: it keeps the call state, writes the operations log,
// starts the recording of every call, has the finisher store a call when its recording ends and has the
// channel table and tiles rebuilt around every event. What the windows should show of it (the pop-up,
// the dial panel, the front page held during a call) it signals with what they need to know, and the
// windows keep their own values; its listeners are connected directly, so each step's windows have
// followed before the next step runs. With no listener the road of a call runs all the same.
class DeviceEventDispatcher : public QObject
{
    Q_OBJECT

public:
    struct Callbacks
    {
        std::function<void()> rebuildChannelTable; // from the state before the event
        std::function<void()> rebuildStatusTiles;  // after the event
    };

    DeviceEventDispatcher(CallState& state, const BoxFacts& facts, const StartupSettings& settings,
                          OperationsLog& log, PhoneBox& box, const LineWindowsQuery& windows,
                          LinkNumbers& linkNumbers, CallFinisher& finisher, Callbacks callbacks,
                          std::function<QDateTime()> clock = &QDateTime::currentDateTime);

    // type and result as BoxEvent names them.
    void dispatch(int type, int result, const QString& text);
    // The moment the last event arrived at (invalid before the first).
    const QDateTime& lastEventTime() const { return m_eventTime; }

signals:
    // An event arrived and is about to be applied: the input focus goes to the template tile.
    void eventArrived();
    // The box heard a dial tone: the operator at an open dial panel is asked to lift the handset.
    void dialToneNoticed(const QString& notice);
    // The handset was lifted, answering the ringing call or not: the contact form forgets the last
    // call's link number and may add again; a lift that answers no ringing call begins another call.
    void handsetLifted(bool answersRingingCall);
    // Lifted with no ring, and the settings want the dial panel: it comes up in place of the main window.
    void liftedToDial();
    // The call's recording started and the call has its link number (empty when none could be made);
    // callKind is "来电", "去电" or "未接".
    void linkNumberGiven(const QString& linkNumber, const QString& callKind);
    // The ringing call went unanswered: no on-hook will end it.
    void callUnanswered();
    // The handset is back on the hook, or the line went idle: the windows the call had end it.
    void handsetReplaced();
    // A caller ID arrived and the settings want the caller announced: the pop-up opens for the call
    // with its number and the call's time, and times it.
    void callerAnnounced(const QString& number, const QString& callTime);
    // The box stopped the talk timer: an open pop-up stops timing.
    void talkTimerStopped();
    // The handset dialled these digits: an open dial panel shows them.
    void digitsDialled(const QString& number);
    // During a call, or while the handset is lifted, the main window holds its front page.
    void frontPageHeld();
    // The other pages can (false) or cannot (true) be chosen.
    void otherPagesRestricted(bool restricted);

private:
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

    void makeLinkNumber(const QString& recordingPath, const QString& callKind);
    // The box writes the WAV file at the path, or at the first free name like it when a file has that
    // name; its reply is the handle. Then the call gets its link number, kept in the journal beside the
    // file, and its identity is kept with the handle.
    int startRecording(const QString& path, const QString& callKind);
    // The file of an answered or missed call: named by its kind, caller and ring.
    QString incomingRecordingPath() const;

    CallState& m_state;
    const BoxFacts& m_facts;
    const StartupSettings& m_settings;
    OperationsLog& m_log;
    BoxLine m_box;
    const LineWindowsQuery& m_windows;
    LinkNumbers& m_linkNumbers;
    CallFinisher& m_finisher;
    Callbacks m_callbacks;
    std::function<QDateTime()> m_clock;
    QDateTime m_eventTime; // of the event being applied: a recording it ends is stored with it
};
