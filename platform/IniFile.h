#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// An INI file with the semantics of the Windows profile-string routines, which the program's settings
// files were written with: GBK text, CRLF line ends, section and key names compared without regard to
// case, one value per key; a line may end in CR/LF, LF or a lone CR. A read of a missing file, section or key
// gives the empty text; values are returned exactly as stored (a trailing blank stays). A write replaces the
// value in place or adds the key at the end of its section, creating the file and the section as needed;
// every other line keeps its bytes. Files are written whole through QSaveFile, so a failed write leaves the
// old file.
//
// A write is refused, leaving the file as it was, when a name or the value holds a line break (it would
// start lines of its own, such as another key) or a character GBK cannot hold (it would be stored
// without it); lastError() then says why. A file larger than MaxFileBytes is no settings file this
// program wrote: it is never read into memory, every read of it gives the empty text, and every write
// is refused, so the file stays as it is for a person to look at. So is every write to a file that is
// there but cannot be read.
class IniFile
{
public:
    static constexpr qsizetype MaxFileBytes = 1024 * 1024;

    explicit IniFile(QString path);

    const QString& path() const { return m_path; }
    bool exists() const;

    QString read(const QString& section, const QString& key) const;

    // The keys and values of a section as the file holds them now, read once; value() answers as
    // read() would have.
    class Section
    {
    public:
        QString value(const QString& key) const;

    private:
        friend class IniFile;
        QList<std::pair<QString, QString>> m_values; // in file order; the first of a key counts
    };
    Section readSection(const QString& section) const;
    bool write(const QString& section, const QString& key, const QString& value);

    bool hasSection(const QString& section) const;

    // Adds the given bytes (whole lines) at the end of the file, after every line it holds.
    bool appendBytes(const QByteArray& bytes);

    // Replaces the whole file with the given bytes (the built-in default content of a settings file).
    bool writeBytes(const QByteArray& bytes);

    // Why the last write failed, as a message for the operator; empty after a successful one.
    const QString& lastError() const { return m_lastError; }

private:
    QString m_path;
    QString m_lastError;
};
