#pragma once

#include <QString>

// The windows the device event dispatcher touches, as operations: the main window and its contact
// form, the incoming-call pop-up and the dial panel. A window that does not exist counts as not loaded.
class DispatcherPort
{
public:
    virtual ~DispatcherPort() = default;

    // Main window.
    virtual void focusTemplateTile() = 0;                      // 房间块2
    virtual int currentPage() const = 0;                       // of 高级选择夹1
    virtual void showFrontPage() = 0;                          // page 0; raises the page change like a click
    virtual void setOtherPagesRestricted(bool restricted) = 0; // pages 1, 2 and 3
    virtual void setContactLinkLabel(const QString& text) = 0; // 关联编号标签43
    virtual void enableContactAddButton() = 0;                 // 按钮添加
    virtual void minimiseMainWindow() = 0;
    virtual void activateMainWindow() = 0;
    virtual void setMainWindowNormal() = 0;

    // Incoming-call pop-up.
    virtual bool isPopupLoaded() const = 0;
    virtual void loadPopup() = 0; // non-modal; an open pop-up is not created again
    virtual void showPopupLinkNumber(const QString& linkNumber) = 0; // 录音号编辑框4, with the input focus
    virtual void
    resetPopupForCall(const QString& callTime) = 0; // empties 通话时间标签9, 标签3, 编辑框3; 来电时间标签7
    virtual void startPopupTalkTimer() = 0;
    virtual void stopPopupTimer() = 0; // 时钟2 to interval 0

    // Dial panel.
    virtual bool isDialPanelLoaded() const = 0;
    virtual void loadDialPanel() = 0; // non-modal; an open panel is not created again
    virtual void activateDialPanel() = 0;
    virtual void destroyDialPanel() = 0;
    virtual QString dialPanelNumber() const = 0; // 号码编辑框
    virtual void setDialPanelNumber(const QString& number) = 0;
    virtual void showDialPanelBalloon(const QString& text) = 0; // 气球提示框1 at the mouse pointer
    virtual void hangUpFromPanel() = 0;                         // the panel's 挂断
};

// Every operation does nothing and neither the pop-up nor the dial panel is ever loaded: for a desk
// without those windows, and the base that gives a window's operations until it exists.
class NullDispatcherPort : public DispatcherPort
{
public:
    void focusTemplateTile() override {}
    int currentPage() const override { return 0; }
    void showFrontPage() override {}
    void setOtherPagesRestricted(bool) override {}
    void setContactLinkLabel(const QString&) override {}
    void enableContactAddButton() override {}
    void minimiseMainWindow() override {}
    void activateMainWindow() override {}
    void setMainWindowNormal() override {}

    bool isPopupLoaded() const override { return false; }
    void loadPopup() override {}
    void showPopupLinkNumber(const QString&) override {}
    void resetPopupForCall(const QString&) override {}
    void startPopupTalkTimer() override {}
    void stopPopupTimer() override {}

    bool isDialPanelLoaded() const override { return false; }
    void loadDialPanel() override {}
    void activateDialPanel() override {}
    void destroyDialPanel() override {}
    QString dialPanelNumber() const override { return {}; }
    void setDialPanelNumber(const QString&) override {}
    void showDialPanelBalloon(const QString&) override {}
    void hangUpFromPanel() override {}
};
