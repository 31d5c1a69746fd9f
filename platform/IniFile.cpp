#include "platform/IniFile.h"

#include "platform/Gbk.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

#include <optional>

namespace {

struct Line
{
    QByteArray bytes; // without its line end
    QByteArray end;   // "\r\n", "\n" or empty for a last line without one
};

QList<Line> splitLines(const QByteArray& data)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype nl = data.indexOf('\n', start);
        Line line;
        if (nl < 0) {
            line.bytes = data.mid(start);
            start = data.size();
        } else {
            line.bytes = data.mid(start, nl - start);
            line.end = "\n";
            start = nl + 1;
        }
        if (line.bytes.endsWith('\r')) {
            line.bytes.chop(1);
            line.end.prepend('\r');
        }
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

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::exists() const
{
    return QFile::exists(m_path);
}

QString IniFile::read(const QString& section, const QString& key) const
{
    bool inSection = false;
    for (const Line& line : splitLines(readAll(m_path))) {
        if (const auto name = sectionOf(line.bytes)) {
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto kv = keyValueOf(line.bytes); kv && sameName(kv->key, key))
            return kv->value;
    }
    return {};
}

bool IniFile::write(const QString& section, const QString& key, const QString& value)
{
    QList<Line> lines = splitLines(readAll(m_path));
    const QByteArray newLine = Gbk::encode(key) + '=' + Gbk::encode(value);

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
        lines.append(Line{'[' + Gbk::encode(section) + ']', "\r\n"});
        lines.append(Line{newLine, "\r\n"});
    }

    QByteArray data;
    for (const Line& line : lines)
        data += line.bytes + line.end;
    return writeBytes(data);
}

bool IniFile::writeBytes(const QByteArray& bytes)
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}
