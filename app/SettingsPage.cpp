#include "app/SettingsPage.h"

#include "core/SettingsFile.h"
#include "core/SettingsKeys.h"
#include "core/SettingsReader.h"
#include "platform/ProgramDir.h"
#include "platform/Prompt.h"
#include "platform/StartAtLogin.h"
#include "platform/TextNumber.h"
#include "ui_SettingsPage.h"
#include "widgets/PlainText.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>

namespace {

const char* const kDriveRoot = "driveRoot";

QString driveRoot(const QString& drive)
{
    return drive.endsWith(QLatin1Char('/')) ? drive : drive + QLatin1Char('/');
}

// The wave directory must exist and take a file; otherwise every later recording would fail.
bool canHoldRecordings(const QString& root)
{
    const QString wave = root + QStringLiteral("wave");
    if (!QDir().mkpath(wave))
        return false;
    QTemporaryFile probe(wave + QStringLiteral("/.probe-XXXXXX"));
    return probe.open();
}

} // namespace

SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::SettingsPage>())
{
    m_ui->setupUi(this);
    m_ui->硬盘空间标签43->setTextFormat(Qt::PlainText); // a line per drive, named by its mount path
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::attach(SettingsFile& settings, PhoneBox& box, QString runningExecutable)
{
    m_settings = &settings;
    m_box.emplace(box);
    m_runningExecutable = std::move(runningExecutable);
    onOperatorChange(m_ui->选择框1, [this] { setAutoStartOption(); });
    onOperatorChange(m_ui->选择框2, [this] { setIncomingPopupOption(); });
    onOperatorChange(m_ui->选择框3, [this] { setOffHookDialPanelOption(); });
    onOperatorChange(m_ui->选择框4, [this] { setScreenPickupOption(); });
    onOperatorChange(m_ui->选择框6, [this] { setStoreAudioOption(); });
}

void SettingsPage::showVersions(const QString& installed, const QString& latest, const QString& date)
{
    // The server's answer is shown as it came, on one line.
    PlainText::setOneLine(m_ui->更新标签2, installed);
    PlainText::setOneLine(m_ui->更新标签4, latest);
    PlainText::setOneLine(m_ui->更新标签5, date);
}

void SettingsPage::onOperatorChange(QCheckBox* box, std::function<void()> act)
{
    // Every change of the tick counts, not only the mouse's click: the keyboard and a screen reader's
    // toggle change it without a click. The page's own ticking while it fills or refuses is not the
    // operator's.
    connect(box, &QCheckBox::toggled, this, [this, act = std::move(act)] {
        if (!m_pageSetsBoxes)
            act();
    });
}

void SettingsPage::setBoxQuietly(QCheckBox* box, bool checked)
{
    const QScopedValueRollback quiet(m_pageSetsBoxes, true);
    box->setChecked(checked);
}

QString SettingsPage::gigabytesText(double megabytes)
{
    return TextNumber::twoDecimals(megabytes / 1024);
}

void SettingsPage::pageShown()
{
    // The boxes show what the file holds, a change made here included, though the desk goes on with
    // what it read at start-up until the next start.
    const SettingsReader reader(*m_settings);
    setBoxQuietly(m_ui->选择框1, reader.autoStart());
    setBoxQuietly(m_ui->选择框2, reader.incomingPopup());
    setBoxQuietly(m_ui->选择框3, reader.offHookDialPanel());
    setBoxQuietly(m_ui->选择框4, reader.screenPickup());
    // The box says what its caption says: ticked, the audio goes into the database, as the call writer
    // does for every value but the one that keeps the file's path only.
    setBoxQuietly(m_ui->选择框6, StartupSettings::storesAudio(reader.recordingInDatabase()));

    const QStringList drives = m_box->drives();
    PlainText::setOneLine(m_ui->硬盘标签43,
                          QStringLiteral("共有硬盘分区：  ") + drives.join(QLatin1Char(',')));

    qDeleteAll(m_driveBoxes);
    m_driveBoxes.clear();
    m_ui->硬盘空间标签43->clear();
    QString lines;
    for (const QString& drive : drives) {
        const QString free = gigabytesText(m_box->freeMegabytes(driveRoot(drive)));
        const QString total = gigabytesText(m_box->totalMegabytes(driveRoot(drive)));
        lines += drive + QStringLiteral(" 盘：") + total + QStringLiteral("G    ") +
                 QStringLiteral(" 剩余空间：") + free + QStringLiteral("G   ") + QStringLiteral("\r\n");
    }
    m_ui->硬盘空间标签43->setText(lines);
    makeDriveBoxes(drives);
}

void SettingsPage::makeDriveBoxes(const QStringList& drives)
{
    const QCheckBox* pattern = m_ui->选择框7;
    for (int i = 1; i <= drives.size(); ++i) {
        auto* box = new QCheckBox(pattern->parentWidget());
        box->setObjectName(pattern->objectName() + QLatin1Char('_') + QString::number(i));
        box->setFont(pattern->font());
        // A mount path is longer than a drive letter: the box reaches to the group's edge, and its
        // tooltip shows the caption whole where even that is too narrow.
        const int width = std::max(pattern->width(), pattern->parentWidget()->width() - pattern->x() - 8);
        box->setGeometry(pattern->x(), pattern->y() + i * pattern->height(), width, pattern->height());
        const QString root = driveRoot(drives.at(i - 1));
        box->setText(root + driveCaptionTail());
        box->setToolTip(PlainText::tip(box->text()));
        box->setProperty("tag", QString::number(i));
        box->setProperty(kDriveRoot, root);
        onOperatorChange(box, [this, i] { selectRecordingDrive(i); });
        box->show();
        m_driveBoxes.append(box);
    }
}

void SettingsPage::tickSavedDrive()
{
    const int index = SettingsReader(*m_settings).recordingDrive();
    if (index >= 1 && index <= m_driveBoxes.size())
        setBoxQuietly(m_driveBoxes.at(index - 1), true);
}

void SettingsPage::selectRecordingDrive(int index)
{
    if (index < 1 || index > m_driveBoxes.size())
        return;
    m_selectedDriveIndex = index;
    QCheckBox* box = m_driveBoxes.at(index - 1);
    if (!box->isChecked()) {
        m_settings->write(SettingsKeys::recordingDrive, SettingsKeys::no);
        return;
    }
    const QString root = box->property(kDriveRoot).toString();
    if (!canHoldRecordings(root)) {
        setBoxQuietly(box, false); // the previous choice stands, in the file and on the page
        Prompt::show(unusableDriveMessage(), QString(), Prompt::Buttons::Ok, Prompt::Icon::Warning);
        return;
    }
    // The path comes from the system and may hold what the settings file cannot: it is written first,
    // so a refused path leaves the previous choice whole.
    if (!m_settings->writeReported(SettingsKeys::recordingDriveRoot, root)) {
        setBoxQuietly(box, false);
        return;
    }
    m_settings->write(SettingsKeys::recordingDrive, QString::number(index));
    for (QCheckBox* other : m_driveBoxes)
        if (other != box)
            setBoxQuietly(other, false);
}

void SettingsPage::writeYesNo(const QString& key, bool yes)
{
    m_settings->write(key, yes ? SettingsKeys::yes : SettingsKeys::no);
}

void SettingsPage::setAutoStartOption()
{
    const bool on = m_ui->选择框1->isChecked();
    const bool done = on ? StartAtLogin::add(autoStartEntryName(), m_runningExecutable, ProgramDir::path(),
                                             ProgramDir::launchEnvironment(m_runningExecutable))
                         : StartAtLogin::remove(autoStartEntryName());
    if (!done) {
        // The key and the box keep saying what the login will really do.
        setBoxQuietly(m_ui->选择框1, !on);
        Prompt::show(autoStartFailedMessage(), QString(), Prompt::Buttons::Ok, Prompt::Icon::Warning);
        return;
    }
    writeYesNo(SettingsKeys::autoStart, on);
}

void SettingsPage::setIncomingPopupOption()
{
    writeYesNo(SettingsKeys::incomingPopup, m_ui->选择框2->isChecked());
}

void SettingsPage::setOffHookDialPanelOption()
{
    writeYesNo(SettingsKeys::offHookDialPanel, m_ui->选择框3->isChecked());
}

void SettingsPage::setScreenPickupOption()
{
    writeYesNo(SettingsKeys::screenPickup, m_ui->选择框4->isChecked());
}

void SettingsPage::setStoreAudioOption()
{
    // Ticked: the audio into the database (否); unticked: only the path, the file stays on disk.
    writeYesNo(SettingsKeys::recordingInDatabase, !m_ui->选择框6->isChecked());
}
