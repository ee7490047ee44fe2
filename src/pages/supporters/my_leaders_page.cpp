#include "pages/supporters/my_leaders_page.h"

#include "pages/supporters/supporter_page_parts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/kit/list_host.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/app_scaffold.h"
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
    auto* body = new ListHost({
        // Three cards, each a round avatar beside two bars.
        .loading =
            [] {
                return skeletonCards({.shapes = {SkeletonShape::circle({0, 0, 48, 48}),
                                                 SkeletonShape::bar({64, 8, 160, 14}),
                                                 SkeletonShape::bar({64, 30, 100, 12}, 4, true)},
                                      .height = 48,
                                      .count = 3,
                                      .spacing = 16,
                                      .name = QStringLiteral("myLeadersPlaceholder")},
                                     SkeletonStyles::card);
            },
        .empty = [this] { return buildEmpty(); },
        .error =
            [this](const QString& message, std::function<void()>) {
                return SupporterParts::errorCard(
                    message, [this] { AsyncErrors::detach(m_controller->load()); });
            },
        .content = [this] { return buildList(); },
    });
    m_states = body->states();
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A pull loads the leaders again (a level changed elsewhere shows without a new visit).
    const QPointer<MyLeadersController> loader = m_controller;
    body->setOnRefresh(PullToRefresh::whileAlive(loader, [loader] { return loader->load(); }));
    AppScaffold::Params params;
    params.title = QStringLiteral("My Leaders");
    params.body = body;
    params.intro = PageIntroCard::Params{
        .pageId = QStringLiteral("my-leaders"),
        .title = QStringLiteral("Support"),
        .description = QStringLiteral("Leaders you've backed — when they ask you to post or "
                                      "share, it lands with everything else awaiting your "
                                      "approval."),
        .eyebrow = QStringLiteral("Who do you"),
        .example = QStringLiteral("the two senior politicians whose campaigns you regularly "
                                  "amplify."),
    };
    auto* layout = SupporterParts::column(this);
    layout->addWidget(new AppScaffold(std::move(params)));
    connect(m_controller, &MyLeadersController::changed, this, &MyLeadersPage::refresh);
    refresh();
    AsyncErrors::detach(m_controller->load());
}

MyLeadersPage::~MyLeadersPage() = default;

void MyLeadersPage::refresh()
{
    switch (m_controller->phase()) {
    case MyLeadersController::Phase::loading:
        m_states->showLoading();
        break;
    case MyLeadersController::Phase::error:
        m_states->showError(m_controller->error().value_or(QString()));
        break;
    case MyLeadersController::Phase::empty:
        m_states->showEmpty();
        break;
    case MyLeadersController::Phase::content:
        m_states->showContent(/*rebuild=*/true);
        break;
    }
}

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

QWidget* MyLeadersPage::buildEmpty()
{
    auto* scan =
        new CleanButton(QStringLiteral("Scan QR Code"), CleanButtonVariant::primary,
                        [this] { showInfo(this, QStringLiteral("QR Scanner coming soon")); });
    scan->setAccessibleName(QStringLiteral("Scan QR Code"));
    auto* holder = new QWidget;
    auto* column = SupporterParts::column(holder);
    column->setContentsMargins(16, 24, 16, 24);
    column->addWidget(new ElegantEmptyState(
        {.icon = AppIcons::users,
         .title = QStringLiteral("Not supporting anyone yet"),
         .message = QStringLiteral("Scan a Keld Card to pledge your support to a leader"),
         .action = scan}));
    column->addStretch(1);
    return holder;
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
