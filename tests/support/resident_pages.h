#pragma once

#include <cstdint>

#include <fcntl.h>
#include <unistd.h>

// True when the page at `address` is mapped into this process (the pagemap's present bit); true
// as well where the pagemap cannot be read, so that a check of a given-back page fails rather
// than passes unseen.
inline bool pagePresent(std::uintptr_t address)
{
    const int fd = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    std::uint64_t entry = 0;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const bool read =
        pread(fd, &entry, sizeof entry, off_t(address / page * sizeof entry)) == sizeof entry;
    close(fd);
    return !read || (entry >> 63) != 0;
}
