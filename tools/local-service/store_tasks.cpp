// The tasks of the workspace: the list of tasks without a parent, the steps of a task, one task
// with its steps, dependencies and history, and every change the task pages make but uploading a
// file (the upload and its attachment answer from the fixtures).

#include "local-service/local_store.h"

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;
using StoreRoutes::textOf;

// Computed on every read, never kept: a snapshot would go stale as soon as a step changes.
const char* const kTaskComputedKeys[] = {"childTasks", "dependsOn", "blocking", "childCount",
                                         "completionPercent"};
// Kept, but shown only on the task itself.
const char* const kTaskDetailKeys[] = {"history", "attachments"};

bool isDoneTask(const Json& task)
{
    const std::string status = textOf(task, "status");
    return status == "COMPLETED" || status == "DONE";
}

bool isStepOf(const Json& task, const std::string& parent)
{
    return textOf(task, "parentTaskId") == parent;
}

void seedTasks(StoreState& state, const SeedTable& seeds)
{
    const auto add = [&state](const Json& task) {
        Json kept = task;
        for (const char* key : kTaskComputedKeys) {
            kept.erase(key);
        }
        state.tasks.seed(std::move(kept));
    };
    for (const Json& task : StoreRoutes::itemsOf(seeds.body("GET", QStringLiteral("/tasks")))) {
        add(task);
    }
    for (const std::string& parent :
         seeds.queryValues("GET", QStringLiteral("/tasks"), "parentTaskId")) {
        const Json body =
            seeds.body("GET", QStringLiteral("/tasks"), SeedTable::Query{{"parentTaskId", parent}});
        for (const Json& task : StoreRoutes::itemsOf(body)) {
            add(task);
        }
    }
    for (const auto& [id, body] : seeds.bodiesUnder("GET", QStringLiteral("/tasks/"))) {
        const Json detail = body.value("data", Json::object());
        if (!detail.is_object() || textOf(detail, "id") != id) {
            continue;
        }
        add(detail);
        Json fields = detail;
        for (const char* key : kTaskComputedKeys) {
            fields.erase(key);
        }
        state.tasks.merge(id, fields);
        for (const Json& link : detail.value("dependsOn", Json::array())) {
            state.dependencies.push_back({textOf(link, "dependencyId"), id, textOf(link, "id")});
        }
        for (const Json& link : detail.value("blocking", Json::array())) {
            state.dependencies.push_back({textOf(link, "dependencyId"), textOf(link, "id"), id});
        }
    }
    std::sort(state.dependencies.begin(), state.dependencies.end(),
              [](const TaskDependency& a, const TaskDependency& b) { return a.id < b.id; });
    state.dependencies.erase(
        std::unique(state.dependencies.begin(), state.dependencies.end(),
                    [](const TaskDependency& a, const TaskDependency& b) { return a.id == b.id; }),
        state.dependencies.end());
    for (const Json& member :
         StoreRoutes::itemsOf(seeds.body("GET", QStringLiteral("/teams/members")))) {
        const std::string name = textOf(member, "name");
        state.memberNames[textOf(member, "userId")] = name.empty() ? textOf(member, "email") : name;
    }
}

Json taskListForm(const StoreState& state, const Json& task)
{
    Json out = task;
    for (const char* key : kTaskDetailKeys) {
        out.erase(key);
    }
    const std::string id = textOf(task, "id");
    const auto children =
        state.tasks.select([&id](const Json& other) { return isStepOf(other, id); });
    const auto done = std::count_if(children.begin(), children.end(),
                                    [](const Json* child) { return isDoneTask(*child); });
    out["childCount"] = children.size();
    out["completionPercent"] = children.empty() ? 0 : int(done * 100 / qsizetype(children.size()));
    return out;
}

Json taskLinkOf(const StoreState& state, const std::string& dependencyId, const std::string& taskId)
{
    const Json* other = state.tasks.find(taskId);
    if (!other) {
        return nullptr;
    }
    return Json{{"dependencyId", dependencyId},
                {"id", taskId},
                {"title", other->value("title", Json())},
                {"status", other->value("status", Json())},
                {"dueDate", other->value("dueDate", Json())}};
}

Json taskListOf(const StoreState& state, const RecordCollection::Predicate& accepts)
{
    Json list = Json::array();
    for (const Json* task : state.tasks.select(accepts)) {
        list.push_back(taskListForm(state, *task));
    }
    return list;
}

Json taskDetailForm(const StoreState& state, const Json& task)
{
    Json out = taskListForm(state, task);
    const std::string id = textOf(task, "id");
    out["childTasks"] = taskListOf(state, [&id](const Json& other) { return isStepOf(other, id); });
    Json dependsOn = Json::array();
    Json blocking = Json::array();
    for (const TaskDependency& link : state.dependencies) {
        if (link.taskId == id) {
            if (Json entry = taskLinkOf(state, link.id, link.dependsOnId); !entry.is_null()) {
                dependsOn.push_back(std::move(entry));
            }
        } else if (link.dependsOnId == id) {
            if (Json entry = taskLinkOf(state, link.id, link.taskId); !entry.is_null()) {
                blocking.push_back(std::move(entry));
            }
        }
    }
    out["dependsOn"] = std::move(dependsOn);
    out["blocking"] = std::move(blocking);
    out["attachments"] = task.value("attachments", Json::array());
    out["history"] = task.value("history", Json::array());
    return out;
}

void addTaskHistory(const StoreState& state, Json& task, const char* type, Json oldValue,
                    Json newValue)
{
    Json entry = {{"userName", state.userName()}, {"changeType", type}};
    if (!oldValue.is_null()) {
        entry["oldValue"] = std::move(oldValue);
    }
    if (!newValue.is_null()) {
        entry["newValue"] = std::move(newValue);
    }
    entry["createdAt"] = state.now();
    if (!task.contains("history") || !task.at("history").is_array()) {
        task["history"] = Json::array();
    }
    task["history"].push_back(std::move(entry));
}

// Applies the fields the task pages change, with the history a change leaves.
void recordTaskChange(StoreState& state, Json& task, const Json& changes)
{
    const auto member = [&state](const Json& id) -> Json {
        if (!id.is_string()) {
            return nullptr;
        }
        const auto it = state.memberNames.find(id.get<std::string>());
        return Json{{"id", id}, {"name", it == state.memberNames.end() ? "" : it->second}};
    };
    if (changes.contains("status") && changes.at("status") != task.value("status", Json())) {
        addTaskHistory(state, task, "status_changed", task.value("status", Json()),
                       changes.at("status"));
    }
    if (changes.contains("dueDate") && changes.at("dueDate") != task.value("dueDate", Json())) {
        addTaskHistory(state, task, "due_date_changed",
                       Json{{"dueDate", task.value("dueDate", Json())}},
                       Json{{"dueDate", changes.at("dueDate")}});
    }
    if (changes.contains("assignedTo") &&
        changes.at("assignedTo") != task.value("assignedTo", Json())) {
        addTaskHistory(state, task, "assignee_changed", member(task.value("assignedTo", Json())),
                       member(changes.at("assignedTo")));
        const Json assignee = member(changes.at("assignedTo"));
        task["assignedToName"] = assignee.is_null() ? Json() : assignee.at("name");
    }
    if (changes.contains("priority") && changes.at("priority") != task.value("priority", Json())) {
        addTaskHistory(state, task, "priority_changed", task.value("priority", Json()),
                       changes.at("priority"));
    }
    for (const char* key :
         {"title", "description", "dueDate", "assignedTo", "priority", "tags", "status"}) {
        if (changes.contains(key)) {
            task[key] = changes.at(key);
        }
    }
    if (changes.contains("tags")) {
        task["effectiveTags"] = changes.at("tags");
    }
    task["updatedAt"] = state.now();
}

void removeTaskTree(StoreState& state, const std::string& id)
{
    std::vector<std::string> children;
    for (const Json* child :
         state.tasks.select([&id](const Json& task) { return isStepOf(task, id); })) {
        children.push_back(textOf(*child, "id"));
    }
    for (const std::string& child : children) {
        removeTaskTree(state, child);
    }
    state.tasks.remove(id);
    std::erase_if(state.dependencies, [&id](const TaskDependency& link) {
        return link.taskId == id || link.dependsOnId == id;
    });
}

FakeService::Reply changeTask(StoreState& state, const std::string& id, const Json& changes)
{
    Json* task = state.tasks.find(id);
    if (!task) {
        return StoreRouter::notFound("Task");
    }
    recordTaskChange(state, *task, changes);
    return StoreRouter::success(taskDetailForm(state, *task));
}

void wireTasks(StoreState& state, StoreRouter& router)
{
    using Call = StoreRouter::Call;
    router.on("GET", QStringLiteral("/tasks"), [&state](const Call& call) {
        const std::string parent = call.query(QStringLiteral("parentTaskId")).toStdString();
        if (parent.empty()) {
            return StoreRouter::success(taskListOf(state, StoreRoutes::isTopTask));
        }
        return StoreRouter::success(
            taskListOf(state, [&parent](const Json& task) { return isStepOf(task, parent); }));
    });
    router.on("GET", QStringLiteral("/tasks/:id"), [&state](const Call& call) {
        const Json* task = state.tasks.find(call.param("id"));
        return task ? StoreRouter::success(taskDetailForm(state, *task))
                    : StoreRouter::notFound("Task");
    });
    router.on("POST", QStringLiteral("/tasks"), [&state](const Call& call) {
        const Json body = call.body();
        const std::string parent = textOf(body, "parentTaskId");
        const Json* parentTask = parent.empty() ? nullptr : state.tasks.find(parent);
        if (!parent.empty() && !parentTask) {
            return StoreRouter::notFound("Parent task");
        }
        Json task = {{"title", body.value("title", Json(""))},
                     {"status", body.value("status", Json("PENDING"))},
                     {"priority", body.value("priority", Json("MEDIUM"))},
                     {"dueDate", body.value("dueDate", Json())},
                     {"assignedTo", nullptr},
                     {"assignedToName", nullptr},
                     {"tags", Json::array()},
                     {"effectiveTags", parentTask
                                           ? parentTask->value("effectiveTags", Json::array())
                                           : Json::array()},
                     {"parentTaskId", parent.empty() ? Json() : Json(parent)},
                     {"depth", parentTask ? parentTask->value("depth", 0) + 1 : 0},
                     {"createdAt", state.now()},
                     {"updatedAt", state.now()},
                     {"history", Json::array()},
                     {"attachments", Json::array()}};
        if (body.contains("description")) {
            task["description"] = body.at("description");
        }
        addTaskHistory(state, task, "task_created", nullptr, nullptr);
        return StoreRouter::success(taskDetailForm(state, state.tasks.create(std::move(task))));
    });
    router.on("PUT", QStringLiteral("/tasks/:id"), [&state](const Call& call) {
        return changeTask(state, call.param("id"), call.body());
    });
    router.on("PUT", QStringLiteral("/tasks/:id/status"), [&state](const Call& call) {
        const Json body = call.body();
        return changeTask(state, call.param("id"), Json{{"status", body.value("status", Json())}});
    });
    router.on("DELETE", QStringLiteral("/tasks/:id"), [&state](const Call& call) {
        if (!state.tasks.find(call.param("id"))) {
            return StoreRouter::notFound("Task");
        }
        removeTaskTree(state, call.param("id"));
        return StoreRouter::done();
    });
    router.on("POST", QStringLiteral("/tasks/:id/updates"), [&state](const Call& call) {
        Json* task = state.tasks.find(call.param("id"));
        if (!task) {
            return StoreRouter::notFound("Task");
        }
        addTaskHistory(state, *task, "progress_note", nullptr, nullptr);
        Json& entry = (*task)["history"].back();
        entry["comment"] = call.body().value("note", Json(""));
        return StoreRouter::success(entry);
    });
    router.on("POST", QStringLiteral("/tasks/:id/dependencies"), [&state](const Call& call) {
        const std::string id = call.param("id");
        const std::string other = textOf(call.body(), "dependsOnTaskId");
        if (!state.tasks.find(id) || !state.tasks.find(other) || other == id) {
            return StoreRouter::notFound("Task");
        }
        const std::string linkId = "dep-local-" + std::to_string(state.dependencies.size() + 1);
        state.dependencies.push_back({linkId, id, other});
        return StoreRouter::success(
            Json{{"id", linkId}, {"taskId", id}, {"dependsOnTaskId", other}});
    });
    router.on("DELETE", QStringLiteral("/tasks/:id/dependencies/:other"),
              [&state](const Call& call) {
                  const std::string id = call.param("id");
                  const std::string other = call.param("other");
                  std::erase_if(state.dependencies, [&](const TaskDependency& link) {
                      return link.taskId == id && link.dependsOnId == other;
                  });
                  return StoreRouter::done();
              });
    router.on(
        "DELETE", QStringLiteral("/tasks/:id/attachments/:attachment"), [&state](const Call& call) {
            Json* task = state.tasks.find(call.param("id"));
            if (!task) {
                return StoreRouter::notFound("Task");
            }
            const std::string attachment = call.param("attachment");
            Json& files = (*task)["attachments"];
            if (files.is_array()) {
                std::erase_if(files.get_ref<Json::array_t&>(),
                              [&](const Json& file) { return textOf(file, "id") == attachment; });
            }
            return StoreRouter::done();
        });
}

} // namespace

void StoreRoutes::addTasks(StoreState& state, const SeedTable& seeds, StoreRouter& router)
{
    seedTasks(state, seeds);
    wireTasks(state, router);
}
