#pragma once

#include <QString>

// The one place that knows where the program's own files live: the settings file, the database, the
// report settings and the default recordings directory. It is the executable's directory, unless the
// environment variable VOICEDESK_HOME names another (tests and read-only installs).
namespace ProgramDir {

QString path();                    // without a final slash
QString file(const QString& name); // path() + "/" + name

} // namespace ProgramDir
