#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>

// A system-wide hot key: on X11 a passive key grab on the root window, seen through a native event
// filter, so the key reaches the desk whichever program has the focus. Without X11 (offscreen, Wayland
// without XWayland) nothing is grabbed and registration answers 0.
class GlobalHotKey : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit GlobalHotKey(QObject* parent = nullptr);
    ~GlobalHotKey() override;

    // Ctrl with the given letter (A-Z). Answers the id that pressed() carries, or 0 when the key could
    // not be grabbed (no X11, or another client holds it).
    int registerCtrlLetter(char letter);
    // Releases the grab of id; 0 and unknown ids are ignored.
    void unregister(int id);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void pressed(int id);

private:
    struct Grab
    {
        int id = 0;
        unsigned keycode = 0;
        unsigned modifiers = 0;
    };

    QList<Grab> m_grabs;
    int m_nextId = 1;
    bool m_filterInstalled = false;
};
