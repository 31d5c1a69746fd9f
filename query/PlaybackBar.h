#pragma once

#include <QObject>

#include <functional>

class RecordingPlayback;
namespace Ui {
class MainWindow;
}

// Wires the playback bar 分组框7 of page 录音查询 and the toolbar's 输出 to the playback: the buttons,
// the speaker and loop boxes, the volume box (its arrow keys and wheel step it within its limits) and the
// time label showing how the selected call's recording is stored.
class PlaybackBar : public QObject
{
    Q_OBJECT

public:
    static inline const QString SaveFilter = QStringLiteral("录音文件(*.wav)");

    PlaybackBar(RecordingPlayback& playback, Ui::MainWindow& ui);

    // Asks for the file 输出 saves to, empty when cancelled; tests replace the dialog.
    std::function<QString(const QString& filter)> chooseSaveFile;

    // A call of the query grid was selected.
    void callSelected(const QString& linkNumber, const QString& timeText);
    void stepVolume(int direction);
    void saveRecording();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RecordingPlayback& m_playback;
    Ui::MainWindow& m_ui;
};
