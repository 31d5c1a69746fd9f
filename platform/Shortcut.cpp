/*
 * Fills a desktop entry from its arguments and has it written to the applications folder, passing
 * on whether that succeeded.
 */
#include "platform/Shortcut.h"

#include "platform/DesktopEntry.h"

namespace Shortcut {

bool create(const QString& name, const QString& program, const QString& workingDir,
            const QString& description, const QStringList& environment)
{
    DesktopEntry::Entry entry;
    entry.name = name;
    entry.comment = description;
    entry.program = program;
    entry.workingDir = workingDir;
    entry.environment = environment;
    return DesktopEntry::write(DesktopEntry::applicationsFolder(), name + QStringLiteral(".desktop"), entry);
}

QString path(const QString& name)
{
    // Builds the path from the same folder and suffix as create(), so the two must change
    // together.
    return DesktopEntry::applicationsFolder() + QLatin1Char('/') + name + QStringLiteral(".desktop");
}

} // namespace Shortcut
