#pragma once

#include <QString>
#include <QStringList>

// The one place that knows where the program's own files live: the settings file, the database, the
// report settings and the default recordings directory. It is the executable's directory, unless the
// environment variable VOICEDESK_HOME names another (tests and read-only installs).
namespace ProgramDir {

QString path();                    // without a final slash
QString file(const QString& name); // path() + "/" + name
// What a program started from a launcher needs to find this program directory again: nothing when
// it is the program's own directory, else VOICEDESK_HOME naming it.
QStringList launchEnvironment(const QString& program);

} // namespace ProgramDir
