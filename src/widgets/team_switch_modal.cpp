#include "widgets/team_switch_modal.h"

#include "state/permission_utils.h"
#include "state/team_context_view_model.h"
#include "state/team_switch_rules.h"
#include "state/team_switching.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_sheet_scroll_link.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/padded_box.h"
#include "theme/ui/page_search_field.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/team_initial_tile.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/tinted_badge.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace {

StyledTextLabel::ColorSource secondary()
{
    return [](const QWidget* w) { return AppTheme::txtSecondary(w); };
}

StyledTextLabel* oneLine(const QString& text, const TextStyle& style,
                         StyledTextLabel::ColorSource color = {})
{
    auto* label = new StyledTextLabel(text, style, std::move(color));
    label->setWordWrap(false);
    return label;
}

} // namespace

TeamSwitchModal::TeamSwitchModal(QList<SessionTeamMembership> teams,
                                 TeamContextViewModel* teamContext, ElegantSheetScrollLink* scroll,
                                 QWidget* parent)
    : QWidget(parent)
    , m_teams(std::move(teams))
    , m_teamContext(teamContext)
    , m_search(new TextController(QString(), this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new PaddedBox(Qt::Horizontal, QMarginsF(24, 8, 16, 12));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(oneLine(QStringLiteral("Switch Team"), TextStyles::headlineMedium));
    titles->addWidget(new ScaledGap(4));
    titles->addWidget(
        new StyledTextLabel(QStringLiteral("Select which leader you want to work with"),
                            TextStyles::bodySmall, secondary()));
    header->box()->addLayout(titles, 1);
    auto* close =
        new DecoratedTapSurface(Qt::Horizontal, QMarginsF(7, 7, 7, 7), [](const QWidget* w) {
            BoxDecoration d;
            d.fill = AppTheme::withOpacity(AppTheme::bdrNeutral(w), 0.1);
            d.radius = CornerRadii::all(16);
            return d;
        });
    close->box()->addWidget(new LineIconView(AppIcons::close, 18, secondary()));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setToolTip(QStringLiteral("Close"));
    close->setOnTap([this] { closeSheet(); });
    m_closeButton = close;
    header->box()->addWidget(close, 0, Qt::AlignTop);
    column->addWidget(header);

    auto* searchBox = new PaddedBox(Qt::Vertical, QMarginsF(20, 0, 20, 12));
    m_searchField = new PageSearchField(m_search, QStringLiteral("Search teams"));
    m_searchField->setFillColor([](const QWidget* w) { return AppTheme::bgSecondary(w); });
    searchBox->box()->addWidget(m_searchField);
    column->addWidget(searchBox);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ThemedScrollBar::install(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new PaddedBox(Qt::Vertical, QMarginsF(20, 0, 20, 16));
    content->setAutoFillBackground(false);
    m_cards = new QVBoxLayout;
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(0);
    content->box()->addLayout(m_cards);
    content->box()->addWidget(new ScaledGap(16));
    auto* divider = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(), [](const QWidget* w) {
        BoxDecoration d;
        d.fill = AppTheme::withOpacity(AppTheme::bdrNeutral(w), 0.1);
        return d;
    });
    divider->setFixedHeight(1);
    content->box()->addWidget(divider);
    content->box()->addWidget(new ScaledGap(16));
    m_personalCard = buildMyAccountCard();
    content->box()->addWidget(m_personalCard);
    content->box()->addWidget(new ScaledGap(8));
    content->box()->addStretch(1);
    m_scroll->setWidget(content);
    column->addWidget(m_scroll, 1);
    if (scroll) {
        scroll->attach(m_scroll);
    }

    connect(m_search, &TextController::textChanged, this, &TeamSwitchModal::rebuild);
    if (m_teamContext) {
        connect(m_teamContext, &TeamContextViewModel::changed, this, &TeamSwitchModal::rebuild);
    }
    rebuild();
}

TeamSwitchModal::~TeamSwitchModal() = default;

void TeamSwitchModal::rebuild()
{
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_shown.clear();
    m_noMatch = nullptr;

    const std::optional<QString> activeId =
        m_teamContext ? m_teamContext->currentLeaderId() : std::nullopt;
    const QList<SessionTeamMembership> matching =
        TeamSwitchRules::filterTeams(m_teams, m_search->text());
    if (matching.isEmpty()) {
        auto* empty = new PaddedBox(Qt::Vertical, QMarginsF(0, 24, 0, 24));
        auto* text = new StyledTextLabel(QStringLiteral("No teams match your search"),
                                         TextStyles::bodySmall, secondary());
        text->setAlignment(Qt::AlignHCenter);
        empty->box()->addWidget(text);
        m_noMatch = empty;
        m_cards->addWidget(empty);
        return;
    }
    for (qsizetype i = 0; i < matching.size(); ++i) {
        if (i > 0) {
            m_cards->addWidget(new ScaledGap(12));
        }
        const SessionTeamMembership& team = matching[i];
        QWidget* card = buildTeamCard(team, activeId && *activeId == team.leaderId());
        m_cards->addWidget(card);
        m_shown.append({team.leaderId(), card});
    }
}

QStringList TeamSwitchModal::shownLeaderIds() const
{
    QStringList ids;
    for (const auto& [id, card] : m_shown) {
        ids.append(id);
    }
    return ids;
}

bool TeamSwitchModal::showsNoMatch() const
{
    return m_noMatch != nullptr;
}

QWidget* TeamSwitchModal::cardFor(const QString& leaderId) const
{
    for (const auto& [id, card] : m_shown) {
        if (id == leaderId) {
            return card;
        }
    }
    return nullptr;
}

QWidget* TeamSwitchModal::buildTeamCard(const SessionTeamMembership& team, bool current)
{
    auto* card = new DecoratedTapSurface(Qt::Vertical, QMarginsF(), [current](const QWidget* w) {
        BoxDecoration d;
        const QColor brand = AppTheme::tokens(w).brand;
        d.fill = current ? AppTheme::withOpacity(brand, 0.03) : AppTheme::bgCard(w);
        d.borderColor = current ? AppTheme::withOpacity(brand, 0.2)
                                : AppTheme::withOpacity(AppTheme::bdrNeutral(w), 0.12);
        d.borderWidth = 0.5;
        d.radius = CornerRadii::all(12);
        d.shadows = AppTheme::shadowThemed(w);
        return d;
    });

    auto* body = new PaddedBox(Qt::Horizontal, QMarginsF(16, 16, 16, 16));
    body->setAttribute(Qt::WA_TransparentForMouseEvents);
    body->box()->addWidget(new TeamInitialTile(TeamSwitchRules::initialOf(team.leaderName()), 44, 6,
                                               TextStyles::headlineSmall, current),
                           0, Qt::AlignVCenter);
    body->box()->addWidget(new ScaledGap(0, 12));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(oneLine(team.leaderName(), TextStyles::bodyLarge.withWeight(600)));
    texts->addWidget(new ScaledGap(2));
    texts->addWidget(oneLine(team.leaderEmail(), TextStyles::bodySmall, secondary()));
    body->box()->addLayout(texts, 1);
    card->box()->addWidget(body);

    auto* footer = new DecoratedTapSurface(
        Qt::Horizontal, QMarginsF(16, 8, 16, 8), [current](const QWidget* w) {
            BoxDecoration d;
            d.fill = current ? AppTheme::withOpacity(AppTheme::tokens(w).brand, 0.03)
                             : AppTheme::withOpacity(AppTheme::bgSecondary(w), 0.5);
            d.radius = {0, 0, 12, 12};
            return d;
        });
    footer->setAttribute(Qt::WA_TransparentForMouseEvents);
    footer->box()->addWidget(new TintedBadge(PermissionUtils::getRoleDisplayName(team.role()),
                                             TextStyles::labelSmall.withSize(10), secondary()));
    footer->box()->addWidget(new ScaledGap(0, 8));
    footer->box()->addWidget(new TintedBadge(
        QString::number(PermissionUtils::countEnabledPermissions(team.permissions())) +
            QStringLiteral(" permissions"),
        TextStyles::labelSmall.withSize(10),
        [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
    footer->box()->addStretch(1);
    if (current) {
        const auto green = [](const QWidget* w) { return AppTheme::tokens(w).toneSuccessStrong; };
        footer->box()->addWidget(new LineIconView(AppIcons::checkCircle, 14, green));
        footer->box()->addWidget(new ScaledGap(0, 4));
        footer->box()->addWidget(
            oneLine(QStringLiteral("Current"), TextStyles::labelSmallStrong, green));
    }
    card->box()->addWidget(footer);

    card->setAccessibleName(team.leaderName() +
                            (current ? QStringLiteral(", current") : QString()));
    if (!current) {
        // A copy: the tap closes the sheet, which deletes this card and its captures' owner.
        const SessionTeamMembership chosen = team;
        card->setOnTap([this, chosen] { selectTeam(chosen); });
    }
    return card;
}

QWidget* TeamSwitchModal::buildMyAccountCard()
{
    auto* card =
        new DecoratedTapSurface(Qt::Horizontal, QMarginsF(16, 16, 16, 16), [](const QWidget* w) {
            const QColor personal = AppTheme::tokens(w).toneInfo;
            BoxDecoration d;
            d.fill = AppTheme::withOpacity(personal, 0.05);
            d.borderColor = AppTheme::withOpacity(personal, 0.2);
            d.borderWidth = 0.5;
            d.radius = CornerRadii::all(12);
            return d;
        });
    // The splash and its clip are rounder than nothing but tighter than the box.
    card->setRadius(CornerRadii::all(6));
    auto* tile =
        new DecoratedTapSurface(Qt::Horizontal, QMarginsF(12, 12, 12, 12), [](const QWidget* w) {
            BoxDecoration d;
            d.fill = AppTheme::withOpacity(AppTheme::tokens(w).toneInfo, 0.1);
            d.radius = CornerRadii::all(8);
            return d;
        });
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    const auto blue = [](const QWidget* w) { return AppTheme::tokens(w).toneInfo; };
    tile->box()->addWidget(new LineIconView(AppIcons::user, 24, blue));
    card->box()->addWidget(tile, 0, Qt::AlignVCenter);
    card->box()->addWidget(new ScaledGap(0, 16));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(oneLine(QStringLiteral("My Personal Account"),
                             TextStyles::bodyLarge.withWeight(600), blue));
    texts->addWidget(new ScaledGap(2));
    texts->addWidget(oneLine(QStringLiteral("Switch to your personal account"),
                             TextStyles::bodySmall, secondary()));
    card->box()->addLayout(texts, 1);
    card->box()->addWidget(new LineIconView(AppIcons::arrowRight, 20,
                                            [](const QWidget* w) {
                                                return AppTheme::withOpacity(
                                                    AppTheme::tokens(w).toneInfo, 0.6);
                                            }),
                           0, Qt::AlignVCenter);
    card->setAccessibleName(QStringLiteral("My Personal Account"));
    card->setOnTap([this] { switchToMyAccount(); });
    return card;
}

void TeamSwitchModal::closeSheet()
{
    if (ElegantRoute* route = ElegantRoute::of(this)) {
        route->pop();
    }
}

void TeamSwitchModal::selectTeam(const SessionTeamMembership& team)
{
    // Copied before the sheet closes: closing may delete this modal.
    SessionTeamMembership chosen = team;
    closeSheet();
    AsyncErrors::detach(TeamSwitching::switchToTeam(std::move(chosen)));
}

void TeamSwitchModal::switchToMyAccount()
{
    closeSheet();
    AsyncErrors::detach(TeamSwitching::switchToPersonal());
}
