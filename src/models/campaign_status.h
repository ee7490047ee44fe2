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

// The coarse state used for filters, counts and tones. Screens rely on this order.
enum class CampaignStatusBucket {
    active,
    paused,
    draft,
    archived,
    inReview,
    rejected,
    deleted,
    other
};

// Read from the upper-cased wire text ("ACTIVE", "META_ADSET_PAUSED", ...). The declared name
// ("metaInProcess"), which is how a record writes a status back, reads as that status too. Any
// other non-empty text is `other`; absent or empty text is no status.
[[nodiscard]] std::optional<CampaignStatus>
campaignStatusFromWire(const std::optional<QString>& text);
// The same reading under the name the records use.
[[nodiscard]] inline std::optional<CampaignStatus>
parseCampaignStatus(const std::optional<QString>& text)
{
    return campaignStatusFromWire(text);
}

// The declared name ("active", "metaInProcess").
[[nodiscard]] QString campaignStatusName(CampaignStatus status);

// The bucket a status falls into; no status is `other`.
[[nodiscard]] CampaignStatusBucket
campaignStatusBucket(const std::optional<CampaignStatus>& status);
