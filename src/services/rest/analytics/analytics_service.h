#pragma once

#include "models/account_analytics_record.h"
#include "models/ad_sets_for_account.h"
#include "models/ads_account_daily_result.h"
#include "models/ads_account_stats_result.h"
#include "models/ads_for_account.h"
#include "models/connected_social_accounts.h"
#include "models/messaging_summary.h"
#include "utils/timestamp.h"

#include <QList>
#include <QSet>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <optional>

// REST access of the analytics and ads pages over the shared HTTP client, on the API host.
// Dates travel as "yyyy-MM-dd" of their local day. Holds no state: a call may outlive the
// object that started it.
class AnalyticsService final {
public:
    // The answer of a campaign change: ok, or a user-facing reason when one could be worded.
    struct MutationResult {
        bool ok = false;
        std::optional<QString> reason = {};
    };

    struct BudgetChange {
        QString adAccountId;
        QString campaignId;
        QString platform;
        // Sent in upper case.
        QString budgetType;
        double amount = 0;
        // Sent in upper case, and only when it has exactly three characters.
        std::optional<QString> currency = {};
    };

    // "/analytics" with "analyticsType" "ACCOUNT": the records of the reply's "data" list (empty
    // without one). HTTP failures reach the caller.
    [[nodiscard]] QCoro::Task<QList<AccountAnalyticsRecord>> getAccountAnalytics(Timestamp start,
                                                                                 Timestamp end);
    // The accounts under "data"."accounts" of "/user/social-media-accounts" whose
    // "accountStatus" is "ACTIVE" in any case, when "status" is "success"; on any other reply an
    // empty result, on any failure (logged) as well. Never throws.
    [[nodiscard]] QCoro::Task<ConnectedSocialAccounts> getConnectedAccounts();
    // The lower-case platforms of getConnectedAccounts. Never throws.
    [[nodiscard]] QCoro::Task<QSet<QString>> getConnectedPlatforms();

    // GET "/broadcast/messaging-summary": the whole body as one summary, none without a body.
    // Any failure is logged and gives none. Never throws.
    [[nodiscard]] QCoro::Task<std::optional<MessagingSummary>> getMessagingSummary();

    // POST "/ads-analytics/stats?platform=<name>": one result per element of "data" when
    // "success" is true, else an empty list. HTTP failures reach the caller.
    [[nodiscard]] QCoro::Task<QList<AdsAccountStatsResult>>
    getAdsStats(Timestamp start, Timestamp end, QString platform);
    // The same for "/ads-analytics/daily".
    [[nodiscard]] QCoro::Task<QList<AdsAccountDailyResult>>
    getAdsDailyBreakdown(Timestamp start, Timestamp end, QString platform);
    [[nodiscard]] QCoro::Task<QList<AdSetsForAccount>>
    listAdSetsForCampaign(QString platform, QString campaignId, Timestamp start, Timestamp end);
    // "campaignId" is sent only when given and not empty.
    [[nodiscard]] QCoro::Task<QList<AdsForAccount>>
    listAdsForAudience(QString platform, QString adSetId, std::optional<QString> campaignId,
                       Timestamp start, Timestamp end);

    // Campaign changes: ok is the reply's "success" being true. A failure is logged and answers
    // (false, the ads error translator's sentence). Never throw.
    [[nodiscard]] QCoro::Task<MutationResult> deleteCampaign(QString adAccountId,
                                                             QString campaignId, QString platform);
    [[nodiscard]] QCoro::Task<MutationResult>
    setCampaignStatus(QString adAccountId, QString campaignId, QString platform, bool active);
    [[nodiscard]] QCoro::Task<MutationResult> setCampaignBudget(BudgetChange change);
    // (false, none) without a request when both dates are absent; setDayparting likewise
    // without windows.
    [[nodiscard]] QCoro::Task<MutationResult>
    setCampaignSchedule(QString adAccountId, QString campaignId, QString platform,
                        std::optional<Timestamp> startDate, std::optional<Timestamp> endDate);
    [[nodiscard]] QCoro::Task<MutationResult> setDayparting(QString adAccountId, QString audienceId,
                                                            QString platform,
                                                            nlohmann::ordered_json windows);

    // "yyyy-MM-dd" of the timestamp's local day.
    [[nodiscard]] static QString dayText(const Timestamp& time);
};
