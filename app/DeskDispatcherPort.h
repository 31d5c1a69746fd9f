#pragma once

#include "calls/DispatcherPort.h"

class MainWindow;

// The dispatcher's window operations on the main window. The pop-up and the dial panel are not loaded
// until their windows exist; those operations come from NullDispatcherPort until then.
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

private:
    MainWindow& m_mainWindow;
};
