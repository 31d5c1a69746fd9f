/*
 * Stores each text before announcing it, so receivers find it in text().
 */
#include "core/OperationsLog.h"

void OperationsLog::append(const QString& text)
{
    m_text += text;
    emit appended(text);
}
