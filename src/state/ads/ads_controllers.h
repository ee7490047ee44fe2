#pragma once

#include "models/ad_campaign_metrics.h"
#include "models/ads_platform.h"
#include "models/ads_time_range.h"
#include "state/ads/ads_rules.h"
#include "state/ads_view_model.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

// What a campaign change tells the user: a toast of this kind with this text, or nothing.
struct AdsNotice {
    enum class Kind { none, success, error, warning };
    Kind kind = Kind::none;
    QString text;

    [[nodiscard]] static AdsNotice none() { return {}; }
    [[nodiscard]] static AdsNotice success(QString text)
    {
        return {Kind::success, std::move(text)};
    }
    [[nodiscard]] static AdsNotice error(QString text) { return {Kind::error, std::move(text)}; }
    [[nodiscard]] static AdsNotice warning(QString text)
    {
        return {Kind::warning, std::move(text)};
    }
    friend bool operator==(const AdsNotice&, const AdsNotice&) = default;
};

// The campaign changes of the ads screens over the app-wide view model: each checks the ad
// account first (delete after its confirmation), runs the change and words its answer. The view
// model reloads after a change that went through, before the answer arrives. A change keeps
// running in the view model when its caller goes; the caller checks that it is still shown
// before it shows the notice.
class AdsChanges final {
public:
    explicit AdsChanges(AdsViewModel& ads)
        : m_ads(&ads)
    {
    }

    [[nodiscard]] QCoro::Task<AdsNotice> setActive(AdCampaignMetrics campaign, bool active);
    // Run after the user confirmed.
    [[nodiscard]] QCoro::Task<AdsNotice> remove(AdCampaignMetrics campaign);
    // `amount` is the dialog's parsed amount; "DAILY" or "LIFETIME".
    [[nodiscard]] QCoro::Task<AdsNotice> setBudget(AdCampaignMetrics campaign, QString cadence,
                                                   double amount);
    [[nodiscard]] QCoro::Task<AdsNotice>
    setSchedule(AdCampaignMetrics campaign, std::optional<QDate> start, std::optional<QDate> end);
    // The campaign's own id is sent where the endpoint names an audience.
    [[nodiscard]] QCoro::Task<AdsNotice> setWindows(AdCampaignMetrics campaign,
                                                    QList<AdsRules::TimeWindow> windows);

    // The notice of a campaign without its ad account, for the change named by `action`
    // ("pause", "resume", "update the budget", "change the schedule", "set the dayparting",
    // "delete"); none when the account is there.
    [[nodiscard]] static std::optional<AdsNotice> missingAccount(const AdCampaignMetrics& campaign,
                                                                 const QString& action);

private:
    QPointer<AdsViewModel> m_ads;
};

// The ads overview: the app-wide view model's figures, the page's platform filter and table
// sort, and the campaign changes of its row menu. Loads nothing until open() (after the first
// frame); the view model keeps what it loaded for the whole run.
class AdsPageController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { firstLoad, content };

    struct Sort {
        AdsRules::Column column = AdsRules::Column::campaign;
        bool descending = true;
        friend bool operator==(const Sort&, const Sort&) = default;
    };

    // `canManage` is asked at every read of the table's columns.
    AdsPageController(AdsViewModel& ads, std::function<bool()> canManage,
                      QObject* parent = nullptr);
    ~AdsPageController() override;

    [[nodiscard]] AdsViewModel& ads() const { return *m_ads; }
    [[nodiscard]] Phase phase() const;
    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] bool isRefreshing() const;
    [[nodiscard]] std::optional<QString> error() const;
    [[nodiscard]] AdsTimeRange range() const;
    [[nodiscard]] bool canManage() const { return m_canManage && m_canManage(); }

    // The view model's figures for the synthesis (every campaign, not the filter).
    [[nodiscard]] AdsRules::Figures figures() const;
    [[nodiscard]] QStringList observations() const;
    [[nodiscard]] QList<AdsRules::Advisory> recommendations() const;
    // Every campaign, for the screen snapshot.
    [[nodiscard]] QList<AdCampaignMetrics> allCampaigns() const;
    // The filtered campaigns in the view model's order, then sorted by the table's sort.
    [[nodiscard]] QList<AdCampaignMetrics> rows() const;

    [[nodiscard]] const QList<AdsPlatform>& selectedPlatforms() const { return m_selected; }
    // Adds or removes a live platform; coming-soon platforms are ignored.
    void togglePlatform(AdsPlatform platform);
    void clearPlatforms();

    [[nodiscard]] std::optional<Sort> sort() const { return m_sort; }
    // A header tap: another column starts descending; the sorted one goes descending →
    // ascending → unsorted.
    void tapColumn(AdsRules::Column column);

    // After the first frame: loads unless the view model has loaded.
    QCoro::Task<void> open();
    // The top bar's reload: always fetches.
    QCoro::Task<void> reload();
    // Ignored while refreshing.
    void chooseRange(AdsTimeRange range);

    [[nodiscard]] AdsChanges& changes() { return m_changes; }

Q_SIGNALS:
    void changed();

private:
    QPointer<AdsViewModel> m_ads;
    std::function<bool()> m_canManage;
    QList<AdsPlatform> m_selected;
    std::optional<Sort> m_sort;
    AdsChanges m_changes;
};

// One campaign's page: the record handed over by the table, else the view model's campaign of
// the same id and platform text once it has loaded; its audiences and their ads from the view
// model's caches, fetched once per key and again when a range change emptied them.
class AdDetailController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, notFound, content };

    AdDetailController(AdsViewModel* ads, QString platformText, QString campaignId,
                       std::optional<AdCampaignMetrics> handedOver, QObject* parent = nullptr);
    ~AdDetailController() override;

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] std::optional<AdCampaignMetrics> campaign() const;
    // The page's title: the campaign's name, "Campaign", or "Loading…".
    [[nodiscard]] QString title() const;
    // The platform named by the route; meta when it names none.
    [[nodiscard]] AdsPlatform platform() const { return m_platform; }
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] AdsViewModel* ads() const { return m_ads; }
    // The route's platform text and campaign id as given, and the record it carried.
    [[nodiscard]] const QString& routePlatform() const { return m_platformText; }
    [[nodiscard]] const QString& campaignId() const { return m_campaignId; }
    [[nodiscard]] const std::optional<AdCampaignMetrics>& handedOver() const
    {
        return m_handedOver;
    }
    [[nodiscard]] QList<std::pair<QString, qint64>> dailySums() const;
    [[nodiscard]] bool isLoading() const;

    // After the first frame: loads unless the view model has; asks for the audiences.
    void open();
    // The error's Retry: a forced load.
    void retry();

    [[nodiscard]] bool isExpanded(const QString& adSetId) const
    {
        return m_expanded.contains(adSetId);
    }
    void toggleAdSet(const QString& adSetId);

Q_SIGNALS:
    void changed();

private:
    // Asks for every shown list that has no result and no running load.
    void fetchMissing();

    QPointer<AdsViewModel> m_ads;
    QString m_platformText;
    QString m_campaignId;
    AdsPlatform m_platform = AdsPlatform::meta;
    std::optional<AdCampaignMetrics> m_handedOver;
    QSet<QString> m_expanded;
    bool m_opened = false;
};
