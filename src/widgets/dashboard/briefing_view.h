#pragma once

#include "models/home_widget.h"
#include "models/period_activity_report.h"
#include "state/dashboard/home_card_requests.h"
#include "widgets/dashboard/briefing_rules.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class DashboardConfigViewModel;
class QScrollArea;
class QSpacerItem;
class QStackedLayout;
class QVBoxLayout;

// The period report of one time window inside an expanded briefing row: a skeleton while it
// loads, the error (tap to retry), the window's empty text, or the report.
class PeriodReportCard final : public QWidget {
    Q_OBJECT
public:
    enum class Status { loading, loaded, error };
    struct Load {
        Status status = Status::loading;
        std::optional<PeriodActivityReport> report;
    };

    PeriodReportCard(BriefingTimeWindow window, QColor accent, std::optional<Load> load,
                     std::function<void()> onRetry, QString moduleTitle,
                     std::optional<QString> subjectName, QWidget* parent = nullptr);

    // "skeleton", "error", "empty" or "ready".
    [[nodiscard]] QString bodyKind() const { return m_kind; }
    // The texts drawn, top to bottom (tests).
    [[nodiscard]] QStringList texts() const;
    void retry();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor m_accent;
    std::function<void()> m_onRetry;
    QString m_kind;
};

// An expanded briefing row: the time tabs over the card's full tile (Today) or the period
// report of the chosen window, fetched once per window on first selection and kept while the
// row stays expanded; a failed window is fetched again on its next selection or a retry tap.
class ExpandedTabbedView final : public QWidget {
    Q_OBJECT
public:
    using BuildTile = std::function<QWidget*(const HomeWidget&)>;
    using UpdateTile = std::function<void(QWidget*, const HomeWidget&)>;

    // `requests` fetches the period reports (none: every window fails).
    ExpandedTabbedView(HomeWidget card, BuildTile buildTile, UpdateTile updateTile,
                       QHash<QString, int> moduleColors,
                       std::shared_ptr<const HomeCardRequests> requests, QWidget* parent = nullptr);

    // A newer copy of the same card: the Today tile is updated in place (so what the user did
    // inside it survives); what was fetched is kept.
    void setCard(HomeWidget card, QHash<QString, int> moduleColors);
    void select(BriefingTimeWindow window);
    [[nodiscard]] BriefingTimeWindow active() const { return m_active; }
    [[nodiscard]] const QString& cardId() const { return m_cardId; }
    [[nodiscard]] PeriodReportCard* reportCard() const { return m_report; }
    [[nodiscard]] QWidget* todayTile() const { return m_tile; }
    [[nodiscard]] std::optional<PeriodReportCard::Status>
    loadStatus(BriefingTimeWindow window) const;

private:
    QCoro::Task<void> ensureLoaded(BriefingTimeWindow window);
    void rebuild();

    HomeWidget m_card;
    QString m_cardId;
    BuildTile m_buildTile;
    UpdateTile m_updateTile;
    QHash<QString, int> m_colors;
    BriefingTimeWindow m_active = BriefingTimeWindow::today;
    // Read once, when the view is made.
    std::optional<QString> m_subjectId;
    std::optional<QString> m_subjectName;
    QString m_moduleId;
    QHash<int, PeriodReportCard::Load> m_loads;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_tabs = nullptr;
    QPointer<QWidget> m_tile;
    QPointer<PeriodReportCard> m_report;
    std::shared_ptr<const HomeCardRequests> m_requests;
};

// The briefing mode of the home page: the hero card of the one card that most needs attention,
// the rail of the other cards grouped by area (each row opens in place into its tabs), and the
// goals band. Holds no data of its own; redrawn from the card list by setParams(), which keeps
// what did not change. Its only state is the expanded row, which survives new card lists.
class DashboardBriefingView final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QList<HomeWidget> cards;
        // The home page's route opener (web addresses outside, the rest in-app).
        std::function<void(const QString& route)> onOpenRoute;
        // The home page's full tile of one card, shown by the Today tab.
        std::function<QWidget*(const HomeWidget& card)> buildTile;
        // Gives a tile made by buildTile a newer copy of its card (default: a new tile).
        std::function<void(QWidget* tile, const HomeWidget& card)> updateTile;
        // Read without subscribing: the home page rebuilds the view when it changes.
        QPointer<DashboardConfigViewModel> config;
        // The shapes of the cards' modules (see shouldRenderHomeWidget); empty: none known.
        ModuleShapeLookup moduleShape;
        // The latest report of a subject (default: the requests' lookup).
        std::function<QCoro::Task<std::optional<QString>>(QString subjectId)> latestReportFor;
        // What the briefing fetches: the period reports and the latest report of a subject.
        std::shared_ptr<const HomeCardRequests> requests;
    };

    explicit DashboardBriefingView(Params params, QWidget* parent = nullptr);

    void setParams(Params params);
    [[nodiscard]] const Params& params() const { return m_params; }

    // What is drawn (tests).
    [[nodiscard]] std::optional<QString> heroCardId() const { return m_heroId; }
    [[nodiscard]] const BriefingRules::HeroContent& hero() const { return m_hero; }
    [[nodiscard]] QStringList bandLabels() const;
    [[nodiscard]] QStringList railCardIds() const;
    [[nodiscard]] QList<BriefingRules::RailEntry> railEntries() const;
    [[nodiscard]] QColor moduleColor(const QString& moduleId) const;
    [[nodiscard]] QStringList goalLabels() const { return m_goalLabels; }
    [[nodiscard]] std::optional<QString> expandedId() const { return m_expandedId; }
    [[nodiscard]] ExpandedTabbedView* expandedView() const { return m_expanded; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }

    void toggleExpanded(const QString& cardId);
    // Presses the hero's action at `index` (as its button does).
    void pressHeroAction(int index);
    // Opens the goal of the goals card's row `index`: its subject's latest report when the
    // goal has an anchor and one is found, else its own route.
    QCoro::Task<void> openGoal(int index);

private:
    // One item of the rail's column: a widget or a spacing, with what it shows. An update keeps
    // every item whose key stays, removes those that left and inserts the new ones where they
    // belong, so a card that arrives, leaves or changes touches its own row only.
    struct Slot {
        QString key;
        QPointer<QWidget> widget;
        QSpacerItem* spacer = nullptr;
    };
    struct SlotSpec {
        QString key;
        // Makes the widget; null for a spacing of `spacing` pixels (-1: the closing stretch).
        std::function<QWidget*()> make;
        int spacing = 0;
    };

    void rebuild();
    // Starts an empty column (first build, or the zoom changed).
    void buildContent();
    // Lays the rail out at once after a change and shows `unshown`, the rows placeSlots() made
    // (see the definition).
    void settleGeometry(const QList<QWidget*>& unshown);
    // Brings the column's slots to `wanted`; gives the rows it made, still hidden.
    [[nodiscard]] QList<QWidget*> placeSlots(QList<SlotSpec> wanted);
    void dropSlot(qsizetype at);
    [[nodiscard]] QWidget* heroCard(const HomeWidget& card);
    [[nodiscard]] QWidget* railRow(const BriefingRules::RailEntry& entry);
    [[nodiscard]] QString railRowKey(const BriefingRules::RailEntry& entry) const;
    [[nodiscard]] QString heroKey() const;
    [[nodiscard]] QWidget* goalsBand(const HomeWidget& card);
    [[nodiscard]] QWidget* expandedRow(const BriefingRules::RailEntry& entry);

    Params m_params;
    std::optional<QString> m_expandedId;
    // The row drawn open by the last build (its chevron turns from there).
    std::optional<QString> m_drawnExpandedId;
    std::optional<QString> m_heroId;
    BriefingRules::HeroContent m_hero;
    QHash<QString, int> m_colors;
    QList<BriefingRules::RailBand> m_bands;
    QStringList m_goalLabels;
    std::optional<HomeWidget> m_goals;
    QScrollArea* m_scroll = nullptr;
    QPointer<QWidget> m_content;
    QVBoxLayout* m_column = nullptr;
    double m_contentZoom = 0;
    QList<Slot> m_slots;
    QPointer<ExpandedTabbedView> m_expanded;
};
