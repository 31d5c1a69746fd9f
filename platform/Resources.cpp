/*
 * Registers the built-in resources exactly once, even when several threads ask together.
 */
#include "platform/Resources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this stays at global scope.
static void registerResources()
{
    Q_INIT_RESOURCE(resources);
}

void ensureResources()
{
    static std::once_flag once;
    std::call_once(once, registerResources);
}
