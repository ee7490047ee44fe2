#include "local-service/local_store.h"

#include "local-service/fixture_dates.h"
#include "local-service/local_service_routes.h"
#include "support/fake_service.h"

#include <algorithm>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

bool isPlayNote(const Json& note)
{
    const auto flag = note.find("isPlaybook");
    return flag != note.end() && flag->is_boolean() && flag->get<bool>();
}

// The menu's counts: the fixture's, with those of the kept records counted as their pages count
// them (the tasks page lists the tasks without a parent; every other page lists all).
Json menuCountsOf(const StoreState& state)
{
    Json counts = state.menuCounts.is_object() ? state.menuCounts : Json::object();
    counts["tasks"] = state.tasks.count(StoreRoutes::isTopTask);
    counts["contacts"] = state.contacts.count();
    counts["notes"] = state.notes.count();
    counts["playbooks"] = state.notes.count(isPlayNote);
    counts["decisions"] = state.decisions.count();
    counts["goals"] = state.goals.count();
    counts["routines"] = state.routines.count();
    counts["sequences"] = state.sequences.count();
    counts["projects"] = state.projects.count();
    return counts;
}

} // namespace

SeedTable::SeedTable(QDir fixtures, Json table, int dateShiftDays)
    : m_fixtures(std::move(fixtures))
    , m_routes(table.contains("api") ? table.at("api") : Json::array())
    , m_dateShift(dateShiftDays)
{
}

bool SeedTable::isPlain(const Json& route, const char* method) const
{
    return route.is_object() && route.value("method", std::string("GET")) == method &&
           !route.contains("after") && !route.contains("bodyContains") &&
           !route.value("websocket", false);
}

Json SeedTable::bodyOf(const Json& route) const
{
    Json body = LocalServiceRoutes::bodyOf(m_fixtures, route);
    FixtureDates::shiftIn(body, m_dateShift);
    return body;
}

Json SeedTable::body(const char* method, const QString& path, const Query& query) const
{
    const std::string wanted = path.toStdString();
    for (const Json& route : m_routes) {
        if (!isPlain(route, method) || route.value("path", std::string()) != wanted) {
            continue;
        }
        Query own;
        if (route.contains("queryContains")) {
            for (const auto& [key, value] : route.at("queryContains").items()) {
                own[key] = value.is_string() ? value.get<std::string>() : value.dump();
            }
        }
        if (own == query) {
            return bodyOf(route);
        }
    }
    return nullptr;
}

std::vector<std::pair<std::string, Json>> SeedTable::bodiesUnder(const char* method,
                                                                 const QString& prefix) const
{
    const std::string start = prefix.toStdString();
    std::vector<std::pair<std::string, Json>> out;
    for (const Json& route : m_routes) {
        const std::string path = route.value("path", std::string());
        if (!isPlain(route, method) || route.contains("queryContains") ||
            !path.starts_with(start)) {
            continue;
        }
        const std::string rest = path.substr(start.size());
        if (rest.empty() || rest.find_first_of("*/") != std::string::npos) {
            continue;
        }
        out.emplace_back(rest, bodyOf(route));
    }
    return out;
}

bool SeedTable::scripts(const char* method, const QString& path) const
{
    const std::string wanted = path.toStdString();
    return std::any_of(m_routes.begin(), m_routes.end(), [&](const Json& route) {
        return route.is_object() && route.value("method", std::string("GET")) == method &&
               route.value("path", std::string()) == wanted;
    });
}

std::chrono::milliseconds SeedTable::waitOf(const char* method, const QString& path) const
{
    const std::string wanted = path.toStdString();
    for (const Json& route : m_routes) {
        if (route.is_object() && route.value("method", std::string("GET")) == method &&
            route.value("path", std::string()) == wanted) {
            return std::chrono::milliseconds(route.value("delayMs", 0));
        }
    }
    return std::chrono::milliseconds(0);
}

bool SeedTable::refuses(const char* method, const QString& path) const
{
    const std::string wanted = path.toStdString();
    return std::any_of(m_routes.begin(), m_routes.end(), [&](const Json& route) {
        if (!isPlain(route, method) || route.value("path", std::string()) != wanted) {
            return false;
        }
        const Json body = bodyOf(route);
        return route.value("status", 200) >= 400 ||
               (body.is_object() && body.value("status", Json()) == "error");
    });
}

std::vector<std::string> SeedTable::queryValues(const char* method, const QString& path,
                                                const std::string& key) const
{
    std::vector<std::string> out;
    const std::string wanted = path.toStdString();
    for (const Json& route : m_routes) {
        if (isPlain(route, method) && route.value("path", std::string()) == wanted &&
            route.contains("queryContains") && route.at("queryContains").contains(key)) {
            out.push_back(route.at("queryContains").at(key).get<std::string>());
        }
    }
    return out;
}

std::string StoreState::now() const
{
    return clock().toUTC().toString(Qt::ISODateWithMs).toStdString();
}

StoreState::Json& StoreState::addNew(RecordCollection& records, Json record) const
{
    record["createdAt"] = now();
    record["updatedAt"] = now();
    return records.create(std::move(record));
}

StoreState::Json& StoreState::edit(Json& record, const Json& changes) const
{
    mergeInto(record, changes);
    record["updatedAt"] = now();
    return record;
}

std::string StoreState::userName() const
{
    return profile.value("name", std::string());
}

LocalStore::LocalStore(const QDir& fixtures, int dateShiftDays)
    : m_seeds(fixtures, LocalServiceRoutes::readTable(fixtures), dateShiftDays)
{
    const SeedTable& seeds = m_seeds;
    const Json counts = seeds.body("GET", QStringLiteral("/dashboard/menu-counts"));
    if (counts.is_object() && counts.contains("data")) {
        m_state.menuCounts = counts.at("data");
    }
    StoreRoutes::addTasks(m_state, seeds, m_router);
    StoreRoutes::addGoalsAndSchedules(m_state, seeds, m_router);
    StoreRoutes::addContacts(m_state, seeds, m_router);
    StoreRoutes::addNotesAndTemplates(m_state, seeds, m_router);
    StoreRoutes::addDecisionsAndProfile(m_state, seeds, m_router);
    m_router.on("GET", QStringLiteral("/dashboard/menu-counts"), [this](const StoreRouter::Call&) {
        return FakeService::Reply::json(Json{{"status", "ok"}, {"data", menuCountsOf(m_state)}});
    });
}

void LocalStore::install(FakeService& api)
{
    m_router.install(api);
}

std::vector<Json> StoreRoutes::itemsOf(const Json& body)
{
    const Json* data = &body;
    if (body.is_object() && body.contains("data")) {
        data = &body.at("data");
    }
    if (data->is_object() && data->contains("items")) {
        data = &data->at("items");
    }
    std::vector<Json> items;
    if (data->is_array()) {
        for (const Json& item : *data) {
            if (item.is_object()) {
                items.push_back(item);
            }
        }
    }
    return items;
}

std::vector<Json> StoreRoutes::copies(const RecordCollection& collection,
                                      const RecordCollection::Predicate& accepts)
{
    std::vector<Json> out;
    for (const Json* record : collection.select(accepts)) {
        out.push_back(*record);
    }
    return out;
}

bool StoreRoutes::isTopTask(const Json& task)
{
    return textOf(task, "parentTaskId").empty();
}

std::string StoreRoutes::textOf(const Json& record, const char* key)
{
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}
