#include "platform/PlainText.h"

#include "platform/LineBreaks.h"

#include <QLabel>
#include <QTextDocument>

namespace PlainText {

void setOneLine(QLabel* label, const QString& text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(LineBreaks::toBlanks(text));
}

QString tip(const QString& text)
{
    // A tip has no plain-text setting of its own: one that Qt would take for markup goes as markup
    // that spells the text out. Any other text stays as it is.
    if (!Qt::mightBeRichText(text))
        return text;
    return Qt::convertFromPlainText(LineBreaks::toLf(text), Qt::WhiteSpacePre);
}

} // namespace PlainText
