#include "line/CallerPopupLogic.h"

#include "contacts/ContactTable.h"
#include "contacts/LocationLookup.h"
#include "core/CallState.h"
#include "line/ContactsPort.h"
#include "platform/Gbk.h"
#include "platform/LineBreaks.h"
#include "platform/Prompt.h"

#include <QElapsedTimer>
#include <QSqlError>

namespace {

const QString kActive = QStringLiteral("1");
const QString kNoContactYet = QStringLiteral("此手机号码未记录资料，现在开始登记吧！");
constexpr int kLinkNumberBytes = 10;

QString twoDigits(qint64 value)
{
    return value <= 9 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

} // namespace

CallerPopupLogic::Clock CallerPopupLogic::monotonicClock()
{
    return [] {
        static QElapsedTimer sinceStart = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        return sinceStart.elapsed();
    };
}

CallerPopupLogic::CallerPopupLogic(CallState& state, QSqlDatabase database, LocationLookup* location,
                                   ContactsPort& contacts, std::function<void()> bringBackMainWindow,
                                   Clock clock)
    : m_state(state), m_database(std::move(database)), m_lookup(location), m_contacts(contacts),
      m_bringBackMainWindow(std::move(bringBackMainWindow)), m_clock(std::move(clock))
{
}

QString CallerPopupLogic::formatHms(qint64 seconds)
{
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds - 3600 * h) / 60;
    const qint64 s = seconds - 3600 * h - 60 * m;
    return twoDigits(h) + QLatin1Char(':') + twoDigits(m) + QLatin1Char(':') + twoDigits(s);
}

QPoint CallerPopupLogic::cornerOf(const QRect& screen)
{
    return {screen.x() + screen.width() - kWidth, screen.y() + screen.height() - kBottomDistance};
}

QString CallerPopupLogic::notesWithDate(const QString& notes, const QString& dateTime)
{
    const QString line = dateTime + QStringLiteral("\r\n");
    return notes.isEmpty() ? line : notes + QStringLiteral("\r\n") + line;
}

bool CallerPopupLogic::startTalkTimer()
{
    if (m_state.popupActiveFlag != kActive)
        return false;
    m_state.popupTalkStart = m_clock() - m_state.popupElapsedMs;
    return true;
}

CallerPopupLogic::Tick CallerPopupLogic::tick(const QString& linkBoxText)
{
    Tick tick;
    if (m_state.popupActiveFlag != kActive)
        return tick;
    tick.timed = true;
    // Storing a call empties the line's number for the next one; a pop-up still timed after its call
    // was stored keeps showing its caller.
    if (m_state.isCallOpen() || !m_state.remoteNumber.isEmpty())
        followNumber(m_state.remoteNumber);
    tick.number = m_callerNumber;

    m_state.popupElapsedMs = m_clock() - m_state.popupTalkStart;
    const qint64 whole = m_state.popupElapsedMs / 1000;
    tick.talkTime = formatHms(whole);
    tick.hundredths = twoDigits((m_state.popupElapsedMs - 1000 * whole) / 10);

    if (!linkBoxText.isEmpty() && Gbk::encode(linkBoxText).size() == kLinkNumberBytes) {
        tick.stopped = true;
        tick.talkTime.clear();
        tick.hundredths.clear();
        m_state.popupElapsedMs = 0;
        m_state.popupTalkStart = 0;
    }
    return tick;
}

void CallerPopupLogic::followNumber(const QString& number)
{
    // The location is asked once per number, never on every tick: the number only changes with a
    // new caller ID, and the lookup answers later without holding the window.
    if (m_numberSeen && number == m_callerNumber)
        return;
    m_numberSeen = true;
    m_callerNumber = number;
    m_location.clear();
    emit locationChanged(m_location);
    if (number.isEmpty() || !m_lookup)
        return;
    m_lookup->lookup(number, this, [this, number](const QString& location) {
        if (number != m_callerNumber)
            return; // a newer caller's number is shown by now
        m_location = location;
        emit locationChanged(m_location);
    });
}

CallerPopupLogic::SaveButton CallerPopupLogic::saveButtonFor(const QString& linkBoxText) const
{
    if (linkBoxText.isEmpty())
        return SaveButton::Disable;
    // The number of the call the pop-up was opened for, not of whichever call the line had last.
    if (Gbk::encode(linkBoxText).size() == kLinkNumberBytes && linkBoxText == m_state.popupLinkNumber)
        return SaveButton::Enable;
    return SaveButton::Keep;
}

bool CallerPopupLogic::save(const Contact& contact, QString* error)
{
    ContactRecord caller;
    caller.mobile = m_callerNumber;
    caller.name = contact.name;
    caller.title = contact.company;
    // Notes are stored with CR/LF, as the contact form stores them.
    caller.notes = LineBreaks::toCrLf(contact.notes);
    caller.mobileLocation = contact.location;
    caller.linkNumber = contact.linkBox.trimmed();
    QSqlError failure;
    if (ContactTable(m_database).insert(caller, failure) == 0) {
        if (error)
            *error = failure.text();
        return false;
    }
    close();
    return true;
}

void CallerPopupLogic::close()
{
    m_state.popupElapsedMs = 0;
    m_state.popupActiveFlag.clear();
}

void CallerPopupLogic::showHistory(const QString& shownNumber)
{
    m_contacts.setAutoLoadContact();
    m_bringBackMainWindow();
    m_contacts.showContactsPage();
    if (!shownNumber.isEmpty()) {
        // Shown, the page readies a new contact and forgets the request to load the first one found.
        m_contacts.setAutoLoadContact();
        m_contacts.searchContacts(shownNumber);
        m_contacts.setAddButtonEnabled(false);
        return;
    }
    if (!m_contacts.mobileNumber().isEmpty())
        return;
    m_contacts.showContactsByLinkNumber();
    Prompt::show(kNoContactYet);
    if (!m_callerNumber.isEmpty())
        m_contacts.setMobileNumber(m_callerNumber);
    m_contacts.startNewContactName();
    m_contacts.setAddButtonEnabled(true);
}
