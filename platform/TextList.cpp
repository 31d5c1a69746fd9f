#include "platform/TextList.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

// UTF-16 units compared as the code points they make: surrogates come after every other unit.
int codePointOrder(char16_t unit)
{
    return unit >= 0xd800 ? unit + (unit >= 0xe000 ? -0x800 : 0x2000) : unit;
}

bool before(QStringView a, QStringView b)
{
    const auto [left, right] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (right == b.end())
        return false;
    if (left == a.end())
        return true;
    return codePointOrder(left->unicode()) < codePointOrder(right->unicode());
}

} // namespace

void TextList::append(QStringView text)
{
    const size_t size = m_chars.size();
    if (size + size_t(text.size()) > UINT32_MAX)
        throw std::length_error("text list full");
    m_chars.resize(size + size_t(text.size()));
    std::copy(text.utf16(), text.utf16() + text.size(), m_chars.begin() + std::ptrdiff_t(size));
    m_ends.push_back(quint32(m_chars.size()));
}

void TextList::append(const TextList& other)
{
    for (int i = 0; i < other.size(); ++i)
        append(other.at(i));
}

void TextList::clear()
{
    m_chars.clear();
    m_ends.clear();
}

void TextList::sortUnique()
{
    // Sorted by a key of the first twelve units in code-point order (a missing unit counts as the least,
    // so a key never puts a text before one it does not sort before). That decides between texts as
    // long as telephone numbers without reading them again; only texts of equal keys are compared whole.
    constexpr int KeyUnits = 12;
    struct Entry
    {
        std::array<quint64, KeyUnits / 4> key;
        quint32 begin;
        quint32 end;
    };
    std::vector<Entry> entries(static_cast<size_t>(size()));
    for (int i = 0; i < size(); ++i) {
        Entry& entry = entries[size_t(i)];
        entry.key = {};
        entry.begin = i == 0 ? 0 : m_ends[size_t(i) - 1];
        entry.end = m_ends[size_t(i)];
        const quint32 units = std::min<quint32>(entry.end - entry.begin, KeyUnits);
        for (quint32 u = 0; u < units; ++u)
            entry.key[u / 4] |= quint64(codePointOrder(m_chars[entry.begin + u])) << (48 - 16 * (u % 4));
    }
    const auto text = [this](const Entry& entry) {
        return QStringView(m_chars.data() + entry.begin, qsizetype(entry.end - entry.begin));
    };
    const auto less = [&text](const Entry& a, const Entry& b) {
        for (size_t k = 0; k < a.key.size(); ++k) {
            if (a.key[k] != b.key[k])
                return a.key[k] < b.key[k];
        }
        return before(text(a), text(b));
    };
    std::sort(entries.begin(), entries.end(), less);

    TextList sorted;
    sorted.m_chars.reserve(m_chars.size());
    sorted.m_ends.reserve(entries.size());
    for (size_t e = 0; e < entries.size(); ++e) {
        if (e > 0 && !less(entries[e - 1], entries[e]))
            continue; // the same text again
        sorted.append(text(entries[e]));
    }
    *this = std::move(sorted);
}

QStringList TextList::toStringList() const
{
    QStringList list;
    list.reserve(size());
    for (int i = 0; i < size(); ++i)
        list.append(at(i).toString());
    return list;
}
