#include "calls/DeviceEventDispatcher.h"

#include "box/BoxCodes.h"
#include "box/BoxFacts.h"
#include "calls/CallFinisher.h"
#include "calls/LineWindowsQuery.h"
#include "calls/LinkNumbers.h"
#include "calls/RecordingFileName.h"
#include "core/CallState.h"
#include "core/OperationsLog.h"
#include "core/StartupSettings.h"
#include "platform/TextNumber.h"

namespace {

const QString kOffHookLine = QStringLiteral("\r\n----电话机摘机");
const QString kOnHookLine = QStringLiteral("\r\n----电话机挂机");
const QString kDialToneLine = QStringLiteral("\r\n----检测到拨号音");
const QString kIdleLine = QStringLiteral("\r\n----空闲状态");
const QString kDialToneBalloon = QStringLiteral("接收到拨号音，请提起话筒接听！");

} // namespace

DeviceEventDispatcher::DeviceEventDispatcher(CallState& state, const BoxFacts& facts,
                                             const StartupSettings& settings, OperationsLog& log,
                                             PhoneBox& box, const LineWindowsQuery& windows,
                                             LinkNumbers& linkNumbers, CallFinisher& finisher,
                                             Callbacks callbacks, std::function<QDateTime()> clock)
    : m_state(state), m_facts(facts), m_settings(settings), m_log(log), m_box(box), m_windows(windows),
      m_linkNumbers(linkNumbers), m_finisher(finisher), m_callbacks(std::move(callbacks)),
      m_clock(std::move(clock))
{
}

void DeviceEventDispatcher::dispatch(int type, int result, const QString& text)
{
    using namespace BoxEvent;
    emit eventArrived();
    if (m_callbacks.rebuildChannelTable)
        m_callbacks.rebuildChannelTable();
    m_eventTime = m_clock();
    m_state.stampEventTime(m_eventTime);

    // Independent tests in a fixed order: every one that holds runs, so an idle is an on-hook as well.
    if (type == DialToneNotice && result == DialToneHeard)
        emit dialToneNoticed(kDialToneBalloon);
    if (type == OffHook)
        offHook();
    if (type == OnHook || type == Idle)
        onHook();
    if (type == DialTone)
        m_log.append(kDialToneLine);
    if (type == RecordingEnded)
        m_finisher.recordingEnded(result, m_eventTime);
    if (type == Idle)
        idle();
    if (type == Ring)
        ring();
    if (type == CallerId)
        callerId(text);
    if (type == Unanswered)
        unanswered();
    if (type == TalkTimerStop && result == Plain)
        emit talkTimerStopped();
    if (type == SoftHook && result == SoftOffHookResult)
        m_state.lineStatus = CallState::SoftOffHook;
    if (type == SoftHook && result == SoftDialResult)
        softDial();
    if (type == DialledDigits)
        dialledDigits();
    if (type == OutgoingBegins && result == Plain)
        outgoingBegins();

    holdFrontPage();
    if (m_callbacks.rebuildStatusTiles)
        m_callbacks.rebuildStatusTiles();
}

void DeviceEventDispatcher::offHook()
{
    m_log.append(kOffHookLine);
    m_state.lineStatus = CallState::OffHook;
    m_state.callDirection.clear();
    m_state.tileTimeText.clear();
    m_state.tileNumberText.clear();
    emit handsetLifted(m_state.callKind == CallState::Incoming);

    // Lifted without a ring: the operator is about to dial, unless at a panel already open.
    if (!m_windows.isDialPanelOpen() && m_settings.offHookDialPanel &&
        TextNumber::toInt(m_state.ringValueText) < 1)
        emit liftedToDial();

    if (m_state.callKind == CallState::Incoming) {
        m_state.callDirection = CallState::Inbound;
        m_state.lineStatus = CallState::Incoming;
        m_state.recordingKind = CallState::Incoming;
        m_state.incomingRecordingHandle = startRecording(incomingRecordingPath(), CallState::Incoming);
    }
}

void DeviceEventDispatcher::onHook()
{
    m_log.append(kOnHookLine);
    m_state.lineStatus = CallState::Idle;
    emit handsetReplaced();
    emit otherPagesRestricted(false);
    // A call that never got a recording (rung and left without the unanswered event, or hung up before
    // the far end answered) ends here: no end of a recording will come to close it.
    if (m_state.isCallOpen() && m_state.openRecordings.isEmpty()) {
        m_state.clearAfterStore();
        m_state.callerNumber.clear();
    }
}

void DeviceEventDispatcher::idle()
{
    m_log.append(kIdleLine);
}

void DeviceEventDispatcher::ring()
{
    m_state.callKind = CallState::Incoming;
    m_state.callDirection = CallState::Inbound;
    m_state.lineStatus = CallState::Incoming;
    m_state.tileTimeText = m_state.shortTimeText;
    m_state.ringValue = m_box.ringValue();
    m_state.ringValueText = m_state.ringValue;
}

void DeviceEventDispatcher::callerId(const QString& number)
{
    m_state.callerNumber = number;
    m_state.tileNumberText = m_state.callerNumber;
    m_state.remoteNumber = m_state.tileNumberText;
    m_state.callDirection = CallState::Inbound;
    if (m_settings.incomingPopup)
        emit callerAnnounced(number, m_state.eventTimeText);
    m_state.lineStatus = CallState::Incoming;
    m_state.localNumber.clear();
}

void DeviceEventDispatcher::unanswered()
{
    m_state.callKind = CallState::Missed;
    m_state.callDirection = CallState::Missed;
    m_state.lineStatus = CallState::Idle;
    m_state.tileTimeText = m_state.shortTimeText;
    const QString boxCallerNumber = m_box.callerNumber();
    m_state.tileNumberText = m_state.callerNumber;
    if (m_state.callerNumber.isEmpty())
        m_state.callerNumber = boxCallerNumber;
    // Without a caller-ID event the stored 对方号码 is the number the box reported, not the last caller's.
    m_state.remoteNumber = m_state.callerNumber;
    emit callUnanswered();
    m_state.recordingKind = CallState::Missed;
    m_state.missedRecordingHandle = startRecording(incomingRecordingPath(), CallState::Missed);
}

void DeviceEventDispatcher::softDial()
{
    m_state.callKind = CallState::Outgoing;
    m_state.callDirection = CallState::Outbound;
    m_state.lineStatus = CallState::Outgoing;
    m_state.tileTimeText = m_state.shortTimeText;
    if (m_windows.isDialPanelOpen()) {
        m_state.localNumber = m_windows.dialPanelNumber();
        m_state.tileNumberText = m_state.localNumber;
    }
}

void DeviceEventDispatcher::dialledDigits()
{
    const QString digits = m_box.dialledDigits();
    m_state.callKind = CallState::Outgoing;
    m_state.callDirection = CallState::Outbound;
    m_state.lineStatus = CallState::Outgoing;
    m_state.tileTimeText = m_state.shortTimeText;
    m_state.tileNumberText = digits;
    m_state.localNumber = m_state.tileNumberText;
    emit digitsDialled(m_state.localNumber);
}

void DeviceEventDispatcher::outgoingBegins()
{
    m_state.recordingKind = CallState::DialledKind;
    // Named by the number the call row stores: the handset's digits, or the panel's number for a call
    // dialled from the panel, which brings no digits of its own.
    m_state.remoteNumber.clear();
    m_state.outgoingRecordingHandle = startRecording(
        RecordingFileName::forOutgoing(m_settings.recordingBaseDir, m_facts, m_state.fileTimeStamp,
                                       m_state.callKind, m_state.localNumber),
        CallState::Outgoing);
}

void DeviceEventDispatcher::holdFrontPage()
{
    if (m_state.lineStatus == CallState::OffHook) {
        emit frontPageHeld();
        emit otherPagesRestricted(true);
    } else if (m_state.callKind == CallState::Incoming || m_state.callKind == CallState::Outgoing) {
        emit frontPageHeld();
        emit otherPagesRestricted(false);
    }
}

void DeviceEventDispatcher::makeLinkNumber(const QString& recordingPath, const QString& callKind)
{
    m_linkNumbers.newLinkNumber(recordingPath);
    emit linkNumberGiven(m_state.currentLinkNumber, callKind);
}

int DeviceEventDispatcher::startRecording(const QString& path, const QString& callKind)
{
    // The box records one line: a recording it has not reported ended yet belongs to a call that is
    // over, and is stored before the new one starts.
    m_finisher.finishOpenRecordings(m_eventTime);
    RecordingFileName::ensureWaveDirectory(m_settings.recordingBaseDir);
    const QString file = RecordingFileName::firstFreeName(path);
    const int handle = m_box.startRecording(file);
    // The number is made once the box records: a database slow to answer costs no audio.
    makeLinkNumber(file, callKind);
    m_state.openRecordings.append(m_state.recordingOfCurrentCall(handle, callKind, m_clock()));
    return handle;
}

QString DeviceEventDispatcher::incomingRecordingPath() const
{
    return RecordingFileName::forIncoming(m_settings.recordingBaseDir, m_facts, m_state.fileTimeStamp,
                                          m_state.callKind, m_state.callerNumber, m_state.ringValue);
}
