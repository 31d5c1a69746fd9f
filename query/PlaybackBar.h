#pragma once

#include <QObject>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordingPlayback;

// The playback bar 分组框7 of page 录音查询 and the toolbar's 输出.
struct PlaybackBarWidgets
{
    QPushButton* play = nullptr;   // 播放按钮1
    QPushButton* pause = nullptr;  // 暂停按钮1
    QPushButton* resume = nullptr; // 恢复按钮1
    QPushButton* stop = nullptr;   // 停止按钮2
    QPushButton* save = nullptr;   // 位图按钮1输出
    QCheckBox* speaker = nullptr;  // 打开喇叭选择框6
    QCheckBox* loop = nullptr;     // 循环播放选择框6
    QLineEdit* volume = nullptr;   // 编辑框3
    QLabel* time = nullptr;        // 时间标签42
};

// Wires the playback bar to the playback: the buttons, the speaker and loop boxes, the volume box (its
// arrow keys and wheel step it within its limits) and the time label showing how the selected call's
// recording is stored.
class PlaybackBar : public QObject
{
    Q_OBJECT

public:
    static inline const QString SaveFilter = QStringLiteral("录音文件(*.wav)");

    PlaybackBar(RecordingPlayback& playback, const PlaybackBarWidgets& widgets);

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
    PlaybackBarWidgets m_w;
};
