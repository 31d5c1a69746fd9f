#pragma once

#include "contacts/LocationLookup.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

// Answers lookups from a table of places: at once, or, while `deferred` is set, only when the test says
// so (as a slow server would): answerAll() from the table, answer(i, place) for the i-th request asked.
// Keeps the numbers asked for.
class FakeLocationLookup final : public LocationLookup
{
public:
    void lookup(const QString& number, QObject* context, std::function<void(const QString&)> done) override
    {
        asked << number;
        Pending pending{context, context != nullptr, number, std::move(done)};
        if (deferred)
            m_pending << pending;
        else
            deliver(pending, places.value(number));
    }

    void answerAll()
    {
        const QList<Pending> pending = std::exchange(m_pending, {});
        for (const Pending& p : pending)
            deliver(p, places.value(p.number));
    }

    // Answers the request made index-th while deferred, in order of asking.
    void answer(int index, const QString& place) { deliver(m_pending.at(index), place); }

    QHash<QString, QString> places;
    bool deferred = false;
    QStringList asked;

private:
    struct Pending
    {
        QPointer<QObject> context;
        bool hasContext;
        QString number;
        std::function<void(const QString&)> done;
    };
    static void deliver(const Pending& p, const QString& place)
    {
        if (!p.hasContext || p.context)
            p.done(place);
    }
    QList<Pending> m_pending;
};
