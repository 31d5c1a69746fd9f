#pragma once

#include <QDialog>

#include <memory>

class QTimer;
class UpdateDownload;
namespace Ui {
class UpdateWindow;
}

// The modal update window: a progress bar with its percentage over it and a status line. Shown, it
// fetches the download address and starts the download; it closes itself once the download has been
// installed or refused, and the operator may close it at any time.
class UpdateWindow : public QDialog
{
    Q_OBJECT

public:
    UpdateWindow(UpdateDownload& download, const QString& installedVersion, QWidget* parent = nullptr);
    ~UpdateWindow() override;

    // The percentage label's text: the whole percent followed by "% ".
    static QString percentText(double percent);

private:
    void begin();
    void tick();

    std::unique_ptr<Ui::UpdateWindow> m_ui;
    UpdateDownload& m_download;
    QString m_installedVersion;
    QTimer* m_timer = nullptr;
};
