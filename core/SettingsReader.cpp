#include "core/SettingsReader.h"

#include "core/SettingsFile.h"
#include "core/SettingsKeys.h"
#include "platform/ProgramDir.h"
#include "platform/TextNumber.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

SettingsReader::SettingsReader(const SettingsFile& file) : m_values(file.readAll()) {}

QString SettingsReader::read(const QString& key) const
{
    return m_values.value(key);
}

QString SettingsReader::installedVersion() const
{
    return read(SettingsKeys::installedVersion);
}

bool SettingsReader::screenPickup() const
{
    return isYes(read(SettingsKeys::screenPickup));
}

bool SettingsReader::incomingPopup() const
{
    return isYes(read(SettingsKeys::incomingPopup));
}

bool SettingsReader::offHookDialPanel() const
{
    return isYes(read(SettingsKeys::offHookDialPanel));
}

bool SettingsReader::autoStart() const
{
    return isYes(read(SettingsKeys::autoStart));
}

StartupSettings::RecordingInDatabase SettingsReader::recordingInDatabase() const
{
    return recordingInDatabase(read(SettingsKeys::recordingInDatabase));
}

int SettingsReader::recordingDrive() const
{
    return recordingDrive(read(SettingsKeys::recordingDrive));
}

QString SettingsReader::recordingBaseDir() const
{
    return recordingBaseDir(read(SettingsKeys::recordingDriveRoot));
}

std::optional<int> SettingsReader::playbackVolume() const
{
    return storedNumber(read(SettingsKeys::playbackVolume));
}

int SettingsReader::playbackPosition() const
{
    return TextNumber::toInt(read(SettingsKeys::playbackPosition)); // an unreadable number counts as 0
}

std::optional<int> SettingsReader::recordingLevel() const
{
    // Both keys are written with the level; the first says whether one was stored, the second is taken.
    if (read(SettingsKeys::recordingLevel).isEmpty())
        return std::nullopt;
    return TextNumber::toInt(read(SettingsKeys::recordingPosition));
}

QString SettingsReader::locationServer() const
{
    return read(SettingsKeys::locationServer);
}

QString SettingsReader::updateServer() const
{
    return read(SettingsKeys::updateServer);
}

QString SettingsReader::previousExecutable() const
{
    return read(SettingsKeys::previousExecutable);
}

bool SettingsReader::isYes(const QString& value)
{
    return value == SettingsKeys::yes; // a trailing blank, or any other text, is no
}

StartupSettings::RecordingInDatabase SettingsReader::recordingInDatabase(const QString& value)
{
    using Kept = StartupSettings::RecordingInDatabase;
    if (value == SettingsKeys::yes)
        return Kept::Path;
    return value == SettingsKeys::no ? Kept::Audio : Kept::Other;
}

int SettingsReader::recordingDrive(const QString& value)
{
    if (value.isEmpty() || value == SettingsKeys::no)
        return 0;
    return std::max(0, TextNumber::toInt(value));
}

QString SettingsReader::recordingBaseDir(const QString& value)
{
    // The recording drive is a mount path ending in "/". A value that names no directory here, such as
    // the default file's E:\ or a disk that is not mounted, would send the recordings to a path relative
    // to whatever the working directory is, so they go to the program directory instead, as for an empty
    // value.
    if (value.isEmpty() || !QDir::isAbsolutePath(value) || !QFileInfo(value).isDir())
        return ProgramDir::path() + QLatin1Char('/');
    return value.endsWith(QLatin1Char('/')) ? value : value + QLatin1Char('/');
}

std::optional<int> SettingsReader::storedNumber(const QString& value)
{
    if (value.isEmpty())
        return std::nullopt;
    return TextNumber::toInt(value); // an unreadable number counts as 0
}
