#pragma once

#include "box/BoxControlProtocol.h"
#include "box/PhoneBox.h"
#include "box/RecordingSignal.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

class SimulatedPlayback;
class SimulatedRecording;

// The default back end of the telephone box: one line that a person or a test drives with commands
// (runCommand), answering the desk's method calls as the box does and raising the line's events in the
// order a real line does. Events are always queued and delivered one per pass of the event loop, never
// from inside a method call or a command, so the desk has handled one event (and started any recording
// it starts there) before the next arrives.
//
// The roads, by command (the events of BoxEvent in order of arrival):
//   ring [NUMBER]    Ring, then CallerId with the number (no CallerId without a number, or with caller-ID
//                    events off; callerNumber gives the number in every case). Ringing again raises Ring
//                    only; the ring value (BoxValue::Ring) is the ring count of the call.
//   answer           OffHook.
//   hangup           answered call: OnHook, RecordingEnded, Idle. Handset call or a handset lifted without
//                    a call: OnHook, RecordingEnded. A call dialled from the panel (the far end hangs
//                    up): Idle, RecordingEnded.
//   miss             Unanswered, RecordingEnded: the caller gave up, so the box ends the missed-call
//                    recording that the desk starts at Unanswered as soon as the desk has handled it; it
//                    holds next to no audio.
//   offhook          OffHook, DialTone (handset lifted, dial tone).
//   dial DIGITS      OffHook, DialTone, DialledDigits, OutgoingBegins (the far end answers at once);
//                    BoxCall::DialledDigits gives the digits. After offhook: DialledDigits, OutgoingBegins.
// The dial panel: BoxCall::Dial on an idle line raises SoftHook with SoftOffHookResult (the box takes
// the line), DialToneNotice with DialToneHeard (it hears the dial tone), SoftHook with SoftDialResult
// (it dials) and OutgoingBegins (the far end answers); with the handset already lifted only the soft
// dial and OutgoingBegins. BoxCall::HangUp hangs up a call the panel dialled: Idle, RecordingEnded; on
// any other line it raises nothing, so the desk's own hang-up at an on-hook starts nothing new. The
// panel's line switch is only remembered.
// When a call ends the box stops the recordings open (running or paused) at that moment, so their
// audio ends with the call and the seconds asked afterwards are those of the file. The RecordingEnded
// events come in the event's turn: one for each of those and for each recording started since and
// still open (the missed-call one, which holds no audio), with the handle as result and the path as
// text. Without an open recording none comes.
// Playback raises no event at its end: the desk relies on none; the handle simply stops answering.
//
// Every channel number addresses the one line. An unplugged box opens with "0", answers channel
// information with empty texts and starts nothing new; recordings already started can still be
// asked for and finished.
class SimulatedPhoneBox final : public PhoneBox
{
    Q_OBJECT

public:
    // Monotonic milliseconds: the box writes audio and times playback by it.
    using Clock = std::function<qint64()>;

    enum class Line
    {
        Idle,
        Ringing,
        Answered,
        HandsetOffHook, // lifted, nothing dialled yet
        HandsetCall,    // outgoing call on the handset
        PanelCall,      // outgoing call dialled from the dial panel
    };

    // The channel information replies (method 14), by kind.
    struct Facts
    {
        QString channelType = QStringLiteral("外线");                        // kind 3
        QString functionModules = QStringLiteral("录音,来电显示,拨号,放音"); // kind 4
        QString serialNumber = QStringLiteral("SIM0001");                    // kind 6
        QString channelCount = QStringLiteral("1");                          // kind 7
        QString usbModule = QStringLiteral("1");                             // kind 8
    };

    // Replies of runCommand that refuse a command begin with this.
    static inline const QString kRefusalPrefix = BoxControlProtocol::kRefusalPrefix;

    explicit SimulatedPhoneBox(QObject* parent = nullptr);
    ~SimulatedPhoneBox() override;

    BoxReply openDevice(int deviceType, int reserved, const QString& option) override;
    BoxReply setSwitch(int channel, int switchId, int on) override;
    BoxReply channelValue(int channel, int valueId) override;
    BoxReply setParameter(int channel, int parameterId, int value) override;
    BoxReply readParameter(int channel, int parameterId) override;
    BoxReply playback(int channel, int operation, int handle, int value, const QString& text) override;
    BoxReply recording(int channel, int operation, int a, int b, const QString& text) override;
    BoxReply callControl(int channel, int operation, int value, const QString& text) override;
    BoxReply diskTool(int operation, int reserved, const QString& text1, const QString& text2, int value,
                      int size) override;
    BoxReply channelInfo(int channel, int kind) override;
    BoxReply callerNumber(int channel, int reserved, const QString& text, int size) override;

    // What a person can set for the desk's box before it opens: VOICEDESK_BOX_UNPLUGGED=1 (no box at
    // start-up), VOICEDESK_BOX_CHANNELS=N, VOICEDESK_BOX_SERIAL=TEXT, VOICEDESK_BOX_SAMPLE=PATH. Each
    // goes through its command; the answers of those refused are returned.
    QStringList applyEnvironment();

    // Executes one command line (see the class comment; "help" lists them all) and answers with one
    // line saying what happened, or beginning with kRefusalPrefix when the command makes no sense now.
    QString runCommand(const QStringList& args);
    static bool isRefusal(const QString& reply) { return reply.startsWith(kRefusalPrefix); }

    void setFacts(const Facts& facts) { m_facts = facts; }
    const Facts& facts() const { return m_facts; }
    void setPlugged(bool plugged);
    bool isPlugged() const { return m_plugged; }
    // Recordings started afterwards take their sound from the file (any PCM WAVE, converted).
    bool setSampleFile(const QString& path, QString* error = nullptr);
    void useGeneratedSignal() { m_signal = RecordingSignal(); }
    void setCallerIdEvents(bool on) { m_callerIdEvents = on; }
    // Sound through the default audio output where there is one (on by default); off, playback keeps
    // its timing silently.
    void setAudioOutputEnabled(bool on) { m_audioOutput = on; }
    void setClock(Clock clock);

    // Brings recordings and playbacks up to the clock; the box's own timer calls it as time passes.
    void tick();
    bool hasPendingEvents() const { return !m_pending.isEmpty(); }
    Line line() const { return m_line; }
    int switchState(int switchId) const { return m_switches.value(switchId, 0); }
    int recordingLevel() const { return m_recordingLevel; }
    // Recordings started and not yet finished (operation 9), whatever their state.
    int unfinishedRecordingCount() const { return static_cast<int>(m_recordings.size()); }
    QString statusText() const;

private:
    struct PendingEvent
    {
        int type = 0;
        int result = 0;
        QString text;
        // The end of the call: becomes one 36 for each recording stopped when the call ended and for
        // each still open when its turn comes.
        bool endsRecordings = false;
        QList<int> stoppedHandles;
    };

    void raise(int type, int result = 0, const QString& text = QString());
    void raiseRecordingEnds();
    void scheduleDelivery();
    void deliverNext();

    qint64 now() const { return m_clock(); }
    double recordingGain() const;
    void updateTimer();
    SimulatedRecording* findRecording(int handle) const;
    SimulatedPlayback* findPlayback(int handle) const;
    static QStringList driveNames();
    static QString driveFromText(const QString& text);

    QString ring(const QStringList& args);
    QString answer();
    QString hangUp();
    QString miss();
    QString offHook();
    QString dial(const QStringList& args);
    QString unplug();
    QString plug();
    QString sample(const QStringList& args);
    QString callerId(const QStringList& args);
    QString setFact(const QString& name, const QStringList& args);

    Facts m_facts;
    bool m_plugged = true;
    bool m_callerIdEvents = true;
    bool m_audioOutput = true;
    Line m_line = Line::Idle;
    int m_ringCount = 0;
    QString m_callerNumber;
    QString m_handsetDigits;
    QString m_panelNumber;
    QHash<int, int> m_switches;
    QHash<int, int> m_parameters;
    int m_recordingLevel = 3;
    RecordingSignal m_signal;

    std::map<int, std::unique_ptr<SimulatedRecording>> m_recordings;
    std::map<int, std::unique_ptr<SimulatedPlayback>> m_playbacks;
    int m_nextRecordingHandle = 1;
    int m_nextPlaybackHandle = 1;

    QList<PendingEvent> m_pending;
    bool m_deliveryScheduled = false;
    bool m_delivering = false;

    QElapsedTimer m_elapsed;
    Clock m_clock;
    QTimer m_timer;
};
