#pragma once

#include <QtGlobal>

// The role of a highlighted segment of code; the theme gives each role its colour.
enum class CodeTokenRole { keyword, type, string, number, comment, meta, title, variable, regexp };

struct CodeToken {
    // In UTF-16 code units of the whole code text.
    qsizetype start = 0;
    qsizetype length = 0;
    CodeTokenRole role = CodeTokenRole::keyword;

    [[nodiscard]] bool operator==(const CodeToken& other) const = default;
};
