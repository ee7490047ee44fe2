#include "app/router/builders/decision_builders.h"

#include "pages/decisions/decision_detail_page.h"
#include "pages/decisions/decisions_page.h"
#include "repositories/subject_repository.h"
#include "services/net/repository_conventions.h"
#include "state/decisions/decision_detail_controller.h"
#include "state/decisions/decisions_list_controller.h"
#include "state/floating_composer_session.h"
#include "state/navigation_sink.h"
#include "state/permission_utils.h"
#include "state/root_state_holders.h"
#include "state/router_state.h"

#include <QPointer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

bool decisionsMayManage(const RouterState& state)
{
    return !PermissionUtils::isTeamMember(state.context) ||
           PermissionUtils::hasPermission(state.context, u"mandates_management"_s);
}

ContextualListView::Lookup decisionsScreenContext(const RouterState& state)
{
    RootStateHolders* holders = state.holders;
    return [holders]() -> ActiveScreenContext* {
        return holders ? &holders->activeScreenContext() : nullptr;
    };
}

QCoro::Task<QList<DecisionSubjectChoice>> decisionSubjects()
{
    const QList<Subject> subjects = co_await SubjectRepository().listSubjects();
    QList<DecisionSubjectChoice> choices;
    for (const Subject& subject : subjects) {
        choices.append({subject.id(), subject.name()});
    }
    co_return choices;
}

} // namespace

QWidget* buildDecisionsPage(const RouterState& state)
{
    DecisionsPage::Environment environment;
    environment.controller = std::make_unique<DecisionsListController>(
        DecisionsListController::Inputs{.scope = state.query(u"scope"_s)});
    environment.canManage = decisionsMayManage(state);
    environment.openRule = [](const QString& ruleId) {
        try {
            NavigationSink::instance().push(u"/decisions/"_s +
                                            RepositoryConventions::pathSegment(ruleId));
        } catch (const std::exception&) {
            // An id that is no path segment ("", ".", "..") opens nothing.
        }
    };
    QPointer<FloatingComposerSession> composer;
    if (RootStateHolders* holders = state.holders) {
        composer = &holders->floatingComposer();
    }
    environment.addRule = [composer] {
        if (composer) {
            composer->focus(u"I'd like to add a rule: "_s);
        }
    };
    environment.screenContext = decisionsScreenContext(state);
    return new DecisionsPage(std::move(environment));
}

QWidget* buildDecisionDetailPage(const RouterState& state)
{
    DecisionDetailPage::Environment environment;
    environment.controller = std::make_unique<DecisionDetailController>(
        DecisionDetailController::Inputs{.id = state.param(u"id"_s)});
    environment.canManage = decisionsMayManage(state);
    environment.loadSubjects = [] { return decisionSubjects(); };
    environment.replaceLocation = [](const QString& location) {
        NavigationSink::instance().go(location);
    };
    environment.screenContext = decisionsScreenContext(state);
    environment.routePath = state.path;
    return new DecisionDetailPage(std::move(environment));
}
