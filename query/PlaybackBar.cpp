#include "query/PlaybackBar.h"

#include "query/RecordingPlayback.h"
#include "ui_MainWindow.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>

PlaybackBar::PlaybackBar(RecordingPlayback& playback, Ui::MainWindow& ui) : m_playback(playback), m_ui(ui)
{
    QWidget* window = ui.分组框7->window();
    chooseSaveFile = [window](const QString& filter) {
        return QFileDialog::getSaveFileName(window, QString(), QString(), filter);
    };

    connect(ui.播放按钮1, &QAbstractButton::clicked, this, [this] {
        m_playback.start(m_ui.编辑框3->text());
        m_ui.打开喇叭选择框6->setChecked(m_playback.speakerOn());
    });
    connect(ui.暂停按钮1, &QAbstractButton::clicked, this, [this] { m_playback.pause(); });
    connect(ui.恢复按钮1, &QAbstractButton::clicked, this, [this] { m_playback.resume(); });
    connect(ui.停止按钮2, &QAbstractButton::clicked, this, [this] { m_playback.stop(); });
    connect(ui.打开喇叭选择框6, &QAbstractButton::clicked, this,
            [this](bool on) { m_playback.setSpeaker(on); });
    connect(ui.循环播放选择框6, &QAbstractButton::clicked, this, [this](bool on) { m_playback.setLoop(on); });
    connect(ui.位图按钮1输出, &QAbstractButton::clicked, this, [this] { saveRecording(); });

    // A typed value outside the limits is brought back within them.
    connect(ui.编辑框3, &QLineEdit::editingFinished, this, [this] {
        m_ui.编辑框3->setText(QString::number(RecordingPlayback::volumeValue(m_ui.编辑框3->text())));
    });
    ui.编辑框3->installEventFilter(this);
}

void PlaybackBar::callSelected(const QString& linkNumber, const QString& timeText)
{
    m_ui.时间标签42->setText(m_playback.load(linkNumber, timeText));
}

void PlaybackBar::stepVolume(int direction)
{
    m_ui.编辑框3->setText(RecordingPlayback::steppedVolume(m_ui.编辑框3->text(), direction));
}

void PlaybackBar::saveRecording()
{
    const QString chosen = chooseSaveFile(SaveFilter);
    if (!chosen.isEmpty())
        m_playback.saveTo(chosen);
}

bool PlaybackBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui.编辑框3) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                stepVolume(key == Qt::Key_Up ? 1 : -1);
                return true;
            }
        } else if (event->type() == QEvent::Wheel) {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            if (delta != 0)
                stepVolume(delta > 0 ? 1 : -1);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
