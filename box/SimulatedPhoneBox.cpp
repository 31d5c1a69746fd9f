/*
 * Plays the telephone box in software: the PhoneBox methods act on a line state and on recordings
 * and playbacks kept by handle, while runCommand moves the same line as a caller or the handset
 * would. Both sides report through raise, which queues events; deliverNext emits them one at a
 * time from the event loop, so no deviceEvent is emitted inside a method call. While something
 * records or plays, a timer calls tick, which brings it up to the clock's time. The end of a call
 * stops the recordings, but each stays in the map until it is finished through its handle.
 */
#include "box/SimulatedPhoneBox.h"

#include "box/BoxCodes.h"
#include "box/PcmWaveFile.h"
#include "box/SimulatedPlayback.h"
#include "box/SimulatedRecording.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>

namespace {

// The level at which the line is recorded as it sounds; 0 records silence.
constexpr double kUnityRecordingLevel = 3.0;

// How often running recordings and playbacks are brought up to date. They are handed the current
// time, not a count of ticks; at 8000 samples a second one interval is 400 samples.
constexpr int kTickMs = 50;

const QString kPluggedOpen = QStringLiteral("1");
const QString kUnpluggedOpen = QStringLiteral("0");
const QString kPlaybackFailed = QStringLiteral("-1"); // also a recording that could not be written
const QString kDone = QStringLiteral("1");

// Numbers end up in recording file names, so nothing but what a telephone line carries is taken.
const QRegularExpression
    kCallerNumberPattern(QRegularExpression::anchoredPattern(QStringLiteral("[0-9*#+]{1,32}")));
// Unlike a caller's number, a dialled one may hold no plus sign: "+4930" can ring but cannot be
// dialled. Anchoring makes the whole text count, so "12a" fails too.
const QRegularExpression kDialPattern(QRegularExpression::anchoredPattern(QStringLiteral("[0-9*#]{1,32}")));
const QRegularExpression
    kSerialPattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{1,32}")));
// One to three digits, hence 0 to 999. Zero is allowed: a channel count of 0 is how a box that
// does not work looks to the desk.
const QRegularExpression
    kSmallNumberPattern(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,3}")));

QString refuse(const QString& why)
{
    return SimulatedPhoneBox::kRefusalPrefix + why;
}

// The switch has no default, so a compiler can warn when a new line state lacks a name here; the
// empty text after it only serves a value outside the enum.
QString lineName(SimulatedPhoneBox::Line line)
{
    switch (line) {
    case SimulatedPhoneBox::Line::Idle:
        return QStringLiteral("idle");
    case SimulatedPhoneBox::Line::Ringing:
        return QStringLiteral("ringing");
    case SimulatedPhoneBox::Line::Answered:
        return QStringLiteral("incoming call answered");
    case SimulatedPhoneBox::Line::HandsetOffHook:
        return QStringLiteral("handset off hook");
    case SimulatedPhoneBox::Line::HandsetCall:
        return QStringLiteral("outgoing call on the handset");
    case SimulatedPhoneBox::Line::PanelCall:
        return QStringLiteral("outgoing call from the dial panel");
    }
    return {};
}

QString recordingStateName(SimulatedRecording::State state)
{
    switch (state) {
    case SimulatedRecording::State::Running:
        return QStringLiteral("recording");
    case SimulatedRecording::State::Paused:
        return QStringLiteral("paused");
    // Stopped by the end of a call, but still in the map because no Finish has come for its
    // handle.
    case SimulatedRecording::State::Stopped:
        return QStringLiteral("ended, not finished");
    }
    return {};
}

const QString kHelp = QStringLiteral(
    "commands: ring [NUMBER], answer, hangup, miss, offhook, dial DIGITS, unplug, plug, status, "
    "sample PATH|none, callerid on|off, serial TEXT, channels N, module N, help");

} // namespace

SimulatedPhoneBox::SimulatedPhoneBox(QObject* parent) : PhoneBox(parent)
{
    m_elapsed.start();
    m_clock = [this] { return m_elapsed.elapsed(); };
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &SimulatedPhoneBox::tick);
}

SimulatedPhoneBox::~SimulatedPhoneBox()
{
    // Whatever is still recording is written up to now; the recordings close their files.
    const qint64 at = now();
    for (auto& [handle, recording] : m_recordings)
        recording->catchUp(at, recordingGain());
}

// Belongs before anything records or plays: a start time taken from the old clock would otherwise
// be measured against the new one.
void SimulatedPhoneBox::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

// Unplugging drops the line state and the playbacks without raising an event. Recordings stay in
// the map, so they can still be asked for their path and finished. Plugging in changes nothing but
// the flag.
void SimulatedPhoneBox::setPlugged(bool plugged)
{
    m_plugged = plugged;
    if (!plugged) {
        m_line = Line::Idle;
        m_playbacks.clear();
        updateTimer();
    }
}

bool SimulatedPhoneBox::setSampleFile(const QString& path, QString* error)
{
    std::optional<QList<qint16>> samples = PcmWaveFile::readMono8k(path, error);
    if (!samples)
        return false;
    m_signal = RecordingSignal(std::move(*samples), path);
    return true;
}

// ---- events ----

void SimulatedPhoneBox::raise(int type, int result, const QString& text)
{
    m_pending.append(PendingEvent{type, result, text, false, {}});
    scheduleDelivery();
}

// Stops the open recordings at this moment, so that they hold nothing from after the call, but
// queues one marker instead of their end events. deliverNext turns the marker into a
// RecordingEnded for each recording once the events before it have been handled.
void SimulatedPhoneBox::raiseRecordingEnds()
{
    PendingEvent end{BoxEvent::RecordingEnded, 0, QString(), true, {}};
    const qint64 at = now();
    for (auto& [handle, recording] : m_recordings) {
        // One stopped by an earlier call's end is listed in that call's marker; listing it here as
        // well would report it twice.
        if (!recording->isOpen())
            continue;
        recording->stop(at, recordingGain());
        end.stoppedHandles.append(handle);
    }
    // Queued even when no recording was open, because the handler of an event still waiting may
    // start one, which deliverNext then ends.
    m_pending.append(end);
    updateTimer();
    scheduleDelivery();
}

void SimulatedPhoneBox::scheduleDelivery()
{
    // One posted call at a time is enough, however many events are raised together: deliverNext
    // posts the next one itself.
    if (m_deliveryScheduled || m_pending.isEmpty())
        return;
    m_deliveryScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before delivering, so that an event raised by a handler, or the rest of the
            // queue, can post the next call.
            m_deliveryScheduled = false;
            deliverNext();
        },
        Qt::QueuedConnection);
}

void SimulatedPhoneBox::deliverNext()
{
    // A handler that runs a local event loop must not receive the next event before it returns.
    if (m_delivering || m_pending.isEmpty())
        return;
    PendingEvent event = m_pending.takeFirst();
    if (event.endsRecordings) {
        // Completed only now, after the desk has handled the events before it and started whatever
        // recording it starts there.
        const qint64 at = now();
        QList<PendingEvent> ends;
        // Walks the recordings as they are now. One the desk finished in the meantime is gone from
        // the map and gets no event; one started since the call's end is stopped here; one stopped
        // for another marker is passed over.
        for (auto& [handle, recording] : m_recordings) {
            if (recording->isOpen())
                recording->stop(at, recordingGain());
            else if (!event.stoppedHandles.contains(handle))
                continue;
            ends.append(PendingEvent{BoxEvent::RecordingEnded, handle, recording->path(), false, {}});
        }
        // The ends take the marker's place at the front. With recording 3 running, hanging up an
        // answered call queues OnHook, marker, Idle, and the desk receives OnHook, RecordingEnded
        // with result 3, Idle.
        m_pending = ends + m_pending;
        updateTimer();
    } else {
        m_delivering = true;
        emit deviceEvent(event.type, event.result, event.text);
        m_delivering = false;
    }
    // Also picks up what a nested event loop left behind: a call that arrives during a delivery
    // returns at once without posting another, so the outer delivery must go on from here.
    scheduleDelivery();
}

// ---- timing ----

double SimulatedPhoneBox::recordingGain() const
{
    // Level 3 gives 1.0, level 1 a third and level 7 about 2.33; the signal clips what then
    // exceeds 16 bits.
    return m_recordingLevel / kUnityRecordingLevel;
}

void SimulatedPhoneBox::tick()
{
    const qint64 at = now();
    for (auto& [handle, recording] : m_recordings)
        recording->catchUp(at, recordingGain());
    // Erasing returns the next entry, so the iterator moves on only when nothing was erased. An
    // ended playback's handle is unknown from then on, whereas recordings are not removed here.
    for (auto it = m_playbacks.begin(); it != m_playbacks.end();) {
        it->second->advance(at);
        if (it->second->state() == SimulatedPlayback::State::Ended)
            it = m_playbacks.erase(it);
        else
            ++it;
    }
    updateTimer();
}

// Keeps the timer running only while something records or plays; paused and stopped entries do not
// count. Whatever starts, pauses, resumes or removes an entry has to call this afterwards, or the
// audio would stand still or the timer run for nothing.
void SimulatedPhoneBox::updateTimer()
{
    const bool recording = std::any_of(m_recordings.begin(), m_recordings.end(), [](const auto& entry) {
        return entry.second->state() == SimulatedRecording::State::Running;
    });
    const bool playing = std::any_of(m_playbacks.begin(), m_playbacks.end(), [](const auto& entry) {
        return entry.second->state() == SimulatedPlayback::State::Playing;
    });
    if (recording || playing) {
        // Starting a running QTimer begins its interval anew, so frequent calls would keep pushing
        // the next tick back.
        if (!m_timer.isActive())
            m_timer.start();
    } else {
        m_timer.stop();
    }
}

SimulatedRecording* SimulatedPhoneBox::findRecording(int handle) const
{
    const auto it = m_recordings.find(handle);
    return it == m_recordings.end() ? nullptr : it->second.get();
}

SimulatedPlayback* SimulatedPhoneBox::findPlayback(int handle) const
{
    const auto it = m_playbacks.find(handle);
    return it == m_playbacks.end() ? nullptr : it->second.get();
}

// ---- the box's methods ----

BoxReply SimulatedPhoneBox::openDevice(int, int, const QString&)
{
    return m_plugged ? kPluggedOpen : kUnpluggedOpen;
}

BoxReply SimulatedPhoneBox::setSwitch(int, int switchId, int on)
{
    if (!m_plugged)
        return {};
    m_switches.insert(switchId, on ? 1 : 0);
    // Takes effect at once on the playbacks there are; one started later reads the stored switch
    // when it starts.
    if (switchId == BoxSwitch::Speaker)
        for (auto& [handle, playback] : m_playbacks)
            playback->setMuted(!on);
    return kDone;
}

BoxReply SimulatedPhoneBox::channelValue(int, int valueId)
{
    if (!m_plugged || valueId != BoxValue::Ring)
        return {};
    // The count outlives the call and goes back to 1 only when a new call rings, so after three
    // rings and a miss it still reads 3.
    return BoxReply::number(m_ringCount);
}

BoxReply SimulatedPhoneBox::setParameter(int, int parameterId, int value)
{
    if (!m_plugged)
        return {};
    if (parameterId == BoxParameter::RecordingLevel) {
        // Recordings in progress are written up to now at the old level.
        tick();
        // Out-of-range levels are pulled in, not refused: 9 becomes 7 and -1 becomes 0.
        m_recordingLevel = std::clamp(value, 0, BoxParameter::kTopRecordingLevel);
    } else {
        m_parameters.insert(parameterId, value);
    }
    return kDone;
}

BoxReply SimulatedPhoneBox::readParameter(int, int parameterId)
{
    if (!m_plugged)
        return {};
    if (parameterId == BoxParameter::RecordingLevel)
        return BoxReply::number(m_recordingLevel);
    const auto it = m_parameters.constFind(parameterId);
    // A parameter that was not set answers with an empty text, not with "0".
    return it == m_parameters.constEnd() ? BoxReply() : BoxReply::number(*it);
}

BoxReply SimulatedPhoneBox::playback(int, int operation, int handle, int value, const QString& text)
{
    using namespace BoxPlayback;
    if (operation == Start) {
        if (!m_plugged)
            return kPlaybackFailed;
        std::unique_ptr<SimulatedPlayback> playback =
            SimulatedPlayback::open(text, now(), m_audioOutput, this);
        if (!playback)
            return kPlaybackFailed;
        playback->setMuted(switchState(BoxSwitch::Speaker) == 0);
        // Handles only count up, so an old one finds nothing instead of a newer playback.
        const int newHandle = m_nextPlaybackHandle++;
        m_playbacks.emplace(newHandle, std::move(playback));
        updateTimer();
        return BoxReply::number(newHandle);
    }

    SimulatedPlayback* playback = findPlayback(handle);
    if (!playback)
        return {};
    const qint64 at = now();
    // Brought up to now first, so that the operation meets the true state and not that of the last
    // tick. A playback that has reached its end by now is removed, and its handle is answered like
    // an unknown one.
    playback->advance(at);
    if (playback->state() == SimulatedPlayback::State::Ended) {
        m_playbacks.erase(handle);
        updateTimer();
        return {};
    }
    switch (operation) {
    case Volume:
        playback->setVolume(value);
        break;
    case Pause:
        playback->pause(at);
        break;
    case Resume:
        playback->resume(at);
        break;
    case Loop:
        playback->setLoop(value != 0);
        break;
    case Stop:
        playback->stop();
        break;
    default:
        return {};
    }
    // A stopped playback is not left for the next tick. The erase destroys it, so the pointer must
    // not be used below.
    if (playback->state() == SimulatedPlayback::State::Ended)
        m_playbacks.erase(handle);
    updateTimer();
    return kDone;
}

BoxReply SimulatedPhoneBox::recording(int, int operation, int a, int, const QString& text)
{
    using namespace BoxRecording;
    if (operation == Start) {
        if (!m_plugged)
            return {};
        const int handle = m_nextRecordingHandle++;
        // The handle is given out without asking whether the file could be written; trouble with
        // it is answered at Finish. An unplugged box starts nothing and gives an empty reply,
        // which BoxLine reads as handle 0.
        m_recordings.emplace(handle, std::make_unique<SimulatedRecording>(text, m_signal, now()));
        updateTimer();
        return BoxReply::number(handle);
    }

    // From here on it does not matter whether the box is plugged in, so a recording can still be
    // closed after unplugging.
    const int handle = a;
    SimulatedRecording* recording = findRecording(handle);
    if (!recording)
        return {};
    const qint64 at = now();
    switch (operation) {
    case Pause:
        recording->pause(at, recordingGain());
        break;
    case Resume:
        recording->resume(at);
        break;
    case Seconds:
        // Writes the audio due since the last tick, so that the seconds run up to this call.
        recording->catchUp(at, recordingGain());
        return BoxReply::number(recording->seconds());
    case Path:
        return recording->path();
    case Finish: {
        recording->finish(at, recordingGain());
        // As a playback that fails to start answers "-1", a file that could not take all the audio
        // does so here.
        const bool complete = recording->holdsAllItsAudio();
        // The erase destroys the recording, which is why its completeness is read before it.
        m_recordings.erase(handle);
        updateTimer();
        return complete ? kDone : kPlaybackFailed;
    }
    default:
        return {};
    }
    updateTimer();
    return kDone;
}

BoxReply SimulatedPhoneBox::callControl(int, int operation, int, const QString& text)
{
    using namespace BoxCall;
    if (!m_plugged)
        return {};
    switch (operation) {
    case Dial:
        // A dial from the panel with the handset down: the box takes the line itself, so the soft
        // off-hook and the dial tone come before the dialling. The line state changes at once, the
        // events arrive later.
        if (m_line == Line::Idle) {
            m_line = Line::PanelCall;
            m_panelNumber = text;
            raise(BoxEvent::SoftHook, BoxEvent::SoftOffHookResult);
            raise(BoxEvent::DialToneNotice, BoxEvent::DialToneHeard);
            raise(BoxEvent::SoftHook, BoxEvent::SoftDialResult);
            raise(BoxEvent::OutgoingBegins, BoxEvent::Plain);
            return kDone;
        }
        // The handset is already up and its OffHook and DialTone have been raised, so only the
        // dialling follows. The call then belongs to the handset: HangUp below answers "0" for it,
        // and the hangup command ends it.
        if (m_line == Line::HandsetOffHook) {
            m_line = Line::HandsetCall;
            m_panelNumber = text;
            raise(BoxEvent::SoftHook, BoxEvent::SoftDialResult);
            raise(BoxEvent::OutgoingBegins, BoxEvent::Plain);
            return kDone;
        }
        return QStringLiteral("0");
    case HangUp:
        if (m_line != Line::PanelCall)
            return QStringLiteral("0");
        m_line = Line::Idle;
        // Idle comes before the recording ends here, whereas an answered call gives OnHook, the
        // recording ends and then Idle.
        raise(BoxEvent::Idle);
        raiseRecordingEnds();
        return kDone;
    case DialledDigits:
        // The digits of the last dial command; a hang-up does not clear them.
        return m_handsetDigits;
    default:
        return {};
    }
}

// Lists the root paths of writable volumes that hold real files. A root that is mounted more than
// once is named once.
QStringList SimulatedPhoneBox::driveNames()
{
    static const QList<QByteArray> pseudoFileSystems = {"tmpfs",  "devtmpfs", "ramfs",    "proc",   "sysfs",
                                                        "cgroup", "cgroup2",  "squashfs", "devpts", "mqueue"};
    static const QStringList systemTrees = {QStringLiteral("/proc"), QStringLiteral("/sys"),
                                            QStringLiteral("/dev"), QStringLiteral("/run")};
    QStringList names;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || volume.isReadOnly())
            continue;
        if (pseudoFileSystems.contains(volume.fileSystemType()))
            continue;
        const QString root = volume.rootPath();
        // A name with a comma could not be told apart in the comma-separated list.
        if (root.contains(QLatin1Char(',')) || !QFileInfo(root).isDir() || names.contains(root))
            continue;
        // The added slash keeps whole path names apart: "/dev/shm" lies in "/dev" and is left out,
        // "/device" stays.
        const bool systemTree =
            std::any_of(systemTrees.begin(), systemTrees.end(), [&root](const QString& tree) {
                return root == tree || root.startsWith(tree + QLatin1Char('/'));
            });
        if (!systemTree)
            names.append(root);
    }
    return names;
}

QString SimulatedPhoneBox::driveFromText(const QString& text)
{
    // The desk names a drive followed by a separator ("/home/", and "//" or "/\" for the root).
    QString name = text;
    // "/home/" becomes "/home". "//" and "/\" lose everything, and the test below turns them back
    // into "/", while a text that was empty from the start stays empty and names no drive.
    while (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\')))
        name.chop(1);
    if (name.isEmpty() && !text.isEmpty())
        name = QStringLiteral("/");
    return driveNames().contains(name) ? name : QString();
}

BoxReply SimulatedPhoneBox::diskTool(int operation, int, const QString& text1, const QString&, int, int)
{
    using namespace BoxDisk;
    constexpr qint64 megabyte = 1024 * 1024;
    if (operation == DriveList)
        return driveNames().join(QLatin1Char(','));
    if (operation != FreeMegabytes && operation != TotalMegabytes)
        return {};
    const QString drive = driveFromText(text1);
    // An unknown drive has "0" megabytes, so the caller reads a number in either case.
    if (drive.isEmpty())
        return QStringLiteral("0");
    const QStorageInfo volume(drive);
    // Whole megabytes, rounded down: 1572864 bytes give 1. The free figure is what the current
    // user may still fill, which can be less than all free space.
    return BoxReply::number((operation == TotalMegabytes ? volume.bytesTotal() : volume.bytesAvailable()) /
                            megabyte);
}

BoxReply SimulatedPhoneBox::channelInfo(int, int kind)
{
    // Without a reply the channel count reads as 0, which stands for no working box.
    if (!m_plugged)
        return {};
    switch (kind) {
    case BoxInfo::ChannelType:
        return m_facts.channelType;
    case BoxInfo::FunctionModules:
        return m_facts.functionModules;
    case BoxInfo::SerialNumber:
        return m_facts.serialNumber;
    case BoxInfo::ChannelCount:
        return m_facts.channelCount;
    case BoxInfo::UsbModule:
        return m_facts.usbModule;
    default:
        return {};
    }
}

BoxReply SimulatedPhoneBox::callerNumber(int, int, const QString&, int)
{
    if (!m_plugged)
        return {};
    // The number of the last call that rang, empty when it came without one, and given even while
    // caller-ID events are off. The command admits at most 32 characters, so the size asked for is
    // not looked at.
    return m_callerNumber;
}

// ---- commands ----

QStringList SimulatedPhoneBox::applyEnvironment()
{
    QStringList refused;
    // Goes through runCommand, so a variable meets the same checks as a typed command, and a
    // refused one leaves its setting as it was.
    const auto apply = [this, &refused](const char* variable, const QStringList& command) {
        const QString reply = runCommand(command);
        if (isRefusal(reply))
            refused.append(QString::fromLatin1(variable) + QStringLiteral(": ") + reply);
    };
    const QList<std::pair<const char*, QString>> settings = {
        {"VOICEDESK_BOX_CHANNELS", QStringLiteral("channels")},
        {"VOICEDESK_BOX_SERIAL", QStringLiteral("serial")},
        {"VOICEDESK_BOX_SAMPLE", QStringLiteral("sample")}};
    // A variable that is set but empty is passed on too: an empty channel count is refused and
    // reported, not skipped.
    for (const auto& [variable, command] : settings)
        if (qEnvironmentVariableIsSet(variable))
            apply(variable, {command, qEnvironmentVariable(variable)});
    // Only "1" unplugs. The look at m_plugged keeps a box that is already unplugged from being
    // reported as a refusal.
    if (qEnvironmentVariable("VOICEDESK_BOX_UNPLUGGED") == QLatin1String("1") && m_plugged)
        apply("VOICEDESK_BOX_UNPLUGGED", {QStringLiteral("unplug")});
    return refused;
}

QString SimulatedPhoneBox::runCommand(const QStringList& args)
{
    if (args.isEmpty())
        return refuse(QStringLiteral("no command; ") + kHelp);
    // Only the command word ignores case; the arguments stay as typed, since a sample path may
    // depend on it.
    const QString command = args.first().toLower();
    const QStringList rest = args.mid(1);
    const bool noArguments = rest.isEmpty();
    const auto tooMany = [&command] { return refuse(QStringLiteral("%1 takes no arguments").arg(command)); };

    if (command == QLatin1String("help"))
        return kHelp;
    if (command == QLatin1String("status"))
        return noArguments ? statusText() : tooMany();
    if (command == QLatin1String("sample"))
        return sample(rest);
    if (command == QLatin1String("callerid"))
        return callerId(rest);
    if (command == QLatin1String("serial") || command == QLatin1String("channels") ||
        command == QLatin1String("module"))
        return setFact(command, rest);
    if (command == QLatin1String("plug"))
        return noArguments ? plug() : tooMany();
    if (command == QLatin1String("unplug"))
        return noArguments ? unplug() : tooMany();

    const QStringList lineCommands = {QStringLiteral("ring"),    QStringLiteral("answer"),
                                      QStringLiteral("hangup"),  QStringLiteral("miss"),
                                      QStringLiteral("offhook"), QStringLiteral("dial")};
    // Tested before the plug, so that a mistyped word is called unknown even while the box is
    // unplugged. The commands handled above work without a plugged box.
    if (!lineCommands.contains(command))
        return refuse(QStringLiteral("unknown command \"%1\"; ").arg(args.first()) + kHelp);
    if (!m_plugged)
        return refuse(QStringLiteral("the box is unplugged; plug it in first"));
    if (command == QLatin1String("ring"))
        return ring(rest);
    if (command == QLatin1String("dial"))
        return dial(rest);
    if (!noArguments)
        return tooMany();
    if (command == QLatin1String("answer"))
        return answer();
    if (command == QLatin1String("hangup"))
        return hangUp();
    if (command == QLatin1String("miss"))
        return miss();
    // The other five line commands have returned by now, so this is offhook. A word added to
    // lineCommands without a branch of its own would end up here.
    return offHook();
}

QString SimulatedPhoneBox::ring(const QStringList& args)
{
    if (args.size() > 1)
        return refuse(QStringLiteral("ring takes at most one number"));
    if (m_line == Line::Ringing) {
        if (!args.isEmpty())
            return refuse(QStringLiteral("already ringing; ring again without a number"));
        // A further ring only raises the count; number and line state stay, and no second
        // caller-ID event follows.
        ++m_ringCount;
        raise(BoxEvent::Ring);
        return QStringLiteral("ringing: ring %1").arg(m_ringCount);
    }
    if (m_line != Line::Idle)
        return refuse(QStringLiteral("the line is busy (%1)").arg(lineName(m_line)));
    const QString number = args.value(0);
    if (!number.isEmpty() && !kCallerNumberPattern.match(number).hasMatch())
        return refuse(
            QStringLiteral("\"%1\" is not a telephone number (digits, *, # and +, at most 32)").arg(number));

    m_line = Line::Ringing;
    m_ringCount = 1;
    // Stored whether or not a caller-ID event follows. Events are delivered later, so a handler of
    // the first Ring can already read the number and the count.
    m_callerNumber = number;
    raise(BoxEvent::Ring);
    if (number.isEmpty())
        return QStringLiteral("ringing: ring 1, no caller number");
    if (!m_callerIdEvents)
        return QStringLiteral("ringing: ring 1 from %1 (no caller-ID event)").arg(number);
    raise(BoxEvent::CallerId, 0, number);
    return QStringLiteral("ringing: ring 1 from %1").arg(number);
}

QString SimulatedPhoneBox::answer()
{
    if (m_line != Line::Ringing)
        return refuse(QStringLiteral("nothing is ringing (%1)").arg(lineName(m_line)));
    m_line = Line::Answered;
    // The same event as for lifting the handset to dial, but no DialTone follows it.
    raise(BoxEvent::OffHook);
    return QStringLiteral("answered: talking to %1")
        .arg(m_callerNumber.isEmpty() ? QStringLiteral("an unknown caller") : m_callerNumber);
}

QString SimulatedPhoneBox::hangUp()
{
    switch (m_line) {
    case Line::Idle:
        return refuse(QStringLiteral("the line is already idle"));
    case Line::Ringing:
        return refuse(QStringLiteral("the line is ringing: answer it, or let the caller give up with miss"));
    // Three events in this order: OnHook, the recording ends, Idle. A call made on the handset,
    // below, ends without the Idle event.
    case Line::Answered:
        raise(BoxEvent::OnHook);
        raiseRecordingEnds();
        raise(BoxEvent::Idle);
        break;
    case Line::HandsetOffHook:
    case Line::HandsetCall:
        raise(BoxEvent::OnHook);
        raiseRecordingEnds();
        break;
    case Line::PanelCall:
        raise(BoxEvent::Idle);
        raiseRecordingEnds();
        m_line = Line::Idle;
        return QStringLiteral("hung up: the far end ended the dial-panel call; the line is idle");
    }
    m_line = Line::Idle;
    return QStringLiteral("hung up: the handset is on hook; the line is idle");
}

QString SimulatedPhoneBox::miss()
{
    if (m_line != Line::Ringing)
        return refuse(QStringLiteral("nothing is ringing (%1)").arg(lineName(m_line)));
    m_line = Line::Idle;
    raise(BoxEvent::Unanswered);
    // Covers a recording that was started while the telephone rang.
    raiseRecordingEnds();
    return QStringLiteral("missed: the caller gave up after %1 ring%2")
        .arg(m_ringCount)
        .arg(m_ringCount == 1 ? QString() : QStringLiteral("s"));
}

QString SimulatedPhoneBox::offHook()
{
    if (m_line != Line::Idle)
        return refuse(QStringLiteral("the line is busy (%1)").arg(lineName(m_line)));
    m_line = Line::HandsetOffHook;
    raise(BoxEvent::OffHook);
    raise(BoxEvent::DialTone);
    return QStringLiteral("off hook: dial tone");
}

QString SimulatedPhoneBox::dial(const QStringList& args)
{
    if (args.size() != 1)
        return refuse(QStringLiteral("dial takes one number"));
    const QString digits = args.first();
    if (!kDialPattern.match(digits).hasMatch())
        return refuse(QStringLiteral("\"%1\" cannot be dialled (digits, * and #, at most 32)").arg(digits));
    // From an idle line the command also lifts the handset: OffHook, DialTone, DialledDigits,
    // OutgoingBegins. After offhook the first two have been raised already and only the last two
    // follow.
    if (m_line == Line::Idle) {
        raise(BoxEvent::OffHook);
        raise(BoxEvent::DialTone);
    } else if (m_line != Line::HandsetOffHook) {
        return refuse(QStringLiteral("the line is busy (%1)").arg(lineName(m_line)));
    }
    m_line = Line::HandsetCall;
    // The event below does not carry the digits; the desk fetches them with callControl, so they
    // must be in place before it is delivered.
    m_handsetDigits = digits;
    raise(BoxEvent::DialledDigits);
    raise(BoxEvent::OutgoingBegins, BoxEvent::Plain);
    return QStringLiteral("dialled %1: the far end answered").arg(digits);
}

QString SimulatedPhoneBox::unplug()
{
    if (!m_plugged)
        return refuse(QStringLiteral("the box is already unplugged"));
    // Waiting events count as a call too: their handlers may ask the box for a number or a ring
    // value, and an unplugged box would answer them with nothing.
    if (m_line != Line::Idle || !m_pending.isEmpty())
        return refuse(QStringLiteral("a call is on the line (%1); hang up first").arg(lineName(m_line)));
    setPlugged(false);
    return QStringLiteral("unplugged: the box opens with \"0\" and reports no channel until plugged in");
}

QString SimulatedPhoneBox::plug()
{
    if (m_plugged)
        return refuse(QStringLiteral("the box is already plugged in"));
    // The switches, parameters and facts are as they were before unplugging, which clears only the
    // line and the playbacks.
    setPlugged(true);
    return QStringLiteral("plugged in: the box opens with \"1\" again");
}

QString SimulatedPhoneBox::sample(const QStringList& args)
{
    if (args.size() != 1)
        return refuse(QStringLiteral("sample takes one path, or none"));
    if (args.first() == QLatin1String("none")) {
        // The word is taken before any file of that name; such a file can be given as "./none".
        useGeneratedSignal();
        return QStringLiteral("sample: new recordings use the generated signal");
    }
    QString error;
    // A file that cannot be read leaves the present signal in use, and the reason becomes the
    // reply.
    if (!setSampleFile(args.first(), &error))
        return refuse(error);
    return QStringLiteral("sample: new recordings take their sound from %1").arg(args.first());
}

QString SimulatedPhoneBox::callerId(const QStringList& args)
{
    const QString value = args.value(0).toLower();
    if (args.size() != 1 || (value != QLatin1String("on") && value != QLatin1String("off")))
        return refuse(QStringLiteral("callerid takes on or off"));
    // Counts from the next call that rings; the caller's number can be read through the box either
    // way.
    m_callerIdEvents = value == QLatin1String("on");
    return m_callerIdEvents ? QStringLiteral("caller-ID events on: a ring with a number raises 4")
                            : QStringLiteral("caller-ID events off: the number is only read through the box");
}

QString SimulatedPhoneBox::setFact(const QString& name, const QStringList& args)
{
    if (args.size() != 1)
        return refuse(QStringLiteral("%1 takes one value").arg(name));
    const QString value = args.first();
    // Serial and module become parts of recording file names.
    if (name == QLatin1String("serial")) {
        if (!kSerialPattern.match(value).hasMatch())
            return refuse(QStringLiteral("a serial number is letters, digits, - and _ (at most 32)"));
        m_facts.serialNumber = value;
    } else if (!kSmallNumberPattern.match(value).hasMatch()) {
        return refuse(QStringLiteral("%1 takes a whole number from 0 to 999").arg(name));
    } else if (name == QLatin1String("channels")) {
        m_facts.channelCount = value;
    } else {
        // Only module is left, as runCommand passes just three names. The values are kept as typed
        // text, so "007" is answered as "007".
        m_facts.usbModule = value;
    }
    return QStringLiteral("%1: %2 (the desk reads it when it opens the box)").arg(name, value);
}

QString SimulatedPhoneBox::statusText() const
{
    QStringList recordings;
    // The path is filled in last, here and for the playbacks: a "%1" inside a path would otherwise
    // be taken for a place by the next arg. The seconds are those written so far, without catching
    // up first.
    for (const auto& [handle, recording] : m_recordings)
        recordings.append(QStringLiteral("#%1 %2 %3 s \"%4\"")
                              .arg(handle)
                              .arg(recordingStateName(recording->state()))
                              .arg(recording->seconds())
                              .arg(recording->path()));
    QStringList playbacks;
    const qint64 at = now();
    for (const auto& [handle, playback] : m_playbacks)
        playbacks.append(QStringLiteral("#%1 %2 %3/%4 s%5%6 \"%7\"")
                             .arg(handle)
                             .arg(playback->state() == SimulatedPlayback::State::Paused
                                      ? QStringLiteral("paused")
                                      : QStringLiteral("playing"))
                             .arg(playback->positionMs(at) / 1000)
                             .arg(playback->durationMs() / 1000)
                             .arg(playback->loops() ? QStringLiteral(" looping") : QString())
                             .arg(playback->isAudible() ? QString() : QStringLiteral(" silent"))
                             .arg(playback->path()));

    const auto onOff = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    QStringList parts;
    parts << QStringLiteral("line ") + lineName(m_line)
          << (m_plugged ? QStringLiteral("plugged in") : QStringLiteral("unplugged"))
          << QStringLiteral("serial ") + m_facts.serialNumber + QStringLiteral(", channels ") +
                 m_facts.channelCount + QStringLiteral(", module ") + m_facts.usbModule
          << QStringLiteral("ring value ") + QString::number(m_ringCount) + QStringLiteral(", caller \"") +
                 m_callerNumber + QStringLiteral("\", handset digits \"") + m_handsetDigits +
                 QStringLiteral("\", caller-ID events ") + onOff(m_callerIdEvents)
          << QStringLiteral("speaker ") + onOff(switchState(BoxSwitch::Speaker) != 0) +
                 QStringLiteral(", line switch ") + onOff(switchState(BoxSwitch::PanelLine) != 0) +
                 QStringLiteral(", recording level ") + QString::number(m_recordingLevel)
          << QStringLiteral("recordings: ") +
                 (recordings.isEmpty() ? QStringLiteral("none") : recordings.join(QStringLiteral(", ")))
          << QStringLiteral("playbacks: ") +
                 (playbacks.isEmpty() ? QStringLiteral("none") : playbacks.join(QStringLiteral(", ")))
          << QStringLiteral("sound: ") + m_signal.description();
    // Joined without line breaks, because the reply travels as a single line.
    return parts.join(QStringLiteral("; "));
}
