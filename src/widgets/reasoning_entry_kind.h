#pragma once

#include <QString>

// The kinds of rows of the reasoning timeline, in this order.
enum class EntryKind {
    // The reasoning text of one reasoning round.
    reasoning,
    // One tool step shown alone.
    soloStep,
    // Several tool steps of one reasoning round shown as one row.
    batch,
};

// "_EntryKind.reasoning", as the timeline has always printed it in its diagnostics.
[[nodiscard]] QString enumText(EntryKind kind);
