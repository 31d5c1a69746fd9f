#pragma once

#include "box/BoxCodes.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QTest>

// One device event of the box, as a test raises it or sees it raised: its BoxEvent type, result and
// text.
struct LineEvent
{
    int type;
    int result = BoxEvent::Plain;
    QString text = {};

    friend bool operator==(const LineEvent&, const LineEvent&) = default;
};
using LineEvents = QList<LineEvent>;
Q_DECLARE_METATYPE(LineEvents)

// What QCOMPARE shows of an event.
inline char* toString(const LineEvent& event)
{
    return QTest::toString(QStringLiteral("%1/%2:%3").arg(event.type).arg(event.result).arg(event.text));
}
