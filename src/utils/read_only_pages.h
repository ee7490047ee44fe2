#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

// Pages of a loaded object's segments that are never written (its code, its constants, the
// resources built into it), as they are mapped from its file. A page of those the program has
// read and will not read again can be given back: the mapping stays, and a later read brings the
// page back from the file, unchanged.
namespace ReadOnlyPages {

struct Range {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};

// The whole pages inside [begin, begin + size), where all of it lies in one segment of a loaded
// object that is never written; nothing for any other memory (the heap, a stack, written data),
// for a range smaller than a page, or where the platform's loader is not known.
[[nodiscard]] std::optional<Range> wholePagesInside(const void* begin, std::size_t size);

// Gives back the pages of wholePagesInside(begin, size). Returns the bytes given back.
std::size_t release(const void* begin, std::size_t size);

// Gives back the whole pages of every segment that is never written of each loaded object whose
// file `take` picks (the program's own file comes as an empty path). An object whose code the
// loader had to patch (text relocations) is left alone. Returns the bytes given back.
std::size_t releaseObjects(const std::function<bool(std::string_view file)>& take);

} // namespace ReadOnlyPages
