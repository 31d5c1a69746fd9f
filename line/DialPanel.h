#pragma once

#include <QWidget>

#include <memory>

class DialPanelLogic;
namespace Ui {
class DialPanel;
}

// The on-screen keypad: the number box, the keys, "拨号" and "挂断" through the box and the call's
// status. What the buttons below the tab (recording, volume) ask for is signalled to whoever opens the
// panel.
class DialPanel : public QWidget
{
    Q_OBJECT

public:
    explicit DialPanel(DialPanelLogic& logic, QWidget* parent = nullptr);
    ~DialPanel() override;

    QString number() const;
    void setNumber(const QString& number);
    void showBalloon(const QString& text);

    void dial();         // 拨号按钮
    void showDialling(); // its double click: the status only, no second dial
    void hangUp();       // 断开按钮; also the dispatcher's at an on-hook
    void showHungUp();   // its double click: the status only
    // Gone without the hang-up of a close (the dispatcher hung up already).
    void destroyWithoutHangUp();

signals:
    void pauseRecordingRequested();  // 暂停录音超级按钮1
    void resumeRecordingRequested(); // 恢复录音超级按钮1
    // 音量超级按钮1: its press closes an open volume window, its click (a release on it) opens one.
    void volumePressed();
    void volumeClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void appendKey(const QString& key);
    void deleteLast();
    void showConnecting();

    DialPanelLogic& m_logic;
    std::unique_ptr<Ui::DialPanel> m_ui;
    bool m_hangUpOnClose = true;
};
