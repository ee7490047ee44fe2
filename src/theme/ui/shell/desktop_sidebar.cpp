#include "theme/ui/shell/desktop_sidebar.h"

#include "state/app_sidebar_state.h"
#include "state/location_router.h"
#include "state/navigation_sink.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/keld_palette.h"
#include "theme/theme_animator.h"
#include "theme/ui/custom_popup_menu.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/popup_entry_effect.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/shell/conversation_filter_popup.h"
#include "theme/ui/shell/conversation_sidebar_row.h"
#include "theme/ui/shell/sidebar_header_button.h"
#include "theme/ui/shell/sidebar_search_field.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/compact_relative_time.h"
#include "utils/rebind_listener.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr QRgb kNewChatColor = KeldPalette::terracotta500;
constexpr QRgb kFilterActiveColor = KeldPalette::indigo700;
constexpr QRgb kDestructiveRed = KeldPalette::red500;
constexpr double kSidePadding = 12;
constexpr double kListSpacing = 2;

const QString kDeleteValue = QStringLiteral("delete");

StyledTextLabel::ColorSource tertiary()
{
    return [](const QWidget* w) { return AppTheme::txtTertiary(w); };
}

AppLifecycle lifecycleOf(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return AppLifecycle::resumed;
    case Qt::ApplicationHidden:
        return AppLifecycle::hidden;
    case Qt::ApplicationSuspended:
        return AppLifecycle::paused;
    case Qt::ApplicationInactive:
        break;
    }
    return AppLifecycle::inactive;
}

// The loading look: eight rounded 56-pixel blocks in a faint overlay colour.
class PlaceholderList final : public QWidget {
public:
    PlaceholderList() { setObjectName(QStringLiteral("ConversationPlaceholders")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto px = [this](double v) { return ZoomScope::px(this, v); };
        const double height = px(AppSidebar::kPlaceholderHeight);
        double y = px(4);
        for (int i = 0; i < AppSidebar::kPlaceholderCount; ++i) {
            const QRectF block(px(8), y, width() - px(16), height);
            p.fillPath(roundedRectPath(block, CornerRadii::all(px(8))),
                       AppTheme::subtleOverlay(this, 0.04));
            y += height + px(6);
        }
    }
};

QWidget* centredText(const QString& name, const QString& text, QWidget* extra = nullptr)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    auto* label = new StyledTextLabel(text, TextStyles::compactText, tertiary());
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setAccessibleName(text);
    column->addWidget(label);
    if (extra) {
        column->addSpacing(8);
        column->addWidget(extra, 0, Qt::AlignHCenter);
    }
    column->addStretch(2);
    return page;
}

// "Cancel" and, in the destructive red, "Delete"; true only for "Delete". Cancel has the focus
// when it opens, and Enter runs it.
QCoro::Task<bool> confirmDelete(QWidget* context, QString title)
{
    auto* surface = new ElegantDialogSurface(nullptr);
    const QPointer<ElegantDialogSurface> guard(surface);
    const auto dismiss = [guard] { ElegantDialogSurface::popWith(guard, false); };
    QWidget* cancel = ElegantDialogSurface::makeSecondaryButton(QStringLiteral("Cancel"), dismiss);
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    auto* confirm = new TextActionButton(
        QStringLiteral("Delete"), TextStyles::labelStrong,
        [](const QWidget*) { return AppTheme::color(kDestructiveRed); },
        [guard] { ElegantDialogSurface::popWith(guard, true); });
    confirm->setObjectName(QStringLiteral("dialogConfirm"));
    confirm->setAccessibleName(QStringLiteral("Delete"));
    confirm->setHoverColor(AppTheme::withOpacity(kDestructiveRed, 0.08));
    confirm->setPressedColor(AppTheme::withOpacity(kDestructiveRed, 0.16));
    surface->setContent(ElegantDialogSurface::makeColumn(
        {ElegantDialogSurface::makeTitle(QStringLiteral("Delete Conversation")),
         ElegantDialogSurface::makeBody(QStringLiteral("Delete \"") + title +
                                        QStringLiteral("\"? This cannot be undone.")),
         ElegantDialogSurface::makeButtonRow({cancel, confirm}, {8})},
        {12, 16}));
    surface->setMainAction(dismiss, cancel);
    const auto value = co_await ElegantDialogSurface::run(context, surface, {});
    co_return elegantRouteValue<bool>(value).value_or(false);
}

} // namespace

AppSidebar::AppSidebar(double width, LocationRouter* router, QWidget* parent)
    : QWidget(parent)
    , m_state(new AppSidebarState(this))
{
    setObjectName(QStringLiteral("AppSidebar"));
    setAccessibleName(QStringLiteral("Conversations"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedWidth(int(std::lround(width)));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 1, 0);
    column->setSpacing(0);

    m_search = new SidebarSearchField(QStringLiteral("Search by title — press Enter"));
    m_search->hide();
    connect(m_search, &SidebarSearchField::submitted, m_state, &AppSidebarState::submitSearch);
    connect(m_search, &SidebarSearchField::cleared, m_state, &AppSidebarState::clearSearch);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(int(kSidePadding), 0, int(kSidePadding), 6);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);

    buildHeader(column);

    m_errorNotice = new QWidget;
    m_errorNotice->setObjectName(QStringLiteral("ConversationRefreshError"));
    auto* noticeRow = new QHBoxLayout(m_errorNotice);
    noticeRow->setContentsMargins(int(kSidePadding) + 4, 0, int(kSidePadding) - 4, 4);
    noticeRow->addWidget(
        new StyledTextLabel(QStringLiteral("Couldn't refresh conversations"),
                            TextStyles::captionTight,
                            [](const QWidget*) { return AppTheme::color(AppTheme::errorRed); }),
        1);
    auto* retry =
        new TextActionButton(QStringLiteral("Retry"), TextStyles::sectionLabel.withSpacing(0.0), {},
                             [this] { AsyncErrors::detach(m_state->manualRefresh()); });
    retry->setAccessibleName(QStringLiteral("Retry loading conversations"));
    retry->setPadding({6, 2, 6, 2});
    noticeRow->addWidget(retry);
    m_errorNotice->hide();
    column->addWidget(m_errorNotice);

    m_stack = new QStackedWidget;
    m_stack->addWidget(new PlaceholderList);
    m_stack->addWidget(
        centredText(QStringLiteral("ConversationsEmpty"), QStringLiteral("No conversations yet")));
    auto* tryAgain =
        new TextActionButton(QStringLiteral("Try again"), TextStyles::compactStrong, {},
                             [this] { AsyncErrors::detach(m_state->manualRefresh()); });
    tryAgain->setObjectName(QStringLiteral("ConversationsTryAgain"));
    tryAgain->setAccessibleName(QStringLiteral("Try again"));
    m_stack->addWidget(centredText(QStringLiteral("ConversationsError"),
                                   QStringLiteral("Couldn't load conversations"), tryAgain));

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("ConversationList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ThemedScrollBar::install(m_scroll);
    m_listBody = new QWidget;
    m_listLayout = new QVBoxLayout(m_listBody);
    m_listLayout->setContentsMargins(0, 2, 0, 8);
    m_listLayout->setSpacing(int(kListSpacing));
    m_scroll->setWidget(m_listBody);
    // setWidget() turns the fill on; the column paints the background.
    m_listBody->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    m_stack->addWidget(m_scroll);
    column->addWidget(m_stack, 1);

    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        m_state->onScroll(value, m_scroll->verticalScrollBar()->maximum());
    });
    connect(m_state, &AppSidebarState::changed, this, &AppSidebar::render);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, m_state,
            [this](Qt::ApplicationState state) { m_state->onLifecycle(lifecycleOf(state)); });
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));

    setRouter(router);
    render();
    m_state->start();
}

AppSidebar::~AppSidebar()
{
    m_state->dispose();
    closeFilterPopup();
}

void AppSidebar::buildHeader(QVBoxLayout* column)
{
    auto* header = new QHBoxLayout;
    header->setContentsMargins(int(kSidePadding) + 4, 0, int(kSidePadding) - 4, 4);
    header->setSpacing(2);
    auto* recents =
        new StyledTextLabel(QStringLiteral("Recents"),
                            TextStyles::chipTag.withSpacing(0.8).withHeight(1.3), tertiary());
    recents->setAccessibleName(QStringLiteral("Recents"));
    header->addWidget(recents, 1, Qt::AlignVCenter);

    m_newChat = new SidebarHeaderButton(
        AppIcons::pencil, QStringLiteral("New chat"),
        [](const QWidget*) { return AppTheme::color(kNewChatColor); },
        [this] { go(QStringLiteral("/unified-home")); });
    m_searchToggle = new SidebarHeaderButton(
        AppIcons::search, QStringLiteral("Search"),
        [this](const QWidget* w) {
            return m_state->isSearchShown() ? AppTheme::txtPrimary(w) : AppTheme::txtTertiary(w);
        },
        [this] { toggleSearch(); });
    m_filter = new SidebarHeaderButton(
        AppIcons::filter, QStringLiteral("Filter"),
        [this](const QWidget* w) {
            return m_state->selectedSources().isEmpty() ? AppTheme::txtTertiary(w)
                                                        : AppTheme::color(kFilterActiveColor);
        },
        [this] { showFilterPopup(); });
    m_refresh = new SidebarHeaderButton(
        AppIcons::refreshCw, QStringLiteral("Refresh"),
        [](const QWidget* w) { return AppTheme::txtTertiary(w); },
        [this] { AsyncErrors::detach(m_state->manualRefresh()); });
    m_refreshSpinner = new IndeterminateSpinner(14, 1.5);
    m_refreshSpinner->setObjectName(QStringLiteral("RefreshSpinner"));
    m_refreshSpinner->setAccessibleName(QStringLiteral("Refreshing"));
    m_refreshSpinner->setColorSource([](const QWidget* w) { return AppTheme::txtTertiary(w); });
    auto* spinnerBox = new QWidget;
    auto* spinnerRow = new QHBoxLayout(spinnerBox);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    spinnerRow->addWidget(m_refreshSpinner, 0, Qt::AlignCenter);
    auto* refreshSlot = new QStackedWidget;
    refreshSlot->addWidget(m_refresh);
    refreshSlot->addWidget(spinnerBox);
    m_refreshSlot = refreshSlot;

    const QList<QWidget*> controls{m_newChat, m_searchToggle, m_filter, refreshSlot};
    for (QWidget* control : controls) {
        header->addWidget(control, 0, Qt::AlignVCenter);
    }
    column->addLayout(header);
}

void AppSidebar::setRouter(LocationRouter* router)
{
    const bool changed = rebindListener(m_router, router, this, [this](LocationRouter* next) {
        connect(next, &LocationRouter::locationChanged, this, &AppSidebar::onRouteChanged);
    });
    if (changed) {
        onRouteChanged();
    }
}

void AppSidebar::onRouteChanged()
{
    // Read after the current frame: the route may still be settling when it notifies.
    QTimer::singleShot(0, this, [this] {
        m_state->onRouteLocation(m_router ? std::optional<QString>(m_router->location())
                                          : std::nullopt);
        renderList();
    });
}

std::optional<QString> AppSidebar::activeConversationId() const
{
    return AppSidebarState::activeConversationId(
        m_router ? std::optional<QString>(m_router->location()) : std::nullopt);
}

AppSidebar::View AppSidebar::view() const
{
    return static_cast<View>(m_stack->currentIndex());
}

ConversationFilterPopup* AppSidebar::filterPopup() const
{
    return m_popup;
}

void AppSidebar::go(const QString& location)
{
    if (m_router) {
        m_router->goTo(location);
    } else {
        NavigationSink::instance().go(location);
    }
}

void AppSidebar::toggleSearch()
{
    m_state->toggleSearchShown();
    if (m_state->isSearchShown()) {
        m_search->focusEditor();
    } else {
        m_search->setText(QString());
    }
}

void AppSidebar::render()
{
    renderHeader();
    renderList();
}

void AppSidebar::renderHeader()
{
    const bool searchShown = m_state->isSearchShown();
    if (m_search->isVisibleTo(this) != searchShown) {
        m_search->setVisible(searchShown);
        if (searchShown) {
            m_search->focusEditor();
        }
    }
    m_searchToggle->setOn(searchShown);
    m_searchToggle->update();
    const int selected = int(m_state->selectedSources().size());
    m_filter->setBadge(selected, AppTheme::color(kFilterActiveColor));
    m_filter->setAccessibleName(selected == 0
                                    ? QStringLiteral("Filter")
                                    : QStringLiteral("Filter, %1 selected").arg(selected));
    m_refreshSlot->setCurrentIndex(m_state->isRefreshing() ? 1 : 0);
    if (m_popup && m_popup->selected() != m_state->selectedSources()) {
        m_popup->setSelected(m_state->selectedSources());
        if (m_popupEntry) {
            static_cast<OverlayHost::Entry*>(m_popupEntry.data())->reposition();
        }
    }
}

void AppSidebar::renderList()
{
    const bool failed = m_state->loadError().has_value();
    const bool empty = m_state->conversations().isEmpty();
    View view = View::list;
    if (m_state->isLoading()) {
        view = View::placeholders;
    } else if (empty) {
        view = failed ? View::error : View::empty;
    }
    m_stack->setCurrentIndex(static_cast<int>(view));
    m_errorNotice->setVisible(view == View::list && failed);

    QString focusedId;
    for (ConversationSidebarRow* row : m_rows) {
        if (row->hasFocus()) {
            focusedId = row->data().id;
        }
    }
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_rows.clear();
    if (view != View::list) {
        return;
    }
    const std::optional<QString> active = activeConversationId();
    for (const Conversation& conversation : m_state->conversations()) {
        ConversationSidebarRow::Data data;
        data.id = conversation.id();
        data.title = conversation.title();
        data.time = compactRelativeTime(conversation.updatedAt());
        if (conversation.messages() && !conversation.messages()->isEmpty()) {
            data.preview = conversation.messages()->last().content();
        }
        data.active = active && *active == conversation.id();
        auto* row = new ConversationSidebarRow(std::move(data));
        const QString id = conversation.id();
        connect(row, &ConversationSidebarRow::tapped, this,
                [this, id] { go(QStringLiteral("/conversation/") + id); });
        connect(row, &ConversationSidebarRow::contextMenuRequested, this,
                [this, id](QPoint at) { showConversationContextMenu(id, at); });
        const int index = int(m_rows.size());
        connect(row, &ConversationSidebarRow::stepRequested, this,
                [this, index](int delta) { stepFocus(index, delta); });
        m_rows.append(row);
        m_listLayout->addWidget(row);
        if (id == focusedId) {
            row->setFocus(Qt::TabFocusReason);
        }
    }
    if (m_state->isLoadingMore()) {
        auto* more = new QWidget;
        more->setObjectName(QStringLiteral("LoadingMoreRow"));
        auto* moreRow = new QHBoxLayout(more);
        moreRow->setContentsMargins(0, 8, 0, 8);
        auto* spinner = new IndeterminateSpinner(20, 2);
        spinner->setAccessibleName(QStringLiteral("Loading more conversations"));
        spinner->setColorSource([](const QWidget* w) { return AppTheme::txtTertiary(w); });
        moreRow->addWidget(spinner, 0, Qt::AlignCenter);
        m_listLayout->addWidget(more);
    }
    m_listLayout->addStretch(1);
}

void AppSidebar::stepFocus(int from, int delta)
{
    const int to = from + delta;
    if (to >= 0 && to < m_rows.size()) {
        m_rows[to]->setFocus(Qt::TabFocusReason);
        m_scroll->ensureWidgetVisible(m_rows[to], 0, 0);
    }
}

void AppSidebar::showFilterPopup()
{
    if (m_popupEntry) {
        closeFilterPopup();
        return;
    }
    OverlayHost* host = OverlayHost::of(this);
    if (!host) {
        return;
    }
    const QPointer<AppSidebar> self(this);
    auto* popup = new ConversationFilterPopup(
        m_state->selectedSources(),
        [self](ConversationSource source) {
            if (self) {
                self->m_state->toggleSourceFilter(source);
            }
        },
        [self] {
            if (self) {
                self->m_state->clearFilters();
            }
        },
        host);
    m_popup = popup;
    const double margin = ZoomScope::px(popup, ConversationFilterPopup::kShadowMargin);
    const QRect button(m_filter->mapTo(host, QPoint(0, 0)), m_filter->size());
    const QPoint card =
        ConversationFilterPopup::cardPosition(button, host->size(), ZoomScope::of(host));
    const QPoint at = card - QPoint(int(margin), int(margin));

    OverlayHost::Options options;
    options.modal = true;
    options.dismissOnBarrier = true;
    options.onDismiss = [self] {
        if (self) {
            self->m_popup.clear();
        }
    };
    const QPointer<ConversationFilterPopup> guard(popup);
    options.placement = [guard, at](const QSize&) {
        return guard ? QRect(at, guard->sizeHint()) : QRect();
    };
    m_popupEntry = host->push(OverlayHost::Layer::popup, popup, options);
    PopupEntryEffect::play(popup, Qt::TopRightCorner);
    popup->focusFirstRow();
}

void AppSidebar::closeFilterPopup()
{
    if (m_popupEntry) {
        if (OverlayHost* host = OverlayHost::of(m_popupEntry)) {
            host->remove(static_cast<OverlayHost::Entry*>(m_popupEntry.data()));
        }
    }
    m_popupEntry.clear();
    m_popup.clear();
}

void AppSidebar::showConversationContextMenu(const QString& conversationId, QPoint globalPosition)
{
    AsyncErrors::detach(contextMenuFlow(conversationId, globalPosition));
}

QCoro::Task<void> AppSidebar::contextMenuFlow(QString conversationId, QPoint globalPosition)
{
    const QPointer<AppSidebar> self(this);
    const QList<CustomPopupItem> items{{QVariant(kDeleteValue), AppIcons::trash2,
                                        QStringLiteral("Delete"), AppTheme::color(kDestructiveRed),
                                        AppTheme::color(kDestructiveRed)}};
    const std::optional<QVariant> chosen =
        co_await CustomPopupMenu::show(this, items, globalPosition);
    if (!self || !chosen || chosen->toString() != kDeleteValue) {
        co_return;
    }
    std::optional<QString> title;
    for (const Conversation& conversation : m_state->conversations()) {
        if (conversation.id() == conversationId) {
            title = conversation.title();
        }
    }
    if (!title) {
        co_return;
    }
    const bool confirmed = co_await confirmDelete(this, *title);
    if (!self || !confirmed) {
        co_return;
    }
    const bool deleted = co_await m_state->deleteConversation(conversationId);
    if (!self) {
        co_return;
    }
    if (!deleted) {
        showError(this, QStringLiteral("Failed to delete conversation"));
        co_return;
    }
    if (activeConversationId() == conversationId) {
        go(QStringLiteral("/dashboard"));
    }
}

void AppSidebar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::sidebarBackground(this));
    p.fillRect(QRect(width() - 1, 0, 1, height()), AppTheme::sidebarBorderColor(this));
}
