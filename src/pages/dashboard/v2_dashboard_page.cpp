#include "pages/dashboard/v2_dashboard_page.h"

#include "widgets/add_widget_entry_point.h"
#include "widgets/chat/screen_context_scope.h"
#include "widgets/dashboard/briefing_view.h"
#include "widgets/dashboard/dashboard_card_grid.h"
#include "widgets/dashboard/dashboard_page_parts.h"
#include "widgets/dashboard/scope_switcher_chip.h"
#include "widgets/dashboard/widget_catalog_drawer.h"

#include "config/env_config.h"
#include "models/home_widget_preview.h"
#include "models/screen_snapshot.h"
#include "services/artifacts/document_format.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/dashboard_config_view_model.h"
#include "state/dashboard_widget_ordering.h"
#include "state/navigation_sink.h"
#include "state/scope_context_view_model.h"
#include "state/screen_context_registry.h"
#include "state/team_context_view_model.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/page_scaffold.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/zoom_scope.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/external_link_policy.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using DashboardPageParts::RefreshButton;

// ---- DashboardBody ------------------------------------------------------------------------------

DashboardBody::DashboardBody(DashboardEnvironment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_controller(m_env.controller)
{
    if (!m_controller) {
        // Nothing to show the cards of: the first load says the dashboard could not be made ready.
        m_controller = std::make_shared<DashboardController>(
            DashboardController::Surface::dashboard, DashboardController::Services{});
    }
    if (!m_env.push) {
        m_env.push = [](const QString& location) { NavigationSink::instance().push(location); };
    }
    if (!m_env.go) {
        m_env.go = [](const QString& location) { NavigationSink::instance().go(location); };
    }
    if (!m_env.isProduction) {
        m_env.isProduction = [] { return EnvConfig::isProduction(); };
    }
    if (!m_env.openUrl) {
        m_env.openUrl = [](const QUrl& url) {
            return ExternalLinkPolicy::checkAndLog(url.toString(), QStringLiteral("V2Dashboard")) &&
                   QDesktopServices::openUrl(url);
        };
    }
    buildFrame();
    DashboardController* controller = m_controller.get();
    connect(controller, &DashboardController::cardsChanged, this,
            [this](const DashboardCardChanges& changes) { redraw(&changes); });
    // A state change alone (busy flags, the phase) redraws no tile unless the cards come in or go.
    connect(controller, &DashboardController::changed, this, [this] {
        const DashboardCardChanges nothing;
        redraw(&nothing);
    });
    // Every tile is given the new audio state; each compares it with what it draws.
    connect(controller, &DashboardController::audioChanged, this, [this] { redraw(nullptr); });
    connect(controller, &DashboardController::streamingChanged, this,
            &DashboardBody::streamingChanged);
    connect(controller, &DashboardController::viewModeChanged, this,
            [this](DashboardViewMode mode) {
                Q_EMIT viewModeChanged(mode);
                redraw();
            });
    connect(controller, &DashboardController::message, this, &DashboardBody::toast);
    redraw();
    QPointer<DashboardBody> self(this);
    // After construction, so that the body already sits under the page's bridge.
    QTimer::singleShot(0, this, [self] {
        if (!self) {
            return;
        }
        const HomeContextBridge* bridge = HomeContextBridge::maybeOf(self);
        if (bridge) {
            const auto follow = [self, bridge] {
                HomeContextBridge::Fields fields = bridge->fields();
                self->m_controller->setPermissionCheck(
                    [fields](const QString& key) { return fields.hasPermission(key); });
            };
            follow();
            connect(bridge, &HomeContextBridge::changed, self, follow);
        }
        self->m_controller->start();
    });
}

DashboardBody::~DashboardBody()
{
    delete m_grid;
    m_grid = nullptr;
    // The modules of the cards go with the page; those others registered stay.
    for (const QString& key : std::as_const(m_registeredKeys)) {
        ScreenContextRegistry::dashboard().unregisterModule(key);
    }
}

void DashboardBody::buildFrame()
{
    setAutoFillBackground(false);
    // paintEvent covers every pixel with the page ground, so nothing beneath is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    QPointer<DashboardBody> chipGuard(this);
    m_scopeChip = new ScopeSwitcherChip(m_env.scope, [chipGuard] {
        if (chipGuard) {
            chipGuard->m_env.go(QStringLiteral("/profile/operates-subjects"));
        }
    });
    auto* chipRow = new QWidget;
    auto* chipLayout = new QHBoxLayout(chipRow);
    chipLayout->setContentsMargins(ZoomScope::pxi(this, 24), ZoomScope::pxi(this, 12),
                                   ZoomScope::pxi(this, 24), 0);
    chipLayout->addWidget(m_scopeChip);
    chipLayout->addStretch(1);
    outer->addWidget(chipRow);
    // The row takes no space while the chip is hidden.
    chipRow->setVisible(!m_scopeChip->isHidden());
    if (m_env.scope) {
        connect(m_env.scope, &ScopeContextViewModel::changed, chipRow,
                [chipRow, chip = m_scopeChip] { chipRow->setVisible(!chip->isHidden()); });
    }
    // The cards keep their tiles across the phases, so every phase but the error is kept; the
    // grid and the briefing are two views of the content, both filled while hidden.
    m_states = new PageStates({.loading = [this] { return m_compiling; },
                               .empty = [this] { return m_emptyView; },
                               .error =
                                   [](const QString& message, const std::function<void()>&) {
                                       StyledTextLabel* text = nullptr;
                                       QWidget* view = DashboardPageParts::errorView(text);
                                       text->setText(message);
                                       return view;
                                   },
                               .keepLoading = true,
                               .keepEmpty = true,
                               .contentView =
                                   [this] {
                                       return viewMode() == DashboardViewMode::briefing
                                                  ? static_cast<QWidget*>(m_briefing)
                                                  : m_scroll;
                                   }});
    outer->addWidget(m_states, 1);
    m_compiling = DashboardPageParts::compilingView();
    m_emptyView = DashboardPageParts::emptyView();
    m_scroll = new QScrollArea;
    ThemedScrollBar::install(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_grid = new DashboardCardGrid;
    m_grid->setAccessibleName(QStringLiteral("Dashboard widgets"));
    m_scroll->setWidget(m_grid);
    QPointer<DashboardBody> body(this);
    DashboardBriefingView::Params briefing;
    briefing.config = m_env.config;
    briefing.moduleShape = m_controller->moduleShapes();
    briefing.requests = m_controller->cardRequests();
    briefing.onOpenRoute = [body](const QString& route) {
        if (body) {
            body->openRoute(route);
        }
    };
    briefing.buildTile = [body](const HomeWidget& card) -> QWidget* {
        return body ? new WidgetTile(body->tileParams(card, false)) : new QWidget;
    };
    briefing.updateTile = [body](QWidget* tile, const HomeWidget& card) {
        if (auto* widgetTile = qobject_cast<WidgetTile*>(tile); widgetTile && body) {
            widgetTile->setParams(body->tileParams(card, false));
        }
    };
    m_briefing = new DashboardBriefingView(std::move(briefing));
    for (QWidget* view : {m_compiling, m_emptyView, static_cast<QWidget*>(m_scroll),
                          static_cast<QWidget*>(m_briefing)}) {
        view->hide();
        view->setParent(m_states);
    }
    // The floating message of the page, over the content at its foot.
    m_snack = new QWidget(this);
    auto* snackLayout = new QHBoxLayout(m_snack);
    snackLayout->setContentsMargins(ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 10),
                                    ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 10));
    m_snackText = new StyledTextLabel(QString(), TextStyles::menuLabel.withWeight(500),
                                      [](const QWidget* w) { return AppTheme::bg(w); });
    m_snackText->setWordWrap(true);
    snackLayout->addWidget(m_snackText);
    struct SnackPaint final : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                auto* w = static_cast<QWidget*>(watched);
                QPainter p(w);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(AppTheme::txtPrimary(w));
                p.drawRoundedRect(w->rect(), ZoomScope::px(w, 8), ZoomScope::px(w, 8));
            }
            return false;
        }
    };
    auto* snackPaint = new SnackPaint;
    snackPaint->setParent(m_snack);
    m_snack->installEventFilter(snackPaint);
    m_snack->hide();
    m_snackTimer.setSingleShot(true);
    m_snackTimer.setInterval(kSnackMs);
    connect(&m_snackTimer, &QTimer::timeout, m_snack, &QWidget::hide);
    m_states->showLoading();
}

QStringList DashboardBody::widgetIds() const
{
    QStringList ids;
    for (const HomeWidget& card : widgets()) {
        ids.append(card.id());
    }
    return ids;
}

QStringList DashboardBody::visibleIds() const
{
    QStringList ids;
    for (const HomeWidget& card : visibleWidgets()) {
        ids.append(card.id());
    }
    return ids;
}

QString DashboardBody::snapshotKey(const HomeWidget& card) const
{
    return m_controller->shapeIdFor(card).value_or(card.id());
}

void DashboardBody::syncRegistry(const QList<HomeWidget>& visible,
                                 const DashboardCardChanges* changes)
{
    ScreenContextRegistry& registry = ScreenContextRegistry::dashboard();
    // Only the cards this change brought or changed describe themselves anew; the others'
    // entries still hold what they show.
    const bool every = !changes || changes->reset;
    QSet<QString> shown;
    for (const HomeWidget& card : visible) {
        const QString key = snapshotKey(card);
        if (key.isEmpty()) {
            continue;
        }
        shown.insert(key);
        if (every || !m_registeredKeys.contains(key) || changes->updated.contains(card.id()) ||
            changes->inserted.contains(card.id())) {
            registry.registerModule(key, ScreenContextScope::moduleFor(card, key));
        }
    }
    for (const QString& key : std::as_const(m_registeredKeys)) {
        if (!shown.contains(key)) {
            registry.unregisterModule(key);
        }
    }
    m_registeredKeys = std::move(shown);
}

WidgetTileAudioState DashboardBody::audioState() const
{
    WidgetTileAudioState state;
    state.playingItemId = m_controller->playingItemId();
    state.positionMs = m_controller->audioPositionMs();
    state.durationMs = m_controller->audioDurationMs();
    state.isLoading = m_controller->isAudioLoading();
    state.isPlaying = m_controller->isAudioPlaying();
    QPointer<DashboardController> controller(m_controller.get());
    state.onToggle = [controller](const HomeWidgetPreviewItem& item) {
        if (controller) {
            controller->toggleAudio(item);
        }
    };
    state.onSeek = [controller](qint64 ms) {
        if (controller) {
            controller->seekAudio(ms);
        }
    };
    return state;
}

WidgetTile::Params DashboardBody::tileParams(const HomeWidget& card, bool withHandle)
{
    QPointer<DashboardBody> self(this);
    const std::optional<QString> shape = m_controller->shapeIdFor(card);
    WidgetTile::Params p;
    p.card = card;
    p.size = sizeFor(card);
    p.isRefreshing = refreshingIds().contains(card.id());
    p.isSticky = m_controller->isSticky(card);
    p.onTap = [self, card] {
        if (self) {
            self->onTileTap(card);
        }
    };
    p.onDismiss = [self, card](bool persistent) {
        if (self) {
            self->onTileDismiss(card, persistent);
        }
    };
    if (shape) {
        const QString s = *shape;
        p.onSizeChange = [self, s](WidgetTileSize size) {
            if (self) {
                self->onSetSize(s, size);
            }
        };
        p.onToggleSticky = [self, s] {
            if (self) {
                self->onToggleSticky(s);
            }
        };
    }
    if (card.supportsResync()) {
        const QString s = shape.value_or(QString());
        const QString id = card.id();
        p.onRefresh = [self, s, id] {
            if (self) {
                self->refreshWidget(s, id);
            }
        };
    }
    if (withHandle) {
        const QString id = card.id();
        p.makeDragHandle = [self, id]() -> QWidget* {
            return new DashboardDragHandle(
                id, [self, id]() -> QWidget* { return self ? self->tileFor(id) : nullptr; },
                [self, id](int step) {
                    if (self) {
                        self->m_controller->moveByStep(id, step);
                    }
                });
        };
    }
    p.onItemTap = [self](const HomeWidgetPreviewItem& item) {
        if (self) {
            self->onItemTap(item);
        }
    };
    p.onOpenRoute = [self](const QString& route) {
        if (self) {
            self->openRoute(route);
        }
    };
    p.audioState = audioState();
    p.requests = m_controller->cardRequests();
    p.openExternal = [self](const QString& url) {
        if (self) {
            self->m_env.openUrl(QUrl(url));
        }
    };
    return p;
}

void DashboardBody::redraw(const DashboardCardChanges* changes)
{
    const QList<HomeWidget> visible = visibleWidgets();
    const std::optional<QString>& failure = m_controller->failure();
    Content content = Content::cards;
    if (failure) {
        content = Content::error;
    } else if (visible.isEmpty() && (!isLoaded() || isStreaming())) {
        content = Content::compiling;
    } else if (visible.isEmpty()) {
        content = Content::empty;
    }
    const bool entered = content != m_content;
    m_content = content;
    // The cards are drawn before their view is brought up: rows put into a hidden view are shown
    // with it and laid out once, where rows put into a shown one are each shown later on their
    // own, laying the whole column out again every time.
    // Entering the cards draws every one.
    redrawCards(visible, entered ? nullptr : changes);
    switch (content) {
    case Content::error:
        m_states->showError(*failure);
        break;
    case Content::compiling:
        m_states->showLoading();
        break;
    case Content::empty:
        m_states->showEmpty();
        break;
    case Content::cards:
        m_states->showContent();
        if (entered) {
            // Every widget just shown asks for its paint by a posted event, which would reach it
            // only after a paint already due (the page's first), and paint the whole view again:
            // handed over now, those requests join the paint that is due.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        }
        break;
    }
    syncRegistry(visible, entered ? nullptr : changes);
}

void DashboardBody::redrawCards(const QList<HomeWidget>& visible,
                                const DashboardCardChanges* changes)
{
    QHash<QString, DashboardCardCell*> previous;
    for (DashboardCardCell* cell : m_grid->cells()) {
        previous.insert(cell->cardId(), cell);
    }
    const bool cards = m_content == Content::cards;
    if (cards && viewMode() == DashboardViewMode::briefing) {
        if (changes && changes->isEmpty()) {
            // The same cards: only the open card's tile takes the new busy state.
            refreshExpandedTile();
        } else {
            DashboardBriefingView::Params params = m_briefing->params();
            params.cards = visible;
            params.config = m_env.config;
            m_briefing->setParams(std::move(params));
        }
    }
    QList<DashboardCardGrid::Section> sections;
    if (cards && viewMode() != DashboardViewMode::briefing) {
        const QList<HomeWidget>& all = widgets();
        QList<int> indices;
        const ModuleShapeLookup shapes = m_controller->moduleShapes();
        for (int i = 0; i < all.size(); ++i) {
            if (shouldRenderHomeWidget(all.at(i), m_env.config.data(), shapes)) {
                indices.append(i);
            }
        }
        const QList<WidgetAreaSection> areas = groupWidgetIndicesByArea(indices, all);
        QList<std::pair<std::optional<QString>, QStringList>> layout;
        for (const WidgetAreaSection& area : areas) {
            QStringList ids;
            for (const int index : area.indices) {
                ids.append(all.at(index).id());
            }
            layout.append(
                {area.area ? std::optional(widgetAreaLabel(*area.area)) : std::nullopt, ids});
        }
        // Cards of this update, or every card when nothing says which.
        const auto touched = [changes](const QString& id) {
            return !changes || changes->reset || changes->updated.contains(id);
        };
        if (changes && !changes->reset && m_grid->holds(layout, viewMode())) {
            // The same cards in the same places: only the tiles of this update change.
            bool refreshed = false;
            for (DashboardCardCell* cell : m_grid->cells()) {
                if (const HomeWidget* card = m_controller->card(cell->cardId());
                    card && touched(cell->cardId())) {
                    cell->refresh(*card, snapshotKey(*card), tileParams(*card, true));
                    refreshed = true;
                }
            }
            if (refreshed) {
                m_grid->relayout();
            }
            return;
        }
        QPointer<DashboardBody> self(this);
        for (const WidgetAreaSection& area : areas) {
            DashboardCardGrid::Section section;
            if (area.area) {
                section.label = widgetAreaLabel(*area.area);
            }
            for (const int index : area.indices) {
                const HomeWidget& card = all.at(index);
                const QString key = snapshotKey(card);
                DashboardCardCell* cell = previous.take(card.id());
                if (!cell) {
                    const QString targetId = card.id();
                    cell = new DashboardCardCell(card, key, tileParams(card, true),
                                                 [self, targetId](const QString& draggedId) {
                                                     if (self) {
                                                         self->dropCard(draggedId, targetId);
                                                     }
                                                 });
                } else if (touched(card.id())) {
                    cell->refresh(card, key, tileParams(card, true));
                }
                section.cells.append(cell);
            }
            sections.append(section);
        }
    }
    for (DashboardCardCell* gone : std::as_const(previous)) {
        // Its module goes now; the cell itself later, as a tile's own callback may be running.
        gone->detach();
        gone->hide();
        gone->setParent(nullptr);
        gone->deleteLater();
    }
    m_grid->setSections(std::move(sections), viewMode());
}

void DashboardBody::refreshExpandedTile()
{
    ExpandedTabbedView* expanded = m_briefing->expandedView();
    auto* tile = expanded ? qobject_cast<WidgetTile*>(expanded->todayTile()) : nullptr;
    const HomeWidget* card = tile ? m_controller->card(expanded->cardId()) : nullptr;
    if (card) {
        tile->setParams(tileParams(*card, false));
    }
}

int DashboardBody::columnCount() const
{
    return m_grid->columns();
}

QStringList DashboardBody::sectionLabels() const
{
    return m_grid->labels();
}

WidgetTile* DashboardBody::tileFor(const QString& cardId) const
{
    if (viewMode() == DashboardViewMode::briefing) {
        ExpandedTabbedView* expanded = m_briefing->expandedView();
        return expanded && expanded->cardId() == cardId
                   ? qobject_cast<WidgetTile*>(expanded->todayTile())
                   : nullptr;
    }
    for (DashboardCardCell* cell : m_grid->cells()) {
        if (cell->cardId() == cardId) {
            return cell->tile();
        }
    }
    return nullptr;
}

QString DashboardBody::contentText() const
{
    switch (m_content) {
    case Content::compiling:
        return QStringLiteral("Compiling insights");
    case Content::error:
        return error().value_or(QString());
    case Content::empty:
        return QStringLiteral("Quiet for now");
    case Content::cards:
        break;
    }
    return {};
}

QString DashboardBody::snackText() const
{
    return m_snack->isVisible() || m_snackTimer.isActive() ? m_snackText->text() : QString();
}

void DashboardBody::toast(const QString& message)
{
    m_snackText->setText(message);
    m_snack->setAccessibleName(message);
    const int maxWidth = std::min(width() - ZoomScope::pxi(this, 48), ZoomScope::pxi(this, 560));
    m_snack->setFixedWidth(std::max(ZoomScope::pxi(this, 200), maxWidth));
    m_snack->adjustSize();
    m_snack->move((width() - m_snack->width()) / 2,
                  height() - m_snack->height() - ZoomScope::pxi(this, 24));
    m_snack->show();
    m_snack->raise();
    m_snackTimer.start();
}

void DashboardBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_snack->isVisible()) {
        m_snack->move((width() - m_snack->width()) / 2,
                      height() - m_snack->height() - ZoomScope::pxi(this, 24));
    }
}

void DashboardBody::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
}

// ---- Actions ------------------------------------------------------------------------------------

void DashboardBody::onTileTap(const HomeWidget& card)
{
    if (const std::optional<QString> location = m_controller->tap(card)) {
        m_env.push(*location);
    }
}

void DashboardBody::onItemTap(const HomeWidgetPreviewItem& item)
{
    if (item.route()) {
        openRoute(*item.route());
    }
}

void DashboardBody::openRoute(const QString& route)
{
    if (route.isEmpty()) {
        return;
    }
    const QUrl url(route);
    if (url.scheme() == u"http" || url.scheme() == u"https") {
        m_env.openUrl(url);
        return;
    }
    m_env.push(route);
}

QCoro::Task<void> DashboardBody::openWidgetCatalog()
{
    QPointer<DashboardBody> self(this);
    std::function<void()> onChanged = [self] {
        if (self) {
            self->refreshWidgets();
        }
    };
    if (m_env.openCatalog) {
        co_await m_env.openCatalog(this, std::move(onChanged));
        co_return;
    }
    DashboardEditing::Options options;
    options.config = m_env.config;
    options.requests = m_controller->cardRequests();
    options.showMessage = [self](const QString& message) {
        if (self) {
            self->toast(message);
        }
    };
    co_await showWidgetCatalogDrawerWith(this, std::move(onChanged), std::move(options));
}

QList<std::pair<QString, QString>> DashboardBody::overflowEntries(bool demo, bool production)
{
    QList<std::pair<QString, QString>> entries{
        {QStringLiteral("reset"), QStringLiteral("Reset to default")}};
    if (demo || !production) {
        entries.append({QStringLiteral("setup-lab"), QStringLiteral("See how setup works")});
    }
    if (demo) {
        entries.append({QStringLiteral("why-quobel"), QStringLiteral("Why Quobel")});
    }
    return entries;
}

QList<std::pair<QString, QString>> DashboardBody::overflowEntries() const
{
    return overflowEntries(m_env.team && m_env.team->isActiveWorkspaceDemo(), m_env.isProduction());
}

QCoro::Task<void> DashboardBody::chooseOverflow(QString value)
{
    if (value == u"reset") {
        co_await resetDashboard();
    } else if (value == u"setup-lab") {
        m_env.go(QStringLiteral("/_dev/onboarding-lab"));
    } else if (value == u"why-quobel" && m_env.artifactPanel) {
        ArtifactPanelController* panel = m_env.artifactPanel;
        try {
            co_await panel->openFromUrl(QStringLiteral("/demo/pitch-document?format=md"),
                                        QStringLiteral("Why Quobel"), DocumentFormat::markdown);
        } catch (const std::exception& error) {
            // The panel shows the failure itself.
            consolePrint(lcDash(), QStringLiteral("[V2Dashboard] Why Quobel failed: ") +
                                       QString::fromUtf8(error.what()));
        }
    }
}

QCoro::Task<void> DashboardBody::resetDashboard()
{
    QPointer<DashboardBody> self(this);
    ElegantConfirmOptions options;
    options.body = QStringLiteral("Resets your layout to the default for this account. Your "
                                  "customizations will be discarded.");
    options.cancelLabel = QStringLiteral("Cancel");
    options.destructive = true;
    const std::optional<bool> confirmed = co_await showElegantConfirm(
        this, QStringLiteral("Reset dashboard?"), QStringLiteral("Reset"), options);
    // The dialog's answer arrives from the event loop: the page may have gone meanwhile.
    if (!self || confirmed != std::optional<bool>(true)) {
        co_return;
    }
    co_await m_controller->resetLayout();
}

// ---- V2DashboardPage ----------------------------------------------------------------------------

V2DashboardPage::V2DashboardPage(DashboardEnvironment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    QPointer<V2DashboardPage> self(this);
    m_states = new PageStates({.loading = [] { return DashboardPageParts::compilingView(); },
                               .error =
                                   [](const QString& message, std::function<void()>) {
                                       StyledTextLabel* text = nullptr;
                                       QWidget* view = DashboardPageParts::errorView(text);
                                       text->setText(message);
                                       return view;
                                   },
                               .content = [self]() -> QWidget* {
                                   self->m_body = new DashboardBody(self->m_env);
                                   self->m_bridge =
                                       new HomeContextBridge(self->bridgeFields(), self->m_body);
                                   return self->m_bridge;
                               }});
    PageChrome chrome;
    chrome.hideShellToggles = true;
    chrome.actions = PageChrome::makeActions(actionFactories());
    m_scaffold = new PageScaffold(m_states, chrome);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    if (m_env.scope) {
        connect(m_env.scope, &ScopeContextViewModel::changed, this, [self] {
            if (self && self->m_bridge) {
                self->m_bridge->setFields(self->bridgeFields());
            }
        });
    }
    m_session =
        new HomeSessionLoad({.cached = m_env.cachedSession, .fetch = m_env.fetchSession}, this);
    m_phases.phase = [session = m_session] {
        if (session->phase() == HomeSessionLoad::Phase::loading) {
            return PageStates::Phase::loading;
        }
        return session->phase() == HomeSessionLoad::Phase::failed ? PageStates::Phase::error
                                                                  : PageStates::Phase::content;
    };
    m_phases.errorText = [session = m_session] {
        return session->failure().value_or(QStringLiteral("Unable to load session"));
    };
    // The actions follow the body from now on.
    m_phases.contentShown = [this] {
        PageChrome chrome = m_scaffold->chrome();
        chrome.actions = PageChrome::makeActions(QList<PageChrome::ActionFactory>(*chrome.actions));
        m_scaffold->setChrome(chrome);
    };
    connect(m_session, &HomeSessionLoad::changed, this, &V2DashboardPage::showSessionPhase);
    m_session->load();
}

V2DashboardPage::~V2DashboardPage() = default;

QList<std::function<QWidget*(QWidget*)>> V2DashboardPage::actionFactories()
{
    // The chrome is published to the shell's bar, which may build it after the page is gone:
    // its buttons then do nothing, and what they show is read through guards.
    QPointer<V2DashboardPage> self(this);
    const auto body = [self]() -> DashboardBody* { return self ? self->m_body.data() : nullptr; };
    // The dashboard's menu under its button.
    const auto overflow = [body](QWidget* anchor) {
        DashboardBody* b = body();
        if (!b) {
            return;
        }
        QList<ElegantPopupItem> items;
        for (const auto& [value, label] : b->overflowEntries()) {
            ElegantPopupItem item;
            item.value = value;
            item.label = label;
            item.icon = value == u"reset"       ? AppIcons::refreshCw
                        : value == u"setup-lab" ? AppIcons::settings
                                                : AppIcons::fileText;
            items.append(item);
        }
        ElegantPopupOptions options;
        options.align = PopupAlign::end;
        // The menu may answer after the body was rebuilt.
        (void)showElegantPopup(
            anchor, items, b, [b](const QVariant& value) { b->chooseOverflow(value.toString()); },
            options);
    };
    return {
        [body](QWidget* parent) -> QWidget* {
            return new AddWidgetEntryPoint(
                [body] {
                    if (DashboardBody* b = body()) {
                        b->refreshWidgets();
                    }
                },
                parent);
        },
        [self, body](QWidget* parent) -> QWidget* {
            // Offered only while the configuration allows editing; follows it.
            QPointer<DashboardConfigViewModel> config = self ? self->m_env.config : nullptr;
            const ScreenAction action{.icon = AppIcons::pencil,
                                      .accessibleName = QStringLiteral("Edit widgets"),
                                      .onPressed =
                                          [body] {
                                              if (DashboardBody* b = body()) {
                                                  b->openWidgetCatalog();
                                              }
                                          },
                                      .visible = [config] { return config && config->canEdit(); }};
            TopBarIconButton* edit = ScreenFrame::actionButton(action, self, parent);
            if (config) {
                connect(config, &DashboardConfigViewModel::changed, edit,
                        [edit, action] { ScreenFrame::applyActionState(edit, action); });
            }
            return edit;
        },
        [self, body](QWidget* parent) -> QWidget* {
            const auto mode = [body] {
                DashboardBody* b = body();
                return b ? b->viewMode() : DashboardViewMode::briefing;
            };
            const ScreenAction action{
                .icon = AppIcons::fileText,
                .onPressed =
                    [body] {
                        if (DashboardBody* b = body()) {
                            b->setViewMode(DashboardViewModes::next(b->viewMode()));
                        }
                    },
                .currentIcon =
                    [mode] {
                        return DashboardPageParts::iconFor(DashboardViewModes::next(mode()));
                    },
                .currentName = [mode] { return DashboardPageParts::switchTip(mode()); }};
            TopBarIconButton* button = ScreenFrame::actionButton(action, self, parent);
            if (DashboardBody* b = body()) {
                connect(b, &DashboardBody::viewModeChanged, button,
                        [button, action] { ScreenFrame::applyActionState(button, action); });
            }
            return button;
        },
        [body](QWidget* parent) -> QWidget* {
            auto* button = new RefreshButton(!body() || body()->isStreaming(), [body] {
                if (DashboardBody* b = body()) {
                    b->refreshWidgets();
                }
            });
            button->setParent(parent);
            if (DashboardBody* b = body()) {
                connect(b, &DashboardBody::streamingChanged, button,
                        [button](bool busy) { button->setBusy(busy); });
            }
            return button;
        },
        [self, overflow](QWidget* parent) -> QWidget* {
            return ScreenFrame::actionButton(
                {.icon = AppIcons::moreHorizontal,
                 .accessibleName = QStringLiteral("More dashboard options"),
                 .onPressedAt = overflow},
                self, parent);
        },
    };
}

void V2DashboardPage::showSessionPhase()
{
    applyPhase(m_states, m_phases);
}

HomeContextBridge::Fields V2DashboardPage::bridgeFields() const
{
    HomeContextBridge::Fields fields;
    if (const std::optional<SessionContext>& session = m_session->session()) {
        fields.hasOwnWorkspace = session->hasOwnWorkspace();
        fields.hasTeamMemberships = !session->teamMembershipsOrEmpty().isEmpty();
        fields.teamMemberships = session->teamMemberships();
    }
    if (m_env.team) {
        fields.activeMembership = m_env.team->currentTeam();
        fields.permissions = m_env.team->permissions();
    }
    if (m_env.scope) {
        fields.currentSubject = m_env.scope->currentSubject();
    }
    return fields;
}

QString V2DashboardPage::stateText() const
{
    if (m_session->isLoading()) {
        return QStringLiteral("Compiling insights");
    }
    if (!m_body) {
        return m_states->errorMessage();
    }
    return m_body->contentText();
}

QList<QWidget*> V2DashboardPage::makeActions(QWidget* parent) const
{
    QList<QWidget*> actions;
    for (const auto& factory : *m_scaffold->chrome().actions) {
        actions.append(factory(parent));
    }
    return actions;
}
