#include "pages/team/team_selector_page.h"

#include "pages/team/team_selector_card.h"
#include "state/team_context_view_model.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "widgets/common/context_utils.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TeamSelectorPage::TeamSelectorPage(SessionContext context, QPointer<TeamContextViewModel> team,
                                   QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_team(std::move(team))
{
    setObjectName(u"TeamSelectorPage"_s);
    auto* column = new QVBoxLayout(this);
    const int inset = ZoomScope::pxi(this, kInset);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(0);

    auto* title = new StyledTextLabel(
        tr("Select Team"), AppTheme::displaySmall,
        [](const QWidget* widget) { return AppTheme::txtPrimary(widget); }, this);
    title->setAccessibleName(tr("Select Team"));
    column->addWidget(title);
    column->addSpacing(ZoomScope::pxi(this, 8));
    auto* subtitle = new StyledTextLabel(
        tr("Choose which team you want to work with"), AppTheme::bodyMedium,
        [](const QWidget* widget) { return AppTheme::txtSecondary(widget); }, this);
    column->addWidget(subtitle);
    column->addSpacing(ZoomScope::pxi(this, 24));

    const auto& memberships = m_context.teamMembershipsOrEmpty();
    if (memberships.isEmpty()) {
        ElegantEmptyState::Options options;
        options.icon = AppIcons::users;
        options.title = tr("No teams yet");
        options.message = tr("You are not a member of any teams yet.");
        m_empty = new ElegantEmptyState(options, this);
        column->addWidget(m_empty);
        column->addStretch(1);
        return;
    }

    auto* scroll = new QScrollArea(this);
    ThemedScrollBar::install(scroll);
    scroll->setObjectName(u"TeamSelectorList"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Made inside the page so that the cards read its zoom from the start.
    auto* list = new QWidget(this);
    list->setAutoFillBackground(false);
    auto* cards = new QVBoxLayout(list);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(ZoomScope::pxi(this, kCardGap));
    for (const SessionTeamMembership& membership : memberships) {
        auto* card = new TeamSelectorCard(
            membership, [this, membership] { AsyncErrors::detach(selectTeam(membership)); }, list);
        m_cards.append(card);
        cards->addWidget(card);
    }
    cards->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    if (!m_cards.isEmpty()) {
        setFocusProxy(m_cards.first()->surface());
    }
}

void TeamSelectorPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
}

QCoro::Task<void> TeamSelectorPage::selectTeam(SessionTeamMembership membership)
{
    QPointer<TeamSelectorPage> self(this);
    QPointer<TeamContextViewModel> team = m_team;
    if (!team) {
        consolePrint(lcPeople(), u"[TeamSelector] No workspace holder; the choice is dropped"_s);
        co_return;
    }
    const QString leaderId = membership.leaderId();
    try {
        co_await team->setCurrentTeam(leaderId, membership);
    } catch (const std::exception& error) {
        consolePrint(lcPeople(), u"[TeamSelector] The workspace could not be made current: "_s +
                                     QString::fromUtf8(error.what()));
        co_return;
    }
    if (self) {
        ContextUtils::safeNavigate(self, u"/team-member-home"_s);
    }
}
