/*
 * Asks flock for an exclusive lock without blocking, and asks again when a signal interrupts the
 * call.
 */
#include "platform/FileLock.h"

#include <cerrno>
#include <sys/file.h>

namespace FileLock {

bool tryLock(int handle)
{
    if (handle < 0)
        return false;
    int result = 0;
    do {
        result = ::flock(handle, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace FileLock
