#include "pages/supporters/my_leaders_page.h"

#include "pages/supporters/supporter_page_parts.h"
#include "state/supporters/supporter_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "widgets/leader_card.h"

#include <QPointer>
#include <QVBoxLayout>

MyLeadersPage::MyLeadersPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_controller(m_env.controller.release())
{
    Q_ASSERT(m_controller);
    m_controller->setParent(this);
    setObjectName(QStringLiteral("MyLeadersPage"));
    // A pull loads the leaders again (a level changed elsewhere shows without a new visit).
    const QPointer<MyLeadersController> loader = m_controller;
    m_frame = ScreenFrame::install(
        this,
        {.title = QStringLiteral("My Leaders"),
         .intro =
             PageIntroCard::Params{
                 .pageId = QStringLiteral("my-leaders"),
                 .title = QStringLiteral("Support"),
                 .description = QStringLiteral("Leaders you've backed — when they ask you to post "
                                               "or share, it lands with everything else awaiting "
                                               "your approval."),
                 .eyebrow = QStringLiteral("Who do you"),
                 .example = QStringLiteral("the two senior politicians whose campaigns you "
                                           "regularly amplify."),
             },
         .states = {
             // Three cards, each a round avatar beside two bars.
             .loading =
                 [] {
                     return skeletonCards(
                         {.shapes = {SkeletonShape::circle({0, 0, 48, 48}),
                                     SkeletonShape::bar({64, 8, 160, 14}),
                                     SkeletonShape::bar({64, 30, 100, 12}, 4, true)},
                          .height = 48,
                          .count = 3,
                          .spacing = 16,
                          .name = QStringLiteral("myLeadersPlaceholder")},
                         SkeletonStyles::card);
                 },
             // The way to back a leader: scanning their Keld Card.
             .empty =
                 [this] {
                     auto* scan = new CleanButton(
                         QStringLiteral("Scan QR Code"), CleanButtonVariant::primary,
                         [this] { showInfo(this, QStringLiteral("QR Scanner coming soon")); });
                     scan->setAccessibleName(QStringLiteral("Scan QR Code"));
                     auto* holder = new QWidget;
                     auto* column = SupporterParts::column(holder);
                     column->setContentsMargins(16, 24, 16, 24);
                     column->addWidget(new ElegantEmptyState(
                         {.icon = AppIcons::users,
                          .title = QStringLiteral("Not supporting anyone yet"),
                          .message =
                              QStringLiteral("Scan a Keld Card to pledge your support to a leader"),
                          .action = scan}));
                     column->addStretch(1);
                     return holder;
                 },
             .error = retryStateCard({.icon = AppIcons::circleExclamationPoint,
                                      .actionLabel = QStringLiteral("Try Again")},
                                     StateCardStyles::supporterError, SupporterRules::errorMessage),
             .content = [this] { return buildList(); },
         },
         .onRefresh = PullToRefresh::whileAlive(loader, [loader] { return loader->load(); })});
    m_states = m_frame->states();
    PhaseSource phases;
    phases.phase = [this] { return pagePhaseOf(m_controller->phase()); };
    phases.errorText = [this] { return m_controller->error().value_or(QString()); };
    phases.retry = [this] { AsyncErrors::detach(m_controller->load()); };
    phases.rebuildContent = true;
    m_frame->bind(m_controller, std::move(phases));
    m_frame->refresh();
    AsyncErrors::detach(m_controller->load());
}

MyLeadersPage::~MyLeadersPage() = default;

QCoro::Task<void> MyLeadersPage::editSupport(JsonObject entry)
{
    const auto target = MyLeadersController::editTargetOf(entry);
    if (!target || !m_env.openEditSupport) {
        // Without the leader's id, name or the category there is no relationship to edit.
        co_return;
    }
    QPointer self(this);
    auto opening = m_env.openEditSupport(this, *target);
    const bool reload = co_await std::move(opening);
    if (self && reload) {
        AsyncErrors::detach(self->m_controller->load());
    }
}

QWidget* MyLeadersPage::buildList()
{
    auto* body = new QWidget;
    auto* column = SupporterParts::column(body, 16);
    column->setContentsMargins(16, 16, 16, 24);
    for (const JsonObject& entry : m_controller->entries()) {
        auto* card = new LeaderCard(entry.json(),
                                    [this, entry] { AsyncErrors::detach(editSupport(entry)); });
        column->addWidget(card);
    }
    column->addStretch(1);
    return SupporterParts::scrolling(body);
}
