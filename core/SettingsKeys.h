#pragma once

#include <QString>

// The names of the keys of ovtq.ini (section 录音盒配置) and the two words of its yes/no values, each
// written here only: SettingsReader reads them, and every writer of a setting writes through these names.
namespace SettingsKeys {

inline const QString installedVersion = QStringLiteral("ver");
inline const QString screenPickup = QStringLiteral("pmqh");
inline const QString incomingPopup = QStringLiteral("ldpmqh");
inline const QString offHookDialPanel = QStringLiteral("sjpmqh");
inline const QString recordingInDatabase = QStringLiteral("bcpmqh");
inline const QString recordingDrive = QStringLiteral("yppmqh");
inline const QString recordingDriveRoot = QStringLiteral("pfpmqh");
inline const QString autoStart = QStringLiteral("kjpmqh");
inline const QString playbackVolume = QStringLiteral("bfpz");
inline const QString playbackPosition = QStringLiteral("wzpz");
inline const QString recordingLevel = QStringLiteral("bfpz1");
inline const QString recordingPosition = QStringLiteral("wzpz1");
inline const QString locationServer = QStringLiteral("归属地服务器");
inline const QString updateServer = QStringLiteral("更新服务器");
inline const QString previousExecutable = QStringLiteral("wjm");

inline const QString yes = QStringLiteral("是");
inline const QString no = QStringLiteral("否");

} // namespace SettingsKeys
