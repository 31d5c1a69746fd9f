/*
 * Keeps a text journal that maps recording file names to link numbers. record appends one line per
 * call without reading the entries already there; read and keepOnly both go through entries, which
 * passes over what parseLine refuses. lineOf and parseLine define the same format from its two
 * sides and must change together. A missing journal reads as empty.
 */
#include "calls/LinkNumberJournal.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace LinkNumberJournal {

namespace {

const QString kFileName = QStringLiteral("关联编号.txt");
// Six digits of date and four of sequence, as LinkNumbers makes them; with another length there,
// parseLine would refuse every line.
constexpr qsizetype kLinkNumberLength = 10;

struct Entry
{
    QString fileName;
    QString linkNumber;
};

QByteArray lineOf(const QString& linkNumber, const QString& fileName)
{
    return linkNumber.toLatin1() + '\t' + fileName.toUtf8() + '\n';
}

// One line without its line end; nothing when it is not an entry.
std::optional<Entry> parseLine(const QByteArray& line)
{
    const qsizetype tab = line.indexOf('\t');
    // Also refuses a line without a tab, where indexOf gives -1, and one with nothing after the
    // tab.
    if (tab != kLinkNumberLength || line.size() == tab + 1)
        return std::nullopt;
    for (qsizetype i = 0; i < tab; ++i)
        if (line[i] < '0' || line[i] > '9')
            return std::nullopt;
    const QString name = QString::fromUtf8(line.mid(tab + 1));
    if (name.contains(u'/') || name.contains(u'\t'))
        return std::nullopt;
    return Entry{name, QString::fromLatin1(line.left(tab))};
}

QList<Entry> entries(const QString& directory)
{
    QList<Entry> list;
    QFile file(path(directory));
    if (!file.open(QIODevice::ReadOnly))
        return list;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (const std::optional<Entry> entry = parseLine(line))
            list.append(*entry);
    return list;
}

bool endsWithLineEnd(const QString& journal)
{
    QFile file(journal);
    // A missing or empty journal counts as ended, so its first entry gets no blank line before it.
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return true;
    return file.seek(file.size() - 1) && file.read(1) == "\n";
}

} // namespace

QString path(const QString& directory)
{
    return directory + kFileName;
}

bool record(const QString& recordingPath, const QString& linkNumber)
{
    const QFileInfo recording(recordingPath);
    const QString journal = path(recording.path() + u'/');
    // A line a crash cut off is ended first, so that this entry stands on a line of its own.
    QByteArray line = endsWithLineEnd(journal) ? QByteArray() : QByteArray("\n");
    line += lineOf(linkNumber, recording.fileName());
    QFile file(journal);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return file.write(line) == line.size() && file.flush();
}

QHash<QString, QString> read(const QString& directory)
{
    QHash<QString, QString> numbers;
    // Entries come in file order and insert replaces, so the last line for a name wins.
    for (const Entry& entry : entries(directory))
        numbers.insert(entry.fileName, entry.linkNumber);
    return numbers;
}

bool keepOnly(const QString& directory, const QSet<QString>& fileNames)
{
    QFile existing(path(directory));
    if (!existing.exists())
        return true;
    QByteArray kept;
    for (const Entry& entry : entries(directory))
        if (fileNames.contains(entry.fileName))
            kept += lineOf(entry.linkNumber, entry.fileName);
    // Each kept entry is rebuilt at its old length, so a dropped one shows in the size: two
    // entries for five-letter names take 34 bytes, one takes 17.
    if (existing.size() == kept.size())
        return true; // nothing to drop: the file is not written again
    // The old journal stays in place until commit replaces it, so a failed write loses no entries.
    QSaveFile file(path(directory));
    return file.open(QIODevice::WriteOnly) && file.write(kept) == kept.size() && file.commit();
}

} // namespace LinkNumberJournal
