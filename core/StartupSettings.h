#pragma once

#include <QString>

// The settings copies read once at start-up; a change on the settings page reaches them at the next
// start. Owned by the desk and handed by reference to those that read them.
struct StartupSettings
{
    QString installedVersion;    // ver
    QString screenPickup;        // pmqh
    QString incomingPopup;       // ldpmqh
    QString offHookDialPanel;    // sjpmqh
    QString storeAudio;          // bcpmqh
    QString recordingDriveIndex; // yppmqh
    QString recordingBaseDir;    // pfpmqh, or the program directory followed by "/"
    QString autoStart;           // kjpmqh
};
