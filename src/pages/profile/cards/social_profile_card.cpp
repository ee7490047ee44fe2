#include "pages/profile/cards/social_profile_card.h"

#include "pages/profile/cards/tracked_avatar.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/provider_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/morvesta_card.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/wrap_layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using TrackedItemText::SocialPlatform;

namespace SocialProfileCardParts {

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

QColor accent(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

// The card with the remove button over its top right corner.
QWidget* withRemove(QWidget* card, std::function<void()> onRemove)
{
    if (!onRemove) {
        return card;
    }
    auto* holder = new QWidget;
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(card, 0, 0);
    auto* remove =
        new TopBarIconButton(AppIcons::close, QStringLiteral("Remove"), std::move(onRemove));
    remove->setObjectName(QStringLiteral("trackerRemove"));
    grid->addWidget(remove, 0, 0, Qt::AlignTop | Qt::AlignRight);
    return holder;
}

} // namespace SocialProfileCardParts

SocialProfileCard::SocialProfileCard(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_profile(TrackedItemText::normalize(m_options.profile, m_options.platform))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(m_options.asHeader ? QStringLiteral("trackedProfileHeader")
                                     : QStringLiteral("trackedProfileCard"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void SocialProfileCard::toggleExpanded()
{
    m_expanded = !m_expanded;
    rebuild();
}

void SocialProfileCard::rebuild()
{
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = m_options.asHeader ? buildHeader() : buildCard();
    m_layout->addWidget(m_content);
}

QWidget* SocialProfileCard::buildExpandableDescription()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* text = new ClampedTextLabel(m_profile.description, TextStyles::cardText,
                                      SocialProfileCardParts::secondary,
                                      m_expanded ? std::nullopt : std::optional<int>(6));
    text->setObjectName(QStringLiteral("profileDescription"));
    column->addWidget(text);
    if (TrackedItemText::showsDescriptionToggle(m_profile.description, m_expanded)) {
        QPointer<SocialProfileCard> self(this);
        auto* toggle =
            new TextActionButton(m_expanded ? QStringLiteral("less") : QStringLiteral("more"),
                                 TextStyles::actionLabel, SocialProfileCardParts::accent, [self] {
                                     if (self) {
                                         self->toggleExpanded();
                                     }
                                 });
        toggle->setObjectName(QStringLiteral("descriptionToggle"));
        toggle->setAccessibleName(m_expanded ? QStringLiteral("Show less")
                                             : QStringLiteral("Show more"));
        toggle->setPadding(QMarginsF(0, 2, 0, 2));
        column->addWidget(toggle, 0, Qt::AlignLeft);
    }
    return box;
}

QWidget* SocialProfileCard::buildCard()
{
    const std::optional<QString> asset =
        providerIconAsset(TrackedItemText::socialPlatformName(m_options.platform));
    const bool expandable =
        TrackedItemText::hasExpandableDescription(m_options.platform, m_profile.description);
    DesignSystem::MorvestaCard::Content content;
    content.leading = new TrackedAvatar(m_profile.avatarUrl, m_profile.title, asset, 20,
                                        TrackedAvatar::Style::list);
    content.title = m_profile.title;
    content.subtitle = m_profile.subtitle;
    if (!m_profile.description.isEmpty() && !expandable) {
        content.description = m_profile.description;
    }
    if (expandable || m_profile.statsLine) {
        auto* extra = new QWidget;
        auto* column = new QVBoxLayout(extra);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        if (expandable) {
            column->addWidget(buildExpandableDescription());
        }
        if (m_profile.statsLine) {
            auto* stats = new StyledTextLabel(*m_profile.statsLine, TextStyles::rowSubtitle,
                                              SocialProfileCardParts::secondary);
            stats->setObjectName(QStringLiteral("profileStats"));
            column->addWidget(stats);
        }
        content.content = extra;
    }
    content.onTap = m_options.onTap;
    auto* card = new DesignSystem::MorvestaCard(content);
    card->setAccessibleName(m_profile.title);
    return SocialProfileCardParts::withRemove(card, m_options.onRemove);
}

QWidget* SocialProfileCard::buildHeader()
{
    const std::optional<QString> asset =
        providerIconAsset(TrackedItemText::socialPlatformName(m_options.platform));
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(new TrackedAvatar(m_profile.avatarUrl, m_profile.title, asset, 28,
                                     TrackedAvatar::Style::header),
                   0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* title = new StyledTextLabel(m_profile.title, TextStyles::cardHeading);
    title->setObjectName(QStringLiteral("profileTitle"));
    names->addWidget(title);
    if (TrackedItemText::headerShowsSubtitle(m_profile.subtitle)) {
        auto* subtitle = new StyledTextLabel(*m_profile.subtitle, TextStyles::rowSubtitle,
                                             SocialProfileCardParts::secondary);
        subtitle->setWordWrap(false);
        subtitle->setObjectName(QStringLiteral("profileSubtitle"));
        names->addWidget(subtitle);
    }
    top->addLayout(names, 1);
    column->addLayout(top);
    const auto stats = TrackedItemText::headerStats(m_options.profile, m_options.platform);
    if (!stats.isEmpty()) {
        auto* row = new QHBoxLayout;
        for (const auto& [label, value] : stats) {
            auto* cell = new QWidget;
            cell->setObjectName(QStringLiteral("headerStat"));
            cell->setAccessibleName(label + QStringLiteral(": ") + value);
            auto* cellColumn = new QVBoxLayout(cell);
            cellColumn->setContentsMargins(0, 0, 0, 0);
            cellColumn->setSpacing(2);
            auto* number = new StyledTextLabel(value, TextStyles::headlineSmall);
            number->setObjectName(QStringLiteral("headerStatValue"));
            number->setAlignment(Qt::AlignHCenter);
            auto* caption =
                new StyledTextLabel(label, TextStyles::caption, SocialProfileCardParts::secondary);
            caption->setObjectName(QStringLiteral("headerStatLabel"));
            caption->setAlignment(Qt::AlignHCenter);
            cellColumn->addWidget(number);
            cellColumn->addWidget(caption);
            row->addWidget(cell, 1);
        }
        column->addLayout(row);
    }
    if (!m_profile.description.isEmpty()) {
        column->addWidget(buildExpandableDescription());
    }
    auto* card = new ElegantCard(inner);
    card->setRadius(16);
    return card;
}

NewsCard::NewsCard(const JsonObject& feed, std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("newsCard"));
    const TrackedItemText::NewsFeedFields fields = TrackedItemText::newsFields(feed);
    setAccessibleName(fields.name);
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* badge = new CleanContainer(
        new LineIconView(AppIcons::newspaper, 18, SocialProfileCardParts::secondary));
    badge->setObjectName(QStringLiteral("newsBadge"));
    badge->setFixedLogicalWidth(40);
    badge->setFixedLogicalHeight(40);
    badge->setBorderRadius(20);
    badge->setPadding(QMarginsF(11, 11, 11, 11));
    row->addWidget(badge, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* name = new ClampedTextLabel(fields.name, TextStyles::rowHeading, {}, 2);
    name->setObjectName(QStringLiteral("newsName"));
    column->addWidget(name);
    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(chips, 6, 6);
    wrap->setContentsMargins(0, 0, 0, 0);
    const auto chip = [&](const AppIcon& icon, const QString& text) {
        auto* inside = new QWidget;
        auto* line = new QHBoxLayout(inside);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        line->addWidget(new LineIconView(icon, 12, SocialProfileCardParts::secondary));
        line->addWidget(
            new StyledTextLabel(text, TextStyles::chipTag, SocialProfileCardParts::secondary));
        auto* box = new CleanContainer(inside);
        box->setObjectName(QStringLiteral("newsChip"));
        box->setAccessibleName(text);
        box->setPadding(QMarginsF(8, 3, 8, 3));
        box->setBorderRadius(6);
        box->setBackgroundColor(std::nullopt);
        wrap->addWidget(box);
    };
    if (!fields.type.isEmpty()) {
        chip(AppIcons::hash, fields.type.toUpper());
    }
    if (!fields.language.isEmpty()) {
        chip(AppIcons::globe, fields.language.toUpper());
    }
    if (wrap->count() > 0) {
        column->addWidget(chips);
    } else {
        delete chips;
    }
    if (!fields.url.isEmpty()) {
        auto* address = new ClampedTextLabel(fields.url, TextStyles::note,
                                             SocialProfileCardParts::secondary, 2);
        address->setObjectName(QStringLiteral("newsUrl"));
        column->addWidget(address);
    }
    row->addLayout(column, 1);
    auto* remove =
        new TopBarIconButton(AppIcons::trash2, QStringLiteral("Remove"), std::move(onRemove));
    remove->setObjectName(QStringLiteral("trackerRemove"));
    row->addWidget(remove, 0, Qt::AlignTop);
    auto* card = new ElegantCard(inner);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
}
