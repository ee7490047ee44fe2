#include "pages/auth/team_selector_route_page.h"

#include "pages/team/team_selector_page.h"
#include "state/root_state_holders.h"
#include "state/team_context_view_model.h"
#include "theme/ui/pagination/loading_indicator.h"
#include "utils/async_errors.h"

#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TeamSelectorRoutePage::TeamSelectorRoutePage(RouterState state, Fetch fetch,
                                             std::function<void()> goHome, QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
    , m_goHome(std::move(goHome))
{
    setObjectName(u"TeamSelectorRoutePage"_s);
    m_stack = new QStackedLayout(this);

    auto* progress = new QWidget(this);
    progress->setObjectName(u"TeamSelectorProgress"_s);
    auto* column = new QVBoxLayout(progress);
    column->addStretch(1);
    column->addWidget(new LoadingIndicator(32, 3, progress), 0, Qt::AlignCenter);
    column->addStretch(1);
    m_stack->addWidget(progress);

    AsyncErrors::detach(load(std::move(fetch)));
}

QCoro::Task<void> TeamSelectorRoutePage::load(Fetch fetch)
{
    QPointer self(this);
    std::optional<SessionContext> context;
    try {
        context = co_await fetch();
    } catch (...) {
        // A failed fetch counts as no session context.
        context.reset();
    }
    if (!self) {
        co_return;
    }
    if (!context || context->hasOwnWorkspace()) {
        goHomeAfterFrame();
        co_return;
    }
    m_selector = new TeamSelectorPage(
        *context, m_state.holders ? QPointer<TeamContextViewModel>(&m_state.holders->teamContext())
                                  : QPointer<TeamContextViewModel>());
    m_stack->addWidget(m_selector);
    m_stack->setCurrentWidget(m_selector);
}

void TeamSelectorRoutePage::goHomeAfterFrame()
{
    // The page may be gone by then: the timer is owned by it and dies with it.
    QTimer::singleShot(0, this, [this] {
        if (m_goHome) {
            m_goHome();
        }
    });
}
