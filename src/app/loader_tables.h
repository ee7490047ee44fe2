#pragma once

#include "utils/read_only_pages.h"

#include <cstddef>
#include <vector>

// The loader's relocation tables of the program, which it reads once, when it loads the program,
// and never again: 1.5 MiB, most of them the vtables' entries that name the toolkit's functions,
// which cannot be packed as the relative ones are. The pages stay mapped after the load and count
// with the process's resident memory for its whole run.
namespace LoaderTables {

using PageRange = ReadOnlyPages::Range;

// The whole pages that hold the relocation tables (the named and the packed relative ones) of
// the program's executable, where they lie in a segment that is never written. The table of the
// calls bound on first use is not among them: the loader reads it at each such call. Empty where
// the platform's loader is not known.
[[nodiscard]] std::vector<PageRange> programRelocationPages();

// Gives back the pages of programRelocationPages(): the mappings stay, and a page read again is
// read from the file, as at the first read. Returns the bytes given back.
std::size_t releaseProgramRelocations();

} // namespace LoaderTables
