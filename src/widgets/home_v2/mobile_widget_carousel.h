#pragma once

#include "models/home_widget.h"
#include "state/dashboard/home_card_requests.h"
#include "state/dashboard_widget_ordering.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class AssetIconView;
class DashboardConfigViewModel;
class QVariantAnimation;
class ScopeContextViewModel;
class StyledTextLabel;
class WidgetTile;

// The narrow home's dashboard cards, one large card tile per page, paged sideways (a drag past
// half a page, the chevrons, or Left / Right), each page 92 % of the width so the neighbours
// show at the edges. Above the pages a one-line header counts the cards ("INSIGHTS  ·  2 / 5"),
// with the brand monogram that breathes while cards are compiled or streamed in, and a scope
// button that opens the scope switcher when the user runs subjects. While the first cards are
// compiled it shows a skeleton card; without a card and not compiling it shows nothing. The host
// owns the cards and every action; the carousel decides which cards show (the dashboard
// configuration's rule), which page is current, and how many rows fit a page.
class MobileWidgetCarousel final : public QWidget {
    Q_OBJECT
public:
    struct Config {
        QList<HomeWidget> cards = {};
        QSet<QString> dismissingIds = {};
        std::function<void(const HomeWidget& card)> onTap = {};
        std::function<void(const QString& cardId, bool persistent)> onDismiss = {};
        // Passed to every tile; empty: not offered (the user may not edit the dashboard).
        std::function<void()> onReorder = {};
        std::function<void()> onEdit = {};
        std::function<void(const QString& target)> openRoute = {};
        // Compiling: the host is loading and has no card yet.
        bool loading = false;
        // Streaming: the orchestrator still receives modules.
        bool refreshing = false;
        // Refreshes the whole dashboard (Ctrl+R or F5 on the carousel).
        std::function<QCoro::Task<void>()> onRefresh = {};
        std::function<QCoro::Task<void>(const HomeWidget& card)> onResync = {};
        QSet<QString> resyncingIds = {};
        // Which cards render (shouldRenderHomeWidget) and the pins; may be null.
        DashboardConfigViewModel* config = nullptr;
        // The shapes of the cards' modules; empty: only the cards' own shape ids count.
        ModuleShapeLookup moduleShape = {};
        // Handed to every tile (see WidgetTile::Params::requests).
        std::shared_ptr<const HomeCardRequests> requests = {};
        // The scope button's subjects; null: no scope button.
        QPointer<ScopeContextViewModel> scope = {};
        // Replaces the location ("Add another" in the scope sheet; default: NavigationSink).
        std::function<void(const QString& location)> go = {};
    };

    static constexpr double kViewportFraction = 0.92;
    static constexpr int kPageMs = 280;
    static constexpr int kBreathMs = 4000;

    explicit MobileWidgetCarousel(QWidget* parent = nullptr);
    ~MobileWidgetCarousel() override;

    void setConfig(Config config);
    [[nodiscard]] const Config& config() const { return m_config; }

    // The preview rows a page `pageHeight` logical pixels high leaves room for.
    [[nodiscard]] static int capForHeight(const HomeWidget& card, double pageHeight);
    // The header's text for these flags, position and count.
    [[nodiscard]] static QString headerText(bool compiling, bool refreshing, int position,
                                            int count);

    // The cards that render, in order.
    [[nodiscard]] QList<HomeWidget> visibleCards() const;
    [[nodiscard]] int currentIndex() const { return m_index; }
    // Pages to `index` (clamped) with the page animation, as the chevrons do.
    void showIndex(int index);
    void goNext();
    void goPrev();
    [[nodiscard]] bool showsSkeleton() const { return m_skeleton != nullptr; }
    [[nodiscard]] bool showsNothing() const;
    [[nodiscard]] QString positionText() const;
    [[nodiscard]] bool isBreathing() const;
    // The monogram's opacity now (1 at rest).
    [[nodiscard]] double breath() const { return m_breath; }
    // "Previous insight", "Next insight" and the scope button (by its tooltip) while they can be
    // pressed; null otherwise.
    [[nodiscard]] QWidget* headerButton(const QString& name) const;
    [[nodiscard]] QWidget* scopeButton() const;
    // The tile of the current page, or null.
    [[nodiscard]] WidgetTile* currentTile() const;
    [[nodiscard]] WidgetTile* tileAt(int index) const;
    void openScopeSwitcher();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void rebuildHeader();
    void placePages();
    void buildVisiblePages();
    void setOffset(double pages);
    void settle();
    void updateBreathing();
    [[nodiscard]] int pageWidth() const;
    [[nodiscard]] int pageHeight() const;
    QWidget* buildPage(const HomeWidget& card);
    QWidget* buildSkeleton();

    Config m_config;
    QList<HomeWidget> m_visible;
    int m_index = 0;
    // The page position in pages (fractional while moving).
    double m_offset = 0;
    double m_breath = 1.0;
    QWidget* m_header = nullptr;
    StyledTextLabel* m_text = nullptr;
    AssetIconView* m_monogram = nullptr;
    QWidget* m_prev = nullptr;
    QWidget* m_next = nullptr;
    QWidget* m_scopeButton = nullptr;
    QWidget* m_viewport = nullptr;
    QWidget* m_skeleton = nullptr;
    // Built lazily: the pages near the current one.
    QList<QPointer<QWidget>> m_pages;
    QList<QPointer<WidgetTile>> m_tiles;
    QVariantAnimation* m_pageAnimation = nullptr;
    QVariantAnimation* m_breathAnimation = nullptr;
    // Dragging: where the press was and the offset then.
    std::optional<QPointF> m_dragStart;
    double m_dragOffset = 0;
    QMetaObject::Connection m_scopeConnection;
    QMetaObject::Connection m_configConnection;
};
