#include "pages/messaging/messaging_page.h"

#include "state/messaging_inbox_controller.h"
#include "state/navigation_sink.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/shimmer_list_item.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/chat/contextual_list_view.h"
#include "widgets/conversations/initial_avatar.h"

#include <QBoxLayout>
#include <QScrollArea>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace MessagingPageParts {

constexpr int kSkeletonRows = 6;

QColor primary(const QWidget* w)
{
    return AppTheme::txtPrimary(w);
}

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

JsonObject snapshotItem(const SocialConversation& conversation)
{
    nlohmann::ordered_json item;
    item["id"] = conversation.id.toStdString();
    item["platform"] = conversation.platform.toStdString();
    if (!conversation.participants.isEmpty()) {
        nlohmann::ordered_json names = nlohmann::ordered_json::array();
        for (const SocialParticipant& participant : conversation.participants) {
            names.push_back(participant.name.toStdString());
        }
        item["with"] = names;
    }
    if (conversation.snippet && !conversation.snippet->trimmed().isEmpty()) {
        item["lastMessage"] = conversation.snippet->toStdString();
    }
    item["unread"] = conversation.unreadCount;
    return JsonObject(std::move(item));
}

QString snapshotSummary(const QList<SocialConversation>& conversations)
{
    qint64 unread = 0;
    for (const SocialConversation& conversation : conversations) {
        unread += conversation.unreadCount;
    }
    const QString count = QString::number(conversations.size());
    return unread != 0 ? count + u" conversations, "_s + QString::number(unread) + u" unread"_s
                       : count + u" conversations"_s;
}

} // namespace MessagingPageParts

MessagingPage::MessagingPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    using namespace MessagingPageParts;
    setObjectName(u"messaging-page"_s);
    if (!m_env.push) {
        m_env.push = [](const QString& location) { NavigationSink::instance().push(location); };
    }
    m_controller = new MessagingInboxController(this);

    auto* body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_content = new QWidget;
    m_contentColumn = new QVBoxLayout(m_content);
    m_contentColumn->setContentsMargins(0, 8, 0, 24);
    m_contentColumn->setSpacing(4);
    scroll->setWidget(m_content);
    m_column->addWidget(scroll, 1);

    m_snapshot = new ContextualListView(m_env.screenContext, {}, body);

    AppScaffold::Params scaffold;
    scaffold.title = u"Messaging"_s;
    scaffold.body = m_snapshot;
    scaffold.showBack = true;
    scaffold.fullWidth = true;
    PageIntroCard::Params intro;
    intro.pageId = u"messaging"_s;
    intro.title = u"Messages"_s;
    intro.description = u"DMs, WhatsApp, email — everything one-to-one in one place."_s;
    intro.eyebrow = u"Where are your"_s;
    intro.example = u"the 14 messages waiting for a reply from your supporter base."_s;
    scaffold.intro = intro;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AppScaffold(std::move(scaffold)));

    connect(m_controller, &MessagingInboxController::changed, this, &MessagingPage::rebuild);
    rebuild();
    AsyncErrors::detach(m_controller->loadAccounts());
}

MessagingPage::~MessagingPage() = default;

void MessagingPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Crossing the expanded width moves the controls' gutter; the rows follow it.
    const int gutter = WidgetResponsive::isExpanded(this)
                           ? ZoomScope::pxi(this, ElegantListControls::kCardGutter)
                           : 16;
    if (gutter != m_gutter) {
        rebuild();
    }
}

QWidget* MessagingPage::skeleton()
{
    auto* box = new QWidget;
    box->setObjectName(u"messaging-skeleton"_s);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < MessagingPageParts::kSkeletonRows; ++i) {
        column->addWidget(new ShimmerListItem(72, QMarginsF(0, 8, 0, 8), true, 2));
    }
    return box;
}

void MessagingPage::rebuildControls()
{
    const MessagingInboxController& c = *m_controller;
    QPointer<MessagingPage> self(this);
    const auto later = [self](std::function<void(MessagingInboxController&)> act) {
        // After the menu has reported: the pick rebuilds the bar that holds the pill.
        QMetaObject::invokeMethod(
            self,
            [self, act] {
                if (self) {
                    act(*self->m_controller);
                }
            },
            Qt::QueuedConnection);
    };
    ListControlsDropdown platforms;
    platforms.label = c.platformPillLabel();
    platforms.multiSelect = true;
    for (const QString& code : MessagingInboxController::platformCodes()) {
        ElegantPopupItem item;
        item.value = code;
        item.label = MessagingInboxController::platformLabel(code);
        item.iconAsset = MessagingInboxController::platformIconAsset(code);
        item.selected = c.selectedPlatforms().contains(code);
        platforms.items.append(item);
    }
    platforms.onSelected = [later](const QVariant& value) {
        later([code = value.toString()](MessagingInboxController& c) { c.togglePlatform(code); });
    };
    ListControlsDropdown accounts;
    accounts.label = c.accountPillLabel();
    accounts.multiSelect = true;
    for (const MessagingAccountOption& option : c.accountOptions()) {
        ElegantPopupItem item;
        item.value = option.key;
        item.label = option.label;
        item.iconAsset = MessagingInboxController::platformIconAsset(option.platform);
        item.selected = c.selectedAccounts().contains(option.key);
        accounts.items.append(item);
    }
    accounts.onSelected = [later](const QVariant& value) {
        later([key = value.toString()](MessagingInboxController& c) { c.toggleAccount(key); });
    };
    if (m_controls) {
        m_controls->setFilters({platforms, accounts});
        return;
    }
    ElegantListControls::Params params;
    params.filters = {platforms, accounts};
    m_controls = new ElegantListControls(std::move(params));
}

void MessagingPage::rebuild()
{
    using namespace MessagingPageParts;
    const MessagingInboxController& c = *m_controller;
    // The controls are kept across rebuilds (an open menu stays anchored).
    if (m_controls) {
        m_contentColumn->removeWidget(m_controls);
    }
    while (QLayoutItem* item = m_contentColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Everything but the controls' card lines up with the card's edges.
    const int gutter = WidgetResponsive::isExpanded(this)
                           ? ZoomScope::pxi(this, ElegantListControls::kCardGutter)
                           : 16;
    m_gutter = gutter;
    const auto addInset = [this, gutter](QWidget* content, int stretch = 0,
                                         Qt::Alignment alignment = {}) {
        auto* inset = new QWidget;
        auto* row = new QVBoxLayout(inset);
        row->setContentsMargins(gutter, 0, gutter, 0);
        row->addWidget(content, stretch, alignment);
        m_contentColumn->addWidget(inset);
    };
    const QList<SocialConversation> shown = c.filteredConversations();
    m_snapshot->setInputs(ContextualListView::inputsFor<SocialConversation>(
        u"messaging.list"_s, u"messaging.list"_s, u"Messages"_s, u"conversations"_s, shown,
        snapshotItem, snapshotSummary, u"No conversations to show."_s));

    if (c.isLoadingAccounts()) {
        m_shown = u"loading"_s;
        addInset(skeleton());
        m_contentColumn->addStretch(1);
        return;
    }
    if (c.accountsError()) {
        m_shown = u"error"_s;
        m_contentColumn->addStretch(1);
        addInset(new LineIconView(AppIcons::triangleExclamationPoint, 32, secondary), 0,
                 Qt::AlignHCenter);
        auto* text = new StyledTextLabel(*c.accountsError(), TextStyles::cardText, secondary);
        text->setAlignment(Qt::AlignHCenter);
        addInset(text);
        auto* retry = new PrimaryButton(u"Retry"_s);
        QPointer<MessagingInboxController> controller = m_controller;
        retry->setOnPressed([controller] {
            if (controller) {
                AsyncErrors::detach(controller->loadAccounts(true));
            }
        });
        addInset(retry, 0, Qt::AlignHCenter);
        m_contentColumn->addStretch(1);
        return;
    }
    auto* caption = new StyledTextLabel(u"Direct messages across your connected accounts"_s,
                                        TextStyles::rowSubtitle, secondary);
    addInset(caption);
    rebuildControls();
    m_contentColumn->addWidget(m_controls); // the card keeps its own gutter
    if (c.isLoadingConversations() && c.conversations().isEmpty()) {
        m_shown = u"skeleton"_s;
        addInset(skeleton());
    } else if (c.isUnsupportedSelected()) {
        m_shown = u"comingSoon"_s;
        m_contentColumn->addSpacing(32);
        addInset(new AssetIconView(u"assets/icons/messaging.svg"_s, 36, secondary), 0,
                 Qt::AlignHCenter);
        auto* soon = new StyledTextLabel(c.comingSoonText(), TextStyles::cardText, secondary);
        soon->setObjectName(u"coming-soon"_s);
        soon->setAlignment(Qt::AlignHCenter);
        addInset(soon);
    } else if (!shown.isEmpty() || c.isLoadingConversations()) {
        m_shown = u"list"_s;
        for (const SocialConversation& conversation : shown) {
            addInset(buildRow(conversation));
        }
    } else {
        m_shown = u"empty"_s;
        ElegantEmptyState::Options empty;
        empty.icon = AppIcons::messageCircle;
        empty.title = u"No conversations yet"_s;
        addInset(new ElegantEmptyState(empty));
    }
    m_contentColumn->addStretch(1);
}

QWidget* MessagingPage::buildRow(const SocialConversation& conversation)
{
    using namespace MessagingPageParts;
    const MessagingInboxController& c = *m_controller;
    const bool unread = conversation.unreadCount > 0;
    const QString location = MessagingInboxController::threadLocation(conversation);
    auto* row =
        new DecoratedTapSurface(Qt::Horizontal, QMarginsF(12, 10, 12, 10), [](const QWidget*) {
            BoxDecoration d;
            d.radius = CornerRadii::all(8);
            return d;
        });
    row->setObjectName(u"messaging-row"_s);
    row->setAccessibleName(conversation.displayName());
    row->box()->setSpacing(12);
    row->box()->addWidget(new InitialAvatar(conversation.displayName(), 40), 0, Qt::AlignTop);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    auto* name = new StyledTextLabel(conversation.displayName(),
                                     unread ? TextStyles::rowTitle.withWeight(700)
                                            : TextStyles::rowTitle.withWeight(500),
                                     primary);
    name->setWordWrap(false);
    top->addWidget(name);
    const QString platformCode = conversation.platform.toUpper();
    const QString asset = MessagingInboxController::platformIconAsset(platformCode);
    if (c.mixesPlatforms() && !asset.isEmpty()) {
        top->addWidget(new AssetIconView(asset, 14, secondary), 0, Qt::AlignVCenter);
    }
    top->addStretch(1);
    const QString when = MessagingInboxController::relativeTime(conversation.updatedTime);
    if (!when.isEmpty()) {
        top->addWidget(new StyledTextLabel(when, TextStyles::caption, secondary));
    }
    text->addLayout(top);
    if (const std::optional<QString> account = c.resolveAccountLabel(conversation)) {
        text->addWidget(new StyledTextLabel(u"on "_s + *account, TextStyles::caption, secondary));
    }
    auto* bottom = new QHBoxLayout;
    const QString snippet = conversation.snippet.value_or(u"No messages yet"_s);
    auto* preview = new ClampedTextLabel(
        snippet, unread ? TextStyles::rowSubtitle.withWeight(600) : TextStyles::rowSubtitle,
        unread ? primary : secondary, 1);
    preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bottom->addWidget(preview, 1);
    if (unread) {
        auto* badge = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(7, 1, 7, 1),
                                              [](const QWidget* context) {
                                                  BoxDecoration d;
                                                  d.radius = CornerRadii::all(9);
                                                  d.fill = AppTheme::tokens(context).accent;
                                                  return d;
                                              });
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        badge->box()->addWidget(new StyledTextLabel(
            QString::number(conversation.unreadCount), TextStyles::labelSmallStrong,
            [](const QWidget* w) { return AppTheme::tokens(w).onAccent; }));
        bottom->addWidget(badge, 0, Qt::AlignVCenter);
    }
    text->addLayout(bottom);
    row->box()->addLayout(text, 1);
    const auto push = m_env.push;
    row->setOnTap([push, location] { push(location); });
    return row;
}
