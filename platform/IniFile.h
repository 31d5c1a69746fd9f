#pragma once

#include <QByteArray>
#include <QString>

// An INI file with the semantics of the Windows profile-string routines, which the program's settings
// files were written with: GBK text, CRLF line ends, section and key names compared without regard to
// case, one value per key. A read of a missing file, section or key gives the empty text; values are
// returned exactly as stored (a trailing blank stays). A write replaces the value in place or adds the
// key at the end of its section, creating the file and the section as needed; every other line keeps its
// bytes. Files are written whole through QSaveFile, so a failed write leaves the old file.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }
    bool exists() const;

    QString read(const QString& section, const QString& key) const;
    bool write(const QString& section, const QString& key, const QString& value);

    // Replaces the whole file with the given bytes (the built-in default content of a settings file).
    bool writeBytes(const QByteArray& bytes);

private:
    QString m_path;
};
