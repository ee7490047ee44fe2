#include "pages/landing/leader/mobile_home_page.h"

#include "pages/landing/leader/mobile_home_page_conversation.h"
#include "pages/landing/leader/mobile_home_page_parts.h"
#include "pages/landing/leader/mobile_home_rules.h"
#include "state/dashboard_config_view_model.h"
#include "state/dashboard_view_mode.h"
#include "state/floating_composer_metrics.h"
#include "state/floating_composer_session.h"
#include "state/navigation_sink.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/mobile_rail.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/shell/widget_failure_toast_observer.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/window_caption_metrics.h"
#include "theme/zoom_scope.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/external_link_policy.h"
#include "widgets/add_widget_entry_point.h"
#include "widgets/dashboard/reorder_widgets_sheet.h"
#include "widgets/dashboard/widget_catalog_drawer.h"
#include "widgets/home/home_context_bridge.h"
#include "widgets/home_v2/mobile_widget_carousel.h"

#include <QDesktopServices>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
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

QString errorText(const std::exception& failure)
{
    return QString::fromUtf8(failure.what());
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
    , m_controller(std::move(m_env.controller))
{
    if (!m_controller) {
        // Nothing to show the cards of: the first load reports that the dashboard is unavailable.
        m_controller = std::make_shared<DashboardController>(
            DashboardController::Surface::narrowHome, DashboardController::Services{});
    }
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
    m_promptsFadeAnimation =
        MobileHomePageParts::easedRun(this, kPromptsFadeMs, QEasingCurve::InOutQuad);
    m_promptsFade = 1;
    connect(m_promptsFadeAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) {
                m_promptsFade = value.toDouble();
                if (m_prompts) {
                    m_prompts->setOpacity(m_promptsFade);
                }
            });

    m_conversation = new MobileHomeConversation(m_inputs.conversationId, m_env.conversation, this);
    connect(m_conversation, &MobileHomeConversation::recordChanged, this, [this] { refresh(); });
    buildFrame();
    DashboardController* controller = m_controller.get();
    connect(controller, &DashboardController::cardsChanged, this, &MobileHomePage::onCardsChanged);
    connect(controller, &DashboardController::changed, this, [this] { refresh(); });
    connect(controller, &DashboardController::message, this,
            [this](const QString& text) { showError(this, text); });
    connect(&FloatingComposerMetrics::instance(), &FloatingComposerMetrics::composerHeightChanged,
            this, [this] { refresh(); });

    // The conversation record; the feed (with its freshness watch) after the first frame.
    m_conversation->load();
    QTimer::singleShot(0, this, [this] { afterFirstFrame(); });
    refresh();
}

// The controller goes with the page: it stops the freshness watch and unsubscribes.
MobileHomePage::~MobileHomePage() = default;

void MobileHomePage::setConversationId(const std::optional<QString>& conversationId)
{
    if (conversationId == m_inputs.conversationId) {
        return;
    }
    m_inputs.conversationId = conversationId;
    m_conversation->setConversationId(conversationId);
    refresh();
}

QStringList MobileHomePage::cardIds() const
{
    QStringList ids;
    for (const auto& card : cards()) {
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
    return m_controller->hasVisibleCards();
}

bool MobileHomePage::shouldShowPrompts() const
{
    if (expandedLayout()) {
        return !m_inputs.conversationId;
    }
    return !m_inputs.conversationId && !isLoading() && !hasVisibleWidgets();
}

bool MobileHomePage::shouldShowWidgets() const
{
    return !expandedLayout() && !m_inputs.conversationId && hasVisibleWidgets();
}

bool MobileHomePage::shouldShowCarousel() const
{
    return !expandedLayout() && !m_inputs.conversationId &&
           (hasVisibleWidgets() || isLoading() || failureMessage().has_value());
}

bool MobileHomePage::shouldCenterMonogram() const
{
    return !isLoading() && !shouldShowWidgets() && !shouldShowPrompts();
}

bool MobileHomePage::canEditDashboard() const
{
    return m_env.config && m_env.config->canEdit();
}

bool MobileHomePage::showsFailureCard() const
{
    return shouldShowCarousel() && failureMessage().has_value();
}

bool MobileHomePage::showsEmptyFeed() const
{
    return !m_inputs.conversationId && !shouldShowCarousel();
}

QString MobileHomePage::emptyHeadline() const
{
    return m_controller->dismissedCount() > 0 ? QStringLiteral("All caught up.")
                                              : QStringLiteral("Nothing on your radar yet.");
}

QString MobileHomePage::emptyFollowUp() const
{
    return m_controller->dismissedCount() > 0
               ? QStringLiteral("Anything else you want me to keep an eye on? Tell me what's "
                                "on your mind.")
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

const std::optional<Conversation>& MobileHomePage::conversation() const
{
    return m_conversation->record();
}

bool MobileHomePage::isExpanded() const
{
    return m_conversation->isExpanded();
}

quint64 MobileHomePage::chatKey() const
{
    return m_conversation->key();
}

QWidget* MobileHomePage::titleRow() const
{
    return m_conversation->titleRow();
}

ChatWidget* MobileHomePage::chatWidget() const
{
    return m_conversation->chat();
}

QString MobileHomePage::barTitleText() const
{
    return m_conversation->barTitleText();
}

QString MobileHomePage::detailsTitleText() const
{
    return m_conversation->detailsTitleText();
}

QString MobileHomePage::detailsSourceText() const
{
    return m_conversation->detailsSourceText();
}

QString MobileHomePage::detailsCreatedText() const
{
    return m_conversation->detailsCreatedText();
}

void MobileHomePage::toggleExpanded()
{
    m_conversation->toggleExpanded();
}

QString MobileHomePage::greetingName() const
{
    return m_greetingName;
}

// ---- Start and the feed ---------------------------------------------------------------------

void MobileHomePage::afterFirstFrame()
{
    if (const HomeContextBridge* bridge = HomeContextBridge::maybeOf(this)) {
        HomeContextBridge::Fields fields = bridge->fields();
        m_controller->setPermissionCheck(
            [fields](const QString& key) { return fields.hasPermission(key); });
    }
    m_controller->start();
}

void MobileHomePage::onCardsChanged(const DashboardCardChanges& changes)
{
    refresh();
    // The prompts come in when a load leaves no card, and go when cards arrive; the last
    // dismissed card brings them back.
    if (changes.cause == DashboardCardChanges::Cause::load ||
        changes.cause == DashboardCardChanges::Cause::update) {
        runPromptsFade(cards().isEmpty());
    } else if (changes.cause == DashboardCardChanges::Cause::edit && !changes.removed.isEmpty() &&
               cards().isEmpty()) {
        runPromptsFade(true);
    }
}

// ---- Actions ---------------------------------------------------------------------------------

QCoro::Task<void> MobileHomePage::onRefresh()
{
    return m_controller->refresh();
}

QCoro::Task<void> MobileHomePage::refreshWidget(HomeWidget card)
{
    return m_controller->resyncCard(std::move(card));
}

void MobileHomePage::dismissWidget(const QString& cardId, bool persistent)
{
    if (const HomeWidget* card = m_controller->card(cardId)) {
        m_controller->dismiss(*card, persistent);
    }
}

QCoro::Task<void> MobileHomePage::openReorderSheet()
{
    QPointer<MobileHomePage> self(this);
    QList<std::pair<QString, QString>> titles = m_controller->reorderTitles();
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
    if (const std::optional<QString> route = m_controller->tap(card)) {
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
    std::function<void()> edit;
    if (canEditDashboard()) {
        edit = whileShown([](MobileHomePage* page) { page->openWidgetCatalog(); });
    }
    const auto add = [self] {
        if (self) {
            self->m_env.openAddWidget(self, [self] {
                if (self) {
                    self->onRefresh();
                }
            });
        }
    };
    m_rail = showMobileRail(this, true, MobileHomePageParts::setupRailItems(edit, add, push),
                            push(QStringLiteral("/setup-hub")));
}

void MobileHomePage::openInboxRail()
{
    const auto push = [this](const QString& location) { return pushAction(location); };
    const auto more = whileShown(
        [](MobileHomePage* page) { page->m_env.go(QStringLiteral("/unified-home/ccc")); });
    m_rail = showMobileRail(this, false, MobileHomePageParts::inboxRailItems(push), more,
                            MobileHomePageParts::inboxRailSecondaryItems(push));
}

std::function<void()> MobileHomePage::pushAction(const QString& location)
{
    return whileShown([location](MobileHomePage* page) { page->m_env.push(location); });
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
        top->addWidget(m_conversation->makeDetailsPanel());
    }
    column->addWidget(m_topArea);

    m_mainArea = new QWidget;
    m_mainStack = new QStackedLayout(m_mainArea);
    m_mainStack->addWidget(m_conversation->chatHost());
    m_mainStack->addWidget(buildFeedArea());
    column->addWidget(m_mainArea, 1);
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
        auto* back = ScreenFrame::actionButton(
            {.icon = AppIcons::arrowLeft,
             .tooltip = tr("Back"),
             .accessibleName = tr("Back"),
             .onPressed =
                 [this] {
                     m_env.go(MobileHomeRules::backTarget(expandedLayout(), m_inputs.from));
                 }},
            this, nullptr);
        back->setIconColor(primaryText);
        m_backButton = back;
        row->addWidget(back);
        row->addWidget(m_conversation->makeTitleRow(), 1);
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
    const HomeContextBridge* bridge = HomeContextBridge::maybeOf(this);
    const bool hasMemberships =
        bridge && bridge->teamMemberships() && !bridge->teamMemberships()->isEmpty();
    MobileHomePageParts::Avatar avatar = MobileHomePageParts::profileAvatar(
        m_env.user ? m_env.user() : std::nullopt, !hasMemberships,
        whileShown([](MobileHomePage* page) { page->openSetupRail(); }));
    m_greeting = avatar.greeting;
    m_greetingName = avatar.greetingName;
    m_avatarGroup = avatar.group;
    return avatar.group;
}

QWidget* MobileHomePage::buildTeamPill()
{
    // The session as it is when the pill is built.
    m_teamPill =
        MobileHomePageParts::teamPill(m_env.team, m_env.session ? m_env.session() : std::nullopt);
    return m_teamPill;
}

QWidget* MobileHomePage::buildInboxButton()
{
    m_inboxButton = MobileHomePageParts::inboxButton(
        whileShown([](MobileHomePage* page) { page->openInboxRail(); }));
    return m_inboxButton;
}

QWidget* MobileHomePage::buildFeedArea()
{
    m_feedArea = new QWidget;
    m_feedArea->setObjectName(QStringLiteral("feedArea"));
    m_feedArea->installEventFilter(this);

    m_monogram = MobileHomePageParts::monogram(kMonogramSize, m_feedArea);
    m_monogramMove = MobileHomePageParts::easedRun(this, 500, QEasingCurve::InOutCubic);
    connect(m_monogramMove, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_monogramTop = v.toDouble();
        placeFeedLayers();
    });

    QPointer<MobileHomePage> self(this);
    m_carousel = new MobileWidgetCarousel(m_feedArea);

    // One row each, which a pull refreshes.
    const auto oneRow = [this, self](const QString& name, std::function<QWidget*()> build) {
        auto* view = new LazyListView(m_feedArea);
        view->setAccessibleName(name);
        view->setRowBuilder([build](int) { return build(); });
        view->setOnRefresh([self]() -> QCoro::Task<void> {
            if (self) {
                co_await self->onRefresh();
            }
        });
        return view;
    };
    m_failureView = oneRow(tr("Home cards"), [this] { return buildFailureCard(); });
    m_failureView->setPadding(QMarginsF(16, 16, 16, 16));
    m_failureView->resetRows(1);
    m_emptyView = oneRow(tr("Home"), [this] {
        const QPointer<FloatingComposerSession> composer = m_env.composer;
        auto* headline =
            new StateCard({.icon = m_controller->dismissedCount() > 0 ? AppIcons::circleCheck
                                                                      : AppIcons::lightbulb,
                           .title = emptyHeadline(),
                           .message = emptyFollowUp(),
                           .onTap =
                               [composer] {
                                   if (composer) {
                                       composer->focus();
                                   }
                               }},
                          StateCardStyles::homeEmpty);
        m_emptyBlock = headline->tapBlock();
        const MobileHomePageParts::PromptColumn feed = MobileHomePageParts::promptColumn(
            headline, shouldShowPrompts(), m_promptsFade, composer);
        m_prompts = feed.prompts;
        return feed.column;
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
    const QString message = failureMessage().value_or(QString());
    ElegantCard* card =
        cardedStateCard({.title = message, .message = QStringLiteral("Pull down to try again.")},
                        StateCardStyles::homeFailure);
    card->setAccessibleName(message);
    return card;
}

bool MobileHomePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_feedArea && event->type() == QEvent::Resize) {
        placeFeedLayers();
        moveMonogram();
    }
    if (watched == m_topBar && event->type() == QEvent::Paint) {
        MobileHomePageParts::paintFoot(m_topBar, false);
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
    const double y =
        ZoomScope::px(this, m_monogramTop) + (ZoomScope::px(this, kMonogramSize) - size) / 2.0;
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
        m_mainStack->setCurrentWidget(m_conversation->chatHost());
        m_conversation->showTexts();
        return;
    }
    m_mainStack->setCurrentWidget(m_feedArea);
    if (failureMessage() != m_shownFailure) {
        m_shownFailure = failureMessage();
        m_failureView->rebuildRow(0);
    }

    // Feed mode: the content layer.
    const bool carousel = shouldShowCarousel();
    const bool failure = carousel && failureMessage().has_value();
    m_failureView->setVisible(failure);
    m_carousel->setVisible(carousel && !failure);
    m_emptyView->setVisible(!carousel);
    if (carousel && !failure) {
        QPointer<MobileHomePage> self(this);
        MobileWidgetCarousel::Config config;
        config.cards = cards();
        config.dismissingIds = dismissingIds();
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
        config.loading = cards().isEmpty() && isLoading();
        config.refreshing = isBackgroundFetching();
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
                consolePrint(lcChat(), QStringLiteral("[ChatHomePage] Resync failed: ") + *failure);
            }
        };
        config.resyncingIds = resyncingIds();
        config.config = m_env.config.data();
        config.moduleShape = m_controller->moduleShapes();
        config.requests = m_controller->cardRequests();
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
