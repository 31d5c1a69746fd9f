#pragma once

#include "box/BoxLine.h"

#include <QString>

#include <functional>

class ContactsPort;
class PhoneBox;

// What the dial panel does, without its window: which keys the number box takes, dialling and hanging
// up through the box, the number it opens with and the contact search of its number.
class DialPanelLogic
{
public:
    // bringBackMainWindow shows the main window again, from minimised or the tray.
    DialPanelLogic(PhoneBox& box, ContactsPort& contacts, std::function<void()> bringBackMainWindow);

    // Digits, "*" and "#" can be typed into the number box; everything else is swallowed.
    static bool acceptsTypedCharacter(QChar character);
    // The number as the box is asked to dial it, whichever road (typing, pasting, the capture, the
    // dispatcher) filled the box: the blanks, hyphens, dots and brackets people write numbers with
    // ("138 0013 8000", "(0571) 8888.1234", full-width ones too) dropped; then at least 3 characters and
    // nothing but digits, "*", "#" and "+". Empty for a number that cannot be dialled.
    static QString dialledNumber(const QString& number);
    static bool isDiallable(const QString& number) { return !dialledNumber(number).isEmpty(); }
    // The number box without its last character; an empty box stays empty.
    static QString withoutLastCharacter(const QString& number);
    // The number the panel opens with: the contact's mobile number on the contacts page, the call log's
    // current cell on the front page, nothing when the main window is minimised or on another page.
    static QString openingNumber(int mainPage, bool mainWindowMinimised, const QString& contactMobile,
                                 const QString& callLogCell);

    // Speaker on, dial the dialled number, the panel's line switch on. False, with nothing sent, for a
    // number that cannot be dialled.
    bool dial(const QString& number);
    // Hang up, then the panel's line switch off, whether or not the panel dialled before.
    void hangUp();
    // "资料记录": the main window on its contacts page, searching for the number.
    void findContacts(const QString& number);

private:
    BoxLine m_box;
    ContactsPort& m_contacts;
    std::function<void()> m_bringBackMainWindow;
};
