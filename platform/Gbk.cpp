#include "platform/Gbk.h"

#include <cerrno>
#include <iconv.h>

namespace {

// Converts the whole input; a byte sequence the target cannot hold is skipped rather than ending the
// conversion, so one odd character never costs the rest of a settings file.
QByteArray convert(const char* to, const char* from, const QByteArray& input)
{
    if (input.isEmpty())
        return {};
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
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
    return convert("CP936", "UTF-8", text.toUtf8());
}

QString decode(const QByteArray& bytes)
{
    return QString::fromUtf8(convert("UTF-8", "CP936", bytes));
}

} // namespace Gbk
