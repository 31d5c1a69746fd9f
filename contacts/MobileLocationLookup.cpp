/*
 * Answers a lookup from the remembered answers, by joining a request under way, or by a new fetch.
 * Callers wait in a list under their number until answered() serves the whole list. Three quick
 * lookups of one new number thus cost one fetch and three deliveries, in the order asked.
 */
#include "contacts/MobileLocationLookup.h"

#include "contacts/MobileLocationPage.h"

MobileLocationLookup::MobileLocationLookup(QNetworkAccessManager& network,
                                           std::function<QString()> hostSetting, QObject* parent)
    : QObject(parent), m_network(network), m_hostSetting(std::move(hostSetting))
{
}

MobileLocationLookup::~MobileLocationLookup() = default;

void MobileLocationLookup::lookup(const QString& number, QObject* context,
                                  std::function<void(const QString&)> done)
{
    // A QPointer is null both for a destroyed context and for one never given; hasContext lets
    // deliver() tell the two apart.
    Waiter waiter{context, context != nullptr, std::move(done)};
    if (const auto known = m_known.constFind(number); known != m_known.cend()) {
        deliver(waiter, *known);
        return;
    }
    // A number that has no text has no place; asking would only cost the operator the time-out.
    const QUrl url = number.trimmed().isEmpty()
                         ? QUrl()
                         : MobileLocationPage::address(m_hostSetting ? m_hostSetting() : QString(), number);
    if (!url.isValid()) {
        deliver(waiter, QString());
        return;
    }

    const auto waiting = m_waiting.find(number);
    if (waiting != m_waiting.end()) {
        waiting->append(std::move(waiter));
        return;
    }
    // Stored before the fetch starts, so answered() finds the waiter however soon the result
    // comes.
    m_waiting.insert(number, {std::move(waiter)});
    auto* fetch = new HttpFetch(m_network, this);
    connect(fetch, &HttpFetch::finished, this, [this, fetch, number](const HttpFetch::Result& result) {
        fetch->deleteLater();
        answered(number, result);
    });
    fetch->start(url, m_limits);
}

void MobileLocationLookup::answered(const QString& number, const HttpFetch::Result& result)
{
    const QString location = result.ok ? MobileLocationPage::location(result.body) : QString();
    if (result.ok)
        m_known.insert(number, location);
    // Taken out before the callbacks run, so a callback that asks for the same number after a
    // failure starts a new request.
    const QList<Waiter> waiters = m_waiting.take(number);
    for (const Waiter& waiter : waiters)
        deliver(waiter, location);
}

void MobileLocationLookup::deliver(const Waiter& waiter, const QString& location)
{
    if (waiter.hasContext && !waiter.context)
        return;
    if (waiter.done)
        waiter.done(location);
}
