#include "pages/landing/leader/mobile_home_page_parts.h"

#include "config/brand_config.h"
#include "models/interaction_preset.h"
#include "pages/landing/leader/mobile_home_rules.h"
#include "pages/landing/leader/profile_avatar_circle.h"
#include "state/floating_composer_session.h"
#include "state/team_context_view_model.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/shell/team_pill.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/prompt_suggestions.h"
#include "widgets/team_switch_modal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace MobileHomePageParts {

namespace {

QColor primaryText(const QWidget* w)
{
    return AppTheme::txtPrimary(w);
}

QColor secondaryText(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

QString text(const char* source)
{
    return QCoreApplication::translate("MobileHomePage", source);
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

QCoro::Task<void> showTeamSwitch(QPointer<QWidget> context, QPointer<TeamContextViewModel> team,
                                 std::optional<SessionContext> session)
{
    if (!context || !session || session->teamMembershipsOrEmpty().isEmpty()) {
        co_return;
    }
    const QList<SessionTeamMembership> teams = session->teamMembershipsOrEmpty();
    ElegantDraggableSheetBuilder builder = [teams, team](QWidget*, ElegantSheetScrollLink* scroll) {
        return new TeamSwitchModal(teams, team.data(), scroll);
    };
    (void)co_await showElegantDraggableSheet(context, std::move(builder));
}

} // namespace

Avatar profileAvatar(const std::optional<User>& user, bool withGreeting,
                     std::function<void()> onTap)
{
    const std::optional<QString> first =
        MobileHomeRules::firstName(user ? user->name() : std::nullopt);
    Avatar avatar;
    auto* group = new InkTapSurface;
    group->setRadius(CornerRadii::all(24));
    group->setAccessibleName(text("Open setup"));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 6, 0);
    row->setSpacing(10);
    row->addWidget(new ProfileAvatarCircle(user ? user->avatar().value_or(QString()) : QString()));
    if (withGreeting) {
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
        avatar.greetingName = first.value_or(QStringLiteral("there"));
        lines->addWidget(
            new StyledTextLabel(avatar.greetingName, TextStyles::sheetHeading, primaryText));
        row->addWidget(greeting);
        avatar.greeting = greeting;
    }
    group->setOnTap(std::move(onTap));
    avatar.group = group;
    return avatar;
}

InkTapSurface* inboxButton(std::function<void()> onTap)
{
    auto* button = new InkTapSurface;
    button->setRadius(CornerRadii::all(20));
    button->setAccessibleName(text("Inbox"));
    button->setToolTip(text("Inbox"));
    auto* box = new QHBoxLayout(button);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new AssetIconView(QStringLiteral("assets/icons/ccc.svg"), 24, primaryText), 0,
                   Qt::AlignCenter);
    button->setPadding(QMarginsF(8, 8, 8, 8));
    button->setOnTap(std::move(onTap));
    return button;
}

QWidget* teamPill(QPointer<TeamContextViewModel> team, std::optional<SessionContext> session)
{
    // The sheet opens over the pill's window; the pill is made before its tap can name it.
    auto context = std::make_shared<QPointer<QWidget>>();
    auto* pill = new TeamPill(
        team.data(), [context, team, session] { showTeamSwitch(*context, team, session); },
        TeamPill::Options{.compact = true}, nullptr, [session] { return session; });
    *context = pill;
    return pill;
}

TitleRow titleRow(std::function<void()> onTap)
{
    TitleRow made;
    auto* row = new InkTapSurface;
    row->setRadius(CornerRadii::all(8));
    row->setAccessibleName(text("Conversation details"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    made.title = new StyledTextLabel(QString(), TextStyles::sheetHeading, primaryText);
    made.title->setWordWrap(false);
    layout->addWidget(made.title, 1);
    made.chevron = new LineIconView(AppIcons::chevronDown, 20, primaryText);
    layout->addWidget(made.chevron);
    row->setPadding(QMarginsF(6, 6, 6, 6));
    row->setOnTap(std::move(onTap));
    made.row = row;
    return made;
}

DetailsPanel detailsPanel()
{
    DetailsPanel made;
    made.panel = new QWidget;
    made.panel->setObjectName(QStringLiteral("conversationDetails"));
    made.panel->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(made.panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    made.title =
        new StyledTextLabel(QString(), TextStyles::rowHeading.withSpacing(0.0), primaryText);
    made.title->setWordWrap(true);
    column->addWidget(made.title);
    column->addSpacing(12);
    column->addWidget(detailsLine(AppIcons::messageSquare, made.source));
    column->addSpacing(8);
    column->addWidget(detailsLine(AppIcons::clock, made.created));
    made.panel->setMaximumHeight(0);
    made.panel->setVisible(false);
    return made;
}

void showConversation(const std::optional<Conversation>& conversation, StyledTextLabel* barTitle,
                      const DetailsPanel& details)
{
    const QString title = conversation ? conversation->title() : QStringLiteral("Chat");
    if (barTitle) {
        barTitle->setText(MobileHomeRules::barTitle(title));
    }
    if (!details.title) {
        return;
    }
    details.title->setText(title);
    details.source->setText(QStringLiteral("Source: ") + (conversation
                                                              ? QStringLiteral("OTHERS")
                                                              : QStringLiteral("Direct message")));
    details.created->setText(
        QStringLiteral("Created: ") +
        MobileHomeRules::createdText(
            conversation ? std::optional(conversation->createdAt().toQDateTime()) : std::nullopt,
            QDateTime::currentDateTime()));
}

QWidget* monogram(double size, QWidget* parent)
{
    auto* mark = new AssetIconView(BrandConfig::asset(QStringLiteral("monogram.svg")), size,
                                   [](const QWidget* w) {
                                       QColor c = AppTheme::txtPrimary(w);
                                       c.setAlphaF(c.alphaF() * 0.6);
                                       return c;
                                   });
    mark->setParent(parent);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark->setGraphicsEffect(new QGraphicsOpacityEffect(mark));
    return mark;
}

QVariantAnimation* easedRun(QObject* parent, int ms, QEasingCurve::Type curve)
{
    auto* run = new QVariantAnimation(parent);
    run->setDuration(ms);
    run->setEasingCurve(curve);
    run->setStartValue(0.0);
    run->setEndValue(1.0);
    return run;
}

PromptColumn promptColumn(QWidget* top, bool withPrompts, double promptsOpacity,
                          QPointer<FloatingComposerSession> composer)
{
    PromptColumn made;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    if (withPrompts) {
        auto* prompts = new PromptSuggestions(InteractionPreset::quickPresets(),
                                              [composer](const InteractionPreset& preset) {
                                                  if (composer) {
                                                      composer->setDraft(preset.prompt);
                                                  }
                                              });
        prompts->setOpacity(promptsOpacity);
        layout->addWidget(prompts);
        layout->addSpacing(16);
        made.prompts = prompts;
    }
    made.column = column;
    return made;
}

QList<MobileRailItem> setupRailItems(std::function<void()> editWidgets,
                                     std::function<void()> addWidget, const PushAction& push)
{
    QList<MobileRailItem> items;
    if (editWidgets) {
        items.append(
            {text("Edit widgets"), std::nullopt, AppIcons::pencil, std::move(editWidgets)});
    }
    items.append({text("+ widget"), QStringLiteral("assets/icons/magic.svg"), std::nullopt,
                  std::move(addWidget)});
    items.append({text("Decisions"), QStringLiteral("assets/icons/automated.svg"), std::nullopt,
                  push(QStringLiteral("/decisions"))});
    items.append({text("Goals"), QStringLiteral("assets/icons/target.svg"), std::nullopt,
                  push(QStringLiteral("/goals"))});
    items.append({text("Accounts"), QStringLiteral("assets/icons/account.svg"), std::nullopt,
                  push(QStringLiteral("/settings/accounts"))});
    return items;
}

QList<MobileRailItem> inboxRailItems(const PushAction& push)
{
    return {
        {text("Alerts"), QStringLiteral("assets/icons/notification.svg"), std::nullopt,
         push(QStringLiteral("/notifications"))},
        {text("Approvals"), QStringLiteral("assets/icons/check.svg"), std::nullopt,
         push(QStringLiteral("/approvals"))},
        {text("Amplify"), QStringLiteral("assets/icons/requests.svg"), std::nullopt,
         push(QStringLiteral("/amplify"))},
        {text("Developments"), QStringLiteral("assets/icons/updates.svg"), std::nullopt,
         push(QStringLiteral("/updates"))},
        {text("System"), QStringLiteral("assets/icons/activity.svg"), std::nullopt,
         push(QStringLiteral("/settings/accounts"))},
    };
}

QList<MobileRailItem> inboxRailSecondaryItems(const PushAction& push)
{
    return {{text("Chats"), QStringLiteral("assets/icons/conversation.svg"), std::nullopt,
             push(QStringLiteral("/content"))}};
}

void paintFoot(QWidget* widget, bool filled)
{
    QPainter p(widget);
    if (filled) {
        p.fillRect(widget->rect(), AppTheme::bgCard(widget));
    }
    // 0.5 px in the light border colour at 30 %.
    QColor border = AppTheme::bdrLight(widget);
    border.setAlphaF(border.alphaF() * 0.3);
    p.fillRect(QRectF(0, widget->height() - 0.5, widget->width(), 0.5), border);
}

} // namespace MobileHomePageParts
