#include "calls/RecordingFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace RecordingFileName {

namespace {

// The time stamp and call kind go in as given, so their form must stay the one parse expects.
QString head(const QString& recordingBaseDir, const BoxFacts& facts, const QString& fileTimeStamp,
             const QString& callKind)
{
    return waveDirectory(recordingBaseDir) + safePart(facts.deviceSerial) + u' ' +
           safePart(facts.usbModuleText) + u' ' + fileTimeStamp + u' ' + callKind + u' ';
}

// The stamp YYYY-MM-DD  HH-MM-SS, all of whose digits the name's form checked, read by hand: fromString
// asks the time zone many times over, and costs more than all else a start does with a file. A reading
// the clock takes otherwise (a gap) or twice (the hour a clock goes back), or near a change of the
// clock, goes through fromString, so that the time is the one fromString gives.
QDateTime startOf(QStringView stamp)
{
    const auto number = [stamp](qsizetype at, qsizetype length) {
        int value = 0;
        for (qsizetype i = at; i < at + length; ++i)
            value = value * 10 + (stamp[i].unicode() - u'0');
        return value;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(12, 2), number(15, 2), number(18, 2));
    if (date.isValid() && time.isValid()) {
        const QDateTime startedAt(date, time);
        const auto offsetAt = [](const QDateTime& local, qint64 at) {
            return QDateTime(local.date(), local.time(), Qt::UTC).toMSecsSinceEpoch() - at;
        };
        constexpr qint64 kDayMs = 24 * 3600 * 1000;
        const qint64 at = startedAt.toMSecsSinceEpoch();
        const qint64 offset = offsetAt(startedAt, at);
        if (startedAt.isValid() && startedAt.date() == date && startedAt.time() == time &&
            offsetAt(QDateTime::fromMSecsSinceEpoch(at - kDayMs), at - kDayMs) == offset &&
            offsetAt(QDateTime::fromMSecsSinceEpoch(at + kDayMs), at + kDayMs) == offset)
            return startedAt;
    }
    return QDateTime::fromString(stamp.toString(), QStringLiteral("yyyy-MM-dd  HH-mm-ss"));
}

} // namespace

QString safePart(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A character outside the basic plane is two surrogates and so becomes two underscores;
        // this also means the cut below cannot split a pair.
        const bool unsafe = u < 0x20 || u == 0x7f || u == u'/' || u == u'\\' ||
                            c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
                            c.isSurrogate();
        safe.append(unsafe ? QChar(u'_') : c);
    }
    // ".." could climb out of wave/ on a system that treats the name as a path; a lone dot is harmless.
    for (qsizetype at = safe.indexOf(QStringLiteral("..")); at >= 0;
         at = safe.indexOf(QStringLiteral(".."), at)) {
        // The whole run of dots is replaced by one underscore: "a...b" becomes "a_b".
        qsizetype end = at;
        while (end < safe.size() && safe[end] == u'.')
            ++end;
        safe.replace(at, end - at, QStringLiteral("_"));
    }
    if (safe.size() > MaxPartLength)
        safe.truncate(MaxPartLength);
    return safe;
}

QString waveDirectory(const QString& recordingBaseDir)
{
    QString base = recordingBaseDir;
    if (!base.isEmpty() && !base.endsWith(u'/'))
        base += u'/';
    return base + QStringLiteral("wave/");
}

bool ensureWaveDirectory(const QString& recordingBaseDir)
{
    return QDir().mkpath(waveDirectory(recordingBaseDir));
}

QString firstFreeName(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return fileName;
    const QString suffix = QStringLiteral(".wav");
    // The counter goes before the ending, so "x.wav" becomes "x (2).wav", a form parse still
    // reads.
    const QString stem = fileName.endsWith(suffix) ? fileName.chopped(suffix.size()) : fileName;
    const QString ending = fileName.endsWith(suffix) ? suffix : QString();
    for (int n = 2;; ++n) {
        const QString candidate = stem + QStringLiteral(" (%1)").arg(n) + ending;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

std::optional<NameParts> parse(const QString& fileName)
{
    // <serial> <module> <YYYY-MM-DD  HH-MM-SS> <kind> <numbers>[ (N)].wav
    static const QRegularExpression form(
        QStringLiteral("^(.*) (\\S*) (\\d{4}-\\d{2}-\\d{2}  \\d{2}-\\d{2}-\\d{2}) (来电|去电|未接) (.*?)"
                       "(?: \\(\\d+\\))?\\.wav$"));
    const QRegularExpressionMatch match = form.match(QFileInfo(fileName).fileName());
    if (!match.hasMatch())
        return std::nullopt;
    NameParts parts;
    parts.serial = match.captured(1);
    parts.module = match.captured(2);
    parts.startedAt = startOf(match.capturedView(3));
    parts.callKind = match.captured(4);
    if (!parts.startedAt.isValid())
        return std::nullopt;
    const QString numbers = match.captured(5);
    if (parts.callKind == QStringLiteral("去电")) {
        parts.number = numbers;
    } else {
        // The caller's number, a blank and the ring value.
        const qsizetype blank = numbers.lastIndexOf(u' ');
        if (blank < 0)
            return std::nullopt;
        parts.number = numbers.left(blank);
    }
    return parts;
}

QString forIncoming(const QString& recordingBaseDir, const BoxFacts& facts, const QString& fileTimeStamp,
                    const QString& callKind, const QString& callerNumber, const QString& ringValueText)
{
    return head(recordingBaseDir, facts, fileTimeStamp, callKind) + safePart(callerNumber) + u' ' +
           safePart(ringValueText) + QStringLiteral(".wav");
}

QString forOutgoing(const QString& recordingBaseDir, const BoxFacts& facts, const QString& fileTimeStamp,
                    const QString& callKind, const QString& dialledNumber)
{
    return head(recordingBaseDir, facts, fileTimeStamp, callKind) + safePart(dialledNumber) +
           QStringLiteral(".wav");
}

} // namespace RecordingFileName
