#include "platform/TextList.h"

#include <algorithm>
#include <numeric>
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
    std::vector<int> order(size_t(size() - first));
    std::iota(order.begin(), order.end(), first);
    std::sort(order.begin(), order.end(), [this](int a, int b) { return before(at(a), at(b)); });
    order.erase(std::unique(order.begin(), order.end(), [this](int a, int b) { return at(a) == at(b); }),
                order.end());

    TextList sorted;
    sorted.m_chars.reserve(m_chars.size());
    sorted.m_ends.reserve(size_t(first) + order.size());
    for (int i = 0; i < first; ++i)
        sorted.append(at(i));
    for (const int i : order)
        sorted.append(at(i));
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
