/*
 * Connects the volume sliders and mute boxes to VolumeWindowLogic, which does the work and returns
 * the status texts. The constructor asks the logic for the opening positions, sets the widgets,
 * applies both mute states and connects the signals last. After that each slider move or box
 * change goes straight to the logic, and its answer is put in the status line.
 */
#include "line/VolumeWindow.h"

#include "line/VolumeWindowLogic.h"
#include "ui_VolumeWindow.h"

#include <QCursor>
#include <QSignalBlocker>

namespace {
constexpr int kAboveMouse = 175;
}

VolumeWindow::VolumeWindow(VolumeWindowLogic& logic, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_logic(logic),
      m_ui(std::make_unique<Ui::VolumeWindow>())
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    const QPoint mouse = QCursor::pos();
    // The window's top edge is placed 175 pixels above the pointer.
    move(mouse.x(), mouse.y() - kAboveMouse);

    const VolumeWindowLogic::Opening opening = m_logic.open();
    {
        // Putting the sliders where the stored values say is no operator's move: nothing is written.
        const QSignalBlocker playback(m_ui->滑块条1);
        const QSignalBlocker record(m_ui->滑块条2);
        // This box needs no blocker, because its toggled signal is connected further down.
        m_ui->选择框1->setChecked(opening.playbackMuted);
        m_ui->滑块条1->setValue(opening.playbackPosition);
        m_ui->滑块条2->setValue(opening.recordPosition);
    }
    // Called directly, since no signal is connected yet; it also enables or disables the slider to
    // match the box.
    applyPlaybackMute();
    applyRecordMute();
    m_ui->状态条1分栏0->setText(VolumeWindowLogic::playbackPercent(m_ui->滑块条1->value()));
    m_ui->状态条1分栏1->setText(VolumeWindowLogic::recordPercent(m_ui->滑块条2->value()));

    connect(m_ui->滑块条1, &QSlider::valueChanged, this, &VolumeWindow::playbackMoved);
    connect(m_ui->滑块条2, &QSlider::valueChanged, this, &VolumeWindow::recordMoved);
    // Any change of the boxes after opening is the operator's: mouse, keyboard or a screen reader.
    connect(m_ui->选择框1, &QAbstractButton::toggled, this, &VolumeWindow::applyPlaybackMute);
    connect(m_ui->选择框2, &QAbstractButton::toggled, this, &VolumeWindow::applyRecordMute);
}

VolumeWindow::~VolumeWindow() = default;

void VolumeWindow::playbackMoved(int position)
{
    m_ui->状态条1分栏0->setText(m_logic.setPlaybackFromSlider(position));
}

void VolumeWindow::recordMoved(int position)
{
    m_ui->状态条1分栏1->setText(m_logic.setRecordFromSlider(position));
}

void VolumeWindow::applyPlaybackMute()
{
    // The disabled slider keeps its position, which is what brings the status text back when the
    // mute is lifted.
    const bool muted = m_ui->选择框1->isChecked();
    m_ui->滑块条1->setEnabled(!muted);
    m_ui->状态条1分栏0->setText(m_logic.applyPlaybackMute(muted, m_ui->滑块条1->value()));
}

void VolumeWindow::applyRecordMute()
{
    // The position left on the slider is the level sent to the box again once the mark is removed.
    const bool muted = m_ui->选择框2->isChecked();
    m_ui->滑块条2->setEnabled(!muted);
    m_ui->状态条1分栏1->setText(m_logic.applyRecordMute(muted, m_ui->滑块条2->value()));
}
