#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class JsonObject;
class ThinkingStep;

// What the reasoning timeline shows of one tool step, worked out without a window.
namespace ReasoningDigest {

// The status mark of a step or source.
enum class Glyph {
    // Still running: a small progress ring, or an empty space once the turn has settled.
    running,
    error,
    ok,
};

// Status text (none, "executing", "error", anything else) to its mark.
[[nodiscard]] Glyph glyphFor(const std::optional<QString>& status);

// One source the step went through.
struct SourceLine {
    // None while in progress ("fetching", "querying", "planning", "sending", "analyzing", or no
    // state at all); "error" when failed; "ok" otherwise.
    std::optional<QString> status;
    // The label, then a blank and the title when the title is not empty.
    QString text;
    bool failed = false;

    [[nodiscard]] bool operator==(const SourceLine&) const = default;
};
[[nodiscard]] SourceLine sourceLine(const JsonObject& entry);

// The labelled texts of a digest block.
struct DigestLine {
    QString label;
    QString text;

    [[nodiscard]] bool operator==(const DigestLine&) const = default;
};

// What the block of `step` holds; everything empty means no block.
struct Digest {
    QList<DigestLine> lines;
    // "Took 1.2s", when the step has a duration.
    std::optional<QString> took;
    QList<SourceLine> sources;

    [[nodiscard]] bool isEmpty() const { return lines.isEmpty() && !took && sources.isEmpty(); }
};
[[nodiscard]] Digest digestOf(const ThinkingStep& step);

// 999 -> "999ms"; 9500 -> "9.5s"; 12300 -> "12s"; 61000 -> "1m 1s"; 120000 -> "2m".
[[nodiscard]] QString formatDurationMs(qint64 milliseconds);

} // namespace ReasoningDigest
