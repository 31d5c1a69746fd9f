#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The control a window or page names `name`, as the program's code and the screen reader find it. A
// missing control, or one of another class, ends the test run with its name: every use after it would
// only crash.
template <typename T> T* control(const QObject& root, const char* name)
{
    T* found = root.findChild<T*>(QString::fromUtf8(name));
    if (!found)
        qFatal("no %s named %s under %s", T::staticMetaObject.className(), name,
               qPrintable(root.objectName()));
    return found;
}
