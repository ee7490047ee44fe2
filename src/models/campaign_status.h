#pragma once

#include <QString>

#include <optional>

// The state of an ad campaign, audience or ad across the ad platforms.
enum class CampaignStatus {
    active,
    paused,
    draft,
    archived,
    inReview,
    rejected,
    deleted,
    other,
    metaPendingBillingInfo,
    metaCampaignPaused,
    metaAdSetPaused,
    metaInProcess,
    metaPreapproved,
    metaWithIssues,
    linkedInCompleted,
    linkedInCanceled,
    linkedInPendingDeletion,
};

// Read from the upper-cased wire text ("ACTIVE", "META_ADSET_PAUSED", ...); any other non-empty
// text is `other`; absent or empty text is no status.
[[nodiscard]] std::optional<CampaignStatus>
campaignStatusFromWire(const std::optional<QString>& text);
