#include "app/loader_tables.h"

#if defined(__linux__)
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace LoaderTables {

#if defined(__linux__)
namespace {

struct Search {
    std::uintptr_t pageSize = 0;
    std::vector<PageRange> pages;
};

// The address of a dynamic entry's table: glibc rewrites these entries to run-time addresses
// when it loads the object, other loaders keep them relative to the load address.
std::uintptr_t tableAddress(const dl_phdr_info& info, ElfW(Addr) value)
{
    return value >= info.dlpi_addr ? value : info.dlpi_addr + value;
}

// True when [begin, end) lies inside one loaded segment that is never written.
bool insideReadOnlySegment(const dl_phdr_info& info, std::uintptr_t begin, std::uintptr_t end)
{
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info.dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0) {
            continue;
        }
        const std::uintptr_t start = info.dlpi_addr + segment.p_vaddr;
        if (begin >= start && end <= start + segment.p_memsz) {
            return true;
        }
    }
    return false;
}

void addPages(const dl_phdr_info& info, Search& search, std::uintptr_t begin, std::size_t size)
{
    if (size == 0 || !insideReadOnlySegment(info, begin, begin + size)) {
        return;
    }
    const std::uintptr_t mask = search.pageSize - 1;
    const std::uintptr_t first = (begin + mask) & ~mask;
    const std::uintptr_t last = (begin + size) & ~mask;
    if (last > first) {
        search.pages.push_back({first, last});
    }
}

int searchObject(dl_phdr_info* info, size_t, void* data)
{
    auto& search = *static_cast<Search*>(data);
    // The program is the first object reported, the only one without a file name; the search
    // ends with it (a callback's non-zero result stops the walk).
    if (info->dlpi_name != nullptr && *info->dlpi_name != '\0') {
        return 1;
    }
    const ElfW(Dyn)* dynamic = nullptr;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type == PT_DYNAMIC) {
            dynamic =
                reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
        }
    }
    if (!dynamic) {
        return 1;
    }
    ElfW(Addr) rela = 0;
    ElfW(Addr) relr = 0;
    std::size_t relaSize = 0;
    std::size_t relrSize = 0;
    for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
        switch (entry->d_tag) {
        case DT_RELA:
            rela = entry->d_un.d_ptr;
            break;
        case DT_RELASZ:
            relaSize = entry->d_un.d_val;
            break;
#ifdef DT_RELR
        case DT_RELR:
            relr = entry->d_un.d_ptr;
            break;
        case DT_RELRSZ:
            relrSize = entry->d_un.d_val;
            break;
#endif
        default:
            break;
        }
    }
    const std::uintptr_t named = rela ? tableAddress(*info, rela) : 0;
    const std::uintptr_t packed = relr ? tableAddress(*info, relr) : 0;
    // The two tables lie side by side in the usual layout; taken as one range then, so that the
    // page they share is among the pages as well.
    if (named && packed == named + relaSize) {
        addPages(*info, search, named, relaSize + relrSize);
        return 1;
    }
    if (named) {
        addPages(*info, search, named, relaSize);
    }
    if (packed) {
        addPages(*info, search, packed, relrSize);
    }
    return 1;
}

} // namespace

std::vector<PageRange> programRelocationPages()
{
    Search search{std::uintptr_t(sysconf(_SC_PAGESIZE)), {}};
    if (search.pageSize == 0) {
        return {};
    }
    dl_iterate_phdr(&searchObject, &search);
    return search.pages;
}

std::size_t releaseProgramRelocations()
{
    std::size_t released = 0;
    for (const PageRange& range : programRelocationPages()) {
        // Private file pages of a segment that is never written: dropping them loses nothing.
        if (madvise(reinterpret_cast<void*>(range.begin), range.end - range.begin, MADV_DONTNEED) ==
            0) {
            released += range.end - range.begin;
        }
    }
    return released;
}
#else
std::vector<PageRange> programRelocationPages()
{
    return {};
}

std::size_t releaseProgramRelocations()
{
    return 0;
}
#endif

} // namespace LoaderTables
