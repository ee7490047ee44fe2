#pragma once

#include <any>

// What the body of one approval card shares with the kind's answer composers. Created with the
// card and owned by it; only the kind's render and compose functions touch `kindState`.
//
// A kind keeps the state of its per-item cards (the user's edits) in objects held here, not in
// the widgets: the card may draw its body again at any time (a note opened, the chat engine
// changed) and the new widgets bind to the same objects, so nothing typed is lost. The card
// empties `kindState` when it restores a saved draft, so that the next render starts afresh
// from the restored items.
struct HitlPayloadController {
    // The kind's own record (for example a goal card record or a batch table record); empty at
    // creation.
    std::any kindState;
    // Set by a render function that could not read the payload and drew its first-person text
    // instead: the card then offers no Approve, so nothing unseen is confirmed. Cleared by the
    // card before every render.
    bool unreadable = false;
};
