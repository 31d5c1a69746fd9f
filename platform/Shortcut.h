#pragma once

#include <QString>
#include <QStringList>

// A shortcut to a program in the user's applications menu: "<name>.desktop" in the applications folder.
namespace Shortcut {

bool create(const QString& name, const QString& program, const QString& workingDir,
            const QString& description, const QStringList& environment = {});
QString path(const QString& name);

} // namespace Shortcut
