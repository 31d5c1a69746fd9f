/*
 * Works out the program directory afresh on each call, so paths and launch settings follow the
 * environment as it stands at that moment.
 */
#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ProgramDir {

QString path()
{
    const QString home = qEnvironmentVariable("VOICEDESK_HOME");
    // An empty VOICEDESK_HOME counts as unset, and a relative one is resolved against the current
    // directory.
    QString dir = home.isEmpty() ? QCoreApplication::applicationDirPath() : QDir(home).absolutePath();
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

QString file(const QString& name)
{
    return path() + QLatin1Char('/') + name;
}

QStringList launchEnvironment(const QString& program)
{
    if (QFileInfo(program).absolutePath() == path())
        return {};
    return {QStringLiteral("VOICEDESK_HOME=") + path()};
}

} // namespace ProgramDir
