#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class PhoneBox;
class QCheckBox;
class QLabel;
class SettingsFile;
struct StartupSettings;

struct SettingsPageWidgets
{
    QCheckBox* autoStart = nullptr;        // 选择框1, kjpmqh
    QCheckBox* incomingPopup = nullptr;    // 选择框2, ldpmqh
    QCheckBox* offHookDialPanel = nullptr; // 选择框3, sjpmqh
    QCheckBox* screenPickup = nullptr;     // 选择框4, pmqh
    QCheckBox* storeAudio = nullptr;       // 选择框6, bcpmqh
    QLabel* driveList = nullptr;           // 硬盘标签43
    QLabel* driveSpace = nullptr;          // 硬盘空间标签43
    QCheckBox* driveTemplate = nullptr;    // 选择框7, hidden; the drive boxes are made from it
};

// The settings page 功能控制: the option boxes, each writing its key at once, and the recording drive
// chosen from the drives the box's disk tool lists, one box per drive. A drive is named by its mount
// path; the recordings go to its wave/ directory from the next start.
class SettingsPage : public QObject
{
    Q_OBJECT

public:
    SettingsPage(const SettingsPageWidgets& widgets, SettingsFile& settings, const StartupSettings& startup,
                 PhoneBox& box, QString runningExecutable, QObject* parent = nullptr);

    static QString autoStartEntryName() { return QStringLiteral("zovovuvi"); }
    static QString driveCaptionTail() { return QStringLiteral("：【请选择录音文件要保存的硬盘；请打勾】"); }
    static QString unusableDriveMessage()
    {
        return QStringLiteral("该硬盘分区不能保存录音文件，请选择其他硬盘分区！");
    }
    static QString autoStartFailedMessage() { return QStringLiteral("无法设置开机自动运行！"); }
    // Megabytes as gigabytes, rounded to 2 decimals, without trailing zeros ("1.5", "0").
    static QString gigabytesText(double megabytes);

    // The page is shown: the option boxes, the drive list and the drive boxes made afresh.
    void show();
    // Ticks the drive box saved at start-up (yppmqh), when it is in the list.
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

    SettingsPageWidgets m_widgets;
    SettingsFile& m_settings;
    const StartupSettings& m_startup;
    PhoneBox& m_box;
    QString m_runningExecutable;
    QList<QCheckBox*> m_driveBoxes;
    int m_selectedDriveIndex = 0;
    bool m_pageSetsBoxes = false;
};
