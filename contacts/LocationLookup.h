#pragma once

#include <QString>

#include <functional>

class QObject;

// Where a mobile number is registered, as the location server tells it. Answers are remembered for the
// run; a number never asked before is asked without holding the caller. An empty location means unknown.
class LocationLookup
{
public:
    virtual ~LocationLookup() = default;

    // Calls done with the location: at once when the number's answer is known, otherwise when the server
    // answers or gives up. done is not called once context has been destroyed.
    virtual void lookup(const QString& number, QObject* context,
                        std::function<void(const QString&)> done) = 0;
};
