#pragma once

#include <QString>

// A reply of the telephone box: the control answered with a variant that callers read as text or as a
// number. The simulated box and any real back end answer with texts; numbers are read from them.
class BoxReply
{
public:
    BoxReply() = default;
    BoxReply(QString text) : m_text(std::move(text)) {}
    BoxReply(const char* text) : m_text(QString::fromUtf8(text)) {}
    static BoxReply number(qint64 value) { return BoxReply(QString::number(value)); }

    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }

    // The text read as a number (see TextNumber), and its whole-number part.
    double toNumber() const;
    int toInt() const;

private:
    QString m_text;
};
