#pragma once

#include "contacts/LocationLookup.h"
#include "platform/HttpFetch.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QNetworkAccessManager;

// Asks the location server (a setting, "host" or "host:port", port 8080 by default) for
// the page of a number and cuts the place out of it. Nothing waits: the answer arrives through the
// event loop within the fetch's time-out, and a page over its size cap counts as no answer. A page the
// server sent is remembered for the run, with or without a place in it; a failed request is not, so the
// number is asked again next time. While a number is being asked, further lookups of it join that
// request instead of starting another.
class MobileLocationLookup : public QObject, public LocationLookup
{
    Q_OBJECT

public:
    // hostSetting is read whenever a number not yet known is to be asked, so a changed setting counts
    // from the next request on.
    MobileLocationLookup(QNetworkAccessManager& network, std::function<QString()> hostSetting,
                         QObject* parent = nullptr);
    ~MobileLocationLookup() override;

    void lookup(const QString& number, QObject* context, std::function<void(const QString&)> done) override;

    void setLimits(HttpFetch::Limits limits) { m_limits = limits; }

private:
    struct Waiter
    {
        QPointer<QObject> context;
        bool hasContext = false;
        std::function<void(const QString&)> done;
    };

    void answered(const QString& number, const HttpFetch::Result& result);
    static void deliver(const Waiter& waiter, const QString& location);

    QNetworkAccessManager& m_network;
    std::function<QString()> m_hostSetting;
    HttpFetch::Limits m_limits;
    QHash<QString, QString> m_known;
    QHash<QString, QList<Waiter>> m_waiting;
};
