/*
 * Reads the stored reply text as a number through TextNumber, anew on each call.
 */
#include "box/BoxReply.h"

#include "platform/TextNumber.h"

double BoxReply::toNumber() const
{
    return TextNumber::value(m_text);
}

int BoxReply::toInt() const
{
    return TextNumber::toInt(m_text);
}
