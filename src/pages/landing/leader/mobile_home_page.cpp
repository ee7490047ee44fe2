#include "pages/landing/leader/mobile_home_page.h"

#include "config/brand_config.h"
#include "pages/landing/leader/mobile_home_rules.h"
#include "pages/landing/leader/profile_avatar_circle.h"
#include "services/auth_service.h"
#include "services/chat_service.h"
#include "services/dio_client.h"
#include "services/file_logger.h"
#include "services/http_request.h"
#include "services/service_locator.h"
#include "state/dashboard/widget_orchestrator.h"
#include "services/widget_permission_filter.h"
#include "state/dashboard_config_view_model.h"
#include "state/dashboard_view_mode.h"
#include "state/dashboard_widget_ordering.h"
#include "state/drill_route.h"
#include "state/floating_composer_metrics.h"
#include "state/floating_composer_session.h"
#include "state/navigation_sink.h"
#include "state/scope_context_view_model.h"
#include "state/team_context_view_model.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/mobile_rail.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/team_pill.h"
#include "theme/ui/shell/widget_failure_toast_observer.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/window_caption_metrics.h"
#include "theme/zoom_scope.h"
#include "utils/console.h"
#include "utils/external_link_policy.h"
#include "utils/uri_components.h"
#include "widgets/add_widget_entry_point.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/dashboard/reorder_widgets_sheet.h"
#include "widgets/dashboard/widget_catalog_drawer.h"
#include "widgets/home/home_context_bridge.h"
#include "widgets/home_v2/mobile_widget_carousel.h"
#include "widgets/prompt_suggestions.h"
#include "widgets/team_switch_modal.h"

#include <QDesktopServices>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {
QColor primaryText(const QWidget* w)
{
    return AppTheme::txtPrimary(w);
}

QColor secondaryText(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

std::optional<QString> registeredModuleShape(const QString& moduleId)
{
    try {
        return ServiceLocator::instance().widgetOrchestrator().getShapeIdForModule(moduleId);
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

QString errorText(const std::exception& failure)
{
    return QString::fromUtf8(failure.what());
}

// One line of the details panel: a 16 px icon and a 13 px secondary text.
QWidget* detailsLine(const AppIcon& icon, StyledTextLabel*& label)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new LineIconView(icon, 16, secondaryText));
    label = new StyledTextLabel(QString(), TextStyles::compactText, secondaryText);
    layout->addWidget(label, 1);
    return row;
}
} // namespace

QString MobileHomePage::reportingText()
{
    return DashboardFailureCopy::reporting();
}

QString MobileHomePage::deliveredText()
{
    return DashboardFailureCopy::delivered();
}

QString MobileHomePage::queuedText()
{
    return DashboardFailureCopy::queued();
}

MobileHomePage::MobileHomePage(Inputs inputs, Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_env(std::move(environment))
    , m_chatService(std::make_unique<ChatService>())
{
    if (!m_env.go) {
        m_env.go = [](const QString& location) { NavigationSink::instance().go(location); };
    }
    if (!m_env.push) {
        m_env.push = [](const QString& location) { NavigationSink::instance().push(location); };
    }
    if (!m_env.openUrl) {
        m_env.openUrl = [](const QUrl& url) {
            return ExternalLinkPolicy::checkAndLog(url.toString(), QStringLiteral("MobileHome")) &&
                   QDesktopServices::openUrl(url);
        };
    }
    if (!m_env.user) {
        m_env.user = [] { return ServiceLocator::instance().authService().currentUser(); };
    }
    if (!m_env.session) {
        m_env.session = [] { return ServiceLocator::instance().authService().sessionContext(); };
    }
    if (!m_env.expanded) {
        QPointer<MobileHomePage> self(this);
        m_env.expanded = [self] { return self && WidgetResponsive::isWindowExpanded(self); };
    }
    if (!m_env.openReorderSheet) {
        m_env.openReorderSheet = showReorderWidgetsSheet;
    }
    if (!m_env.openWidgetCatalog) {
        m_env.openWidgetCatalog = showWidgetCatalogDrawer;
    }
    if (!m_env.openAddWidget) {
        m_env.openAddWidget = showAddWidgetChatModal;
    }
    setAccessibleName(tr("Home"));

    // 1. The details panel and the prompt fade.
    m_expandAnimation = new QVariantAnimation(this);
    m_expandAnimation->setDuration(kExpandMs);
    m_expandAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    m_expandAnimation->setStartValue(0.0);
    m_expandAnimation->setEndValue(1.0);
    m_promptsFadeAnimation = new QVariantAnimation(this);
    m_promptsFadeAnimation->setDuration(kPromptsFadeMs);
    m_promptsFadeAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    m_promptsFadeAnimation->setStartValue(0.0);
    m_promptsFadeAnimation->setEndValue(1.0);
    m_promptsFade = 1;
    connect(m_promptsFadeAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) {
                m_promptsFade = value.toDouble();
                if (m_prompts) {
                    m_prompts->setOpacity(m_promptsFade);
                }
            });

    buildFrame();
    connect(m_expandAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (m_details) {
            const double t = v.toDouble();
            m_details->setMaximumHeight(static_cast<int>(m_details->sizeHint().height() * t));
            m_details->setVisible(t > 0);
        }
    });
    if (m_env.config) {
        connect(m_env.config, &DashboardConfigViewModel::changed, this,
                [this] { onDashboardConfigChanged(); });
    }
    connect(&FloatingComposerMetrics::instance(), &FloatingComposerMetrics::composerHeightChanged, this,
            [this] { refresh(); });

    // 3. The conversation record; 4. the feed after the first frame; 5. the freshness watch.
    loadConversation();
    QTimer::singleShot(0, this, [this] { afterFirstFrame(); });
    startFreshnessWatch();
    refresh();
}

MobileHomePage::~MobileHomePage()
{
    if (WidgetOrchestrator* orchestrator = registeredOrchestrator()) {
        orchestrator->removeUpdateListener(this);
        // Only a watch this page started: the count is shared with other pages.
        if (m_freshnessStarted) {
            orchestrator->stopFreshnessWatch();
        }
        consolePrint(QStringLiteral("[ChatHomePage] Unsubscribed from widget updates"));
    } else {
        consolePrint(QStringLiteral("[ChatHomePage] No orchestrator to unsubscribe from"));
    }
    if (m_env.config) {
        disconnect(m_env.config, nullptr, this, nullptr);
    }
}

void MobileHomePage::setConversationId(const std::optional<QString>& conversationId)
{
    if (conversationId == m_inputs.conversationId) {
        return;
    }
    m_inputs.conversationId = conversationId;
    ++m_chatKey;
    m_conversation.reset();
    rebuildChat();
    refresh();
}

QStringList MobileHomePage::cardIds() const
{
    QStringList ids;
    for (const auto& card : m_cards) {
        ids.append(card.id());
    }
    return ids;
}

// ---- Derived conditions ---------------------------------------------------------------------

bool MobileHomePage::expandedLayout() const
{
    return m_env.expanded && m_env.expanded();
}

bool MobileHomePage::hasVisibleWidgets() const
{
    const DashboardConfigViewModel* config = m_env.config.data();
    return std::any_of(m_cards.cbegin(), m_cards.cend(), [config](const HomeWidget& card) {
        return shouldRenderHomeWidget(card, config, registeredModuleShape);
    });
}

bool MobileHomePage::shouldShowPrompts() const
{
    if (expandedLayout()) {
        return !m_inputs.conversationId;
    }
    return !m_inputs.conversationId && !m_isLoading && !hasVisibleWidgets();
}

bool MobileHomePage::shouldShowWidgets() const
{
    return !expandedLayout() && !m_inputs.conversationId && hasVisibleWidgets();
}

bool MobileHomePage::shouldShowCarousel() const
{
    return !expandedLayout() && !m_inputs.conversationId &&
           (hasVisibleWidgets() || m_isLoading || m_failureMessage.has_value());
}

bool MobileHomePage::shouldCenterMonogram() const
{
    return !m_isLoading && !shouldShowWidgets() && !shouldShowPrompts();
}

bool MobileHomePage::canEditDashboard() const
{
    return m_env.config && m_env.config->canEdit();
}

bool MobileHomePage::showsFailureCard() const
{
    return shouldShowCarousel() && m_failureMessage.has_value();
}

bool MobileHomePage::showsEmptyFeed() const
{
    return !m_inputs.conversationId && !shouldShowCarousel();
}

QString MobileHomePage::emptyHeadline() const
{
    const WidgetOrchestrator* orchestrator = registeredOrchestrator();
    return orchestrator && orchestrator->dismissedCount() > 0
               ? QStringLiteral("All caught up.")
               : QStringLiteral("Nothing on your radar yet.");
}

QString MobileHomePage::emptyFollowUp() const
{
    const WidgetOrchestrator* orchestrator = registeredOrchestrator();
    return orchestrator && orchestrator->dismissedCount() > 0
               ? QStringLiteral("Anything else you want me to keep an eye on? Tell me what's on "
                                "your mind.")
               : QStringLiteral("Tell me what you're chasing — goals, competitors, signals to "
                                "watch — and I'll start surfacing things worth your time.");
}

double MobileHomePage::feedBottomInset() const
{
    return MobileHomeRules::feedBottomInset(expandedLayout(),
                                            FloatingComposerMetrics::instance().composerHeight());
}

double MobileHomePage::monogramTargetTop() const
{
    if (!shouldCenterMonogram() || !m_feedArea) {
        return 64;
    }
    const double height = m_feedArea->height() / std::max(ZoomScope::of(this), 0.01);
    return (height - feedBottomInset() - kMonogramSize) / 2.0;
}

double MobileHomePage::monogramScale() const
{
    return MobileHomeRules::monogramScale(m_scrollOffset);
}

double MobileHomePage::monogramOpacity() const
{
    return MobileHomeRules::monogramOpacity(m_scrollOffset, shouldShowCarousel());
}

QString MobileHomePage::greetingName() const
{
    return m_greetingName;
}

QString MobileHomePage::barTitleText() const
{
    return m_barTitle ? m_barTitle->text() : QString();
}

QString MobileHomePage::detailsTitleText() const
{
    return m_detailsTitle ? m_detailsTitle->text() : QString();
}

QString MobileHomePage::detailsSourceText() const
{
    return m_detailsSource ? m_detailsSource->text() : QString();
}

QString MobileHomePage::detailsCreatedText() const
{
    return m_detailsCreated ? m_detailsCreated->text() : QString();
}

WidgetOrchestrator* MobileHomePage::registeredOrchestrator() const
{
    try {
        return &ServiceLocator::instance().widgetOrchestrator();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

// ---- Start and the feed ---------------------------------------------------------------------

void MobileHomePage::afterFirstFrame()
{
    loadWidgets();
    subscribeToWidgetUpdates();
    if (m_env.scope) {
        m_env.scope->restoreFromStorage();
    }
    if (m_env.config) {
        m_env.config->load();
    }
}

QCoro::Task<void> MobileHomePage::whenOrchestratorReady(
    std::function<void(WidgetOrchestrator* orchestrator)> action, QString failureLine)
{
    QPointer<MobileHomePage> self(this);
    std::optional<QString> failure;
    try {
        WidgetOrchestrator* orchestrator =
            co_await ServiceLocator::instance().widgetOrchestratorAsync();
        if (self) {
            action(orchestrator);
        }
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (failure) {
        consolePrint(failureLine + *failure);
    }
}

void MobileHomePage::startFreshnessWatch()
{
    whenOrchestratorReady(
        [this](WidgetOrchestrator* orchestrator) {
            orchestrator->startFreshnessWatch();
            m_freshnessStarted = true;
        },
        QStringLiteral("[MobileHomePage] freshness watch not started: "));
}

MobileHomePage::PermissionCheck MobileHomePage::permissionCheck() const
{
    const HomeContextBridge* bridge = HomeContextBridge::maybeOf(this);
    if (!bridge) {
        return {};
    }
    HomeContextBridge::Fields fields = bridge->fields();
    return [fields](const QString& key) { return fields.hasPermission(key); };
}

QList<HomeWidget> MobileHomePage::filterAndOrder(QList<HomeWidget> cards,
                                                 const PermissionCheck& check) const
{
    return orderHomeWidgetsForRender(WidgetPermissionFilter::apply(std::move(cards), check),
                                     m_env.config.data(), registeredModuleShape);
}

QCoro::Task<void> MobileHomePage::loadWidgets()
{
    QPointer<MobileHomePage> self(this);
    FileLogger::log(QStringLiteral("[MobileHomePage] _loadWidgets started"));
    const PermissionCheck check = permissionCheck();
    m_isLoading = true;
    refresh();
    std::optional<QString> failure;
    try {
        WidgetOrchestrator* orchestrator =
            co_await ServiceLocator::instance().widgetOrchestratorAsync();
        FileLogger::log(QStringLiteral("[MobileHomePage] WidgetOrchestrator ready"));
        if (!self) {
            co_return;
        }
        QList<HomeWidget> cards = co_await orchestrator->getAllWidgets();
        FileLogger::log(QStringLiteral("[MobileHomePage] getAllWidgets returned ") +
                        QString::number(cards.size()) + QStringLiteral(" widgets"));
        if (!self) {
            co_return;
        }
        cards = self->filterAndOrder(std::move(cards), check);
        QStringList ids;
        for (const auto& card : cards) {
            ids.append(card.id());
        }
        FileLogger::log(QStringLiteral("[MobileHomePage] After filter: ") +
                        QString::number(cards.size()) + QStringLiteral(" widgets, ids: ") +
                        ids.join(QStringLiteral(", ")));
        self->m_cards = std::move(cards);
        self->m_isLoading = false;
        self->refresh();
        self->runPromptsFade(self->m_cards.isEmpty());
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (!failure) {
        co_return;
    }
    consolePrint(QStringLiteral("[ChatHomePage] Error loading widgets: ") + *failure);
    FileLogger::log(QStringLiteral("[MobileHomePage] _loadWidgets ERROR: ") + *failure);
    if (!self) {
        co_return;
    }
    m_isLoading = false;
    refresh();
    runPromptsFade(true);
    co_await handleFetchFailure(*failure, false);
}

void MobileHomePage::subscribeToWidgetUpdates()
{
    whenOrchestratorReady(
        [this](WidgetOrchestrator* orchestrator) {
            // Removed in the destructor, so the raw pointer never outlives the page.
            orchestrator->addUpdateListener(this, [this] { onWidgetsUpdated(); });
            consolePrint(QStringLiteral("[ChatHomePage] Subscribed to widget updates"));
        },
        QStringLiteral("[ChatHomePage] Could not subscribe to widget updates: "));
}

void MobileHomePage::onWidgetsUpdated()
{
    loadWidgetsFromCache();
    WidgetOrchestrator* orchestrator = registeredOrchestrator();
    if (orchestrator && orchestrator->isStreaming() != m_isBackgroundFetching) {
        m_isBackgroundFetching = orchestrator->isStreaming();
        refresh();
    }
}

QCoro::Task<void> MobileHomePage::loadWidgetsFromCache()
{
    QPointer<MobileHomePage> self(this);
    const PermissionCheck check = permissionCheck();
    std::optional<QString> failure;
    WidgetOrchestrator* orchestrator = nullptr;
    try {
        orchestrator = co_await ServiceLocator::instance().widgetOrchestratorAsync();
        if (!self) {
            co_return;
        }
        const GetAllWidgetsOptions options{.skipBackgroundFetch = true};
        QList<HomeWidget> cards = co_await orchestrator->getAllWidgets(options);
        if (!self) {
            co_return;
        }
        self->m_cards = self->filterAndOrder(std::move(cards), check);
        self->m_isLoading = false;
        self->refresh();
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (failure) {
        consolePrint(QStringLiteral("[ChatHomePage] Error reloading widgets: ") + *failure);
        co_return;
    }
    syncFetchFailureState(orchestrator);
    runPromptsFade(m_cards.isEmpty());
}

void MobileHomePage::onDashboardConfigChanged()
{
    if (m_env.config && m_env.config->isLoaded()) {
        m_cards = orderHomeWidgetsForRender(std::move(m_cards), m_env.config.data(),
                                            registeredModuleShape);
    }
    refresh();
}

// ---- The failure card ------------------------------------------------------------------------

QCoro::Task<void> MobileHomePage::syncFetchFailureState(WidgetOrchestrator* orchestrator)
{
    if (!orchestrator) {
        co_return;
    }
    const std::optional<QString> error = orchestrator->lastFetchError();
    const bool fetching = orchestrator->isStreaming();
    if (error && !fetching) {
        co_await handleFetchFailure(*error, true);
        co_return;
    }
    if (error || !m_failureMessage || m_isReportingFailure) {
        if (m_failureMessage == queuedText()) {
            co_await promoteQueuedCopy();
        }
        co_return;
    }
    setFailureMessage(std::nullopt);
}

QCoro::Task<void> MobileHomePage::handleFetchFailure(QString error, bool fromOrchestrator)
{
    if (m_isReportingFailure || m_failureMessage) {
        co_return;
    }
    QPointer<MobileHomePage> self(this);
    m_isReportingFailure = true;
    std::optional<QString> failure;
    try {
        co_await reportAndShow(std::move(error), fromOrchestrator);
    } catch (const std::exception& reportError) {
        failure = errorText(reportError);
    }
    if (self) {
        self->m_isReportingFailure = false;
    }
    if (failure) {
        consolePrint(QStringLiteral("[ChatHomePage] Failure report failed: ") + *failure);
    }
}

QCoro::Task<void> MobileHomePage::reportAndShow(QString error, bool fromOrchestrator)
{
    QPointer<MobileHomePage> self(this);
    setFailureMessage(reportingText());
    const ReportOutcome outcome = co_await DiagnosticsReporter::report(std::move(error));
    if (!self) {
        co_return;
    }
    if (fromOrchestrator && orchestratorRecovered()) {
        setFailureMessage(std::nullopt);
        co_return;
    }
    setFailureMessage(outcome == ReportOutcome::delivered ? deliveredText() : queuedText());
}

bool MobileHomePage::orchestratorRecovered() const
{
    const WidgetOrchestrator* orchestrator = registeredOrchestrator();
    return orchestrator && !orchestrator->lastFetchError();
}

QCoro::Task<void> MobileHomePage::promoteQueuedCopy()
{
    QPointer<MobileHomePage> self(this);
    const std::optional<ReportOutcome> outcome = co_await DiagnosticsReporter::outcomeFor();
    if (self && outcome == ReportOutcome::delivered && m_failureMessage == queuedText()) {
        setFailureMessage(deliveredText());
    }
}

void MobileHomePage::setFailureMessage(std::optional<QString> message)
{
    if (message == m_failureMessage) {
        return;
    }
    m_failureMessage = std::move(message);
    if (m_failureView) {
        m_failureView->rebuildRow(0);
    }
    refresh();
}

// ---- Actions ---------------------------------------------------------------------------------

QCoro::Task<void> MobileHomePage::onRefresh()
{
    QPointer<MobileHomePage> self(this);
    const PermissionCheck check = permissionCheck();
    std::optional<QString> failure;
    try {
        WidgetOrchestrator& orchestrator = ServiceLocator::instance().widgetOrchestrator();
        const GetAllWidgetsOptions options{.forceRefresh = true};
        QList<HomeWidget> cards = co_await orchestrator.getAllWidgets(options);
        if (!self) {
            co_return;
        }
        self->m_cards = self->filterAndOrder(std::move(cards), check);
        self->refresh();
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (failure) {
        consolePrint(QStringLiteral("[ChatHomePage] Refresh failed: ") + *failure);
    }
}

QCoro::Task<void> MobileHomePage::refreshWidget(HomeWidget card)
{
    QPointer<MobileHomePage> self(this);
    const QString id = card.id();
    m_resyncingIds.insert(id);
    refresh();
    std::exception_ptr failure;
    try {
        const QString shapeId = shapeIdForHomeWidget(card, registeredModuleShape).value_or(QString());
        WidgetOrchestrator& orchestrator = ServiceLocator::instance().widgetOrchestrator();
        if (!shapeId.isEmpty()) {
            std::optional<QString> postError;
            try {
                HttpRequest request = HttpRequest::post(QStringLiteral("/dashboard/widgets/") +
                                                        UriComponents::encodePathComponent(shapeId) +
                                                        QStringLiteral("/resync"));
                (void)co_await DioClient::instance().request(std::move(request));
            } catch (const std::exception& error) {
                postError = errorText(error);
            }
            if (postError) {
                consolePrint(QStringLiteral("[MobileHome] widget resync failed shapeId=") +
                             shapeId + QStringLiteral(": ") + *postError);
            }
        }
        co_await orchestrator.refreshModule(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        self->m_resyncingIds.remove(id);
        self->refresh();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void MobileHomePage::dismissWidget(const QString& cardId, bool persistent)
{
    const auto found = std::find_if(m_cards.cbegin(), m_cards.cend(),
                                    [&cardId](const HomeWidget& card) { return card.id() == cardId; });
    if (found == m_cards.cend()) {
        return;
    }
    const HomeWidget card = *found;
    m_dismissingIds.insert(cardId);
    refresh();
    QPointer<MobileHomePage> self(this);
    QTimer::singleShot(kDismissDelayMs, this, [self, cardId] {
        if (!self) {
            return;
        }
        self->m_cards.removeIf([&cardId](const HomeWidget& c) { return c.id() == cardId; });
        self->m_dismissingIds.remove(cardId);
        if (self->m_cards.isEmpty()) {
            self->runPromptsFade(true);
        }
        self->refresh();
    });
    std::optional<QString> shapeId;
    try {
        shapeId = shapeIdForHomeWidget(card, registeredModuleShape);
    } catch (const std::logic_error&) {
        shapeId = card.metadataShapeId();
    }
    if (persistent && shapeId && !shapeId->isEmpty()) {
        hideShape(*shapeId);
        return;
    }
    if (WidgetOrchestrator* orchestrator = registeredOrchestrator()) {
        orchestrator->dismissWidget(cardId);
    }
}

QCoro::Task<void> MobileHomePage::hideShape(QString shapeId)
{
    QPointer<MobileHomePage> self(this);
    QPointer<DashboardConfigViewModel> config = m_env.config;
    bool hidden = false;
    if (config) {
        hidden = co_await config->hide(std::move(shapeId));
    }
    if (hidden || !self) {
        co_return;
    }
    const std::optional<QString> error = config ? config->errorMessage() : std::nullopt;
    showError(self, error && !error->isEmpty() ? *error : QStringLiteral("Couldn't remove widget"));
    co_await self->onRefresh();
}

QCoro::Task<void> MobileHomePage::openReorderSheet()
{
    QPointer<MobileHomePage> self(this);
    QList<std::pair<QString, QString>> titles;
    for (const auto& card : std::as_const(m_cards)) {
        std::optional<QString> shapeId;
        try {
            shapeId = shapeIdForHomeWidget(card, registeredModuleShape);
        } catch (const std::logic_error&) {
            shapeId = card.metadataShapeId();
        }
        const bool known = std::any_of(titles.cbegin(), titles.cend(),
                                       [&shapeId](const auto& e) { return e.first == shapeId; });
        if (shapeId && !shapeId->isEmpty() && !known) {
            titles.append({*shapeId, card.title()});
        }
    }
    const auto onEdit = [self] {
        if (self) {
            self->openWidgetCatalog();
        }
    };
    const bool changed = co_await m_env.openReorderSheet(this, onEdit, std::move(titles));
    if (changed && self) {
        co_await self->onRefresh();
    }
}

QCoro::Task<void> MobileHomePage::openWidgetCatalog()
{
    QPointer<MobileHomePage> self(this);
    const auto onChanged = [self] {
        if (self) {
            self->onRefresh();
        }
    };
    co_await m_env.openWidgetCatalog(this, onChanged);
}

void MobileHomePage::onCardTap(const HomeWidget& card)
{
    std::optional<QString> route = drillRouteFor(card.title(), card.metadata());
    if (!route) {
        route = card.actionRoute();
    }
    if (route && route->isEmpty()) {
        route.reset();
    }
    consolePrint(QStringLiteral("[ChatHomePage] Widget tapped: ") + card.id() +
                 QStringLiteral(" route=") + route.value_or(QStringLiteral("none")));
    if (WidgetOrchestrator* orchestrator = registeredOrchestrator()) {
        orchestrator->handleWidgetTap(card.id());
    }
    if (route) {
        m_env.push(*route);
    }
}

void MobileHomePage::openRoute(const QString& target)
{
    if (target.isEmpty()) {
        return;
    }
    const QUrl url(target);
    const QString scheme = url.scheme().toLower();
    if ((scheme == u"http" || scheme == u"https") && !url.host().isEmpty()) {
        m_env.openUrl(url);
        return;
    }
    m_env.push(target);
}

void MobileHomePage::openSetupRail()
{
    QPointer<MobileHomePage> self(this);
    const auto push = [this](const QString& location) { return pushAction(location); };
    QList<MobileRailItem> items;
    if (canEditDashboard()) {
        items.append({tr("Edit widgets"), std::nullopt, AppIcons::pencil,
                      whileShown([](MobileHomePage* page) { page->openWidgetCatalog(); })});
    }
    items.append({tr("+ widget"), QStringLiteral("assets/icons/magic.svg"), std::nullopt, [self] {
                      if (self) {
                          self->m_env.openAddWidget(self, [self] {
                              if (self) {
                                  self->onRefresh();
                              }
                          });
                      }
                  }});
    items.append({tr("Decisions"), QStringLiteral("assets/icons/automated.svg"), std::nullopt,
                  push(QStringLiteral("/decisions"))});
    items.append({tr("Goals"), QStringLiteral("assets/icons/target.svg"), std::nullopt,
                  push(QStringLiteral("/goals"))});
    items.append({tr("Accounts"), QStringLiteral("assets/icons/account.svg"), std::nullopt,
                  push(QStringLiteral("/settings/accounts"))});
    m_rail = showMobileRail(this, true, std::move(items), push(QStringLiteral("/setup-hub")));
}

void MobileHomePage::openInboxRail()
{
    const auto push = [this](const QString& location) { return pushAction(location); };
    QList<MobileRailItem> items{
        {tr("Alerts"), QStringLiteral("assets/icons/notification.svg"), std::nullopt,
         push(QStringLiteral("/notifications"))},
        {tr("Approvals"), QStringLiteral("assets/icons/check.svg"), std::nullopt,
         push(QStringLiteral("/approvals"))},
        {tr("Amplify"), QStringLiteral("assets/icons/requests.svg"), std::nullopt,
         push(QStringLiteral("/amplify"))},
        {tr("Developments"), QStringLiteral("assets/icons/updates.svg"), std::nullopt,
         push(QStringLiteral("/updates"))},
        {tr("System"), QStringLiteral("assets/icons/activity.svg"), std::nullopt,
         push(QStringLiteral("/settings/accounts"))},
    };
    QList<MobileRailItem> secondary{{tr("Chats"), QStringLiteral("assets/icons/conversation.svg"),
                                     std::nullopt, push(QStringLiteral("/content"))}};
    const auto more = whileShown(
        [](MobileHomePage* page) { page->m_env.go(QStringLiteral("/unified-home/ccc")); });
    m_rail = showMobileRail(this, false, std::move(items), more, std::move(secondary));
}

std::function<void()> MobileHomePage::pushAction(const QString& location)
{
    return whileShown([location](MobileHomePage* page) { page->m_env.push(location); });
}

void MobileHomePage::toggleExpanded()
{
    m_isExpanded = !m_isExpanded;
    m_expandAnimation->stop();
    m_expandAnimation->setDirection(m_isExpanded ? QAbstractAnimation::Forward
                                                 : QAbstractAnimation::Backward);
    m_expandAnimation->start();
    if (m_chevron) {
        m_chevron->setIcon(m_isExpanded ? AppIcons::chevronUp : AppIcons::chevronDown,
                           primaryText);
    }
}

void MobileHomePage::runPromptsFade(bool forward)
{
    const auto direction = forward ? QAbstractAnimation::Forward : QAbstractAnimation::Backward;
    if ((forward && m_promptsFade >= 1.0) || (!forward && m_promptsFade <= 0.0)) {
        return;
    }
    m_promptsFadeAnimation->stop();
    m_promptsFadeAnimation->setDirection(direction);
    m_promptsFadeAnimation->setCurrentTime(
        static_cast<int>(std::round(m_promptsFade * kPromptsFadeMs)));
    m_promptsFadeAnimation->start();
}

void MobileHomePage::handleSwipeEnd(double velocity)
{
    const auto destination = MobileHomeRules::swipeDestination(velocity, expandedLayout());
    if (!destination) {
        return;
    }
    if (*destination == u"/setup-hub") {
        m_env.push(*destination);
    } else {
        m_env.go(*destination);
    }
}

void MobileHomePage::mousePressEvent(QMouseEvent* event)
{
    m_swipe.reset();
    m_swiping = !expandedLayout() && event->button() == Qt::LeftButton;
    if (m_swiping) {
        m_swipe.add(static_cast<qint64>(event->timestamp()), event->position().x());
    }
    QWidget::mousePressEvent(event);
}

void MobileHomePage::mouseMoveEvent(QMouseEvent* event)
{
    if (m_swiping) {
        m_swipe.add(static_cast<qint64>(event->timestamp()), event->position().x());
    }
    QWidget::mouseMoveEvent(event);
}

void MobileHomePage::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_swiping) {
        m_swiping = false;
        m_swipe.add(static_cast<qint64>(event->timestamp()), event->position().x());
        // The tracker measures downwards as positive, here rightwards.
        handleSwipeEnd(m_swipe.velocityAt(static_cast<qint64>(event->timestamp())));
    }
    QWidget::mouseReleaseEvent(event);
}

// ---- Conversation record -----------------------------------------------------------------------

QCoro::Task<void> MobileHomePage::loadConversation()
{
    if (!m_inputs.conversationId) {
        co_return;
    }
    QPointer<MobileHomePage> self(this);
    const QString id = *m_inputs.conversationId;
    const quint64 key = m_chatKey;
    std::optional<QString> failure;
    try {
        co_await m_chatService->initializeConversation(id);
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (!self || key != m_chatKey) {
        co_return;
    }
    if (failure) {
        consolePrint(QStringLiteral("[ChatHomePage] Could not load the conversation: ") + *failure);
        co_return;
    }
    const QList<Message> messages = m_chatService->messages();
    if (messages.isEmpty()) {
        co_return;
    }
    Conversation::Fields fields;
    fields.id = id;
    fields.title = messages.first().content().section(QLatin1Char('\n'), 0, 0);
    fields.source = ConversationSource::Others;
    fields.createdAt = Timestamp::now();
    fields.updatedAt = Timestamp::now();
    m_conversation = Conversation(std::move(fields));
    refresh();
}

// ---- Frame ---------------------------------------------------------------------------------

void MobileHomePage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bg(this));
}

void MobileHomePage::buildFrame()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_topArea = new QWidget;
    auto* top = new QVBoxLayout(m_topArea);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(buildTopBar());
    if (m_inputs.conversationId) {
        top->addWidget(buildDetailsPanel());
    }
    column->addWidget(m_topArea);

    m_mainArea = new QWidget;
    m_mainStack = new QStackedLayout(m_mainArea);
    m_chatHost = new QWidget;
    auto* chatColumn = new QVBoxLayout(m_chatHost);
    chatColumn->setContentsMargins(0, 0, 0, 0);
    m_mainStack->addWidget(m_chatHost);
    m_mainStack->addWidget(buildFeedArea());
    column->addWidget(m_mainArea, 1);
    rebuildChat();
    // Draws nothing: shows a toast for each card that failed to load.
    m_failureObserver = new WidgetFailureToastObserver(this);
}

QWidget* MobileHomePage::buildTopBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("mobileHomeTopBar"));
    if (m_inputs.conversationId) {
        // Its bottom border is painted in eventFilter().
        bar->installEventFilter(this);
        m_topBar = bar;
    }
    bar->setFixedHeight(ZoomScope::pxi(this, kTopBarHeight + 4));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 0);
    row->setSpacing(8);
    if (m_inputs.conversationId) {
        QPointer<MobileHomePage> self(this);
        auto* back = new TopBarIconButton(AppIcons::arrowLeft, tr("Back"), [self] {
            if (self) {
                self->m_env.go(MobileHomeRules::backTarget(self->expandedLayout(),
                                                           self->m_inputs.from));
            }
        });
        back->setIconColor(primaryText);
        m_backButton = back;
        row->addWidget(back);
        row->addWidget(buildTitleRow(), 1);
    } else {
        row->addWidget(buildProfileAvatar());
        auto* middle = new QHBoxLayout;
        middle->addStretch(1);
        if (m_inputs.hasTeamMemberships) {
            middle->addWidget(buildTeamPill());
        }
        middle->addStretch(1);
        row->addLayout(middle, 1);
    }
    row->addWidget(buildInboxButton());
    // The window's caption buttons sit over the top right corner: the bar's own controls end
    // before them.
    row->addWidget(new ScaledGap(0, WindowCaptionMetrics::kButtonsWidth));
    return bar;
}

QWidget* MobileHomePage::buildProfileAvatar()
{
    const std::optional<User> user = m_env.user ? m_env.user() : std::nullopt;
    const std::optional<QString> first =
        MobileHomeRules::firstName(user ? user->name() : std::nullopt);
    auto* group = new InkTapSurface;
    group->setRadius(CornerRadii::all(24));
    group->setAccessibleName(tr("Open setup"));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 6, 0);
    row->setSpacing(10);
    row->addWidget(new ProfileAvatarCircle(user ? user->avatar().value_or(QString()) : QString()));
    const HomeContextBridge* bridge = HomeContextBridge::maybeOf(this);
    const bool hasMemberships = bridge && bridge->teamMemberships() &&
                                !bridge->teamMemberships()->isEmpty();
    if (!hasMemberships) {
        auto* greeting = new QWidget;
        greeting->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* lines = new QVBoxLayout(greeting);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(0);
        lines->addWidget(new StyledTextLabel(
            QStringLiteral("namaste,"), TextStyles::labelSmall.withSpacing(0.0).withHeight(1.3),
            [](const QWidget* w) {
                QColor c = AppTheme::txtSecondary(w);
                c.setAlphaF(c.alphaF() * 0.8);
                return c;
            }));
        m_greetingName = first.value_or(QStringLiteral("there"));
        lines->addWidget(
            new StyledTextLabel(m_greetingName, TextStyles::sheetHeading, primaryText));
        row->addWidget(greeting);
        m_greeting = greeting;
    }
    group->setOnTap(whileShown([](MobileHomePage* page) { page->openSetupRail(); }));
    m_avatarGroup = group;
    return group;
}

QWidget* MobileHomePage::buildTeamPill()
{
    // The session as it is when the pill is built.
    const std::optional<SessionContext> session = m_env.session ? m_env.session() : std::nullopt;
    QPointer<MobileHomePage> self(this);
    auto* pill = new TeamPill(
        m_env.team.data(),
        [self, session] {
            if (self) {
                self->showTeamSwitchModal(session);
            }
        },
        TeamPill::Options{.compact = true}, nullptr, [session] { return session; });
    m_teamPill = pill;
    return pill;
}

QCoro::Task<void> MobileHomePage::showTeamSwitchModal(std::optional<SessionContext> session)
{
    if (!session || session->teamMembershipsOrEmpty().isEmpty()) {
        co_return;
    }
    const QList<SessionTeamMembership> teams = session->teamMembershipsOrEmpty();
    QPointer<TeamContextViewModel> team = m_env.team;
    ElegantDraggableSheetBuilder builder = [teams, team](QWidget*, ElegantSheetScrollLink* scroll) {
        return new TeamSwitchModal(teams, team.data(), scroll);
    };
    (void)co_await showElegantDraggableSheet(this, std::move(builder));
}

QWidget* MobileHomePage::buildInboxButton()
{
    auto* button = new InkTapSurface;
    button->setRadius(CornerRadii::all(20));
    button->setAccessibleName(tr("Inbox"));
    button->setToolTip(tr("Inbox"));
    auto* box = new QHBoxLayout(button);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new AssetIconView(QStringLiteral("assets/icons/ccc.svg"), 24, primaryText),
                   0, Qt::AlignCenter);
    button->setPadding(QMarginsF(8, 8, 8, 8));
    button->setOnTap(whileShown([](MobileHomePage* page) { page->openInboxRail(); }));
    m_inboxButton = button;
    return button;
}

QWidget* MobileHomePage::buildTitleRow()
{
    auto* row = new InkTapSurface;
    row->setRadius(CornerRadii::all(8));
    row->setAccessibleName(tr("Conversation details"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_barTitle = new StyledTextLabel(QString(), TextStyles::sheetHeading, primaryText);
    m_barTitle->setWordWrap(false);
    layout->addWidget(m_barTitle, 1);
    m_chevron = new LineIconView(AppIcons::chevronDown, 20, primaryText);
    layout->addWidget(m_chevron);
    row->setPadding(QMarginsF(6, 6, 6, 6));
    row->setOnTap(whileShown([](MobileHomePage* page) { page->toggleExpanded(); }));
    m_titleRow = row;
    return row;
}

QWidget* MobileHomePage::buildDetailsPanel()
{
    m_details = new QWidget;
    m_details->setObjectName(QStringLiteral("conversationDetails"));
    m_details->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(m_details);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    m_detailsTitle =
        new StyledTextLabel(QString(), TextStyles::rowHeading.withSpacing(0.0), primaryText);
    m_detailsTitle->setWordWrap(true);
    column->addWidget(m_detailsTitle);
    column->addSpacing(12);
    column->addWidget(detailsLine(AppIcons::messageSquare, m_detailsSource));
    column->addSpacing(8);
    column->addWidget(detailsLine(AppIcons::clock, m_detailsCreated));
    m_details->setMaximumHeight(0);
    m_details->setVisible(false);
    m_details->installEventFilter(this);
    return m_details;
}

QWidget* MobileHomePage::buildFeedArea()
{
    m_feedArea = new QWidget;
    m_feedArea->setObjectName(QStringLiteral("feedArea"));
    m_feedArea->installEventFilter(this);

    m_monogram = new AssetIconView(BrandConfig::asset(QStringLiteral("monogram.svg")),
                                   kMonogramSize, [](const QWidget* w) {
                                       QColor c = AppTheme::txtPrimary(w);
                                       c.setAlphaF(c.alphaF() * 0.6);
                                       return c;
                                   });
    m_monogram->setParent(m_feedArea);
    m_monogram->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* fade = new QGraphicsOpacityEffect(m_monogram);
    m_monogram->setGraphicsEffect(fade);
    m_monogramMove = new QVariantAnimation(this);
    m_monogramMove->setDuration(500);
    m_monogramMove->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_monogramMove, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_monogramTop = v.toDouble();
        placeFeedLayers();
    });

    QPointer<MobileHomePage> self(this);
    m_carousel = new MobileWidgetCarousel(m_feedArea);

    m_failureView = new LazyListView(m_feedArea);
    m_failureView->setAccessibleName(tr("Home cards"));
    m_failureView->setPadding(QMarginsF(16, 16, 16, 16));
    m_failureView->setRowBuilder([this](int) { return buildFailureCard(); });
    m_failureView->setOnRefresh([self]() -> QCoro::Task<void> {
        if (self) {
            co_await self->onRefresh();
        }
    });
    m_failureView->resetRows(1);

    m_emptyView = new LazyListView(m_feedArea);
    m_emptyView->setAccessibleName(tr("Home"));
    m_emptyView->setRowBuilder([this](int) { return buildEmptyWidgetState(); });
    m_emptyView->setOnRefresh([self]() -> QCoro::Task<void> {
        if (self) {
            co_await self->onRefresh();
        }
    });
    m_emptyView->resetRows(1);
    connect(m_emptyView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        m_scrollOffset = value;
        if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(m_monogram->graphicsEffect())) {
            fade->setOpacity(monogramOpacity());
        }
        placeFeedLayers();
    });
    return m_feedArea;
}

QWidget* MobileHomePage::buildFailureCard()
{
    auto* card = new ElegantCard;
    card->setRadius(6);
    card->setAccessibleName(m_failureMessage.value_or(QString()));
    card->bodyLayout()->setContentsMargins(12, 12, 12, 12);
    auto* message = new StyledTextLabel(m_failureMessage.value_or(QString()),
                                        TextStyles::fieldText.withSpacing(0.0), primaryText);
    message->setWordWrap(true);
    card->bodyLayout()->addWidget(message);
    card->bodyLayout()->addSpacing(8);
    card->bodyLayout()->addWidget(new StyledTextLabel(QStringLiteral("Pull down to try again."),
                                                      TextStyles::caption, secondaryText));
    return card;
}

QWidget* MobileHomePage::buildEmptyWidgetState()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* block = new InkTapSurface;
    block->setRadius(CornerRadii::all(16));
    block->setAccessibleName(emptyHeadline());
    auto* inner = new QVBoxLayout(block);
    inner->setSpacing(0);
    const bool caughtUp = emptyHeadline() == u"All caught up.";
    inner->addWidget(new LineIconView(caughtUp ? AppIcons::circleCheck : AppIcons::lightbulb, 44,
                                      [](const QWidget* w) {
                                          QColor c = AppTheme::txtSecondary(w);
                                          c.setAlphaF(c.alphaF() * 0.4);
                                          return c;
                                      }),
                     0, Qt::AlignHCenter);
    inner->addSpacing(16);
    auto* headline = new StyledTextLabel(
        emptyHeadline(), TextStyles::nameTitle.withSpacing(0.0).withHeight(1.35), primaryText);
    headline->setAlignment(Qt::AlignHCenter);
    headline->setWordWrap(true);
    inner->addWidget(headline);
    inner->addSpacing(10);
    auto* follow =
        new StyledTextLabel(emptyFollowUp(), TextStyles::fieldText.withSpacing(0.0), secondaryText);
    follow->setAlignment(Qt::AlignHCenter);
    follow->setWordWrap(true);
    inner->addWidget(follow);
    block->setPadding(QMarginsF(16, 16, 16, 16));
    QPointer<FloatingComposerSession> composer = m_env.composer;
    block->setOnTap([composer] {
        if (composer) {
            composer->focus();
        }
    });
    auto* blockBox = new QVBoxLayout;
    blockBox->setContentsMargins(24, 32, 24, 32);
    blockBox->addWidget(block);
    layout->addLayout(blockBox);
    m_emptyBlock = block;

    if (shouldShowPrompts()) {
        auto* prompts = new PromptSuggestions(InteractionPreset::quickPresets(),
                                              [composer](const InteractionPreset& preset) {
                                                  if (composer) {
                                                      composer->setDraft(preset.prompt);
                                                  }
                                              });
        prompts->setOpacity(m_promptsFade);
        layout->addWidget(prompts);
        layout->addSpacing(16);
        m_prompts = prompts;
    } else {
        m_prompts = nullptr;
    }
    return column;
}

void MobileHomePage::rebuildChat()
{
    if (m_chat) {
        m_chat->deleteLater();
        m_chat = nullptr;
    }
    if (!m_inputs.conversationId) {
        return;
    }
    ChatWidget::Options options;
    options.chatContext = ChatContext::conversation;
    options.conversationId = m_inputs.conversationId;
    options.hintText = QStringLiteral("Tell me what to do...");
    options.presets = InteractionPreset::quickPresets();
    m_chat = new ChatWidget(std::move(options));
    m_chat->setObjectName(QStringLiteral("chat-") + QString::number(m_chatKey));
    m_chatHost->layout()->addWidget(m_chat);
}

bool MobileHomePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_feedArea && event->type() == QEvent::Resize) {
        placeFeedLayers();
        moveMonogram();
    }
    const bool details = watched == m_details;
    if ((details || watched == m_topBar) && event->type() == QEvent::Paint) {
        auto* widget = static_cast<QWidget*>(watched);
        QPainter p(widget);
        if (details) {
            p.fillRect(widget->rect(), AppTheme::bgCard(widget));
        }
        // 0.5 px in the light border colour at 30 %.
        QColor border = AppTheme::bdrLight(widget);
        border.setAlphaF(border.alphaF() * 0.3);
        p.fillRect(QRectF(0, widget->height() - 0.5, widget->width(), 0.5), border);
    }
    return QWidget::eventFilter(watched, event);
}

void MobileHomePage::placeFeedLayers()
{
    // The area reports its size while its layers are still being made.
    if (!m_feedArea || !m_carousel || !m_failureView || !m_emptyView) {
        return;
    }
    const QRect area = m_feedArea->rect();
    const int bottom = static_cast<int>(std::round(ZoomScope::px(this, feedBottomInset())));
    const int top = ZoomScope::pxi(this, 16);
    const QRect content(0, top, area.width(), std::max(0, area.height() - top - bottom));
    m_carousel->setGeometry(content);
    m_failureView->setGeometry(content);
    m_emptyView->setGeometry(area);
    const QMarginsF padding(0, kEmptyFeedTop, 0, feedBottomInset());
    if (m_emptyView->padding() != padding) {
        m_emptyView->setPadding(padding);
    }

    const double scale = monogramScale();
    const double size = ZoomScope::px(this, kMonogramSize) * scale;
    const double y = ZoomScope::px(this, m_monogramTop) +
                     (ZoomScope::px(this, kMonogramSize) - size) / 2.0;
    m_monogram->setGeometry(static_cast<int>(std::round((area.width() - size) / 2.0)),
                            static_cast<int>(std::round(y)), static_cast<int>(std::round(size)),
                            static_cast<int>(std::round(size)));
}

void MobileHomePage::moveMonogram()
{
    if (!m_monogramMove) {
        return;
    }
    const double target = monogramTargetTop();
    if (std::abs(target - m_monogramTop) < 0.5 ||
        (m_monogramMove->state() == QAbstractAnimation::Running &&
         std::abs(m_monogramMove->endValue().toDouble() - target) < 0.5)) {
        return;
    }
    if (!isVisible()) {
        m_monogramTop = target;
        placeFeedLayers();
        return;
    }
    m_monogramMove->stop();
    m_monogramMove->setStartValue(m_monogramTop);
    m_monogramMove->setEndValue(target);
    m_monogramMove->start();
}

void MobileHomePage::refresh()
{
    // Conversation mode.
    if (m_inputs.conversationId) {
        m_mainStack->setCurrentWidget(m_chatHost);
        const QString title = m_conversation ? m_conversation->title() : QStringLiteral("Chat");
        if (m_barTitle) {
            m_barTitle->setText(MobileHomeRules::barTitle(title));
        }
        if (m_detailsTitle) {
            m_detailsTitle->setText(title);
            m_detailsSource->setText(
                QStringLiteral("Source: ") +
                (m_conversation ? QStringLiteral("OTHERS") : QStringLiteral("Direct message")));
            m_detailsCreated->setText(
                QStringLiteral("Created: ") +
                MobileHomeRules::createdText(
                    m_conversation ? std::optional(m_conversation->createdAt().toQDateTime())
                                   : std::nullopt,
                    QDateTime::currentDateTime()));
        }
        return;
    }
    m_mainStack->setCurrentWidget(m_feedArea);

    // Feed mode: the content layer.
    const bool carousel = shouldShowCarousel();
    const bool failure = carousel && m_failureMessage.has_value();
    m_failureView->setVisible(failure);
    m_carousel->setVisible(carousel && !failure);
    m_emptyView->setVisible(!carousel);
    if (carousel && !failure) {
        QPointer<MobileHomePage> self(this);
        MobileWidgetCarousel::Config config;
        config.cards = m_cards;
        config.dismissingIds = m_dismissingIds;
        config.onTap = [self](const HomeWidget& card) {
            if (self) {
                self->onCardTap(card);
            }
        };
        config.onDismiss = [self](const QString& id, bool persistent) {
            if (self) {
                self->dismissWidget(id, persistent);
            }
        };
        if (canEditDashboard()) {
            config.onReorder = whileShown([](MobileHomePage* page) { page->openReorderSheet(); });
            config.onEdit = whileShown([](MobileHomePage* page) { page->openWidgetCatalog(); });
        }
        config.openRoute = [self](const QString& target) {
            if (self) {
                self->openRoute(target);
            }
        };
        config.loading = m_cards.isEmpty() && m_isLoading;
        config.refreshing = m_isBackgroundFetching;
        config.onRefresh = [self]() -> QCoro::Task<void> {
            if (self) {
                co_await self->onRefresh();
            }
        };
        config.onResync = [self](const HomeWidget& card) -> QCoro::Task<void> {
            if (!self) {
                co_return;
            }
            std::optional<QString> failure;
            try {
                co_await self->refreshWidget(card);
            } catch (const std::exception& error) {
                failure = errorText(error);
            }
            if (failure) {
                consolePrint(QStringLiteral("[ChatHomePage] Resync failed: ") + *failure);
            }
        };
        config.resyncingIds = m_resyncingIds;
        config.config = m_env.config.data();
        config.moduleShape = registeredModuleShape;
        config.scope = m_env.scope;
        config.go = m_env.go;
        m_carousel->setConfig(std::move(config));
    }
    if (!carousel) {
        // The empty feed's texts and prompts follow the state.
        const QString key =
            emptyHeadline() + (shouldShowPrompts() ? QStringLiteral("+prompts") : QString());
        if (key != m_emptyKey) {
            m_emptyKey = key;
            m_emptyView->rebuildRow(0);
        }
    }
    if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(m_monogram->graphicsEffect())) {
        fade->setOpacity(monogramOpacity());
    }
    placeFeedLayers();
    moveMonogram();
}
