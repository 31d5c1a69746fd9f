#pragma once

#include <QString>
#include <QStringList>

// A freedesktop.org desktop entry file (".desktop") that starts one program: what the start-at-login
// list and the shortcuts of the desktop read.
namespace DesktopEntry {

struct Entry
{
    QString name;            // Name=
    QString comment;         // Comment=, left out when empty
    QString program;         // absolute path of the executable
    QStringList environment; // "KEY=value" set for the program (through env), usually empty
    QString workingDir;      // Path=
};

// $XDG_CONFIG_HOME/autostart and $XDG_DATA_HOME/applications; a variable that is unset, empty or not
// an absolute path stands for its default (~/.config and ~/.local/share).
QString autostartFolder();
QString applicationsFolder();

// The Exec= value: every argument quoted and escaped as the desktop entry format asks.
QString execLine(const QStringList& arguments);

// Writes folder/fileName whole, making the folder. A value holding a line break or another control
// character is refused: it could add keys of its own to the entry.
bool write(const QString& folder, const QString& fileName, const Entry& entry);
// Removes folder/fileName; true when no such file remains.
bool remove(const QString& folder, const QString& fileName);

} // namespace DesktopEntry
