#include "models/campaign_status.h"

#include <array>
#include <utility>

namespace {

using S = CampaignStatus;
using B = CampaignStatusBucket;

struct CampaignStatusRow {
    const char* wire;
    const char16_t* name;
    S status;
    B bucket;
};

// In declared order; `other` has no wire text of its own.
constexpr std::array<CampaignStatusRow, 17> kCampaignStatusRows{{
    {"ACTIVE", u"active", S::active, B::active},
    {"PAUSED", u"paused", S::paused, B::paused},
    {"DRAFT", u"draft", S::draft, B::draft},
    {"ARCHIVED", u"archived", S::archived, B::archived},
    {"IN_REVIEW", u"inReview", S::inReview, B::inReview},
    {"REJECTED", u"rejected", S::rejected, B::rejected},
    {"DELETED", u"deleted", S::deleted, B::deleted},
    {nullptr, u"other", S::other, B::other},
    {"META_PENDING_BILLING_INFO", u"metaPendingBillingInfo", S::metaPendingBillingInfo, B::paused},
    {"META_CAMPAIGN_PAUSED", u"metaCampaignPaused", S::metaCampaignPaused, B::paused},
    {"META_ADSET_PAUSED", u"metaAdSetPaused", S::metaAdSetPaused, B::paused},
    {"META_IN_PROCESS", u"metaInProcess", S::metaInProcess, B::inReview},
    {"META_PREAPPROVED", u"metaPreapproved", S::metaPreapproved, B::inReview},
    {"META_WITH_ISSUES", u"metaWithIssues", S::metaWithIssues, B::rejected},
    {"LINKEDIN_COMPLETED", u"linkedInCompleted", S::linkedInCompleted, B::archived},
    {"LINKEDIN_CANCELED", u"linkedInCanceled", S::linkedInCanceled, B::archived},
    {"LINKEDIN_PENDING_DELETION", u"linkedInPendingDeletion", S::linkedInPendingDeletion,
     B::deleted},
}};

} // namespace

std::optional<CampaignStatus> campaignStatusFromWire(const std::optional<QString>& text)
{
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    const QString upper = text->toUpper();
    for (const CampaignStatusRow& row : kCampaignStatusRows) {
        if (row.wire && upper == QLatin1String(row.wire)) {
            return row.status;
        }
    }
    for (const CampaignStatusRow& row : kCampaignStatusRows) {
        if (*text == QStringView(row.name)) {
            return row.status;
        }
    }
    return S::other;
}

QString campaignStatusName(CampaignStatus status)
{
    return QString::fromUtf16(kCampaignStatusRows.at(static_cast<std::size_t>(status)).name);
}

CampaignStatusBucket campaignStatusBucket(const std::optional<CampaignStatus>& status)
{
    if (!status) {
        return B::other;
    }
    return kCampaignStatusRows.at(static_cast<std::size_t>(*status)).bucket;
}
