#pragma once

#include "box/BoxLine.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include <functional>

class PhoneBox;
class QCheckBox;
class SettingsFile;
namespace Ui {
class SettingsPage;
}

// The settings page 功能控制: the option boxes, each writing its key at once, the recording drive
// chosen from the drives the box's disk tool lists, one box per drive, and the versions found by the
// version check. A drive is named by its mount path; the recordings go to its wave/ directory from the
// next start. The boxes show what the settings file holds and write it once attach() gave it.
class SettingsPage : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsPage(QWidget* parent = nullptr);
    ~SettingsPage() override;

    void attach(SettingsFile& settings, PhoneBox& box, QString runningExecutable);

    static QString autoStartEntryName() { return QStringLiteral("zovovuvi"); }
    static QString driveCaptionTail() { return QStringLiteral("：【请选择录音文件要保存的硬盘；请打勾】"); }
    static QString unusableDriveMessage()
    {
        return QStringLiteral("该硬盘分区不能保存录音文件，请选择其他硬盘分区！");
    }
    static QString autoStartFailedMessage() { return QStringLiteral("无法设置开机自动运行！"); }
    // Megabytes as gigabytes, rounded to 2 decimals, without trailing zeros ("1.5", "0").
    static QString gigabytesText(double megabytes);

    // The page is shown: the option boxes as the file holds them, the drive list and the drive boxes made
    // afresh.
    void pageShown();
    // 更新标签2, 更新标签4 and 更新标签5.
    void showVersions(const QString& installed, const QString& latest, const QString& date);
    // Ticks the drive box the file names, when it is in the list.
    void tickSavedDrive();

    // Each option box's change by the operator.
    void setAutoStartOption();
    void setIncomingPopupOption();
    void setOffHookDialPanelOption();
    void setScreenPickupOption();
    void setStoreAudioOption();
    // A change of drive box `index` (from 1) by the operator.
    void selectRecordingDrive(int index);

    const QList<QCheckBox*>& driveBoxes() const { return m_driveBoxes; }
    QString driveBoxCountText() const { return QString::number(m_driveBoxes.size()); }
    int selectedDriveIndex() const { return m_selectedDriveIndex; }

private:
    void writeYesNo(const QString& key, bool yes);
    void makeDriveBoxes(const QStringList& drives);
    void onOperatorChange(QCheckBox* box, std::function<void()> act);
    void setBoxQuietly(QCheckBox* box, bool checked);

    std::unique_ptr<Ui::SettingsPage> m_ui;
    SettingsFile* m_settings = nullptr;
    std::optional<BoxLine> m_box;
    QString m_runningExecutable;
    QList<QCheckBox*> m_driveBoxes;
    int m_selectedDriveIndex = 0;
    bool m_pageSetsBoxes = false;
};
