#pragma once

#include "models/ad_campaign_metrics.h"
#include "state/ads/ads_controllers.h"
#include "state/ads/ads_rules.h"
#include "widgets/chat/contextual_list_view.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class PageStates;
class TopBarIconButton;

// The ads overview: the window's spend, the assistant's synthesis, the platform filter and the
// campaigns table with its row menu. Holds no figures of its own: the app-wide view model keeps
// them between visits. Publishes the campaigns as "ads.list".
class AdsPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Taken over.
        std::unique_ptr<AdsPageController> controller;
        ContextualListView::Lookup screenContext;
        // Pushes a campaign's page with its record.
        std::function<void(const QString& location, const AdCampaignMetrics& campaign)> open;
        // Hands an outside address to the system; false when it could not.
        std::function<bool(const QUrl& address)> openExternal;
        AdsRules::EditorHosts editorHosts;
    };

    explicit AdsPage(Environment environment, QWidget* parent = nullptr);
    ~AdsPage() override;

    [[nodiscard]] AdsPageController& controller() const { return *m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] ContextualListView* snapshotView() const { return m_snapshot; }

    // The row menu's actions: "edit", "pause", "resume", "adjustBudget", "changeSchedule",
    // "setDayparting", "delete".
    void runAction(const AdCampaignMetrics& campaign, const QString& action);
    // Opens the row menu of the campaign at `anchor`.
    void openMenu(QWidget* anchor, const AdCampaignMetrics& campaign);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    [[nodiscard]] QWidget* buildBody();
    [[nodiscard]] QWidget* buildSkeleton();
    [[nodiscard]] QWidget* buildRange();
    [[nodiscard]] QWidget* buildSynthesis();
    [[nodiscard]] QWidget* buildFilter();
    [[nodiscard]] QWidget* buildCampaigns();
    [[nodiscard]] QWidget* buildTable(const QList<AdCampaignMetrics>& rows);
    [[nodiscard]] ContextualListView::Inputs snapshotInputs() const;
    QCoro::Task<void> runActionAsync(AdCampaignMetrics campaign, QString action);

    std::unique_ptr<AdsPageController> m_controller;
    Environment m_env;
    PageStates* m_states = nullptr;
    ContextualListView* m_snapshot = nullptr;
    bool m_opened = false;
};
