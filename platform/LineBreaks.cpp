#include "platform/LineBreaks.h"

#include <algorithm>

namespace {

bool isBreak(QChar c, bool separatorsToo)
{
    return c == u'\r' || c == u'\n' ||
           (separatorsToo && (c == QChar::LineSeparator || c == QChar::ParagraphSeparator));
}

// The text with each line break replaced by `lineBreak`; a CR/LF is one break. A text without any
// is handed back as it is, uncopied: lists ask for every cell they paint.
QString withBreaks(const QString& text, QStringView lineBreak, bool separatorsToo)
{
    const auto first =
        std::find_if(text.begin(), text.end(), [&](QChar c) { return isBreak(c, separatorsToo); });
    if (first == text.end())
        return text;
    QString result;
    result.reserve(text.size() + text.size() / 8);
    result += QStringView(text.begin(), first);
    for (qsizetype i = first - text.begin(); i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isBreak(c, separatorsToo)) {
            result += c;
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        result += lineBreak;
    }
    return result;
}

} // namespace

namespace LineBreaks {

QString toCrLf(const QString& text)
{
    return withBreaks(text, u"\r\n", false);
}

QString toLf(const QString& text)
{
    return withBreaks(text, u"\n", false);
}

QString toBlanks(const QString& text)
{
    return withBreaks(text, u" ", true);
}

} // namespace LineBreaks
