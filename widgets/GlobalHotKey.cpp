/*
 * Turns presses of Ctrl with a letter, anywhere on the X display, into pressed() signals.
 * Registration grabs the key on the root window and records its keycode and modifiers in m_grabs
 * under a new id; nativeEventFilter looks up incoming key presses in that list and emits the
 * signal later, from the event loop. Unregistering releases the grab and drops the entry, and the
 * destructor does so for those left. Built without VOICEDESK_HAVE_X11, the class registers and
 * matches nothing.
 */
#include "widgets/GlobalHotKey.h"

#include <QCoreApplication>
#include <QGuiApplication>

#ifdef VOICEDESK_HAVE_X11
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#endif

namespace {

#ifdef VOICEDESK_HAVE_X11
// The X server matches a grab against the exact modifier state, so NumLock (Mod2) and CapsLock (Lock)
// each need a grab of their own, or the key would not fire while either is on.
constexpr unsigned kLockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                      XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

struct X11
{
    Display* display = nullptr;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

X11 x11()
{
    X11 x;
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!app)
        return x;
    x.display = app->display();
    x.connection = app->connection();
    // A half-filled result never leaves here, so callers need to test only the connection.
    if (!x.display || !x.connection)
        return {};
    x.root = static_cast<xcb_window_t>(DefaultRootWindow(x.display));
    return x;
}

void ungrab(const X11& x, unsigned keycode, unsigned modifiers)
{
    for (unsigned variant : kLockVariants)
        xcb_ungrab_key(x.connection, static_cast<xcb_keycode_t>(keycode), x.root,
                       static_cast<uint16_t>(modifiers | variant));
    // xcb buffers requests; without the flush the key could stay grabbed until something else is
    // sent.
    xcb_flush(x.connection);
}
#endif

} // namespace

GlobalHotKey::GlobalHotKey(QObject* parent) : QObject(parent) {}

GlobalHotKey::~GlobalHotKey()
{
    // unregister drops the entry even when X11 is gone, so this loop ends.
    while (!m_grabs.isEmpty())
        unregister(m_grabs.constFirst().id);
    // The application object may already be destroyed by now.
    if (m_filterInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

int GlobalHotKey::registerCtrlLetter(char letter)
{
#ifdef VOICEDESK_HAVE_X11
    const X11 x = x11();
    if (!x.connection || letter < 'A' || letter > 'Z')
        return 0;
    // Keysyms of the lowercase letters are consecutive: 'C' gives XK_a + 2, which is XK_c.
    const KeySym keysym = XK_a + (letter - 'A');
    const unsigned keycode = XKeysymToKeycode(x.display, keysym);
    if (keycode == 0)
        return 0;
    const unsigned modifiers = XCB_MOD_MASK_CONTROL;

    // Checked requests: a key another client grabbed already answers BadAccess.
    bool failed = false;
    for (unsigned variant : kLockVariants) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            x.connection, 1, x.root, static_cast<uint16_t>(modifiers | variant),
            static_cast<xcb_keycode_t>(keycode), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(x.connection, cookie)) {
            failed = true;
            free(error);
        }
    }
    // All four variants or none: one refusal gives back those that succeeded. Ungrabbing a
    // combination this client does not hold has no effect.
    if (failed) {
        ungrab(x, keycode, modifiers);
        return 0;
    }
    // Installed with the first successful grab and kept until destruction, even if m_grabs empties
    // in between.
    if (!m_filterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
    const int id = m_nextId++;
    m_grabs.append({id, keycode, modifiers});
    return id;
#else
    Q_UNUSED(letter);
    return 0;
#endif
}

void GlobalHotKey::unregister(int id)
{
    for (qsizetype i = 0; i < m_grabs.size(); ++i) {
        if (m_grabs[i].id != id)
            continue;
#ifdef VOICEDESK_HAVE_X11
        const X11 x = x11();
        if (x.connection)
            ungrab(x, m_grabs[i].keycode, m_grabs[i].modifiers);
#endif
        m_grabs.removeAt(i);
        return;
    }
}

bool GlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
#ifdef VOICEDESK_HAVE_X11
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before comparing.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // Undoes the lock variants of the grab: Ctrl with NumLock arrives as 0x14 and becomes 0x04,
    // the value stored in m_grabs.
    const unsigned state = key->state & ~(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2);
    for (const Grab& grab : std::as_const(m_grabs)) {
        if (grab.keycode == key->detail && grab.modifiers == state) {
            // Handled after the native event, so the desk's reaction (a window) runs in a clean pass.
            const int id = grab.id;
            QMetaObject::invokeMethod(
                this, [this, id] { emit pressed(id); }, Qt::QueuedConnection);
            return true;
        }
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}
