/*
 * Binds the settings to one ini file, supplies the built-in default content from the program's
 * resources, and shows failed writes to the operator.
 */
#include "core/SettingsFile.h"

#include "platform/ProgramDir.h"
#include "platform/Prompt.h"
#include "platform/Resources.h"

#include <QFile>

SettingsFile::SettingsFile() : m_ini(defaultPath()) {}

SettingsFile::SettingsFile(const QString& path) : m_ini(path) {}

QString SettingsFile::defaultPath()
{
    return ProgramDir::file(QStringLiteral("ovtq.ini"));
}

QByteArray SettingsFile::defaultContent()
{
    // Must come before the open, since a ":/" path resolves only once its resources are
    // registered.
    ensureResources();
    QFile file(QStringLiteral(":/voicedesk/ovtq-default.ini"));
    // A resource that cannot be opened gives empty bytes.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool SettingsFile::writeReported(const QString& key, const QString& value, QWidget* parent)
{
    if (write(key, value))
        return true;
    Prompt::show(lastError(), QString(), Prompt::Buttons::Ok, Prompt::Icon::Warning, parent);
    return false;
}
