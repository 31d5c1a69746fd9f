#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, a file's mode binds this thread as it binds any user, root included: the capabilities
// by which root reads and writes past a file's mode are out of effect (they stay permitted, and come
// back with the object). So a test that makes a file read-only with chmod sees it refused as a user
// would, whoever runs the suite. Nothing changes for a user without them.
class FileModesBindRoot
{
public:
    FileModesBindRoot() { m_dropped = setOverride(false); }
    ~FileModesBindRoot()
    {
        if (m_dropped)
            setOverride(true);
    }
    FileModesBindRoot(const FileModesBindRoot&) = delete;
    FileModesBindRoot& operator=(const FileModesBindRoot&) = delete;

private:
    static bool setOverride(bool on)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
        if (syscall(SYS_capget, &header, data) != 0)
            return false;
        constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        if (on)
            data[0].effective |= data[0].permitted & kOverrides;
        else
            data[0].effective &= ~kOverrides;
        return syscall(SYS_capset, &header, data) == 0;
    }

    bool m_dropped = false;
};
