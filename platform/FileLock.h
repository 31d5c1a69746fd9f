#pragma once

// An advisory lock on an open file. The system lets go of it when the file is closed or its process
// ends, however it ends, so a file whose lock is held is one a running program still uses.
namespace FileLock {

// Takes the lock for the open file `handle` without waiting; false when another open file of the same
// file holds it, in this process or another, or when it cannot be taken.
bool tryLock(int handle);

} // namespace FileLock
