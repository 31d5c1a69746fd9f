/*
 * Adds, removes and locates a program's entry in the autostart folder. The entry name serves both
 * as the displayed name and as the file name.
 */
#include "platform/StartAtLogin.h"

#include "platform/DesktopEntry.h"

namespace StartAtLogin {

bool add(const QString& entryName, const QString& program, const QString& workingDir,
         const QStringList& environment)
{
    DesktopEntry::Entry entry;
    entry.name = entryName;
    entry.program = program;
    entry.workingDir = workingDir;
    entry.environment = environment;
    return DesktopEntry::write(DesktopEntry::autostartFolder(), entryName + QStringLiteral(".desktop"),
                               entry);
}

bool remove(const QString& entryName)
{
    // The file name must be formed as in add(), or the entry written there would not be found.
    return DesktopEntry::remove(DesktopEntry::autostartFolder(), entryName + QStringLiteral(".desktop"));
}

QString entryPath(const QString& entryName)
{
    return DesktopEntry::autostartFolder() + QLatin1Char('/') + entryName + QStringLiteral(".desktop");
}

} // namespace StartAtLogin
