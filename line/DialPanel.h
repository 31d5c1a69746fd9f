#pragma once

#include <QWidget>

#include <memory>

class DialPanelLogic;
namespace Ui {
class DialPanel;
}

// The on-screen keypad: the number box, the keys, "拨号" and "挂断" through the box and the call's
// status. The buttons below the tab (recording, volume) are wired by whoever opens the panel.
class DialPanel : public QWidget
{
    Q_OBJECT

public:
    explicit DialPanel(DialPanelLogic& logic, QWidget* parent = nullptr);
    ~DialPanel() override;

    Ui::DialPanel& ui() { return *m_ui; }

    QString number() const;
    void setNumber(const QString& number);
    void showBalloon(const QString& text);

    void dial();         // 拨号按钮
    void showDialling(); // its double click: the status only, no second dial
    void hangUp();       // 断开按钮; also the dispatcher's at an on-hook
    void showHungUp();   // its double click: the status only
    // Gone without the hang-up of a close (the dispatcher hung up already).
    void destroyWithoutHangUp();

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
