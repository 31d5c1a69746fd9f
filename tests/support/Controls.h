#pragma once

#include <QWidget>

// A window's or page's control found by its object name, as the screen reader finds it. A name that
// is not there ends the test at once, naming it.
template <class T = QWidget> T* control(const QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromUtf8(name));
    if (!found)
        qFatal("no control %s of type %s", name, T::staticMetaObject.className());
    return found;
}
