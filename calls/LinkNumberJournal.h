#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// The link number each recording was given, kept in a small file beside the recordings from the moment
// the number is made: a call whose rows could not be written (a read-only or locked database, a crash)
// is stored later under the number the operator was shown, so that a contact saved from the pop-up in
// the meantime still names its call. It lives in wave/ because it is needed exactly when a recording
// could be written there and its rows could not. One line per recording: the link number, a tab and
// the file's name, UTF-8.
namespace LinkNumberJournal {

// The journal of the recordings in directory (which ends in "/").
QString path(const QString& directory);

// Adds the number of the recording at recordingPath to the journal of its directory. False when it
// could not be written; the call goes on without it.
bool record(const QString& recordingPath, const QString& linkNumber);

// File name → link number; a name given twice keeps the number written last. Lines that are not
// entries (one cut off by a crash) are passed over.
QHash<QString, QString> read(const QString& directory);

// Keeps only the entries of the named files: once their calls are stored, the others are of no use.
bool keepOnly(const QString& directory, const QSet<QString>& fileNames);

} // namespace LinkNumberJournal
