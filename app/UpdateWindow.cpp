/*
 * Shows an UpdateDownload in a dialog: status texts and the end of the download arrive as signals,
 * while progress is polled by a timer. The signals are connected before begin() is queued, so the
 * first status already reaches the label.
 */
#include "app/UpdateWindow.h"

#include "app/UpdateDownload.h"
#include "ui_UpdateWindow.h"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>

UpdateWindow::UpdateWindow(UpdateDownload& download, const QString& installedVersion, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::UpdateWindow>()), m_download(download),
      m_installedVersion(installedVersion)
{
    m_ui->setupUi(this);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("时钟1"));
    connect(m_timer, &QTimer::timeout, this, &UpdateWindow::tick);
    connect(&m_download, &UpdateDownload::statusChanged, m_ui->标签1, &QLabel::setText);
    connect(&m_download, &UpdateDownload::finished, this, &QDialog::accept);
    // Begins once the window's loop runs, so that the window is up while the address is fetched.
    QTimer::singleShot(0, this, &UpdateWindow::begin);
}

UpdateWindow::~UpdateWindow() = default;

QString UpdateWindow::percentText(double percent)
{
    // Rounded down, so 99.9 shows as "99% " and 100 appears only when everything has arrived.
    return QString::number(qint64(std::floor(percent))) + QStringLiteral("% ");
}

void UpdateWindow::begin()
{
    m_download.fetchDownloadUrl();
    QCoreApplication::processEvents(); // paint the window and its status once
    m_download.startDownload();
    m_timer->start(200);
    setWindowTitle(QStringLiteral("翎川客服咨询语音记录系统 ") + m_installedVersion);
}

void UpdateWindow::tick()
{
    const double percent = m_download.percent();
    m_ui->透明标签1->setText(percentText(percent));
    // Rounded to two decimals, then cut to a whole number: 45.678 becomes 45.68 and sets 45.
    m_ui->进度条1->setValue(int(std::round(percent * 100) / 100));
}
