#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class ContactsPort;
class LocationLookup;

// What the incoming-call pop-up does, without its window: the talk timer, the caller's number and its
// location, when "保存" may be used, storing the caller as a contact tied to the call and calling up the
// caller's contacts. It keeps the pop-up's values for the whole run, whether or not the window is open:
// whether it times a call, the call it was opened for and that call's link number, the talk time, and
// the caller's number shown last. The line windows hand it the road's steps as the dispatcher signals
// them.
class CallerPopupLogic : public QObject
{
    Q_OBJECT

public:
    // Monotonic milliseconds; 64 bits, so a long uptime never wraps the talk time.
    using Clock = std::function<qint64()>;
    static Clock monotonicClock();

    static constexpr int kWidth = 417;
    static constexpr int kBottomDistance = 355; // from the screen's bottom to the window's top

    // bringBackMainWindow shows the main window again, from minimised or the tray.
    CallerPopupLogic(QSqlDatabase database, LocationLookup* location, ContactsPort& contacts,
                     std::function<void()> bringBackMainWindow, Clock clock = monotonicClock());

    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Hours, minutes and seconds, each at least two digits: 01:02:03, 100:00:00.
    static QString formatHms(qint64 seconds);
    // The window's top-left corner in the bottom-right of the screen.
    static QPoint cornerOf(const QRect& screen);
    // A new line with the date and time at the end of the notes.
    static QString notesWithDate(const QString& notes, const QString& dateTime);

    // The road's steps. A caller ID announced this caller: the pop-up belongs to the ringing call from
    // now on, shows its number and times it from the start.
    void announce(const QString& callerNumber);
    // A lift that does not answer the ringing call begins another call: the pop-up's call is over.
    void handsetLifted(bool answersRingingCall);
    // A recording started under this link number: the ringing call the pop-up was opened for is
    // answered or missed; an outgoing recording, or any recording after, is of another call.
    void recordingStarted(const QString& linkNumber, const QString& callKind);
    // The on-hook, or a call that went unanswered: the talk time stays where it is, and ticks do nothing.
    void stopTiming();
    // Whether the on-hook puts the link number into the pop-up: only that of the call it was opened for,
    // once recorded.
    bool ownCallRecorded() const { return m_call == Call::Recorded; }
    // The link number of the call the pop-up was opened for; kept until it is opened for another call.
    // Only with it does "保存" store the caller as a contact of the call.
    const QString& linkNumber() const { return m_linkNumber; }

    // The window's new call is timed: the talk time counts from now. False when the pop-up does not
    // time a call, so nothing starts.
    bool startTalkTimer();
    bool isTiming() const { return m_timing; }
    qint64 elapsedMs() const { return m_elapsedMs; }
    qint64 talkStart() const { return m_talkStart; }

    struct Tick
    {
        bool timed = false; // false: the pop-up no longer belongs to the call, the tick does nothing
        QString number;
        QString talkTime;     // hours:minutes:seconds
        QString hundredths;   // 00-99
        bool stopped = false; // a link number reached the box: the timer stops, the labels empty
    };
    // One tick of the talk timer; linkBoxText is the text of 录音号编辑框4.
    Tick tick(const QString& linkBoxText);

    // The caller's number shown last and its location (empty while unknown).
    const QString& callerNumber() const { return m_callerNumber; }
    const QString& location() const { return m_location; }

    enum class SaveButton
    {
        Disable,
        Enable,
        Keep
    };
    // What a change of 录音号编辑框4 (or its getting the focus) does to "保存".
    SaveButton saveButtonFor(const QString& linkBoxText) const;

    struct Contact
    {
        QString name;     // 新客户编辑框1
        QString company;  // 公司名称编辑框2
        QString notes;    // 编辑框3
        QString location; // 来电归属地标签3
        QString linkBox;  // 录音号编辑框4
    };
    // Stores the caller as a new contact of the call; on success the pop-up no longer belongs to the
    // call. False with the connection's error text when the statement fails; nothing else changes then.
    bool save(const Contact& contact, QString* error);
    // "退出": the pop-up no longer belongs to the call.
    void close();
    // "调出历史资料": the main window on its contacts page with the caller's contacts, the first one found
    // in the form, or a new contact of the caller when no number is shown and the form is empty.
    // shownNumber is the text of 标签7.
    void showHistory(const QString& shownNumber);

signals:
    // The location of the number shown arrived; it may come after the call has ended.
    void locationChanged(const QString& location);

private:
    void followNumber(const QString& number);

    enum class Call
    {
        None,
        Ringing,
        Recorded
    };

    QSqlDatabase m_database;
    LocationLookup* m_lookup;
    ContactsPort& m_contacts;
    std::function<void()> m_bringBackMainWindow;
    Clock m_clock;
    bool m_timing = false;
    Call m_call = Call::None;
    QString m_linkNumber;
    QString m_announcedNumber;
    qint64 m_elapsedMs = 0; // on a monotonic 64-bit clock
    qint64 m_talkStart = 0;
    QString m_callerNumber;
    QString m_location;
    bool m_numberSeen = false;
};
