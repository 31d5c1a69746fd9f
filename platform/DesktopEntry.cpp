/*
 * Creates and removes desktop entry files in a folder the caller names, usually one of the two XDG
 * folders worked out here. Writing first checks all values, then builds the text in memory and
 * replaces the file in one step. The Exec line passes through two layers of escaping, first for
 * each argument and then for the value as a whole, and that order must be kept.
 */
#include "platform/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

QString xdgFolder(const char* variable, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + QLatin1Char('/') + fallbackUnderHome;
}

bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// Inside double quotes these four characters keep a special meaning, so each gets a backslash; the
// quotes also hold an argument with blanks together.
QString quotedArgument(const QString& argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The general escapes of a string value, applied over the Exec quoting.
QString escapedValue(const QString& value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return escaped;
}

} // namespace

namespace DesktopEntry {

QString autostartFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/autostart");
}

QString applicationsFolder()
{
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/applications");
}

QString execLine(const QStringList& arguments)
{
    QStringList parts;
    for (const QString& argument : arguments) {
        QString part = quotedArgument(argument);
        part.replace(QLatin1Char('%'), QStringLiteral("%%")); // field codes start with %
        parts.append(part);
    }
    // Comes last because a reader undoes the layers in reverse. The argument a$b is quoted as
    // "a\$b" and stands in the file as "a\\$b".
    return escapedValue(parts.join(QLatin1Char(' ')));
}

bool write(const QString& folder, const QString& fileName, const Entry& entry)
{
    // The file name is checked with the values, and a slash in it is refused below so that the
    // entry stays directly in the folder.
    QStringList values = {entry.name, entry.comment, entry.program, entry.workingDir, fileName};
    values += entry.environment;
    if (std::any_of(values.begin(), values.end(), hasControlCharacter) ||
        !QDir::isAbsolutePath(entry.program) || fileName.contains(QLatin1Char('/')))
        return false;

    QStringList arguments;
    // The variables are set by running the program through env, which takes the KEY=value
    // arguments ahead of the program: "env" "A=1" "/opt/tool".
    if (!entry.environment.isEmpty())
        arguments << QStringLiteral("env") << entry.environment;
    arguments << entry.program;

    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + escapedValue(entry.name) + QLatin1Char('\n');
    if (!entry.comment.isEmpty())
        text += QStringLiteral("Comment=") + escapedValue(entry.comment) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + execLine(arguments) + QLatin1Char('\n');
    if (!entry.workingDir.isEmpty())
        text += QStringLiteral("Path=") + escapedValue(entry.workingDir) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");

    if (!QDir().mkpath(folder))
        return false;
    QSaveFile file(folder + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result needs no test here: QSaveFile remembers a write error, and commit() then returns
    // false and leaves an existing file as it was.
    file.write(text.toUtf8());
    return file.commit();
}

bool remove(const QString& folder, const QString& fileName)
{
    const QString path = folder + QLatin1Char('/') + fileName;
    // A file that is already absent counts as removed, so calling this twice succeeds both times.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace DesktopEntry
