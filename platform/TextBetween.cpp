#include "platform/TextBetween.h"

namespace {

template <typename Text> Text between(const Text& source, const Text& left, const Text& right)
{
    const qsizetype p = source.indexOf(left);
    if (p < 0)
        return {};
    const qsizetype start = p + left.size();
    const qsizetype q = source.indexOf(right, start);
    if (q < 0)
        return {};
    return source.mid(start, q - start);
}

} // namespace

QByteArray textBetween(const QByteArray& source, const QByteArray& left, const QByteArray& right)
{
    return between(source, left, right);
}

QString textBetween(const QString& source, const QString& left, const QString& right)
{
    return between(source, left, right);
}
