#pragma once

#include "core/StartupSettings.h"
#include "platform/IniFile.h"

#include <QString>

#include <optional>

class SettingsFile;

// Reads ovtq.ini's values as what they mean: every rule for reading a value is here. A reader holds the
// file as it was when the reader was made, read once; start-up takes its copies into StartupSettings,
// and the readers that follow the file while the desk runs (the settings page, the hot key, the volume
// window, the location lookup) make a new reader each time.
class SettingsReader
{
public:
    explicit SettingsReader(const SettingsFile& file);

    QString installedVersion() const;
    bool screenPickup() const;
    bool incomingPopup() const;
    bool offHookDialPanel() const;
    bool autoStart() const;
    StartupSettings::RecordingInDatabase recordingInDatabase() const;
    // The number (from 1) of the drive box chosen on the settings page; 0 while none is.
    int recordingDrive() const;
    // Where the recordings go: the chosen drive's root ending in "/", or the program directory followed
    // by "/" while the setting names no directory here.
    QString recordingBaseDir() const;
    // The playback volume (0-65535) and its slider's position; no volume while none is stored.
    std::optional<int> playbackVolume() const;
    int playbackPosition() const;
    // The box's recording level; none while none is stored.
    std::optional<int> recordingLevel() const;
    // "host" or "host:port"; empty while none is set.
    QString locationServer() const;
    QString updateServer() const;
    // The executable name an update left behind.
    QString previousExecutable() const;

    // The rules of the yes/no keys and of the recording's key, for a value as the file holds it.
    static bool isYes(const QString& value);
    static StartupSettings::RecordingInDatabase recordingInDatabase(const QString& value);

private:
    static int recordingDrive(const QString& value);
    static QString recordingBaseDir(const QString& value);
    // A stored number: what its text begins with; none for an empty value.
    static std::optional<int> storedNumber(const QString& value);

    QString read(const QString& key) const;

    IniFile::Section m_values;
};
