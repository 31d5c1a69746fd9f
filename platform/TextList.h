#pragma once

#include <QStringList>
#include <QStringView>

#include <vector>

// Texts kept in one buffer, an end offset each: a list of a hundred thousand numbers costs their
// characters, not an object and an allocation per text.
class TextList
{
public:
    int size() const { return int(m_ends.size()); }
    bool isEmpty() const { return m_ends.empty(); }
    QStringView at(int index) const
    {
        const quint32 begin = index == 0 ? 0 : m_ends[size_t(index) - 1];
        return QStringView(m_chars.data() + begin, qsizetype(m_ends[size_t(index)] - begin));
    }
    void append(QStringView text);
    void append(const TextList& other);
    void clear();

    // Sorts the texts by their code points (the order SQLite's binary collation gives UTF-8 texts) and
    // keeps one of each.
    void sortUnique();

    QStringList toStringList() const;

private:
    std::vector<char16_t> m_chars;
    std::vector<quint32> m_ends;
};
