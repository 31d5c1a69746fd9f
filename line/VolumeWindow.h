#pragma once

#include <QWidget>

#include <memory>

class VolumeWindowLogic;
namespace Ui {
class VolumeWindow;
}

// The playback volume and the box's recording level, each with a slider and a mute box, and a status
// line showing both. It opens at the mouse pointer and stays on top of the other windows.
class VolumeWindow : public QWidget
{
    Q_OBJECT

public:
    explicit VolumeWindow(VolumeWindowLogic& logic, QWidget* parent = nullptr);
    ~VolumeWindow() override;

private:
    void playbackMoved(int position);
    void recordMoved(int position);
    void applyPlaybackMute();
    void applyRecordMute();

    VolumeWindowLogic& m_logic;
    std::unique_ptr<Ui::VolumeWindow> m_ui;
};
