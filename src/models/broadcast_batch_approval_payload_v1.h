#pragma once

#include "models/broadcast_channel_summary.h"
#include "models/broadcast_single_item_preview.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The payload of a "broadcast-batch-approval-v1" interrupt: a summary of a broadcast batch (its
// saga) awaiting release. Immutable; read only.
class BroadcastBatchApprovalPayloadV1 final {
public:
    struct Fields {
        // The batch; the answers name it.
        QString sagaId = {};
        QString title = {};
        QList<BroadcastChannelSummary> channelSummary = {};
        // Posts in the batch.
        qint64 totalPosts = 0;
        // Posts the service flagged for a closer look.
        qint64 flaggedCount = 0;
        // Where the review of the batch stands, as the service names it.
        QString reviewState = {};
        // The one post of a single-post batch.
        std::optional<BroadcastSingleItemPreview> singleItemPreview = {};
    };

    explicit BroadcastBatchApprovalPayloadV1(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "sagaId", "title", "totalPosts" or "reviewState". Incomplete channel entries
    // are left out; a preview that is not an object or lacks its platform or text is absent. A
    // non-text text field or a non-number count (fractions are dropped), inside the entries and
    // the preview too, is a type error.
    [[nodiscard]] static std::optional<BroadcastBatchApprovalPayloadV1>
    fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& sagaId() const { return m_f.sagaId; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const QList<BroadcastChannelSummary>& channelSummary() const
    {
        return m_f.channelSummary;
    }
    [[nodiscard]] qint64 totalPosts() const { return m_f.totalPosts; }
    [[nodiscard]] qint64 flaggedCount() const { return m_f.flaggedCount; }
    [[nodiscard]] const QString& reviewState() const { return m_f.reviewState; }
    [[nodiscard]] const std::optional<BroadcastSingleItemPreview>& singleItemPreview() const
    {
        return m_f.singleItemPreview;
    }

private:
    Fields m_f;
};
