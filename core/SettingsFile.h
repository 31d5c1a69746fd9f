#pragma once

#include "platform/IniFile.h"

#include <QString>

class QWidget;

// The program's settings file ovtq.ini in the program directory, section 录音盒配置. Every reader and
// writer of a setting goes through this class, so the path is the same everywhere; what a value means is
// read by SettingsReader, and the keys are named in SettingsKeys.
class SettingsFile
{
public:
    SettingsFile(); // ovtq.ini in the program directory
    explicit SettingsFile(const QString& path);

    static QString defaultPath();
    static QString section() { return QStringLiteral("录音盒配置"); }
    // The built-in content of a new settings file, as GBK bytes.
    static QByteArray defaultContent();

    const QString& path() const { return m_ini.path(); }
    bool exists() const { return m_ini.exists(); }
    QString read(const QString& key) const { return m_ini.read(section(), key); }
    // The section's values as the file holds them now, read once.
    IniFile::Section readAll() const { return m_ini.readSection(section()); }
    bool write(const QString& key, const QString& value) { return m_ini.write(section(), key, value); }
    // For a value from outside the program (a version text, a drive path): a write that is refused or
    // fails is shown to the operator, warning icon, and false returned.
    bool writeReported(const QString& key, const QString& value, QWidget* parent = nullptr);
    // Why the last write failed.
    const QString& lastError() const { return m_ini.lastError(); }
    bool writeDefaultContent() { return m_ini.writeBytes(defaultContent()); }
    bool hasSection() const { return m_ini.hasSection(section()); }
    // Adds the built-in content after what the file holds.
    bool appendDefaultSection() { return m_ini.appendBytes(defaultContent()); }

private:
    IniFile m_ini;
};
