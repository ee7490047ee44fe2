#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

// The pages of the program's own code and constants that its start has read. The static set-up
// of every part, the start sequence and the first page's build each touch a few bytes of a great
// many pages, and the kernel maps a read page's neighbours with it, so after the start most of the
// program's mapped pages are ones the running program does not read again. Once the start has
// settled they are given back: the mappings stay, and a page read later comes back from the file,
// unchanged. Written data and the pages the loader patched stay as they are.
namespace StartPages {

// Whether the loaded object at `file` (empty for the program itself) is the program's own: the
// program, or a library in `programFolder`, the folder the program was started from.
[[nodiscard]] bool isOwnObject(std::string_view file, const QString& programFolder);

// Gives back the pages of the program's own objects' segments that are never written. Returns
// the size of the ranges given back, whether their pages were resident or not.
std::size_t releaseOwnCode();

} // namespace StartPages
