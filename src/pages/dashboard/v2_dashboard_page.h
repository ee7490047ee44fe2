#pragma once

#include "models/home_widget.h"
#include "models/home_widget_preview_item.h"
#include "models/session_context.h"
#include "models/widget_tile_size.h"
#include "state/dashboard/dashboard_controller.h"
#include "state/dashboard/home_session_load.h"
#include "state/dashboard_view_mode.h"
#include "theme/ui/kit/phase_binding.h"
#include "widgets/home/home_context_bridge.h"
#include "widgets/home_v2/widget_tile.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ArtifactPanelController;
class DashboardBriefingView;
class DashboardCardGrid;
class DashboardConfigViewModel;
class MediaPreviewPlayer;
class PageScaffold;
class PageStates;
class QScrollArea;
class ScopeContextViewModel;
class ScopeSwitcherChip;
class StyledTextLabel;
class TeamContextViewModel;

// What the home page reads and drives. The route builder fills it; a missing function does
// nothing (no session: "Unable to load session").
struct DashboardEnvironment {
    // The screen's state, shared by the page and its body; without one the body has no engine
    // and says so.
    std::shared_ptr<DashboardController> controller;
    // The cached session context, and the read when none is cached.
    std::function<std::optional<SessionContext>()> cachedSession;
    std::function<QCoro::Task<std::optional<SessionContext>>()> fetchSession;
    QPointer<TeamContextViewModel> team;
    QPointer<ScopeContextViewModel> scope;
    QPointer<DashboardConfigViewModel> config;
    // Opens an in-app location on top (default: NavigationSink's push).
    std::function<void(const QString& location)> push;
    // Replaces the location (default: NavigationSink's go).
    std::function<void(const QString& location)> go;
    // Where "Why Quobel" opens (the root's holder, which outlives every page); null: nothing.
    ArtifactPanelController* artifactPanel = nullptr;
    // The build is a production build (default: EnvConfig).
    std::function<bool()> isProduction;
    // Opens the card catalogue (default: showWidgetCatalogDrawerWith over the body).
    std::function<QCoro::Task<void>(QWidget* context, std::function<void()> onChanged)> openCatalog;
    // Opens a web address in the system's browser (default: QDesktopServices, http(s) only).
    std::function<bool(const QUrl& url)> openUrl;
};

// The body of the home page: a view over its DashboardController. Draws the controller's cards as
// a masonry grid (1, 2 or 3 columns from 640 and 1000 logical pixels), a centred list, or the
// briefing; the compiling, empty and error states; and the dashboard's screen snapshot. One card's
// update touches only that card's tile; only a card in, out or moved places the tiles again. The
// tiles' actions go to the controller.
class DashboardBody final : public QWidget {
    Q_OBJECT
public:
    enum class Content { compiling, error, empty, cards };

    static constexpr int kSnackMs = 4000;
    static constexpr double kListMaxWidth = 820;
    static constexpr double kGap = 24;

    explicit DashboardBody(DashboardEnvironment environment, QWidget* parent = nullptr);
    ~DashboardBody() override;

    [[nodiscard]] DashboardController* controller() const { return m_controller.get(); }

    // State (the controller's).
    [[nodiscard]] const QList<HomeWidget>& widgets() const { return m_controller->cards(); }
    [[nodiscard]] QStringList widgetIds() const;
    [[nodiscard]] QList<HomeWidget> visibleWidgets() const { return m_controller->visibleCards(); }
    [[nodiscard]] QStringList visibleIds() const;
    [[nodiscard]] bool isLoaded() const { return m_controller->isLoaded(); }
    [[nodiscard]] bool isStreaming() const { return m_controller->isStreaming(); }
    [[nodiscard]] const std::optional<QString>& error() const { return m_controller->failure(); }
    [[nodiscard]] const QSet<QString>& refreshingIds() const
    {
        return m_controller->refreshingIds();
    }
    [[nodiscard]] DashboardViewMode viewMode() const { return m_controller->viewMode(); }
    [[nodiscard]] const std::optional<QString>& playingItemId() const
    {
        return m_controller->playingItemId();
    }
    [[nodiscard]] bool isAudioLoading() const { return m_controller->isAudioLoading(); }
    [[nodiscard]] bool isAudioPlaying() const { return m_controller->isAudioPlaying(); }
    [[nodiscard]] MediaPreviewPlayer* player() const { return m_controller->player(); }
    [[nodiscard]] bool isReporting() const { return m_controller->isReporting(); }

    // What is drawn.
    [[nodiscard]] Content content() const { return m_content; }
    [[nodiscard]] QString contentText() const;
    [[nodiscard]] int columnCount() const;
    // The area headings in order ("Money", ...).
    [[nodiscard]] QStringList sectionLabels() const;
    // The tile of the card in the grid or list, or in the briefing's expanded row.
    [[nodiscard]] WidgetTile* tileFor(const QString& cardId) const;
    // The briefing view of the briefing mode.
    [[nodiscard]] DashboardBriefingView* briefingView() const { return m_briefing; }
    [[nodiscard]] QString snackText() const;
    [[nodiscard]] WidgetTileSize sizeFor(const HomeWidget& card) const
    {
        return m_controller->sizeFor(card);
    }
    [[nodiscard]] WidgetTileAudioState audioState() const;

    // The operations of the page and its tiles (see DashboardController).
    QCoro::Task<void> refreshWidgets() { return m_controller->refresh(); }
    void setViewMode(DashboardViewMode mode) { m_controller->setViewMode(mode); }
    QCoro::Task<void> dropCard(QString draggedId, QString targetId)
    {
        return m_controller->dropCard(std::move(draggedId), std::move(targetId));
    }
    QCoro::Task<void> moveTile(int from, int to) { return m_controller->moveCard(from, to); }
    QCoro::Task<void> onTileDismiss(HomeWidget card, bool persistent)
    {
        return m_controller->dismiss(std::move(card), persistent);
    }
    void onTileTap(const HomeWidget& card);
    void onItemTap(const HomeWidgetPreviewItem& item);
    void openRoute(const QString& route);
    QCoro::Task<void> refreshWidget(QString shapeId, QString cardId)
    {
        return m_controller->resync(std::move(shapeId), std::move(cardId));
    }
    QCoro::Task<void> onToggleSticky(QString shapeId)
    {
        return m_controller->toggleSticky(std::move(shapeId));
    }
    QCoro::Task<void> onSetSize(QString shapeId, WidgetTileSize size)
    {
        return m_controller->setSize(std::move(shapeId), size);
    }
    QCoro::Task<void> toggleAudio(HomeWidgetPreviewItem item)
    {
        return m_controller->toggleAudio(std::move(item));
    }
    void onAudioSeek(qint64 positionMs) { m_controller->seekAudio(positionMs); }
    void toast(const QString& message);

    // The top bar's editing: the card catalogue, the overflow menu and its reset flow.
    QCoro::Task<void> openWidgetCatalog();
    // The overflow menu's entries ("reset", "setup-lab", "why-quobel") for a workspace that is or
    // is not a demo, in a production build or not.
    [[nodiscard]] static QList<std::pair<QString, QString>> overflowEntries(bool demo,
                                                                            bool production);
    [[nodiscard]] QList<std::pair<QString, QString>> overflowEntries() const;
    QCoro::Task<void> chooseOverflow(QString value);
    QCoro::Task<void> resetDashboard();
    [[nodiscard]] ScopeSwitcherChip* scopeChip() const { return m_scopeChip; }

Q_SIGNALS:
    // The refresh button's busy flag and the view mode changed.
    void streamingChanged(bool streaming);
    void viewModeChanged(DashboardViewMode mode);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildFrame();
    // Draws the controller's state; `changes` null: every card anew.
    void redraw(const DashboardCardChanges* changes = nullptr);
    void redrawCards(const QList<HomeWidget>& visible, const DashboardCardChanges* changes);
    void refreshExpandedTile();
    // Registers the shown cards' screen-context modules; `changes` null: every card anew.
    void syncRegistry(const QList<HomeWidget>& visible, const DashboardCardChanges* changes);
    [[nodiscard]] QString snapshotKey(const HomeWidget& card) const;
    [[nodiscard]] WidgetTile::Params tileParams(const HomeWidget& card, bool withHandle);

    DashboardEnvironment m_env;
    std::shared_ptr<DashboardController> m_controller;
    // The screen-context modules this body registered (shape id, else card id).
    QSet<QString> m_registeredKeys;

    Content m_content = Content::compiling;
    PageStates* m_states = nullptr;
    ScopeSwitcherChip* m_scopeChip = nullptr;
    QWidget* m_compiling = nullptr;
    QWidget* m_emptyView = nullptr;
    QScrollArea* m_scroll = nullptr;
    DashboardCardGrid* m_grid = nullptr;
    DashboardBriefingView* m_briefing = nullptr;
    QWidget* m_snack = nullptr;
    StyledTextLabel* m_snackText = nullptr;
    QTimer m_snackTimer;
};

// The desktop home at "/dashboard" and "/scope": waits for the session context, places the
// HomeContextBridge (own workspace, memberships, the active membership's permissions, the scope
// subject) above the body, and publishes its chrome (no title, the view-mode and refresh actions,
// the shell's own toggles left out). "Compiling insights" while the context is read; the
// failure's text, or "Unable to load session", when it cannot be read.
class V2DashboardPage final : public QWidget {
    Q_OBJECT
public:
    explicit V2DashboardPage(DashboardEnvironment environment = {}, QWidget* parent = nullptr);
    ~V2DashboardPage() override;

    [[nodiscard]] bool isLoading() const { return m_session->isLoading(); }
    [[nodiscard]] const std::optional<QString>& loadError() const { return m_session->failure(); }
    // The body once the session context is known; null before and on failure.
    [[nodiscard]] DashboardBody* body() const { return m_body; }
    [[nodiscard]] HomeContextBridge* bridge() const { return m_bridge; }
    [[nodiscard]] PageScaffold* scaffold() const { return m_scaffold; }
    // The top bar's actions as the shell would make them (tests).
    [[nodiscard]] QList<QWidget*> makeActions(QWidget* parent) const;
    [[nodiscard]] QString stateText() const;

private:
    void showSessionPhase();
    [[nodiscard]] QList<std::function<QWidget*(QWidget*)>> actionFactories();
    [[nodiscard]] HomeContextBridge::Fields bridgeFields() const;

    DashboardEnvironment m_env;
    HomeSessionLoad* m_session = nullptr;
    PageScaffold* m_scaffold = nullptr;
    PageStates* m_states = nullptr;
    PhaseSource m_phases;
    QPointer<HomeContextBridge> m_bridge;
    QPointer<DashboardBody> m_body;
};
