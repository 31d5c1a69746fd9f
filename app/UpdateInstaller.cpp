#include "app/UpdateInstaller.h"

#include "core/SettingsFile.h"
#include "core/SettingsKeys.h"
#include "core/SettingsReader.h"
#include "platform/ProgramDir.h"
#include "platform/ProgramStart.h"
#include "platform/Prompt.h"
#include "platform/Shortcut.h"
#include "platform/SignatureCheck.h"
#include "platform/StartAtLogin.h"

#include <QFile>

namespace {
const QString kSoftwareName = QStringLiteral("翎川电话录音软件");
const QString kSystemName = QStringLiteral("翎川电话录音系统");
const QString kDownloadedMessage = QStringLiteral("新版本已经下载完毕，已删除旧版！");
const QString kRefusedMessage = QStringLiteral("更新文件校验失败，已取消更新！");

constexpr QFile::Permissions kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther;

} // namespace

UpdateInstaller::UpdateInstaller(SettingsFile& settings, QByteArray publicKeyPem, QString runningExeName)
    : m_settings(settings), m_publicKeyPem(std::move(publicKeyPem)),
      m_runningExeName(std::move(runningExeName))
{
}

QString UpdateInstaller::nextExeName(const QString& runningExeName)
{
    return runningExeName == kSoftwareName ? kSystemName : kSoftwareName;
}

QString UpdateInstaller::downloadPath()
{
    return ProgramDir::file(downloadName());
}

bool UpdateInstaller::isExeName(const QString& name)
{
    return name == kSoftwareName || name == kSystemName;
}

void UpdateInstaller::refuse(const QString& why)
{
    QFile::remove(downloadPath());
    Prompt::show(why.isEmpty() ? kRefusedMessage : why, QStringLiteral("失败"), Prompt::Buttons::Ok,
                 Prompt::Icon::Error);
}

bool UpdateInstaller::install(const QByteArray& signature, const QString& newVersion)
{
    const QString dir = ProgramDir::path();
    const QString downloaded = downloadPath();
    // The check reads the saved file, so what is checked is what would be started.
    if (!SignatureCheck::verifyFile(downloaded, signature, m_publicKeyPem)) {
        refuse();
        return false;
    }
    Prompt::show(kDownloadedMessage);

    const QString newName = nextExeName(m_runningExeName);
    const QString target = ProgramDir::file(newName);
    // The other name is the previous version, left when its deletion failed; the running file is never it.
    if (newName != m_runningExeName && QFile::exists(target))
        QFile::remove(target);
    const bool inPlace = QFile::rename(downloaded, target);
    const QString program = inPlace ? target : downloaded;
    QFile::setPermissions(program, kExecutable);

    // The new program deletes this one at its start, and finds its version.
    if (m_settings.exists()) {
        m_settings.write(SettingsKeys::previousExecutable, m_runningExeName);
        m_settings.writeReported(SettingsKeys::installedVersion,
                                 newVersion.trimmed()); // text from the server
    }
    const bool started = ProgramStart::detached(program, dir);
    if (inPlace) {
        const QStringList environment = ProgramDir::launchEnvironment(program);
        // Start at login follows the settings page's box; the old entry would name the old file.
        if (SettingsReader(m_settings).autoStart())
            StartAtLogin::add(entryName(), program, dir, environment);
        Shortcut::create(entryName(), program, dir, entryName(), environment);
    }
    return started;
}
