#include "app/loader_tables.h"

#if defined(__linux__)
#include <elf.h>
#include <link.h>
#endif

namespace LoaderTables {

#if defined(__linux__)
namespace {

// The address of a dynamic entry's table: glibc rewrites these entries to run-time addresses
// when it loads the object, other loaders keep them relative to the load address.
std::uintptr_t tableAddress(const dl_phdr_info& info, ElfW(Addr) value)
{
    return value >= info.dlpi_addr ? value : info.dlpi_addr + value;
}

void addPages(std::vector<PageRange>& pages, std::uintptr_t begin, std::size_t size)
{
    if (const auto inside =
            ReadOnlyPages::wholePagesInside(reinterpret_cast<const void*>(begin), size)) {
        pages.push_back(*inside);
    }
}

int searchObject(dl_phdr_info* info, size_t, void* data)
{
    auto& pages = *static_cast<std::vector<PageRange>*>(data);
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
        addPages(pages, named, relaSize + relrSize);
        return 1;
    }
    if (named) {
        addPages(pages, named, relaSize);
    }
    if (packed) {
        addPages(pages, packed, relrSize);
    }
    return 1;
}

} // namespace

std::vector<PageRange> programRelocationPages()
{
    std::vector<PageRange> pages;
    dl_iterate_phdr(&searchObject, &pages);
    return pages;
}
#else
std::vector<PageRange> programRelocationPages()
{
    return {};
}
#endif

std::size_t releaseProgramRelocations()
{
    std::size_t released = 0;
    for (const PageRange& range : programRelocationPages()) {
        released += ReadOnlyPages::release(reinterpret_cast<const void*>(range.begin),
                                           range.end - range.begin);
    }
    return released;
}

} // namespace LoaderTables
