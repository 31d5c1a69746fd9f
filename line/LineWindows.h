#pragma once

#include "line/CallerPopupLogic.h"
#include "line/DialPanelLogic.h"
#include "line/ScreenNumberCapture.h"
#include "line/VolumeWindowLogic.h"
#include "platform/GlobalHotKey.h"

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>

#include <functional>

class CallerPopup;
class ContactsPort;
class DialPanel;
class DispatcherPort;
class LocationLookup;
class PhoneBox;
class ScreenPickMenu;
class SettingsFile;
class SoundMixer;
class VolumeWindow;
struct CallState;

// The windows the line opens or drives: the incoming-call pop-up, the dial panel, the screen number
// capture with its hot key and menu, and the volume window. Each window exists only while it is open
// (loaded); its logic lives here for the whole run. The dispatcher's window port forwards the pop-up's
// and the panel's operations here.
class LineWindows : public QObject
{
    Q_OBJECT

public:
    struct Deps
    {
        CallState& state;
        SettingsFile& settings;
        PhoneBox& box;
        QSqlDatabase database;
        LocationLookup* location; // nullptr: locations stay empty
        SoundMixer& mixer;
        ContactsPort& contacts;
        DispatcherPort& mainWindow;
        QWidget* mainWidget;
        std::function<QString()> callLogCurrentCell; // text of 高级表格1's current cell
        std::function<void()> pauseRecording;
        std::function<void()> resumeRecording;
    };

    explicit LineWindows(Deps deps, QObject* parent = nullptr);
    ~LineWindows() override;

    // Incoming-call pop-up.
    CallerPopup* popup() const;
    bool isPopupLoaded() const;
    void loadPopup();
    void showPopupLinkNumber(const QString& linkNumber);
    void resetPopupForCall(const QString& callTime);
    void startPopupTalkTimer();
    void stopPopupTimer();

    // Dial panel.
    DialPanel* dialPanel() const;
    bool isDialPanelLoaded() const;
    void loadDialPanel();
    void activateDialPanel();
    void destroyDialPanel();
    QString dialPanelNumber() const;
    void setDialPanelNumber(const QString& number);
    void showDialPanelBalloon(const QString& text);
    void hangUpFromPanel();
    // The front page's "拨号": the panel with the call log's current cell.
    void openDialPanelForGridNumber();
    // The contact form's "拔号": the panel, which takes the contact's mobile number when it opens.
    void openDialPanel();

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
    ScreenNumberCapture::Actions captureActions();
    void openPickMenu(const QString& text);
    void dialCaptured(const QString& text);
    void addCapturedAsContact(const QString& text);
    bool isMainWindowMinimised() const;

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
};
