#pragma once

#include "models/hitl_draft.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

// The drafts of approval cards in the preferences store, one entry per interrupt under
// "hitl_draft_" + id, kept for 24 hours. Holds nothing in memory; no operation ever fails.
class HitlDraftCache final {
public:
    HitlDraftCache() = delete;

    static constexpr qint64 kMaxAgeMs = 86400000;

    // "hitl_draft_" + interruptId.
    [[nodiscard]] static QString keyFor(const QString& interruptId);

    // Stores the draft with the time of saving; an empty draft removes the entry instead.
    static QCoro::Task<void> save(QString interruptId, HitlDraft draft);
    // Nothing for a draft never saved, older than 24 hours (removed), unreadable or empty; an
    // unreadable entry stays.
    [[nodiscard]] static QCoro::Task<std::optional<HitlDraft>> load(QString interruptId);
    static QCoro::Task<void> clear(QString interruptId);
};
