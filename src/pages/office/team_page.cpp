#include "pages/office/team_page.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/kit/screen_layout.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/themed_scroll_bar.h"
#include "utils/async_errors.h"
#include "widgets/append_column.h"
#include "widgets/office/team_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QScrollArea* teamScroller(QWidget* content)
{
    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

// A placeholder card drawn like a member card: a circle and two bars over two pills.
QWidget* teamSkeletonCard()
{
    return new SkeletonBlock({SkeletonShape::circle({0, 16, 48, 48}),
                              SkeletonShape::bar({64, 16, 120, 14}),
                              SkeletonShape::bar({64, 38, 180, 10}, 4, true),
                              SkeletonShape::block({64, 56, 50, 18}, 6, true),
                              SkeletonShape::block({122, 56, 50, 18}, 6, true)},
                             SkeletonStyles::card, 80);
}

} // namespace

TeamPage::TeamPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"TeamPage"_s);
    Q_ASSERT(m_controller);
    m_frame = ScreenFrame::install(
        this,
        {.title = u"Team"_s,
         .intro =
             PageIntroCard::Params{
                 .pageId = u"team"_s,
                 .title = u"Team"_s,
                 .description = u"The people working with you. Assign tasks, set permissions, "
                                "see who's doing what."_s,
                 .eyebrow = u"Who is on your"_s,
                 .example = u"your campaign manager (full access), your social media admin "
                            "(posts only), your data scientist (read-only)."_s,
             },
         .showBack = true,
         .maxContentWidth = AppScaffold::kNoWidthLimit,
         .fullWidth = true,
         .states = {
             .loading =
                 [] {
                     QList<Kit::Item> cards;
                     for (int i = 0; i < 5; ++i) {
                         auto* card = new ElegantCard(teamSkeletonCard());
                         card->setRadius(16);
                         cards.append(card);
                     }
                     cards.append(Kit::stretch());
                     return Kit::column({.margins = {16, 8, 16, 8}, .spacing = 12}, cards);
                 },
             .empty =
                 [] {
                     return new ElegantEmptyState(
                         {.icon = AppIcons::users,
                          .iconAsset = u"assets/icons/profile.svg"_s,
                          .title = u"No team members"_s,
                          .message = u"Invite team members to collaborate on your campaigns."_s});
                 },
             .error =
                 [](const QString& message, std::function<void()> retry) {
                     return new StateCard({.icon = AppIcons::circleExclamationPoint,
                                           .title = message,
                                           .actionLabel = u"Try Again"_s,
                                           .action = std::move(retry)},
                                          StateCardStyles::pageError);
                 },
             .content = [this] { return buildContent(); },
         },
         // A pull loads the team again from its first page.
         .onRefresh = [controller = QPointer<TeamListController>(
                           m_controller.get())]() -> QCoro::Task<void> {
             if (controller) {
                 return controller->load();
             }
             return []() -> QCoro::Task<void> { co_return; }();
         }});
    m_states = m_frame->states();
    PhaseSource phases = phasesOf(m_controller.get());
    phases.retry = [this] { AsyncErrors::detach(m_controller->load()); };
    phases.contentShown = [this] { fillContent(); };
    m_frame->bind(m_controller.get(), std::move(phases));
    m_controller->start();
}

TeamPage::~TeamPage()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

int TeamPage::windowWidth() const
{
    if (m_env.windowWidth) {
        return m_env.windowWidth(this);
    }
    return window() ? window()->width() : width();
}

QList<QWidget*> TeamPage::memberCards() const
{
    QList<QWidget*> cards;
    if (m_scroll && m_scroll->widget()) {
        for (QWidget* card : m_scroll->widget()->findChildren<QWidget*>(u"TeamMemberCard"_s)) {
            if (!card->isHidden() || !isVisible()) {
                cards.append(card);
            }
        }
    }
    return cards;
}

void TeamPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool grid = windowWidth() >= kGridMinWidth;
    if (grid != m_grid && m_controller->phase() == TeamListController::Phase::content) {
        fillContent();
    }
}

QWidget* TeamPage::buildContent()
{
    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_stats = nullptr;
    m_cards = nullptr;
    m_lastBlock = nullptr;
    m_lastBlockCount = 0;
    m_spinner = nullptr;
    m_shownIds.clear();
    m_column->setContentsMargins(16, 8, 16, 24);
    m_column->setSpacing(16);
    m_scroll = teamScroller(content);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &TeamPage::onScrolled);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &TeamPage::onScrolled);
    return m_scroll;
}

void TeamPage::fillContent()
{
    if (!m_column) {
        return;
    }
    const QList<TeamMember>& members = m_controller->members();
    const bool grid = windowWidth() >= kGridMinWidth;
    // A further page only adds members at the end: their cards join the grid, and the cards
    // already shown stay as they are.
    bool appending = m_cards && grid == m_grid && m_shownIds.size() <= members.size();
    for (qsizetype i = 0; appending && i < m_shownIds.size(); ++i) {
        appending = members.at(i).userId() == m_shownIds.at(i);
    }
    if (!appending) {
        while (QLayoutItem* item = m_column->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                widget->hide();
                widget->deleteLater();
            }
            delete item->layout();
            delete item;
        }
        m_shownIds.clear();
        m_grid = grid;
        m_lastBlock = nullptr;
        m_lastBlockCount = 0;
        m_stats = nullptr;
        // The pages of cards stack in a column that places a new page below the others without
        // laying out the cards above it again.
        m_cards = new AppendColumn(m_grid ? 20 : 12);
        m_column->addWidget(m_cards);
        m_spinner = new IndeterminateSpinner(24, 2);
        m_column->addWidget(m_spinner, 0, Qt::AlignHCenter);
        m_column->addStretch(1);
    }
    fillStats();
    const int columns = m_grid ? 2 : 1;
    qsizetype index = m_shownIds.size();
    // The last block's open cell first, so that the grid has no hole between pages.
    if (m_lastBlock && m_lastBlockCount % columns != 0 && index < members.size()) {
        addMemberCard(m_lastBlock, m_lastBlockCount++, members.at(index++));
    }
    if (index < members.size()) {
        // The new cards go into a block of their own, filled before it joins the page: the
        // block is shown once, where cards added one by one would each lay out the whole list.
        auto* block = new QWidget;
        auto* blockGrid = new QGridLayout(block);
        blockGrid->setContentsMargins(0, 0, 0, 0);
        blockGrid->setHorizontalSpacing(20);
        blockGrid->setVerticalSpacing(m_grid ? 20 : 12);
        for (int c = 0; c < columns; ++c) {
            blockGrid->setColumnStretch(c, 1);
        }
        m_lastBlock = blockGrid;
        m_lastBlockCount = 0;
        for (; index < members.size(); ++index) {
            addMemberCard(blockGrid, m_lastBlockCount++, members.at(index));
        }
        m_cards->append(block);
    }
    m_spinner->setVisible(m_controller->isLoadingMore());
}

void TeamPage::addMemberCard(QGridLayout* grid, int slot, const TeamMember& member)
{
    const int columns = m_grid ? 2 : 1;
    const QPointer<TeamPage> self(this);
    const QString userId = member.userId();
    grid->addWidget(makeTeamMemberCard(
                        member,
                        [self, userId] {
                            if (self && self->m_env.openMember) {
                                self->m_env.openMember(userId);
                            }
                        },
                        m_env.loadAvatar),
                    slot / columns, slot % columns);
    m_shownIds.append(userId);
}

void TeamPage::fillStats()
{
    // A new row in place of the old one, filled before it joins the page.
    const TeamListController::RoleCounts counts = m_controller->roleCounts();
    auto* stats = new QWidget;
    auto* statRow = new QHBoxLayout(stats);
    statRow->setContentsMargins(0, 0, 0, 0);
    statRow->setSpacing(12);
    const KeldTokens& tokens = AppTheme::tokens(this);
    statRow->addWidget(makeTeamStatTile(u"Total"_s, QString::number(counts.total), tokens.brand),
                       1);
    statRow->addWidget(
        makeTeamStatTile(u"Admins"_s, QString::number(counts.admins), tokens.toneInfo), 1);
    statRow->addWidget(
        makeTeamStatTile(u"Members"_s, QString::number(counts.members), tokens.accent), 1);
    if (counts.viewers > 0) {
        statRow->addWidget(makeTeamStatTile(u"Viewers"_s, QString::number(counts.viewers),
                                            tokens.toneSuccessStrong),
                           1);
    }
    const int at = m_stats ? m_column->indexOf(m_stats.data()) : 0;
    if (m_stats) {
        m_column->removeWidget(m_stats);
        m_stats->hide();
        m_stats->deleteLater();
    }
    m_stats = stats;
    m_column->insertWidget(std::max(at, 0), stats);
}

void TeamPage::onScrolled()
{
    if (!m_scroll) {
        return;
    }
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    if (bar->maximum() > 0 && bar->value() >= bar->maximum() - kLoadMoreDistance) {
        AsyncErrors::detach(m_controller->loadMore());
    }
}
