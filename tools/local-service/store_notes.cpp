// The notes (the playbook's rules among them) and the message templates of the four channels:
// their lists as the pages search and page them, one note, creates, edits and deletes, the bulk
// delete of notes, and a playbook imported from the library, which adds a note.

#include "local-service/local_store.h"

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;
using Call = StoreRouter::Call;
using StoreRoutes::textOf;

const std::vector<std::string> kNoteSearched = {"title", "content", "tags"};
const std::vector<std::string> kTemplateSearched = {"templateName"};

bool isPlaybookTag(const Json& tag)
{
    return tag.is_string() && tag.get<std::string>().starts_with("playbook:");
}

// A note is a playbook rule while one of its tags says so.
void markPlaybook(Json& note)
{
    const Json tags = note.value("tags", Json::array());
    note["isPlaybook"] = tags.is_array() && std::any_of(tags.begin(), tags.end(), isPlaybookTag);
}

// Newest change first, as the notes pages list them.
std::vector<Json> notesByChange(const StoreState& state)
{
    std::vector<Json> notes = StoreRoutes::copies(state.notes);
    std::stable_sort(notes.begin(), notes.end(), [](const Json& a, const Json& b) {
        return textOf(a, "updatedAt") > textOf(b, "updatedAt");
    });
    return notes;
}

void wireNotes(StoreState& state, const SeedTable& seeds, StoreRouter& router)
{
    for (const Json& note : StoreRoutes::itemsOf(seeds.body("GET", QStringLiteral("/notes")))) {
        state.notes.seed(note);
    }
    router.on("GET", QStringLiteral("/notes"), [&state](const Call& call) {
        const ListQuery query = ListQuery::from(call.request.query);
        std::vector<Json> notes;
        for (Json& note : notesByChange(state)) {
            if (query.accepts(note, kNoteSearched)) {
                notes.push_back(std::move(note));
            }
        }
        return StoreRouter::success(RecordPage::of(std::move(notes), query).json());
    });
    router.onRecord("GET", QStringLiteral("/notes/:id"), state.notes, "Note",
                    [](const Call&, Json& note) { return StoreRouter::success(note); });
    router.on("POST", QStringLiteral("/notes"), [&state](const Call& call) {
        Json note = call.body();
        note["playbookTags"] = Json::array();
        markPlaybook(note);
        return StoreRouter::success(state.addNew(state.notes, std::move(note)));
    });
    router.onRecord("PUT", QStringLiteral("/notes/:id"), state.notes, "Note",
                    [&state](const Call& call, Json& note) {
                        markPlaybook(state.edit(note, call.body()));
                        return StoreRouter::success(note);
                    });
    router.onRecord("DELETE", QStringLiteral("/notes/:id"), state.notes, "Note",
                    [&state](const Call& call, Json&) {
                        state.notes.remove(call.param("id"));
                        return StoreRouter::done();
                    });
    router.on(
        "POST", QStringLiteral("/notes/bulk"),
        [&state](const Call& call) {
            const Json ids = call.body().value("noteIds", Json::array());
            int removed = 0;
            for (const Json& id : ids) {
                removed += id.is_string() && state.notes.remove(id.get<std::string>()) ? 1 : 0;
            }
            return FakeService::Reply::json(Json{{"status", "success"},
                                                 {"message", "Notes deleted"},
                                                 {"data", Json{{"deleted", removed}}}});
        },
        [](const Call& call) { return call.body().value("action", Json()) == "delete"; });
    router.on(
        "POST", QStringLiteral("/notes/library/:tag/import"),
        [&state, &seeds](const Call& call) {
            const std::string tag = call.param("tag");
            const Json body = seeds.body("GET", QStringLiteral("/notes/library/*"));
            const Json entry =
                body.is_object() ? body.value("data", Json::object()) : Json::object();
            Json note = {{"title", entry.value("title", Json(tag))},
                         {"content", entry.value("content", Json(""))},
                         {"tags", Json::array({"playbook:" + tag})},
                         {"playbookTags", Json::array({tag})},
                         {"isPrivate", false}};
            markPlaybook(note);
            const Json& made = state.addNew(state.notes, std::move(note));
            return StoreRouter::success(Json{{"noteId", made.at("id")}, {"created", true}});
        },
        [&seeds](const Call& call) {
            return !seeds.refuses("POST", QStringLiteral("/notes/library/") +
                                              QString::fromStdString(call.param("tag")) +
                                              QStringLiteral("/import"));
        });
}

// A new template waits for WhatsApp's review; an SMS one waits for its DLT id when it has none;
// the others are ready at once. An edited WhatsApp template goes back to review.
std::string newTemplateStatus(const Json& body)
{
    const std::string channel = textOf(body, "channel");
    if (channel == "WHATSAPP") {
        return "PENDING_APPROVAL";
    }
    if (channel == "SMS") {
        return textOf(body.value("content", Json::object()), "dltTemplateId").empty() ? "DRAFT"
                                                                                      : "APPROVED";
    }
    return "APPROVED";
}

void wireTemplates(StoreState& state, const SeedTable& seeds, StoreRouter& router)
{
    const QString path = QStringLiteral("/messaging/templates");
    for (const std::string& channel : seeds.queryValues("GET", path, "channel")) {
        for (Json item : StoreRoutes::itemsOf(
                 seeds.body("GET", path, SeedTable::Query{{"channel", channel}}))) {
            item["channel"] = channel;
            state.templates.seed(std::move(item));
        }
    }
    router.on("GET", path, [&state](const Call& call) {
        const ListQuery query =
            ListQuery::from(call.request.query, {{QStringLiteral("channel"), "channel"},
                                                 {QStringLiteral("status"), "status"}});
        std::vector<Json> templates;
        for (const Json* item : state.templates.select()) {
            if (query.accepts(*item, kTemplateSearched)) {
                templates.push_back(*item);
            }
        }
        return StoreRouter::success(RecordPage::of(std::move(templates), query).json());
    });
    router.on("POST", path, [&state](const Call& call) {
        Json item = call.body();
        item["status"] = newTemplateStatus(item);
        return StoreRouter::success(state.addNew(state.templates, std::move(item)));
    });
    router.onRecord("PUT", path + QStringLiteral("/:id"), state.templates, "Template",
                    [&state](const Call& call, Json& item) {
                        state.edit(item, call.body());
                        if (textOf(item, "channel") == "WHATSAPP") {
                            item["status"] = "PENDING_APPROVAL";
                            item.erase("rejectionReason");
                        }
                        return StoreRouter::success(item);
                    });
    router.onRecord("DELETE", path + QStringLiteral("/:id"), state.templates, "Template",
                    [&state](const Call& call, Json&) {
                        state.templates.remove(call.param("id"));
                        return StoreRouter::done();
                    });
}

} // namespace

void StoreRoutes::addNotesAndTemplates(StoreState& state, const SeedTable& seeds,
                                       StoreRouter& router)
{
    wireNotes(state, seeds, router);
    wireTemplates(state, seeds, router);
}
