// The goals of the goals page and the scheduled items: check-ins (routines), follow-up plans
// (sequences) and projects. Their lists, one record, status changes, deletes, a check-in run now,
// and the imports from the libraries, which add a record to the list.

#include "local-service/local_store.h"

namespace {

using Json = nlohmann::ordered_json;
using Call = StoreRouter::Call;
using StoreRoutes::textOf;

// {"data": data}: the envelope of the scheduled items.
FakeService::Reply dataReply(Json data)
{
    return FakeService::Reply::json(Json{{"data", std::move(data)}});
}

Json listJson(const std::vector<Json>& records)
{
    Json list = Json::array();
    for (const Json& record : records) {
        list.push_back(record);
    }
    return list;
}

// Seeds `collection` from the list at `base` and the records at base + "/<id>".
void seedKind(RecordCollection& collection, const SeedTable& seeds, const QString& base)
{
    for (const Json& record : StoreRoutes::itemsOf(seeds.body("GET", base))) {
        collection.seed(record);
    }
    for (const auto& [id, body] : seeds.bodiesUnder("GET", base + QLatin1Char('/'))) {
        const Json data = body.value("data", Json());
        if (data.is_object() && textOf(data, "id") == id && collection.find(id)) {
            collection.merge(id, data);
        }
    }
}

// The list, one record, a change of fields and a delete of a kind whose replies carry the
// record under "data" alone. An id the store never held goes on to the table.
void wireKind(RecordCollection& collection, StoreRouter& router, const QString& base,
              const std::string& what, const StoreState& state)
{
    router.on("GET", base, [&collection](const Call&) {
        return dataReply(listJson(StoreRoutes::copies(collection)));
    });
    router.onRecord("GET", base + QStringLiteral("/:id"), collection, what,
                    [](const Call&, Json& record) { return dataReply(record); });
    router.onRecord("PATCH", base + QStringLiteral("/:id"), collection, what,
                    [&state](const Call& call, Json& record) {
                        return dataReply(state.edit(record, call.body()));
                    });
    router.onRecord("DELETE", base + QStringLiteral("/:id"), collection, what,
                    [&collection](const Call& call, Json&) {
                        collection.remove(call.param("id"));
                        return FakeService::Reply::empty(204);
                    });
}

// The parts of a record that only the table scripts: a record without a route of its own gets an
// empty answer, never another record's.
void wireEmptyParts(RecordCollection& collection, StoreRouter& router, const SeedTable& seeds,
                    const QString& base, const std::vector<std::pair<QString, Json>>& parts)
{
    for (const auto& [tail, empty] : parts) {
        const QString pattern = base + QStringLiteral("/:id/") + tail;
        router.on(
            "GET", pattern, [empty = empty](const Call&) { return dataReply(empty); },
            [&collection, &seeds, base, tail = tail](const Call& call) {
                const std::string id = call.param("id");
                return collection.knows(id) &&
                       !seeds.scripts("GET", base + QLatin1Char('/') + QString::fromStdString(id) +
                                                 QLatin1Char('/') + tail);
            });
    }
}

// A library import adds a record made from the library's entry, unless the table scripts that
// import's answer (a refused import stays refused).
void wireImport(RecordCollection& collection, StoreRouter& router, const SeedTable& seeds,
                const StoreState& state, const QString& base, const char* idKey,
                std::function<Json(const SeedTable&, const std::string&)> entryOf)
{
    router.on(
        "POST", base + QStringLiteral("/library/:tag/import"),
        [&collection, &seeds, &state, idKey, entryOf](const Call& call) {
            const Json& made = state.addNew(collection, entryOf(seeds, call.param("tag")));
            return StoreRouter::success(Json{{idKey, made.at("id")}, {"created", true}});
        },
        [&seeds, base](const Call& call) {
            return !seeds.refuses("POST", base + QStringLiteral("/library/") +
                                              QString::fromStdString(call.param("tag")) +
                                              QStringLiteral("/import"));
        });
}

// The entry of `tag` in the library list at `path`; {} when it is not there.
Json libraryEntry(const SeedTable& seeds, const QString& path, const std::string& tag)
{
    for (const Json& entry : StoreRoutes::itemsOf(seeds.body("GET", path))) {
        if (textOf(entry, "tag") == tag) {
            return entry;
        }
    }
    return Json::object();
}

void addGoals(StoreState& state, const SeedTable& seeds, StoreRouter& router)
{
    for (const Json& goal : StoreRoutes::itemsOf(
             seeds.body("GET", QStringLiteral("/goals"), SeedTable::Query{{"page", "1"}}))) {
        state.goals.seed(goal);
    }
    // The goals page asks by page; the onboarding's list of its own goals (no page) stays the
    // table's.
    router.on(
        "GET", QStringLiteral("/goals"),
        [&state](const Call& call) {
            const ListQuery query = ListQuery::from(call.request.query);
            return StoreRouter::success(
                RecordPage::of(StoreRoutes::copies(state.goals), query).json());
        },
        [](const Call& call) { return call.request.query.hasQueryItem(QStringLiteral("page")); });
    router.onRecord("GET", QStringLiteral("/goals/:id"), state.goals, "Goal",
                    [](const Call&, Json& goal) { return StoreRouter::success(goal); });
    router.onRecord("PATCH", QStringLiteral("/goals/:id"), state.goals, "Goal",
                    [&state](const Call& call, Json& goal) {
                        return StoreRouter::success(state.edit(goal, call.body()));
                    });
    router.onRecord("DELETE", QStringLiteral("/goals/:id"), state.goals, "Goal",
                    [&state](const Call& call, Json&) {
                        state.goals.remove(call.param("id"));
                        return FakeService::Reply::empty(204);
                    });
}

} // namespace

void StoreRoutes::addGoalsAndSchedules(StoreState& state, const SeedTable& seeds,
                                       StoreRouter& router)
{
    addGoals(state, seeds, router);

    const QString routines = QStringLiteral("/routines");
    seedKind(state.routines, seeds, routines);
    router.onRecord("POST", QStringLiteral("/routines/:id/trigger"), state.routines, "Check-in",
                    [&state](const Call&, Json& routine) {
                        routine["lastFiredAt"] = state.now();
                        routine.erase("lastErrorMessage");
                        return StoreRouter::done();
                    });
    wireImport(state.routines, router, seeds, state, routines, "routineId",
               [](const SeedTable& table, const std::string& tag) {
                   const Json entry = libraryEntry(table, QStringLiteral("/routines/library"), tag);
                   return Json{{"name", entry.value("title", Json(tag))},
                               {"status", "SCHEDULED"},
                               {"description", entry.value("summary", Json(""))},
                               {"libraryTag", tag}};
               });
    wireKind(state.routines, router, routines, "Check-in", state);

    const QString sequences = QStringLiteral("/sequences");
    seedKind(state.sequences, seeds, sequences);
    wireEmptyParts(state.sequences, router, seeds, sequences,
                   {{QStringLiteral("enrollments"), Json::array()}});
    wireImport(state.sequences, router, seeds, state, sequences, "sequenceId",
               [](const SeedTable& table, const std::string& tag) {
                   const Json entry =
                       libraryEntry(table, QStringLiteral("/sequences/library"), tag);
                   const Json detail = table.body("GET", QStringLiteral("/sequences/library/") +
                                                             QString::fromStdString(tag));
                   const Json steps =
                       detail.is_object()
                           ? detail.value("data", Json::object()).value("steps", Json::array())
                           : Json::array();
                   return Json{{"name", entry.value("title", Json(tag))},
                               {"status", "ACTIVE"},
                               {"description", entry.value("summary", Json(""))},
                               {"steps", steps},
                               {"libraryTag", tag}};
               });
    wireKind(state.sequences, router, sequences, "Follow-up plan", state);

    const QString projects = QStringLiteral("/projects");
    seedKind(state.projects, seeds, projects);
    wireEmptyParts(
        state.projects, router, seeds, projects,
        {{QStringLiteral("members"), Json::array()}, {QStringLiteral("context"), Json::object()}});
    wireKind(state.projects, router, projects, "Project", state);
}
