// The standing rules (decisions) and the user's profile: the rules' list by status and page, one
// rule, its changes and its delete; the profile document read back as it was last written.

#include "local-service/local_store.h"

namespace {

using Json = nlohmann::ordered_json;
using Call = StoreRouter::Call;
using StoreRoutes::textOf;

void seedDecisions(StoreState& state, const SeedTable& seeds)
{
    const QString path = QStringLiteral("/decisions");
    // The decisions page's list, then the profile's shorter one, then the rules that only have a
    // record of their own (the one behind a pending draft).
    for (const std::string& limit : seeds.queryValues("GET", path, "limit")) {
        for (const Json& rule :
             StoreRoutes::itemsOf(seeds.body("GET", path, SeedTable::Query{{"limit", limit}}))) {
            state.decisions.seed(rule);
        }
    }
    for (const Json& rule : StoreRoutes::itemsOf(seeds.body("GET", path))) {
        state.decisions.seed(rule);
    }
    for (const auto& [id, body] : seeds.bodiesUnder("GET", path + QLatin1Char('/'))) {
        const Json data = body.value("data", Json());
        if (data.is_object() && textOf(data, "id") == id) {
            state.decisions.seed(data);
            state.decisions.merge(id, data);
        }
    }
}

void wireDecisions(StoreState& state, const SeedTable& seeds, StoreRouter& router)
{
    router.on("GET", QStringLiteral("/decisions"), [&state](const Call& call) {
        const ListQuery query =
            ListQuery::from(call.request.query, {{QStringLiteral("status"), "status"}});
        std::vector<Json> rules;
        for (const Json* rule : state.decisions.select()) {
            if (query.accepts(*rule, {})) {
                rules.push_back(*rule);
            }
        }
        return StoreRouter::success(RecordPage::of(std::move(rules), query).json());
    });
    router.onRecord("GET", QStringLiteral("/decisions/:id"), state.decisions, "Decision",
                    [](const Call&, Json& rule) { return StoreRouter::success(rule); });
    // A rule whose save the table holds back (its "delayMs") answers after that wait.
    std::map<std::string, std::chrono::milliseconds> saveWaits;
    for (const Json* rule : state.decisions.select()) {
        const std::string id = textOf(*rule, "id");
        const auto wait =
            seeds.waitOf("PUT", QStringLiteral("/decisions/") + QString::fromStdString(id));
        if (wait.count() > 0) {
            saveWaits[id] = wait;
        }
    }
    router.onRecord(
        "PUT", QStringLiteral("/decisions/:id"), state.decisions, "Decision",
        [&state, saveWaits](const Call& call, Json& rule) {
            FakeService::Reply reply = StoreRouter::success(state.edit(rule, call.body()));
            if (const auto wait = saveWaits.find(textOf(rule, "id")); wait != saveWaits.end()) {
                reply.withDelay(wait->second);
            }
            return reply;
        });
    router.onRecord("DELETE", QStringLiteral("/decisions/:id"), state.decisions, "Decision",
                    [&state](const Call& call, Json&) {
                        state.decisions.remove(call.param("id"));
                        return StoreRouter::done();
                    });
    // A rule without scripted runs has none, rather than another rule's record.
    router.on(
        "GET", QStringLiteral("/decisions/:id/executions"),
        [](const Call&) {
            return StoreRouter::success(Json{{"items", Json::array()}});
        },
        [&state, &seeds](const Call& call) {
            const std::string id = call.param("id");
            return state.decisions.knows(id) &&
                   !seeds.scripts("GET", QStringLiteral("/decisions/") +
                                             QString::fromStdString(id) +
                                             QStringLiteral("/executions"));
        });
}

void wireProfile(StoreState& state, const SeedTable& seeds, StoreRouter& router)
{
    const Json profile = seeds.body("GET", QStringLiteral("/user/profile"));
    if (profile.is_object()) {
        state.profile = profile;
    }
    router.on("GET", QStringLiteral("/user/profile"),
              [&state](const Call&) { return FakeService::Reply::json(state.profile); });
    router.on("PUT", QStringLiteral("/user/profile"), [&state](const Call& call) {
        const Json changes = call.body();
        for (const auto& [key, value] : changes.items()) {
            state.profile[key] = value;
        }
        // The account's own copy of the name and e-mail follows the profile's.
        if (state.profile.contains("user") && state.profile.at("user").is_object()) {
            Json& user = state.profile["user"];
            for (const char* key : {"name", "email"}) {
                if (changes.contains(key)) {
                    user[key] = changes.at(key);
                }
            }
            user["updatedAt"] = state.now();
        }
        return StoreRouter::success(state.profile);
    });
}

} // namespace

void StoreRoutes::addDecisionsAndProfile(StoreState& state, const SeedTable& seeds,
                                         StoreRouter& router)
{
    seedDecisions(state, seeds);
    wireDecisions(state, seeds, router);
    wireProfile(state, seeds, router);
}
