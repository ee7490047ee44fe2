#include "utils/read_only_pages.h"

#if defined(__linux__)
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <vector>
#endif

namespace ReadOnlyPages {

#if defined(__linux__)
namespace {

struct Search {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    bool found = false;
};

// Stops the walk (a non-zero result) at the object whose segment holds the whole range.
int searchObject(dl_phdr_info* info, size_t, void* data)
{
    auto& search = *static_cast<Search*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) {
            continue;
        }
        const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        if (search.begin >= start && search.end <= start + segment.p_memsz) {
            search.found = (segment.p_flags & PF_W) == 0;
            return 1;
        }
    }
    return 0;
}

struct ObjectWalk {
    const std::function<bool(std::string_view)>* take = nullptr;
    std::vector<Range> segments;
};

bool patchesItsCode(const dl_phdr_info& info)
{
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        if (info.dlpi_phdr[i].p_type != PT_DYNAMIC) {
            continue;
        }
        const auto* entry =
            reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + info.dlpi_phdr[i].p_vaddr);
        for (; entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_TEXTREL ||
                (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL) != 0)) {
                return true;
            }
        }
    }
    return false;
}

// Collects the segments that are never written of each object the walk takes.
int collectSegments(dl_phdr_info* info, size_t, void* data)
{
    auto& walk = *static_cast<ObjectWalk*>(data);
    const std::string_view file = info->dlpi_name ? info->dlpi_name : "";
    if (!(*walk.take)(file) || patchesItsCode(*info)) {
        return 0;
    }
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_W) == 0 && segment.p_memsz > 0) {
            const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
            walk.segments.push_back({start, start + segment.p_memsz});
        }
    }
    return 0;
}

// The whole pages inside [begin, end).
std::optional<Range> innerPages(std::uintptr_t begin, std::uintptr_t end)
{
    const auto pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
    if (pageSize == 0) {
        return std::nullopt;
    }
    const std::uintptr_t mask = pageSize - 1;
    const std::uintptr_t first = (begin + mask) & ~mask;
    const std::uintptr_t last = end & ~mask;
    if (last <= first) {
        return std::nullopt;
    }
    return Range{first, last};
}

// Private file pages of a segment that is never written: dropping them loses nothing. Returns
// the bytes dropped.
std::size_t dropPages(const std::optional<Range>& pages)
{
    if (!pages || madvise(reinterpret_cast<void*>(pages->begin), pages->end - pages->begin,
                          MADV_DONTNEED) != 0) {
        return 0;
    }
    return pages->end - pages->begin;
}

} // namespace

std::optional<Range> wholePagesInside(const void* begin, std::size_t size)
{
    if (begin == nullptr || size == 0) {
        return std::nullopt;
    }
    Search search{reinterpret_cast<std::uintptr_t>(begin),
                  reinterpret_cast<std::uintptr_t>(begin) + size, false};
    dl_iterate_phdr(&searchObject, &search);
    if (!search.found) {
        return std::nullopt;
    }
    return innerPages(search.begin, search.end);
}

std::size_t release(const void* begin, std::size_t size)
{
    return dropPages(wholePagesInside(begin, size));
}

std::size_t releaseObjects(const std::function<bool(std::string_view file)>& take)
{
    ObjectWalk walk{&take, {}};
    dl_iterate_phdr(&collectSegments, &walk);
    std::size_t released = 0;
    // Each segment is already known to be one that is never written.
    for (const Range& segment : walk.segments) {
        released += dropPages(innerPages(segment.begin, segment.end));
    }
    return released;
}
#else
std::optional<Range> wholePagesInside(const void*, std::size_t)
{
    return std::nullopt;
}

std::size_t release(const void*, std::size_t)
{
    return 0;
}

std::size_t releaseObjects(const std::function<bool(std::string_view)>&)
{
    return 0;
}
#endif

} // namespace ReadOnlyPages
