#pragma once

#include <QObject>
#include <QString>

// A window's or page's control found by its object name, as the program's code and the screen reader
// find it. A name that is not there, or a control of another class, ends the test at once, naming it:
// every use after it would only crash.
template <class T = QWidget> T* control(const QObject* root, const char* name)
{
    T* found = root->findChild<T*>(QString::fromUtf8(name));
    if (!found)
        qFatal("no control %s of type %s under %s", name, T::staticMetaObject.className(),
               qPrintable(root->objectName()));
    return found;
}

template <class T = QWidget> T* control(const QObject& root, const char* name)
{
    return control<T>(&root, name);
}
