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
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/chat/contextual_list_view.h"
#include "widgets/conversations/initial_avatar.h"

#include <QBoxLayout>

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
    PageIntroCard::Params intro;
    intro.pageId = u"messaging"_s;
    intro.title = u"Messages"_s;
    intro.description = u"DMs, WhatsApp, email — everything one-to-one in one place."_s;
    intro.eyebrow = u"Where are your"_s;
    intro.example = u"the 14 messages waiting for a reply from your supporter base."_s;
    auto errorCard =
        retryStateCard({.icon = AppIcons::triangleExclamationPoint, .actionLabel = u"Retry"_s},
                       StateCardStyles::inboxLoadError);
    m_frame = ScreenFrame::install(
        this,
        {.title = u"Messaging"_s,
         .intro = intro,
         .showBack = true,
         .fullWidth = true,
         .wrapBody =
             [this](QWidget* body) {
                 m_snapshot = new ContextualListView(m_env.screenContext, {}, body);
                 return static_cast<QWidget*>(m_snapshot);
             },
         .states = {.loading =
                        [this] {
                            m_shown = u"loading"_s;
                            parkControls();
                            QWidget* box = phaseColumn();
                            addInset(box, skeleton());
                            static_cast<QVBoxLayout*>(box->layout())->addStretch(1);
                            return box;
                        },
                    .error =
                        [this, errorCard](const QString& message, std::function<void()> retry) {
                            m_shown = u"error"_s;
                            parkControls();
                            QWidget* box = phaseColumn();
                            addInset(box, errorCard(message, std::move(retry)), 1);
                            return box;
                        },
                    .content = [this] { return buildContent(); }},
         .scrolledStates = ScreenFrame::Params::ScrolledStates{{0, 8, 0, 24}, true}});
    PhaseSource phases;
    phases.phase = [this] {
        if (m_controller->isLoadingAccounts()) {
            return PageStates::Phase::loading;
        }
        return m_controller->accountsError() ? PageStates::Phase::error
                                             : PageStates::Phase::content;
    };
    phases.errorText = [this] { return m_controller->accountsError().value_or(QString()); };
    phases.retry = [controller = m_controller] {
        AsyncErrors::detach(controller->loadAccounts(true));
    };
    // The rows, the pills and the placeholders under them follow every change.
    phases.rebuildContent = true;
    phases.changed = [this] { publishSnapshot(); };
    m_frame->bind(m_controller, std::move(phases));
    m_frame->refresh();
    AsyncErrors::detach(m_controller->loadAccounts());
}

MessagingPage::~MessagingPage() = default;

int MessagingPage::gutter() const
{
    return WidgetResponsive::isExpanded(this)
               ? ZoomScope::pxi(this, ElegantListControls::kCardGutter)
               : 16;
}

void MessagingPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Crossing the expanded width moves the controls' gutter; the rows follow it.
    if (gutter() == m_gutter) {
        return;
    }
    m_gutter = gutter();
    if (m_frame->states()->phase() == PageStates::Phase::content) {
        m_frame->refresh();
        return;
    }
    if (QWidget* shown = m_frame->states()->current()) {
        for (QWidget* inset :
             shown->findChildren<QWidget*>(u"messagingInset"_s, Qt::FindDirectChildrenOnly)) {
            inset->layout()->setContentsMargins(m_gutter, 0, m_gutter, 0);
        }
    }
}

void MessagingPage::publishSnapshot()
{
    using namespace MessagingPageParts;
    m_snapshot->setInputs(ContextualListView::inputsFor<SocialConversation>(
        u"messaging.list"_s, u"messaging.list"_s, u"Messages"_s, u"conversations"_s,
        m_controller->filteredConversations(), snapshotItem, snapshotSummary,
        u"No conversations to show."_s));
}

void MessagingPage::parkControls()
{
    // The controls wait, hidden, for the content they belong to (an open menu stays anchored
    // to the same pills).
    if (m_controls) {
        m_controls->hide();
        m_controls->setParent(this);
    }
}

QWidget* MessagingPage::phaseColumn()
{
    m_gutter = gutter();
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    return box;
}

void MessagingPage::addInset(QWidget* box, QWidget* content, int stretch,
                             Qt::Alignment alignment) const
{
    // Everything but the controls' card lines up with the card's edges.
    auto* inset = new QWidget;
    inset->setObjectName(u"messagingInset"_s);
    auto* row = new QVBoxLayout(inset);
    row->setContentsMargins(m_gutter, 0, m_gutter, 0);
    row->addWidget(content, stretch, alignment);
    static_cast<QVBoxLayout*>(box->layout())->addWidget(inset, stretch);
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

QWidget* MessagingPage::buildContent()
{
    using namespace MessagingPageParts;
    const MessagingInboxController& c = *m_controller;
    QWidget* box = phaseColumn();
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    m_content = box;
    const QList<SocialConversation> shown = c.filteredConversations();
    auto* caption = new StyledTextLabel(u"Direct messages across your connected accounts"_s,
                                        TextStyles::rowSubtitle, secondary);
    addInset(box, caption);
    rebuildControls();
    column->addWidget(m_controls); // the card keeps its own gutter
    m_controls->show();
    if (c.isLoadingConversations() && c.conversations().isEmpty()) {
        m_shown = u"skeleton"_s;
        addInset(box, skeleton());
    } else if (c.isUnsupportedSelected()) {
        m_shown = u"comingSoon"_s;
        column->addSpacing(32);
        addInset(box, new AssetIconView(u"assets/icons/messaging.svg"_s, 36, secondary), 0,
                 Qt::AlignHCenter);
        auto* soon = new StyledTextLabel(c.comingSoonText(), TextStyles::cardText, secondary);
        soon->setObjectName(u"coming-soon"_s);
        soon->setAlignment(Qt::AlignHCenter);
        addInset(box, soon);
    } else if (!shown.isEmpty() || c.isLoadingConversations()) {
        m_shown = u"list"_s;
        for (const SocialConversation& conversation : shown) {
            addInset(box, buildRow(conversation));
        }
    } else {
        m_shown = u"empty"_s;
        ElegantEmptyState::Options empty;
        empty.icon = AppIcons::messageCircle;
        empty.title = u"No conversations yet"_s;
        addInset(box, new ElegantEmptyState(empty));
    }
    column->addStretch(1);
    return box;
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
