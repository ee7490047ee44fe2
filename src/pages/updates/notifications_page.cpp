#include "pages/updates/notifications_page.h"

#include "pages/reports/report_parts.h"
#include "state/updates/notification_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/clean_notification_list_item.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"

#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

PageIntroCard::Params notificationsIntroCard()
{
    return {
        .pageId = u"notifications"_s,
        .title = u"Notifications"_s,
        .description =
            u"Everything I've flagged for you, in one inbox. Tap any row to act on it."_s,
        .eyebrow = u"What are"_s,
        .example = u"\"Approval requested for the Tuesday newsletter,\" or \"A reporter mentioned "
                   "you on X.\""_s,
    };
}

// Six placeholder rows: the avatar's disc beside a title bar (220) over a full-width line.
QWidget* notificationsSkeleton()
{
    QBoxLayout* layout = nullptr;
    QWidget* column = ReportParts::column(&layout, 16, QMargins(24, 16, 24, 16));
    for (int i = 0; i < 6; ++i) {
        QBoxLayout* row = nullptr;
        QWidget* line = ReportParts::row(&row, 12);
        row->addWidget(new SkeletonLine(36, 36, SkeletonStyles::reportDisc));
        QBoxLayout* bars = nullptr;
        QWidget* text = ReportParts::column(&bars, 6);
        bars->addWidget(new SkeletonLine(220, 14, SkeletonStyles::reportBar));
        bars->addWidget(new SkeletonLine(0, 12, SkeletonStyles::reportBar));
        row->addWidget(text, 1);
        layout->addWidget(line);
    }
    layout->addStretch(1);
    return column;
}

// The empty inbox, or, when a filter hides every notification, the hint to try another type.
QWidget* notificationsEmpty(bool filtered)
{
    ElegantEmptyState::Options options;
    options.icon = AppIcons::bell;
    options.title = filtered ? u"Nothing matches this filter"_s : u"No notifications"_s;
    options.message = filtered ? u"Try a different type."_s : u"You're all caught up."_s;
    auto* state = new ElegantEmptyState(options);
    state->setObjectName(u"notificationsEmpty"_s);
    QBoxLayout* layout = nullptr;
    QWidget* box = ReportParts::column(&layout, 0, QMargins(24, 48, 24, 24));
    layout->addWidget(state);
    layout->addStretch(1);
    return box;
}

} // namespace

NotificationsPage::NotificationsPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
{
    setObjectName(u"NotificationsPage"_s);
    m_frame = ScreenFrame::install(
        this, {.title = u"Notifications"_s,
               .intro = notificationsIntroCard(),
               .showBack = true,
               .actions = {{.icon = AppIcons::filter,
                            .tooltip = u"Filter"_s,
                            .accessibleName = u"Filter"_s,
                            .onPressed = [this] { openTypeMenu(); },
                            .objectName = u"notificationsFilter"_s},
                           {.icon = AppIcons::moreHorizontal,
                            .tooltip = u"More"_s,
                            .accessibleName = u"More"_s,
                            .onPressed = [this] { openOverflowMenu(); },
                            .enabled = [this] { return !m_controller->isMarkingAll(); },
                            .objectName = u"notificationsMore"_s}},
               .states = {
                   .loading = [] { return notificationsSkeleton(); },
                   .empty =
                       [this] {
                           return notificationsEmpty(!m_controller->selectedGroups().isEmpty() &&
                                                     !m_controller->notifications().isEmpty());
                       },
                   .error = {},
                   .content = [this] { return buildList(); },
               }});
    m_states = m_frame->states();
    connect(m_controller.get(), &NotificationsController::changed, this, &NotificationsPage::sync);
    connect(m_controller.get(), &NotificationsController::failed, this,
            [this](const QString& message) { showError(this, message); });
    sync();
    AsyncErrors::detach(m_controller->fetch());
}

NotificationsPage::~NotificationsPage()
{
    m_controller.reset();
}

void NotificationsPage::sync()
{
    const QStringList groups = m_controller->selectedGroups();
    if (TopBarIconButton* filter = actionButton(u"notificationsFilter"_s)) {
        filter->setToolTip(groups.isEmpty() ? u"Filter"_s : NotificationRules::filterLabel(groups));
        filter->setIconColor(groups.isEmpty()
                                 ? TopBarIconButton::ColorSource()
                                 : TopBarIconButton::ColorSource([](const QWidget* w) {
                                       return AppTheme::accentAdapted(w, AppTheme::infoClr(w));
                                   }));
    }
    m_frame->refreshActions();
    if (m_controller->isLoading()) {
        m_states->showLoading();
    } else if (m_controller->visible().isEmpty()) {
        m_states->showLoading();
        m_states->showEmpty();
    } else {
        m_states->showContent(true);
    }
}

TopBarIconButton* NotificationsPage::actionButton(const QString& name) const
{
    for (TopBarIconButton* button : m_frame->actionButtons()) {
        if (button->objectName() == name) {
            return button;
        }
    }
    return nullptr;
}

QWidget* NotificationsPage::buildList()
{
    auto* area = new QScrollArea;
    ThemedScrollBar::install(area);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    auto* column = new QWidget;
    column->setAutoFillBackground(false);
    auto* list = new QVBoxLayout(column);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    for (const NotificationModel& notification : m_controller->visible()) {
        CleanNotificationListItem::Options options;
        options.title = notification.title();
        options.message = notification.body();
        options.createdAt = notification.timestamp();
        options.isRead = notification.isRead();
        options.type = NotificationRules::typeOf(notification);
        options.onTap = [this, id = notification.id()] {
            AsyncErrors::detach(m_controller->open(id));
        };
        auto* row = new CleanNotificationListItem(options);
        row->setObjectName(u"notificationRow"_s);
        row->setAccessibleName(notification.title());
        list->addWidget(row);
    }
    list->addStretch(1);
    area->setWidget(column);
    area->setObjectName(u"notificationsList"_s);
    return area;
}

void NotificationsPage::openTypeMenu()
{
    TopBarIconButton* anchor = actionButton(u"notificationsFilter"_s);
    if (!anchor) {
        return;
    }
    QList<ElegantPopupItem> items;
    const QList<AppIcon> icons{AppIcons::newspaper, AppIcons::messageSquare,
                               AppIcons::messagesSquare, AppIcons::settings};
    for (qsizetype i = 0; i < NotificationRules::groups().size(); ++i) {
        const NotificationRules::Group& group = NotificationRules::groups().at(i);
        ElegantPopupItem item;
        item.value = group.key;
        item.label = group.label;
        item.icon = icons.at(i);
        item.selected = m_controller->selectedGroups().contains(group.key);
        items.append(item);
    }
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    options.multiSelect = true;
    showElegantPopup(
        anchor, items, this,
        [this](const QVariant& value) {
            AsyncErrors::detach(m_controller->toggleGroup(value.toString()));
        },
        options);
}

void NotificationsPage::openOverflowMenu()
{
    TopBarIconButton* anchor = actionButton(u"notificationsMore"_s);
    if (!anchor || m_controller->isMarkingAll()) {
        return;
    }
    QList<ElegantPopupItem> items;
    if (m_controller->hasUnread()) {
        items.append({.value = u"markAllRead"_s,
                      .label = u"Mark all as read"_s,
                      .icon = AppIcons::checkCircle});
    }
    items.append(
        {.value = u"help"_s, .label = u"What is this page?"_s, .icon = AppIcons::circleHelp});
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    showElegantPopup(
        anchor, items, this,
        [this](const QVariant& value) {
            if (value.toString() == u"markAllRead"_s) {
                AsyncErrors::detach(m_controller->markAllRead());
            } else {
                AsyncErrors::detach(showPageIntroSheet(this, notificationsIntroCard()));
            }
        },
        options);
}
