#include "platform/Gbk.h"

#include <cerrno>
#include <iconv.h>

namespace {

// Converts the whole input. When `skip` is set, a byte sequence the target cannot hold is skipped rather
// than ending the conversion, so one odd character never costs the rest of a settings file; otherwise
// such a sequence makes the conversion fail.
std::optional<QByteArray> convert(const char* to, const char* from, const QByteArray& input, bool skip)
{
    if (input.isEmpty())
        return QByteArray();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    QByteArray output;
    output.resize(input.size() * 4 + 16);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char* out = output.data();
    size_t outLeft = static_cast<size_t>(output.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno == EILSEQ || errno == EINVAL) {
            if (!skip) {
                iconv_close(cd);
                return std::nullopt;
            }
            ++in;
            --inLeft;
            continue;
        }
        break; // E2BIG cannot happen with the generous buffer above
    }
    iconv_close(cd);
    output.resize(output.size() - static_cast<qsizetype>(outLeft));
    return output;
}

} // namespace

namespace Gbk {

QByteArray encode(const QString& text)
{
    return convert("CP936", "UTF-8", text.toUtf8(), true).value_or(QByteArray());
}

std::optional<QByteArray> encodeExactly(const QString& text)
{
    if (!text.isValidUtf16()) // a lone surrogate would reach iconv as a replacement character
        return std::nullopt;
    return convert("CP936", "UTF-8", text.toUtf8(), false);
}

QString decode(const QByteArray& bytes)
{
    return QString::fromUtf8(convert("UTF-8", "CP936", bytes, true).value_or(QByteArray()));
}

} // namespace Gbk
