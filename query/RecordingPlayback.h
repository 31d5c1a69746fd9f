#pragma once

#include "box/BoxLine.h"
#include "query/PlaybackScratch.h"
#include <QByteArray>

#include <QSqlDatabase>
#include <QString>

#include <memory>

class PhoneBox;
struct Selection;
struct StartupSettings;

// Playback of the call selected in the query grid through the telephone box, and saving its recording
// to a file. Selecting a call reads its recording row once: WAV bytes go to a scratch WAV file that the
// box plays, a stored path is played where it points. The scratch file belongs to this object alone (a
// fresh name per selection, so a second desk of the same user never writes over what this one plays) and
// is removed at the next selection, by discardScratch() or with the object; one a killed desk left is
// removed by removeScratchLeftBehind(). Starting playback leaves the call
// state alone, so a call whose recording is running while the operator listens is still stored when it ends;
// the box raises no event at a playback's end, so that end stores nothing.
class RecordingPlayback
{
public:
    static constexpr int MinimumVolume = 500;
    static constexpr int MaximumVolume = 10000;

    // The scratch file goes to `scratchDir`; empty: the user's cache directory.
    RecordingPlayback(QSqlDatabase database, PhoneBox& box, const StartupSettings& settings,
                      Selection& selection, QString scratchDir = QString());
    ~RecordingPlayback();

    // A call of the query grid was selected (`linkNumber` empty: none). Stops the playback, reads the
    // call's recording and returns the text of the time label: the call's time followed by "  【数据】"
    // for WAV bytes or "  【文件】" for a path.
    QString load(const QString& linkNumber, const QString& timeText);

    // 播放: says why when there is nothing to play; switches the speaker on first when it is off.
    // Returns true when the box started playing.
    bool start(const QString& volumeText);
    void pause();
    void resume();
    void stop();
    void setSpeaker(bool on);
    bool speakerOn() const { return m_speakerOn; }
    void setLoop(bool on);

    // The volume box's text after one step up (+1) or down (-1), kept within the box's limits.
    static QString steppedVolume(const QString& text, int direction);
    // The volume box's value as the box is given it: within the limits.
    static int volumeValue(const QString& text);

    // The file the selected call plays from, and what it holds.
    QString playbackPath() const;
    const QByteArray& selectedData() const { return m_data; }
    bool holdsAudio() const;
    // The scratch file of the selected call's WAV bytes; empty when there is none.
    QString scratchPath() const;
    // Removes the scratch file (the process is about to end without running destructors).
    void discardScratch();
    // At start-up: removes the scratch files in the scratch directory that desks now gone left behind.
    void removeScratchLeftBehind();
    int playbackHandle() const { return m_handle; }

    // 输出: a dialog's file name, ".wav" appended when it lacks it.
    static QString wavFileName(const QString& chosen);
    // Writes the selected call's audio to `fileName` (completed by wavFileName) and says how it went:
    // the WAV bytes, or the content of the file a stored path names. Nothing is written when there is
    // no audio, and a failed write leaves no file behind. Returns true when saved.
    bool saveTo(const QString& fileName);

private:
    QSqlDatabase m_database;
    BoxLine m_box;
    const StartupSettings& m_settings;
    Selection& m_selection;
    QString m_scratchDir;
    QString scratchDir() const;

    std::unique_ptr<PlaybackScratch> m_scratch;
    QByteArray m_data;
    int m_handle = 0;
    bool m_speakerOn = false;
    bool m_loopOn = false;
};
