#include "platform/TextList.h"

#include <algorithm>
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
    if (m_chars.size() + size_t(text.size()) > UINT32_MAX)
        throw std::length_error("text list full");
    m_chars.insert(m_chars.end(), text.utf16(), text.utf16() + text.size());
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

void TextList::sortUnique(int first)
{
    if (first >= size())
        return;
    // Sorted by a key of the first eight units in code-point order (a missing unit counts as the least,
    // so a key never puts a text before one it does not sort before), which decides between most texts
    // without reading them again; only texts of equal keys are compared in full.
    struct Entry
    {
        quint64 high;
        quint64 low;
        int index;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(size() - first));
    for (int i = first; i < size(); ++i) {
        const QStringView text = at(i);
        quint64 key[2] = {0, 0};
        for (qsizetype u = 0; u < std::min<qsizetype>(text.size(), 8); ++u)
            key[u / 4] |= quint64(codePointOrder(text[u].unicode())) << (48 - 16 * (u % 4));
        entries.push_back({key[0], key[1], i});
    }
    const auto less = [this](const Entry& a, const Entry& b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        return before(at(a.index), at(b.index));
    };
    std::sort(entries.begin(), entries.end(), less);

    TextList sorted;
    sorted.m_chars.reserve(m_chars.size());
    sorted.m_ends.reserve(size_t(first) + entries.size());
    for (int i = 0; i < first; ++i)
        sorted.append(at(i));
    for (size_t e = 0; e < entries.size(); ++e) {
        if (e > 0 && !less(entries[e - 1], entries[e]))
            continue; // the same text again
        sorted.append(at(entries[e].index));
    }
    sorted.m_chars.shrink_to_fit();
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
