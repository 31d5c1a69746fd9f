#pragma once

#include <QTimer>
#include <QWidget>

#include <memory>

class CallerPopupLogic;
namespace Ui {
class CallerPopup;
}

// The incoming-call pop-up: the caller's number and location, the call time, the talk timer and the
// caller's details to save as a contact of the call. Opened by the dispatcher at the caller ID; it stays
// open until the operator closes it.
class CallerPopup : public QWidget
{
    Q_OBJECT

public:
    explicit CallerPopup(CallerPopupLogic& logic, QWidget* parent = nullptr);
    ~CallerPopup() override;

    QTimer& talkTimer() { return m_timer; } // 时钟2

    // The dispatcher's steps at a caller ID: the new call's time with the caller's details as a new
    // window has them, and the timer started.
    void resetForCall(const QString& callTime);
    void startTalkTimer();
    // At the on-hook: the call's link number, with the input focus.
    void showLinkNumber(const QString& linkNumber);
    void stopTimer();
    // Back to the bottom-right corner of the screen it is on.
    void moveToCorner();

    void tickTalkTimer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateSaveButton();
    void save();
    void insertDate();

    CallerPopupLogic& m_logic;
    std::unique_ptr<Ui::CallerPopup> m_ui;
    QTimer m_timer;
    // The form's own texts of the name and company boxes, which every new call starts from.
    QString m_newName;
    QString m_newCompany;
};
