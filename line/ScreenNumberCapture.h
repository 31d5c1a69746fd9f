#pragma once

#include <QObject>
#include <QString>

#include <functional>

class SettingsFile;

// Picking a telephone number out of another program: at the hot key the text the operator selected
// there is offered in a small menu to dial it or to make a new contact of it.
class ScreenNumberCapture : public QObject
{
    Q_OBJECT

public:
    static constexpr int kLongestText = 32;

    struct Actions
    {
        std::function<QString()> selectedText;
        std::function<void()> minimiseMainWindow;
        std::function<void(const QString&)> openMenu;     // the three choices, offering the text
        std::function<void(const QString&)> dial;         // into the dial panel, brought forward
        std::function<void(const QString&)> addAsContact; // a new contact on the contacts page
    };

    ScreenNumberCapture(SettingsFile& settings, Actions actions, QObject* parent = nullptr);

    // The id the hot key was registered with; 0 while none is.
    void setHotKeyId(int id) { m_hotKeyId = id; }
    int hotKeyId() const { return m_hotKeyId; }

    // The hot key with this id was pressed.
    void hotKeyPressed(int id);

    // The selection as offered: blanks around it gone, at most kLongestText characters.
    static QString capturedText(const QString& selection);
    // Whether the text can be a telephone or mobile number, judged by its first two characters: two
    // digits, or "+" and a digit (an international number), or "(" (or a full-width one) and a digit
    // (an area code).
    static bool canBePhoneNumber(const QString& text);

    // "预获取号码": false, with a message, for a text that cannot be a number.
    bool dialCaptured(const QString& text);
    void addCapturedAsContact(const QString& text);

private:
    SettingsFile& m_settings;
    Actions m_actions;
    int m_hotKeyId = 0;
};
