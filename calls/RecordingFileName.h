#pragma once

#include "box/BoxFacts.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The full file names the box is told to record a call into:
//   <base>wave/<serial> <module> <YYYY-MM-DD  HH-MM-SS> <call kind> <numbers>.wav
// Every part that comes from the box or the operator is made safe first, so that no number can move
// the file out of wave/ or break the name.
namespace RecordingFileName {

// Longest part a number or box reply may take in a name.
constexpr int MaxPartLength = 64;

// The text as it may stand inside a file name: separators, control characters and runs of dots become
// "_", and it is cut to MaxPartLength characters. An ordinary number passes unchanged.
QString safePart(const QString& text);

// <base>wave/; the base ends in "/" (one is added when it does not).
QString waveDirectory(const QString& recordingBaseDir);
// Creates wave/ when it is missing, so that a recording is not lost to a directory nobody made.
bool ensureWaveDirectory(const QString& recordingBaseDir);

// Incoming and missed recordings end in the caller's number and the ring value.
QString forIncoming(const QString& recordingBaseDir, const BoxFacts& facts, const QString& fileTimeStamp,
                    const QString& callKind, const QString& callerNumber, const QString& ringValueText);
// The name itself when no file has it, else the name with " (2)", " (3)" ... before ".wav": the first
// that is free. Two calls of one kind and number that start in the same second get names of their own,
// so no recording is written over another.
QString firstFreeName(const QString& fileName);

// What a recording's name says of its call, read back from a name the desk built.
struct NameParts
{
    QString serial;
    QString module; // as in the name, e.g. "1号"
    QDateTime startedAt;
    QString callKind; // "来电", "去电" or "未接"
    QString number;   // the caller's number, or the number dialled out
};
// Nothing for a name not of the desk's forms. The directory part of the path is ignored.
std::optional<NameParts> parse(const QString& fileName);

// Outgoing recordings end in the number dialled out.
QString forOutgoing(const QString& recordingBaseDir, const BoxFacts& facts, const QString& fileTimeStamp,
                    const QString& callKind, const QString& dialledNumber);

} // namespace RecordingFileName
