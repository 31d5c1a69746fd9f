#pragma once

#include "calls/LineWindowsQuery.h"
#include "line/CallerPopupLogic.h"
#include "line/DialPanelLogic.h"
#include "line/ScreenNumberCapture.h"
#include "line/VolumeWindowLogic.h"
#include "widgets/GlobalHotKey.h"

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>

#include <functional>

class CallerPopup;
class ContactsPort;
class DeviceEventDispatcher;
class DialPanel;
class LocationLookup;
class PhoneBox;
class ScreenPickMenu;
class SettingsFile;
class SoundMixer;
class VolumeWindow;

// The windows the line opens or drives: the incoming-call pop-up, the dial panel, the screen number
// capture with its hot key and menu, and the volume window. Each window exists only while it is open;
// its logic lives here for the whole run. They follow the dispatcher's signals, and put the main window
// aside and bring it back where the line's windows take its place; what a lift did to the windows is
// kept here until the on-hook.
class LineWindows : public QObject, public LineWindowsQuery
{
    Q_OBJECT

public:
    struct Deps
    {
        SettingsFile& settings;
        PhoneBox& box;
        QSqlDatabase database;
        LocationLookup* location; // nullptr: locations stay empty
        SoundMixer& mixer;
        ContactsPort& contacts;
        QWidget& mainWindow;
        std::function<int()> mainWindowPage;         // the page 高级选择夹1 shows
        std::function<QString()> callLogCurrentCell; // text of 高级表格1's current cell
        std::function<void()> pauseRecording;
        std::function<void()> resumeRecording;
    };

    explicit LineWindows(Deps deps, QObject* parent = nullptr);
    ~LineWindows() override;

    // From now on the windows follow what the dispatcher signals.
    void follow(const DeviceEventDispatcher& dispatcher);

    bool isDialPanelOpen() const override;
    QString dialPanelNumber() const override;

    // The road's steps, as the dispatcher signals them.
    // The pop-up opens for the announced caller and times the call.
    void announceCaller(const QString& number, const QString& callTime);
    // The pop-up's call is over unless the lift answers it; a dial panel open at the lift is the
    // operator's and stays after the call.
    void handsetLifted(bool answersRingingCall);
    void callRecorded(const QString& linkNumber, const QString& callKind);
    void callUnanswered();
    // The pop-up takes its own call's link number; the panel hangs up and closes when the lift opened
    // it; the main window comes back where the lift put it aside.
    void handsetReplaced();

    // Incoming-call pop-up.
    bool isPopupOpen() const;
    CallerPopup* popup() const;
    void openPopup(); // non-modal; an open pop-up is not made again
    void stopPopupTimer();

    // Dial panel.
    DialPanel* dialPanel() const;
    void loadDialPanel(); // non-modal; an open panel is not made again
    void activateDialPanel();
    // A lift without a ring: the panel in place of the main window, which is minimised.
    void openDialPanelToDial();
    void showDialToneNotice(const QString& notice); // the balloon of an open panel
    void showDialledNumber(const QString& number);
    // The front page's "拨号": the panel with the call log's current cell.
    void openDialPanelForGridNumber();
    // The contact form's "拔号": the panel, which takes the contact's mobile number when it opens.
    void openDialPanel();

    // The main window, put aside by the line's windows, back in its normal state, shown and active.
    void bringBackMainWindow();

    // Volume window, from a "音量" button of host: the press closes an open window, the click (a release
    // on the button) opens it.
    VolumeWindow* volumeWindow() const;
    void closeVolumeWindowOnPress();
    void openVolumeWindow();

    // Screen number capture: Ctrl+D, answering the id or 0.
    int registerPickupHotKey();
    void unregisterPickupHotKey();
    ScreenNumberCapture& capture() { return m_capture; }
    ScreenPickMenu* pickMenu() const;

    CallerPopupLogic& popupLogic() { return m_popupLogic; }

private:
    // The panel hangs up; closing, it goes without a second hang-up.
    void endCallAtPanel(bool panelCloses);
    ScreenNumberCapture::Actions captureActions();
    void openPickMenu(const QString& text);
    void dialCaptured(const QString& text);
    void addCapturedAsContact(const QString& text);
    void minimiseMainWindow();
    bool isMainWindowMinimised() const;
    void showMainWindowNormal();

    Deps m_deps;
    CallerPopupLogic m_popupLogic;
    DialPanelLogic m_panelLogic;
    VolumeWindowLogic m_volumeLogic;
    ScreenNumberCapture m_capture;
    GlobalHotKey m_hotKey;
    QPointer<CallerPopup> m_popup;
    QPointer<DialPanel> m_panel;
    QPointer<VolumeWindow> m_volume;
    QPointer<ScreenPickMenu> m_menu;
    // What the lift did, for the on-hook: the operator had the panel open (it then stays), and the main
    // window was put aside for the panel.
    bool m_panelOpenAtLift = false;
    bool m_mainWindowPutAside = false;
};
