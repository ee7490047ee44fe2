#pragma once

#include "models/ad_campaign_metrics.h"
#include "state/ads/ads_controllers.h"
#include "state/ads/ads_rules.h"
#include "theme/ui/elegant/list_controls_dropdown.h"
#include "theme/ui/elegant_table/table_column.h"
#include "widgets/chat/contextual_list_view.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class ElegantListControls;
class ElegantTableBase;
class PageStates;
class ScreenFrame;
class QVBoxLayout;

// The ads overview: the window's spend, the assistant's synthesis, the platform filter and the
// campaigns table with its row menu. Holds no figures of its own: the app-wide view model keeps
// them between visits. Publishes the campaigns as "ads.list".
class AdsPage final : public QWidget {
    Q_OBJECT
public:
    // How long the campaigns part takes to dim for a refresh and to come back.
    static constexpr int kRefreshDimMs = 180;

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
    // What the part above the filter shows; it is built again only when this changes.
    struct HeadInputs {
        std::optional<QString> error;
        AdsTimeRange range = AdsTimeRange::last30Days;
        bool refreshing = false;
        QStringList observations;
        QList<AdsRules::Advisory> advice;
        bool nothingLoaded = true;
        friend bool operator==(const HeadInputs&, const HeadInputs&) = default;
    };

    // What the campaigns section shows besides the rows: with the same, a new order or a new
    // set of rows goes to the table shown.
    struct SectionInputs {
        QList<AdsPlatform> selected;
        bool canManage = false;
        bool refreshing = false;
        bool table = false;
        friend bool operator==(const SectionInputs&, const SectionInputs&) = default;
    };

    void syncSnapshot();
    // The content shown already: the head when its inputs changed, the filter in place (an open
    // menu stays open over it), and the campaigns section.
    void updateBody();
    [[nodiscard]] HeadInputs headInputs() const;
    [[nodiscard]] QWidget* buildHead();
    [[nodiscard]] ListControlsDropdown filterDropdown() const;
    [[nodiscard]] QWidget* buildBody();
    [[nodiscard]] QWidget* buildRange();
    [[nodiscard]] QWidget* buildSynthesis();
    [[nodiscard]] ElegantListControls* buildFilter();
    [[nodiscard]] QWidget* buildCampaigns();
    [[nodiscard]] QWidget* buildTable(const QList<AdCampaignMetrics>& rows);
    [[nodiscard]] std::optional<ElegantTableSort> tableSort() const;
    [[nodiscard]] ContextualListView::Inputs snapshotInputs() const;
    QCoro::Task<void> runActionAsync(AdCampaignMetrics campaign, QString action);

    std::unique_ptr<AdsPageController> m_controller;
    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    ContextualListView* m_snapshot = nullptr;
    // The parts of the content shown, for updating it in place.
    QPointer<QWidget> m_body;
    // The body was built by the change being shown.
    bool m_bodyFresh = false;
    QVBoxLayout* m_bodyLayout = nullptr;
    QPointer<QWidget> m_head;
    HeadInputs m_headShown;
    QPointer<ElegantListControls> m_filter;
    QPointer<QWidget> m_campaigns;
    SectionInputs m_sectionShown;
    QPointer<ElegantTableBase> m_table;
    QList<AdsRules::Column> m_tableColumns;
    // The campaigns the snapshot was made from (shared with the view model's list while it is
    // the same).
    QList<AdCampaignMetrics> m_snapshotOf;
    bool m_opened = false;
    // The campaigns part was last built dimmed for a refresh.
    bool m_contentDimmed = false;
};
