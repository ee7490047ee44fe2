#pragma once

#include <QString>

#include <qcorotask.h>

#include <optional>

class DeckWebPage;

// Reads an open deck for saving and tells whether it has unsaved changes, by comparing the
// JSON of `window.sorel.doc` with a baseline the page keeps (`window.__qbDeckBaseline`, and
// `window.__qbDeckPendingBaseline` for the save under way). Answers nothing while the page does
// not show the deck's own origin.
class SorelDocBridge final {
public:
    SorelDocBridge() = delete;

    // The deck's JSON text, remembered in the page as the pending baseline; nothing when the
    // page holds no deck or the read failed.
    [[nodiscard]] static QCoro::Task<std::optional<QString>> readDocForSave(DeckWebPage* page);
    // Makes the pending baseline the saved one. Call only after the service accepted the save.
    [[nodiscard]] static QCoro::Task<void> commitSavedBaseline(DeckWebPage* page);
    // True when the deck differs from its baseline, false when not (the first check defines the
    // baseline), nothing when the page holds no deck or the check failed.
    [[nodiscard]] static QCoro::Task<std::optional<bool>> checkDirty(DeckWebPage* page);
};
