#pragma once

#include <QString>
#include <QStringList>

// Starting a program when the user logs in: an XDG autostart entry "<entryName>.desktop" in the
// user's autostart folder.
namespace StartAtLogin {

bool add(const QString& entryName, const QString& program, const QString& workingDir,
         const QStringList& environment = {});
bool remove(const QString& entryName); // true when no entry of that name remains
QString entryPath(const QString& entryName);

} // namespace StartAtLogin
