/*
 * Turns the dial panel's text into commands to the box and sends contact look-ups to the main
 * window. dial passes its text through dialledNumber and sends nothing when that comes back empty;
 * hangUp ends the call and turns off the panel line switch that dial turned on. No call state is
 * kept here: the object holds references to the box and two ports, which must outlive it.
 */
#include "calls/DialPanelLogic.h"

#include "box/PhoneBox.h"
#include "calls/ContactsPort.h"
#include "calls/DispatcherPort.h"

namespace {
constexpr int kChannel = 0;
constexpr int kSpeakerSwitch = 4;
constexpr int kPanelLineSwitch = 2;
constexpr int kDial = 1;
constexpr int kHangUp = 4;
constexpr int kDialMode = 0; // the box's device type
constexpr int kShortestNumber = 3;
constexpr int kFrontPage = 0;
constexpr int kContactsPage = 1;

bool isSeparator(QChar c)
{
    switch (c.unicode()) {
    case u'-':
    case u'.':
    case u'(':
    case u')':
    case u'\uFF0D': // －
    case u'\uFF0E': // ．
    case u'\uFF08': // （
    case u'\uFF09': // ）
        return true;
    default:
        return c.isSpace(); // the full-width blank and the no-break space among them
    }
}
} // namespace

DialPanelLogic::DialPanelLogic(PhoneBox& box, ContactsPort& contacts, DispatcherPort& mainWindow)
    : m_box(box), m_contacts(contacts), m_mainWindow(mainWindow)
{
}

bool DialPanelLogic::acceptsTypedCharacter(QChar character)
{
    return (character >= u'0' && character <= u'9') || character == u'*' || character == u'#';
}

// One character that is neither diallable nor a separator refuses the whole text instead of being
// dropped: "(010) 8888-6666" gives "01088886666", "123a" gives an empty string.
QString DialPanelLogic::dialledNumber(const QString& number)
{
    QString dialled;
    dialled.reserve(number.size());
    for (QChar c : number) {
        if (isSeparator(c))
            continue;
        if (!acceptsTypedCharacter(c) && c != u'+')
            return {};
        dialled += c;
    }
    // Counted once the separators are gone: "1-2" leaves two characters and is refused.
    return dialled.size() < kShortestNumber ? QString() : dialled;
}

QString DialPanelLogic::withoutLastCharacter(const QString& number)
{
    // For an empty text left(-1) returns the whole string, so it stays empty.
    return number.left(number.size() - 1);
}

QString DialPanelLogic::openingNumber(int mainPage, bool mainWindowMinimised, const QString& contactMobile,
                                      const QString& callLogCell)
{
    // Tested first: a minimised main window offers no number, whatever page it is on.
    if (mainWindowMinimised)
        return {};
    if (mainPage == kContactsPage)
        return contactMobile;
    if (mainPage == kFrontPage)
        return callLogCell.trimmed();
    return {};
}

bool DialPanelLogic::dial(const QString& number)
{
    const QString dialled = dialledNumber(number);
    if (dialled.isEmpty())
        return false;
    m_box.setSwitch(kChannel, kSpeakerSwitch, 1);
    m_box.callControl(kChannel, kDial, kDialMode, dialled);
    m_box.setSwitch(kChannel, kPanelLineSwitch, 1);
    return true;
}

void DialPanelLogic::hangUp()
{
    m_box.callControl(kChannel, kHangUp, 0, QString());
    m_box.setSwitch(kChannel, kPanelLineSwitch, 0);
}

void DialPanelLogic::findContacts(const QString& number)
{
    m_contacts.setAutoLoadContact();
    // Opened at an off-hook the main window is minimised to the tray; activating alone would not show it.
    m_mainWindow.setMainWindowNormal();
    m_contacts.showContactsPage();
    m_contacts.searchContacts(number);
}
