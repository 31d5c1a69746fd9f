/*
 * Connects the widgets of a playback bar to a playback object, which does the actual work. Button
 * clicks are passed straight on, while selecting a call loads its recording and shows the returned
 * text in the time label. The volume box is the only store of the volume here: its text is read
 * when playback starts, and typing, arrow keys and wheel all rewrite that text.
 */
#include "query/PlaybackBar.h"

#include "query/RecordingPlayback.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>

// Neither the playback nor the widgets are owned, and both must outlive the bar. The widget
// pointers are used at once, so all of them must be set beforehand.
PlaybackBar::PlaybackBar(RecordingPlayback& playback, const PlaybackBarWidgets& widgets)
    : m_playback(playback), m_w(widgets)
{
    QWidget* window = m_w.play->window();
    chooseSaveFile = [window](const QString& filter) {
        return QFileDialog::getSaveFileName(window, QString(), QString(), filter);
    };

    connect(m_w.play, &QAbstractButton::clicked, this, [this] {
        m_playback.start(m_w.volume->text());
        // Starting may leave the speaker in another state than the box shows, so the box is set
        // from the playback. setChecked() does not emit clicked, so this does not call
        // setSpeaker() again.
        m_w.speaker->setChecked(m_playback.speakerOn());
    });
    connect(m_w.pause, &QAbstractButton::clicked, this, [this] { m_playback.pause(); });
    connect(m_w.resume, &QAbstractButton::clicked, this, [this] { m_playback.resume(); });
    connect(m_w.stop, &QAbstractButton::clicked, this, [this] { m_playback.stop(); });
    connect(m_w.speaker, &QAbstractButton::clicked, this, [this](bool on) { m_playback.setSpeaker(on); });
    connect(m_w.loop, &QAbstractButton::clicked, this, [this](bool on) { m_playback.setLoop(on); });
    connect(m_w.save, &QAbstractButton::clicked, this, [this] { saveRecording(); });

    // A typed value outside the limits is brought back within them.
    connect(m_w.volume, &QLineEdit::editingFinished, this, [this] {
        m_w.volume->setText(QString::number(RecordingPlayback::volumeValue(m_w.volume->text())));
    });
    // The line edit's key and wheel events reach eventFilter() only through this registration.
    m_w.volume->installEventFilter(this);
}

void PlaybackBar::callSelected(const QString& linkNumber, const QString& timeText)
{
    m_w.time->setText(m_playback.load(linkNumber, timeText));
}

void PlaybackBar::stepVolume(int direction)
{
    m_w.volume->setText(RecordingPlayback::steppedVolume(m_w.volume->text(), direction));
}

void PlaybackBar::saveRecording()
{
    const QString chosen = chooseSaveFile(SaveFilter);
    if (!chosen.isEmpty())
        m_playback.saveTo(chosen);
}

bool PlaybackBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_w.volume) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                stepVolume(key == Qt::Key_Up ? 1 : -1);
                // Reports the key as handled, so the line edit does not see it as well.
                return true;
            }
        } else if (event->type() == QEvent::Wheel) {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            // One event is one step, whatever the size of its delta.
            if (delta != 0)
                stepVolume(delta > 0 ? 1 : -1);
            // A purely sideways wheel movement changes nothing but is still consumed, so it does
            // not scroll a surrounding area.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
