#pragma once

#include "contacts/LocationLookup.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

// Answers lookups from a table of places: at once, or, while `deferred` is set, only when answerAll()
// is called (as a slow server would). Keeps the numbers asked for.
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
            deliver(pending);
    }

    void answerAll()
    {
        const QList<Pending> pending = std::exchange(m_pending, {});
        for (const Pending& p : pending)
            deliver(p);
    }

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
    void deliver(const Pending& p)
    {
        if (!p.hasContext || p.context)
            p.done(places.value(p.number));
    }
    QList<Pending> m_pending;
};
