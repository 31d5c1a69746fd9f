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

CallerPopupLogic::CallerPopupLogic(QSqlDatabase database, LocationLookup* location, ContactsPort& contacts,
                                   std::function<void()> bringBackMainWindow, Clock clock)
    : m_database(std::move(database)), m_lookup(location), m_contacts(contacts),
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

void CallerPopupLogic::announce(const QString& callerNumber)
{
    m_timing = true;
    m_call = Call::Ringing;
    m_linkNumber.clear();
    m_announcedNumber = callerNumber;
    m_elapsedMs = 0;
    m_talkStart = 0;
}

void CallerPopupLogic::handsetLifted(bool answersRingingCall)
{
    if (!answersRingingCall)
        m_call = Call::None;
}

void CallerPopupLogic::recordingStarted(const QString& linkNumber, const QString& callKind)
{
    if (m_call == Call::Ringing && callKind != CallState::Outgoing) {
        m_call = Call::Recorded;
        m_linkNumber = linkNumber;
    } else {
        m_call = Call::None;
    }
}

void CallerPopupLogic::stopTiming()
{
    m_timing = false;
}

bool CallerPopupLogic::startTalkTimer()
{
    if (!m_timing)
        return false;
    m_talkStart = m_clock() - m_elapsedMs;
    return true;
}

CallerPopupLogic::Tick CallerPopupLogic::tick(const QString& linkBoxText)
{
    Tick tick;
    if (!m_timing)
        return tick;
    tick.timed = true;
    // The caller the call was announced with, also once the call is stored and the line has emptied
    // its number for the next one.
    followNumber(m_announcedNumber);
    tick.number = m_callerNumber;

    m_elapsedMs = m_clock() - m_talkStart;
    const qint64 whole = m_elapsedMs / 1000;
    tick.talkTime = formatHms(whole);
    tick.hundredths = twoDigits((m_elapsedMs - 1000 * whole) / 10);

    if (!linkBoxText.isEmpty() && Gbk::encode(linkBoxText).size() == kLinkNumberBytes) {
        tick.stopped = true;
        tick.talkTime.clear();
        tick.hundredths.clear();
        m_elapsedMs = 0;
        m_talkStart = 0;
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
    if (Gbk::encode(linkBoxText).size() == kLinkNumberBytes && linkBoxText == m_linkNumber)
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
    m_elapsedMs = 0;
    m_timing = false;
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
