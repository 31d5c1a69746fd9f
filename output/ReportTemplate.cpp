/*
 * Reads the report template, a small text of keyword lines, into row heights and a default font.
 * load() checks the first line, parses the rest into locals and hands them to the members at the
 * end, so a false result leaves the object as it was.
 */
#include "output/ReportTemplate.h"

#include "platform/Resources.h"

#include <QFile>

namespace {
const QByteArray kMagic = "voicedesk-report-template 1";
constexpr int kRows = 5;
} // namespace

QString ReportTemplate::defaultPath()
{
    ensureResources();
    return QStringLiteral(":/voicedesk/report-template.txt");
}

bool ReportTemplate::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.front().trimmed() != kMagic)
        return false;
    std::vector<int> heights;
    QString font;
    double points = 0;
    int rows = 0;
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line == kMagic)
            continue;
        const QList<QByteArray> words = line.simplified().split(' ');
        bool ok = true;
        if (words[0] == "rows" && words.size() == 2) {
            rows = words[1].toInt(&ok);
            // Heights start at 0, and a height line is refused when its row exceeds this count, so
            // the rows line has to come first. With five rows, "height 3 60" sets heights[2] to
            // 60.
            heights.assign(size_t(std::max(rows, 0)), 0);
        } else if (words[0] == "height" && words.size() == 3) {
            const int row = words[1].toInt(&ok);
            bool heightOk = false;
            const int height = words[2].toInt(&heightOk);
            if (!ok || !heightOk || row < 1 || size_t(row) > heights.size() || height < 0)
                return false;
            heights[size_t(row - 1)] = height;
        } else if (words[0] == "font" && words.size() == 3) {
            // Words are split at blanks, so a font name containing one is refused.
            font = QString::fromUtf8(words[1]);
            points = words[2].toDouble(&ok);
        } else {
            return false;
        }
        if (!ok)
            return false;
    }
    if (rows != kRows || font.isEmpty() || points <= 0)
        return false;
    rowHeights = std::move(heights);
    fontName = font;
    fontPoints = points;
    return true;
}
