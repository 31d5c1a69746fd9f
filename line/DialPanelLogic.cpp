#include "line/DialPanelLogic.h"

#include "line/ContactsPort.h"

namespace {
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

DialPanelLogic::DialPanelLogic(PhoneBox& box, ContactsPort& contacts,
                               std::function<void()> bringBackMainWindow)
    : m_box(box), m_contacts(contacts), m_bringBackMainWindow(std::move(bringBackMainWindow))
{
}

bool DialPanelLogic::acceptsTypedCharacter(QChar character)
{
    // Compares with the ASCII digits; QChar::isDigit() would also accept full-width ones.
    return (character >= u'0' && character <= u'9') || character == u'*' || character == u'#';
}

QString DialPanelLogic::dialledNumber(const QString& number)
{
    QString dialled;
    dialled.reserve(number.size());
    for (QChar c : number) {
        if (isSeparator(c))
            continue;
        // One foreign character rejects the whole number: "138a" gives an empty string, not "138".
        if (!acceptsTypedCharacter(c) && c != u'+')
            return {};
        dialled += c;
    }
    // Counted after the separators are dropped: "1-2" is refused, "110" passes.
    return dialled.size() < kShortestNumber ? QString() : dialled;
}

QString DialPanelLogic::withoutLastCharacter(const QString& number)
{
    // For an empty box the count is -1, for which QString::left() returns the whole, still empty,
    // string.
    return number.left(number.size() - 1);
}

QString DialPanelLogic::openingNumber(int mainPage, bool mainWindowMinimised, const QString& contactMobile,
                                      const QString& callLogCell)
{
    // Tested first, so the page still selected in a minimised window supplies no number.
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
    m_box.setSpeaker(true);
    m_box.dial(dialled);
    m_box.setPanelLine(true);
    return true;
}

void DialPanelLogic::hangUp()
{
    m_box.hangUp();
    m_box.setPanelLine(false);
}

void DialPanelLogic::findContacts(const QString& number)
{
    // Opened at an off-hook the main window is minimised to the tray; activating alone would not show it.
    m_bringBackMainWindow();
    m_contacts.showContactsPage();
    // Shown, the page readies a new contact and forgets the request to load the first one found.
    m_contacts.setAutoLoadContact();
    m_contacts.searchContacts(number);
}
