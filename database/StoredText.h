#pragma once

#include <QString>
#include <QVariant>

// Text columns hold '' for an empty text, never NULL, which a null QString would bind as.
inline QVariant storedText(const QString& text)
{
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}
