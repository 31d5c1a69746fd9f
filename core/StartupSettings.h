#pragma once

#include <QString>

// The settings copies read once at start-up (by SettingsReader); a change on the settings page reaches
// them at the next start. Owned by the desk and handed by reference to those that read them.
struct StartupSettings
{
    // What a call's row keeps of its recording.
    enum class RecordingInDatabase
    {
        Path,  // 是: the WAV file's path; the file stays on disk
        Audio, // 否: the audio itself
        // Any other value, empty included: the audio is stored as for 否, while playback plays whatever
        // the row holds, as for 是.
        Other,
    };

    QString installedVersion;
    bool screenPickup = false;
    bool incomingPopup = false;
    bool offHookDialPanel = false;
    RecordingInDatabase recordingInDatabase = RecordingInDatabase::Other;
    QString recordingBaseDir; // the recording drive's root, or the program directory, ending in "/"

    static bool storesAudio(RecordingInDatabase kept) { return kept != RecordingInDatabase::Path; }
    bool storesAudio() const { return storesAudio(recordingInDatabase); }
    // A row that holds a path is refused for playback.
    bool playsAudioOnly() const { return recordingInDatabase == RecordingInDatabase::Audio; }
};
