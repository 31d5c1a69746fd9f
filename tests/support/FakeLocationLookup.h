#pragma once

#include "contacts/LocationLookup.h"

#include <QList>
#include <QPointer>
#include <QStringList>

// A location lookup that answers only when the test says so, as the server would, later.
class FakeLocationLookup final : public LocationLookup
{
public:
    QStringList asked;

    void lookup(const QString& number, QObject* context, std::function<void(const QString&)> done) override
    {
        asked.append(number);
        m_pending.append({QPointer<QObject>(context), std::move(done)});
    }
    // Answers the request made index-th (in order of asking).
    void answer(int index, const QString& location)
    {
        const Pending& pending = m_pending.at(index);
        if (pending.context)
            pending.done(location);
    }

private:
    struct Pending
    {
        QPointer<QObject> context;
        std::function<void(const QString&)> done;
    };
    QList<Pending> m_pending;
};
