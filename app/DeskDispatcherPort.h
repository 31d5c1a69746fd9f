#pragma once

#include "calls/DispatcherPort.h"

class LineWindows;
class MainWindow;

// The dispatcher's window operations on the main window; those of the pop-up and the dial panel go to
// the windows of the line once they are set (until then neither is ever loaded).
class DeskDispatcherPort : public NullDispatcherPort
{
public:
    explicit DeskDispatcherPort(MainWindow& mainWindow);

    void focusTemplateTile() override;
    int currentPage() const override;
    void showFrontPage() override;
    void setOtherPagesRestricted(bool restricted) override;
    void setContactLinkLabel(const QString& text) override;
    void enableContactAddButton() override;
    void minimiseMainWindow() override;
    void activateMainWindow() override;
    void setMainWindowNormal() override;

    // The incoming-call pop-up and the dial panel.
    void setLineWindows(LineWindows* windows) { m_lineWindows = windows; }
    bool isPopupLoaded() const override;
    void loadPopup() override;
    void showPopupLinkNumber(const QString& linkNumber) override;
    void resetPopupForCall(const QString& callTime) override;
    void startPopupTalkTimer() override;
    void stopPopupTimer() override;
    bool isDialPanelLoaded() const override;
    void loadDialPanel() override;
    void activateDialPanel() override;
    void destroyDialPanel() override;
    QString dialPanelNumber() const override;
    void setDialPanelNumber(const QString& number) override;
    void showDialPanelBalloon(const QString& text) override;
    void hangUpFromPanel() override;

private:
    MainWindow& m_mainWindow;
    LineWindows* m_lineWindows = nullptr;
};
