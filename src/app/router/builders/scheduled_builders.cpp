#include "app/router/builders/scheduled_builders.h"

#include "models/follow_up_plan_library_entry.h"
#include "pages/scheduled/scheduled_detail_pages.h"
#include "pages/scheduled/scheduled_library_pages.h"
#include "pages/scheduled/scheduled_list_pages.h"
#include "services/net/repository_conventions.h"
#include "state/navigation_sink.h"
#include "state/router_state.h"
#include "state/scheduled/detail_controllers.h"
#include "state/scheduled/library_controllers.h"
#include "state/scheduled/scheduled_list_controllers.h"
#include "state/studio/manuscript_open_payload.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// "/base/" + id as one encoded segment; an id that is no segment ("", ".", "..") opens nothing.
void scheduledPush(const QString& base, const QString& id, std::any extra = {})
{
    try {
        NavigationSink::instance().pushWithExtra(base + RepositoryConventions::pathSegment(id),
                                                 std::move(extra));
    } catch (const std::exception&) {
    }
}

} // namespace

QWidget* buildRoutinesPage(const RouterState&)
{
    RoutinesPage::Environment environment;
    environment.controller = std::make_unique<RoutinesController>(RoutinesController::Inputs{});
    environment.openLibrary = [] { NavigationSink::instance().push(u"/routines/library"_s); };
    return new RoutinesPage(std::move(environment));
}

QWidget* buildCheckinLibraryPage(const RouterState&)
{
    CheckinLibraryPage::Environment environment;
    environment.controller =
        std::make_unique<CheckinLibraryController>(CheckinLibraryController::Inputs{});
    return new CheckinLibraryPage(std::move(environment));
}

QWidget* buildFollowUpPlansPage(const RouterState&)
{
    FollowUpPlansPage::Environment environment;
    environment.controller =
        std::make_unique<FollowUpPlansController>(FollowUpPlansController::Inputs{});
    environment.openLibrary = [] { NavigationSink::instance().push(u"/sequences/library"_s); };
    environment.openPlan = [](const QString& id) { scheduledPush(u"/sequences/"_s, id); };
    return new FollowUpPlansPage(std::move(environment));
}

QWidget* buildFollowUpPlanLibraryPage(const RouterState&)
{
    FollowUpPlanLibraryPage::Environment environment;
    environment.controller =
        std::make_unique<FollowUpPlanLibraryController>(FollowUpPlanLibraryController::Inputs{});
    environment.openReadView =
        [](const FollowUpPlanLibraryEntry& entry) -> QCoro::Task<std::optional<QVariant>> {
        QString location;
        try {
            location = u"/sequences/library/"_s + RepositoryConventions::pathSegment(entry.tag());
        } catch (const std::exception&) {
            return []() -> QCoro::Task<std::optional<QVariant>> { co_return std::nullopt; }();
        }
        return NavigationSink::instance().pushForResult(location, entry);
    };
    return new FollowUpPlanLibraryPage(std::move(environment));
}

QWidget* buildFollowUpPlanLibraryReadPage(const RouterState& state)
{
    FollowUpPlanLibraryReadPage::Environment environment;
    FollowUpPlanReadController::Inputs inputs;
    inputs.tag = state.param(u"tag"_s);
    if (const auto* entry = state.extraAs<FollowUpPlanLibraryEntry>()) {
        inputs.entry = *entry;
    }
    environment.controller = std::make_unique<FollowUpPlanReadController>(std::move(inputs));
    return new FollowUpPlanLibraryReadPage(std::move(environment));
}

QWidget* buildFollowUpPlanDetailPage(const RouterState& state)
{
    FollowUpPlanDetailPage::Environment environment;
    environment.controller = std::make_unique<FollowUpPlanDetailController>(
        FollowUpPlanDetailController::Inputs{.id = state.param(u"id"_s)});
    return new FollowUpPlanDetailPage(std::move(environment));
}

QWidget* buildProjectsPage(const RouterState&)
{
    ProjectsPage::Environment environment;
    environment.controller = std::make_unique<ProjectsController>(ProjectsController::Inputs{});
    environment.openProject = [](const QString& id) { scheduledPush(u"/projects/"_s, id); };
    environment.openStudio = [](const QString& fileId, const QString& projectId) {
        try {
            NavigationSink::instance().pushWithExtra(
                u"/documents/manuscript/"_s + RepositoryConventions::pathSegment(fileId) +
                    u"/editor"_s,
                ManuscriptOpenPayload{.projectId = projectId});
        } catch (const std::exception&) {
        }
    };
    return new ProjectsPage(std::move(environment));
}

QWidget* buildProjectDetailPage(const RouterState& state)
{
    ProjectDetailPage::Environment environment;
    environment.controller = std::make_unique<ProjectDetailController>(
        ProjectDetailController::Inputs{.id = state.param(u"id"_s)});
    return new ProjectDetailPage(std::move(environment));
}
