#include "models/campaign_status.h"

#include <array>
#include <utility>

std::optional<CampaignStatus> campaignStatusFromWire(const std::optional<QString>& text)
{
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    using S = CampaignStatus;
    static const std::array<std::pair<const char*, CampaignStatus>, 16> kNames{{
        {"ACTIVE", S::active},
        {"PAUSED", S::paused},
        {"DRAFT", S::draft},
        {"ARCHIVED", S::archived},
        {"IN_REVIEW", S::inReview},
        {"REJECTED", S::rejected},
        {"DELETED", S::deleted},
        {"META_PENDING_BILLING_INFO", S::metaPendingBillingInfo},
        {"META_CAMPAIGN_PAUSED", S::metaCampaignPaused},
        {"META_ADSET_PAUSED", S::metaAdSetPaused},
        {"META_IN_PROCESS", S::metaInProcess},
        {"META_PREAPPROVED", S::metaPreapproved},
        {"META_WITH_ISSUES", S::metaWithIssues},
        {"LINKEDIN_COMPLETED", S::linkedInCompleted},
        {"LINKEDIN_CANCELED", S::linkedInCanceled},
        {"LINKEDIN_PENDING_DELETION", S::linkedInPendingDeletion},
    }};
    const QString upper = text->toUpper();
    for (const auto& [name, status] : kNames) {
        if (upper == QLatin1String(name)) {
            return status;
        }
    }
    return S::other;
}
