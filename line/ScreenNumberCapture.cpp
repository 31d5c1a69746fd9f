#include "line/ScreenNumberCapture.h"

#include "core/SettingsFile.h"
#include "core/SettingsReader.h"
#include "platform/Prompt.h"

namespace {
const QString kNoSettingsFile = QStringLiteral("屏幕取号目录文件不存在！");
const QString kNotANumber = QStringLiteral("不是电话或手机号！");

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

ScreenNumberCapture::ScreenNumberCapture(SettingsFile& settings, Actions actions, QObject* parent)
    : QObject(parent), m_settings(settings), m_actions(std::move(actions))
{
}

void ScreenNumberCapture::hotKeyPressed(int id)
{
    if (id == 0 || id != m_hotKeyId)
        return;
    if (!m_settings.exists()) {
        Prompt::show(kNoSettingsFile);
        return;
    }
    // Read again at every press: turning the capture off on the settings page takes effect at once.
    if (!SettingsReader(m_settings).screenPickup())
        return;
    const QString text = capturedText(m_actions.selectedText ? m_actions.selectedText() : QString());
    if (text.isEmpty())
        return;
    if (m_actions.minimiseMainWindow)
        m_actions.minimiseMainWindow();
    if (m_actions.openMenu)
        m_actions.openMenu(text);
}

QString ScreenNumberCapture::capturedText(const QString& selection)
{
    // The cut can end on a blank: with 31 characters, a space and more text, the first 32 end in
    // that space, hence the second trim.
    return selection.trimmed().left(kLongestText).trimmed();
}

bool ScreenNumberCapture::canBePhoneNumber(const QString& text)
{
    // The length test must come first, as at(1) needs two characters. "+8" passes, "1-2" fails on
    // its second character.
    if (text.size() < 2 || !isAsciiDigit(text.at(1)))
        return false;
    const QChar first = text.at(0);
    return isAsciiDigit(first) || first == u'+' || first == u'(' || first == u'\uFF08'; // （
}

bool ScreenNumberCapture::dialCaptured(const QString& text)
{
    if (!canBePhoneNumber(text.trimmed())) {
        Prompt::show(kNotANumber);
        return false;
    }
    if (m_actions.dial)
        m_actions.dial(text);
    return true;
}

void ScreenNumberCapture::addCapturedAsContact(const QString& text)
{
    if (m_actions.addAsContact)
        m_actions.addAsContact(text);
}
