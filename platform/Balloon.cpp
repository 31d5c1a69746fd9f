/*
 * Shows the text as a tooltip at the mouse pointer for four seconds, after PlainText::tip has
 * prepared it.
 */
#include "platform/Balloon.h"

#include "platform/PlainText.h"

#include <QCursor>
#include <QToolTip>

namespace Balloon {

void show(const QString& text, QWidget* owner)
{
    constexpr int kShownMs = 4000;
    QToolTip::showText(QCursor::pos(), PlainText::tip(text), owner, {}, kShownMs);
}

} // namespace Balloon
