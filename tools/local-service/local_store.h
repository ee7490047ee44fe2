#pragma once

#include "local-service/record_collection.h"
#include "local-service/store_router.h"

#include <QDateTime>
#include <QDir>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class FakeService;

// The fixtures the store is seeded from: the API routes of the table, read as written, with
// their dates moved as the program moves them.
class SeedTable final {
public:
    using Json = nlohmann::ordered_json;
    using Query = std::map<std::string, std::string>;

    SeedTable(QDir fixtures, Json table, int dateShiftDays);

    // The body of the API route of this method and path whose "queryContains" is exactly
    // `query` (none when empty) and that waits for no other route; null when there is none.
    [[nodiscard]] Json body(const char* method, const QString& path, const Query& query = {}) const;
    // The bodies of the plain API routes of this method whose paths start with `prefix` and name
    // one record each (no "*" and no further "/"), with the rest of their paths.
    [[nodiscard]] std::vector<std::pair<std::string, Json>>
    bodiesUnder(const char* method, const QString& prefix) const;
    // Whether the table has a route of exactly this method and path (no pattern).
    [[nodiscard]] bool scripts(const char* method, const QString& path) const;
    // Whether the table scripts a refusal at exactly this method and path: a status of 400 or
    // more, or a body whose "status" is "error" (the store leaves such answers to the table).
    [[nodiscard]] bool refuses(const char* method, const QString& path) const;
    // The "delayMs" of the route of exactly this method and path: how long the store holds its
    // answer to it (a save in progress the app shows); zero when the table gives none.
    [[nodiscard]] std::chrono::milliseconds waitOf(const char* method, const QString& path) const;
    // The "queryContains" values of `key` of the plain API routes of this method and path.
    [[nodiscard]] std::vector<std::string> queryValues(const char* method, const QString& path,
                                                       const std::string& key) const;

private:
    [[nodiscard]] bool isPlain(const Json& route, const char* method) const;
    [[nodiscard]] Json bodyOf(const Json& route) const;

    QDir m_fixtures;
    Json m_routes;
    int m_dateShift = 0;
};

// One task waiting on another.
struct TaskDependency {
    std::string id;
    std::string taskId;
    std::string dependsOnId;
};

// What the store keeps for the run, in memory: the records the app creates and edits, seeded from
// the fixtures. Nothing of it is written anywhere; a restart starts again from the fixtures.
struct StoreState {
    using Json = nlohmann::ordered_json;

    RecordCollection tasks{"t"};
    std::vector<TaskDependency> dependencies;
    // Team member id -> name, for the assignee of a task.
    std::map<std::string, std::string> memberNames;
    RecordCollection contacts{"pc"};
    RecordCollection contactLists{"pl"};
    RecordCollection listMembers{"pm", RecordCollection::NewRecords::last};
    // The ids of the contacts and lists that are the user's own ("mine"); the others are shared.
    std::set<std::string> ownContacts;
    std::set<std::string> ownLists;
    RecordCollection notes{"pb"};
    RecordCollection templates{"tpl"};
    RecordCollection decisions{"dec"};
    RecordCollection goals{"goals"};
    RecordCollection routines{"sched-r"};
    RecordCollection sequences{"sched-s"};
    RecordCollection projects{"sched-p"};
    Json profile = Json::object();
    // The fixture's counts; those of the records above are counted from them on each read.
    Json menuCounts = Json::object();
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };

    // The clock's time as the service writes it ("2026-12-29T20:35:00.000Z").
    [[nodiscard]] std::string now() const;
    // Adds `record` to `records` under a new id, made and changed now.
    Json& addNew(RecordCollection& records, Json record) const;
    // Merges `changes` into `record` (mergeInto), changed now.
    Json& edit(Json& record, const Json& changes) const;
    // The signed-in user's name, for the history of what they change.
    [[nodiscard]] std::string userName() const;
};

// The local service's store: seeded from the fixtures when made, answering the reads and writes of
// the records it keeps on the API's fake service, before the table's routes (which still answer
// everything else). Lives as long as the service it is installed on.
class LocalStore final {
public:
    // Throws std::runtime_error as LocalServiceRoutes::load does for a faulty table.
    LocalStore(const QDir& fixtures, int dateShiftDays);
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    void install(FakeService& api);
    [[nodiscard]] StoreState& state() { return m_state; }

private:
    // The routes' handlers hold references to these three.
    SeedTable m_seeds;
    StoreState m_state;
    StoreRouter m_router;
};

// The wiring of each kind of record: seeds it from the table and adds its routes.
namespace StoreRoutes {
void addTasks(StoreState& state, const SeedTable& seeds, StoreRouter& router);
void addGoalsAndSchedules(StoreState& state, const SeedTable& seeds, StoreRouter& router);
void addContacts(StoreState& state, const SeedTable& seeds, StoreRouter& router);
void addNotesAndTemplates(StoreState& state, const SeedTable& seeds, StoreRouter& router);
void addDecisionsAndProfile(StoreState& state, const SeedTable& seeds, StoreRouter& router);

// The records of a list body: `data` itself when it is a list, else "items" of it; `body`'s
// "data" is looked in first.
[[nodiscard]] std::vector<nlohmann::ordered_json> itemsOf(const nlohmann::ordered_json& body);
// The records of `collection` that `accepts` takes, copied.
[[nodiscard]] std::vector<nlohmann::ordered_json>
copies(const RecordCollection& collection, const RecordCollection::Predicate& accepts = {});
// The text of a record's field; empty when absent or not a text.
[[nodiscard]] std::string textOf(const nlohmann::ordered_json& record, const char* key);
// A task of the tasks page: one without a parent (a step has one).
[[nodiscard]] bool isTopTask(const nlohmann::ordered_json& task);
} // namespace StoreRoutes
