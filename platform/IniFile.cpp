#include "platform/IniFile.h"

#include "platform/Gbk.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace {

struct Line
{
    QByteArray bytes; // without its line end
    QByteArray end;   // "\r\n", "\n", "\r" or empty for a last line without one
};

// A line ends at CR/LF, at LF or at a lone CR: files edited elsewhere come with any of them.
QList<Line> splitLines(const QByteArray& data)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = start;
        while (end < data.size() && data.at(end) != '\r' && data.at(end) != '\n')
            ++end;
        Line line{data.mid(start, end - start), {}};
        if (end < data.size()) {
            const bool crlf = data.at(end) == '\r' && end + 1 < data.size() && data.at(end + 1) == '\n';
            line.end = data.mid(end, crlf ? 2 : 1);
        }
        start = end + line.end.size();
        lines.append(line);
    }
    return lines;
}

// The section name of a "[name]" line, or nothing for any other line.
std::optional<QString> sectionOf(const QByteArray& bytes)
{
    const QByteArray trimmed = bytes.trimmed();
    if (!trimmed.startsWith('['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return Gbk::decode(trimmed.mid(1, close - 1)).trimmed();
}

struct KeyValue
{
    QString key;
    QString value;
};

std::optional<KeyValue> keyValueOf(const QByteArray& bytes)
{
    const qsizetype eq = bytes.indexOf('=');
    if (eq <= 0)
        return std::nullopt;
    const QString key = Gbk::decode(bytes.left(eq)).trimmed();
    if (key.isEmpty() || key.startsWith(QLatin1Char(';')))
        return std::nullopt;
    return KeyValue{key, Gbk::decode(bytes.mid(eq + 1))};
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const QString kLineBreak = QStringLiteral("设置项 %1 含有换行，没有写入。");
const QString kNotGbk = QStringLiteral("设置项 %1 含有不能保存的字符，没有写入。");
const QString kTooLarge = QStringLiteral("设置文件 %1 超过 1 MB，没有读取也没有改写。");
const QString kUnreadable = QStringLiteral("设置文件 %1 无法读取，没有改写：%2");
const QString kWriteFailed = QStringLiteral("设置文件 %1 写入失败：%2");

struct FileBytes
{
    QByteArray bytes; // empty for a missing, unreadable or too large file
    bool tooLarge = false;
    QString unreadable; // why a file that is there could not be read
};

// At most one byte beyond the limit is ever read, whatever the file (or device) holds.
FileBytes readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, false, file.exists() ? file.errorString() : QString()};
    FileBytes result;
    result.bytes = file.read(IniFile::MaxFileBytes + 1);
    if (result.bytes.size() > IniFile::MaxFileBytes) {
        result.bytes.clear();
        result.tooLarge = true;
    }
    return result;
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// The file's bytes for a change of it, or the reason it must stay as it is.
std::optional<QByteArray> bytesToChange(const QString& path, QString& error)
{
    FileBytes file = readFile(path);
    if (file.tooLarge) {
        error = kTooLarge.arg(path);
        return std::nullopt;
    }
    if (!file.unreadable.isEmpty()) {
        error = kUnreadable.arg(path, file.unreadable);
        return std::nullopt;
    }
    return std::move(file.bytes);
}

QByteArray joinLines(const QList<Line>& lines)
{
    QByteArray data;
    for (const Line& line : lines)
        data += line.bytes + line.end;
    return data;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::exists() const
{
    return QFile::exists(m_path);
}

QString IniFile::read(const QString& section, const QString& key) const
{
    return readSection(section).value(key);
}

IniFile::Section IniFile::readSection(const QString& section) const
{
    Section found;
    bool inSection = false;
    for (const Line& line : splitLines(readFile(m_path).bytes)) {
        if (const auto name = sectionOf(line.bytes)) {
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (auto kv = keyValueOf(line.bytes))
            found.m_values.append({std::move(kv->key), std::move(kv->value)});
    }
    return found;
}

QString IniFile::Section::value(const QString& key) const
{
    for (const auto& [name, value] : m_values) {
        if (sameName(name, key))
            return value;
    }
    return {};
}

bool IniFile::write(const QString& section, const QString& key, const QString& value)
{
    const QString name = section + QLatin1Char('/') + key;
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) {
        m_lastError = kLineBreak.arg(name);
        return false;
    }
    const std::optional<QByteArray> sectionBytes = Gbk::encodeExactly(section);
    const std::optional<QByteArray> keyBytes = Gbk::encodeExactly(key);
    const std::optional<QByteArray> valueBytes = Gbk::encodeExactly(value);
    if (!sectionBytes || !keyBytes || !valueBytes) {
        m_lastError = kNotGbk.arg(name);
        return false;
    }
    const std::optional<QByteArray> file = bytesToChange(m_path, m_lastError);
    if (!file)
        return false;
    QList<Line> lines = splitLines(*file);
    const QByteArray newLine = *keyBytes + '=' + *valueBytes;

    bool inSection = false;
    qsizetype sectionLast = -1; // last non-blank line of the section, where a new key goes after
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionOf(lines[i].bytes)) {
            if (inSection)
                break;
            inSection = sameName(*name, section);
            if (inSection)
                sectionLast = i;
            continue;
        }
        if (!inSection)
            continue;
        if (!lines[i].bytes.trimmed().isEmpty())
            sectionLast = i;
        if (const auto kv = keyValueOf(lines[i].bytes); kv && sameName(kv->key, key)) {
            lines[i].bytes = newLine;
            if (lines[i].end.isEmpty())
                lines[i].end = "\r\n";
            sectionLast = -2; // replaced
            break;
        }
    }

    if (sectionLast >= 0) {
        if (lines[sectionLast].end.isEmpty())
            lines[sectionLast].end = "\r\n";
        lines.insert(sectionLast + 1, Line{newLine, "\r\n"});
    } else if (sectionLast == -1) {
        if (!lines.isEmpty() && lines.last().end.isEmpty())
            lines.last().end = "\r\n";
        lines.append(Line{'[' + *sectionBytes + ']', "\r\n"});
        lines.append(Line{newLine, "\r\n"});
    }

    return writeBytes(joinLines(lines));
}

bool IniFile::hasSection(const QString& section) const
{
    const QList<Line> lines = splitLines(readFile(m_path).bytes);
    return std::any_of(lines.begin(), lines.end(), [&section](const Line& line) {
        const auto name = sectionOf(line.bytes);
        return name && sameName(*name, section);
    });
}

bool IniFile::appendBytes(const QByteArray& bytes)
{
    const std::optional<QByteArray> file = bytesToChange(m_path, m_lastError);
    if (!file)
        return false;
    QList<Line> lines = splitLines(*file);
    if (!lines.isEmpty() && lines.last().end.isEmpty())
        lines.last().end = "\r\n";
    return writeBytes(joinLines(lines) + bytes);
}

bool IniFile::writeBytes(const QByteArray& bytes)
{
    QSaveFile file(m_path);
    // commit() does not see an error of the flush it makes itself (a full disk at the last buffer) and
    // would put the cut-off file in place of the old one, so the flush is made and checked first.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        m_lastError = kWriteFailed.arg(m_path, file.errorString());
        return false;
    }
    m_lastError.clear();
    return true;
}
