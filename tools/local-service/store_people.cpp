// The contacts and contact lists of the people pages: the user's own ("mine"), the shared
// ("public", those of type PUBLIC) and both ("combined"), each searched and paged as the pages ask;
// one contact or list; creates, edits and deletes; the members of a list, one by one or in bulk.
// A contact shows the lists it is on, and a list the number of its members, as they are now.

#include "local-service/local_store.h"

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;
using Call = StoreRouter::Call;
using StoreRoutes::textOf;

const std::vector<std::string> kContactSearched = {"name",         "description", "email", "phone",
                                                   "organization", "title",       "tags"};
const std::vector<std::string> kListSearched = {"name", "description", "tags"};

enum class Scope { mine, shared, combined };

bool inScope(Scope scope, const Json& record, const std::set<std::string>& own)
{
    switch (scope) {
    case Scope::mine:
        return own.contains(textOf(record, "id"));
    case Scope::shared:
        return textOf(record, "type") == "PUBLIC";
    case Scope::combined:
        break;
    }
    return true;
}

Json contactForm(const StoreState& state, const Json& contact)
{
    Json out = contact;
    Json lists = Json::array();
    const std::string id = textOf(contact, "id");
    for (const Json* member : state.listMembers.select(
             [&id](const Json& member) { return textOf(member, "contactId") == id; })) {
        if (const Json* list = state.contactLists.find(textOf(*member, "contactListId"))) {
            lists.push_back(Json{{"id", list->at("id")}, {"name", list->value("name", Json(""))}});
        }
    }
    out["lists"] = std::move(lists);
    return out;
}

Json peopleListForm(const StoreState& state, const Json& list)
{
    Json out = list;
    const std::string id = textOf(list, "id");
    out["memberCount"] = state.listMembers.count(
        [&id](const Json& member) { return textOf(member, "contactListId") == id; });
    return out;
}

// The member with its contact as the contact reads now; null when the contact is gone.
Json memberForm(const StoreState& state, const Json& member)
{
    const Json* contact = state.contacts.find(textOf(member, "contactId"));
    if (!contact) {
        return nullptr;
    }
    Json out = member;
    out["contact"] = contactForm(state, *contact);
    return out;
}

const Json* memberOf(const StoreState& state, const std::string& list, const std::string& contact)
{
    const auto found = state.listMembers.select([&](const Json& member) {
        return textOf(member, "contactListId") == list && textOf(member, "contactId") == contact;
    });
    return found.empty() ? nullptr : found.front();
}

Json addMember(StoreState& state, const std::string& list, const std::string& contact)
{
    if (const Json* member = memberOf(state, list, contact)) {
        return *member;
    }
    return state.listMembers.create(Json{{"contactListId", list},
                                         {"contactId", contact},
                                         {"addedAt", state.now()},
                                         {"addedBy", "u-local"}});
}

void removeMember(StoreState& state, const std::string& list, const std::string& contact)
{
    state.listMembers.removeIf([&](const Json& member) {
        return textOf(member, "contactListId") == list && textOf(member, "contactId") == contact;
    });
}

std::vector<std::string> textsOf(const Json& list)
{
    std::vector<std::string> out;
    if (list.is_array()) {
        for (const Json& item : list) {
            if (item.is_string()) {
                out.push_back(item.get<std::string>());
            }
        }
    }
    return out;
}

// {"status": "success", "data": {"items": [...], "pagination": {...}}} of the records in scope
// that the query takes, each in `form`.
template <class Form>
FakeService::Reply pageReply(const StoreState& state, const RecordCollection& collection,
                             const std::set<std::string>& own, Scope scope,
                             const std::vector<std::string>& searched, const Call& call, Form form)
{
    const ListQuery query = ListQuery::from(call.request.query);
    std::vector<Json> records;
    for (const Json* record : collection.select()) {
        if (inScope(scope, *record, own) && query.accepts(*record, searched)) {
            records.push_back(form(state, *record));
        }
    }
    return StoreRouter::success(RecordPage::of(std::move(records), query).json());
}

void seedPeople(StoreState& state, const SeedTable& seeds)
{
    const auto seedScope = [&seeds](const QString& path, RecordCollection& collection,
                                    std::set<std::string>* own) {
        for (const Json& record : StoreRoutes::itemsOf(seeds.body("GET", path))) {
            collection.seed(record);
            collection.merge(textOf(record, "id"), record);
            if (own) {
                own->insert(textOf(record, "id"));
            }
        }
    };
    // In the combined view's order; the own view tells which are the user's.
    seedScope(QStringLiteral("/contacts/combined"), state.contacts, nullptr);
    seedScope(QStringLiteral("/contacts/public"), state.contacts, nullptr);
    seedScope(QStringLiteral("/contacts/mine"), state.contacts, &state.ownContacts);
    seedScope(QStringLiteral("/contact-lists/combined"), state.contactLists, nullptr);
    seedScope(QStringLiteral("/contact-lists/public"), state.contactLists, nullptr);
    seedScope(QStringLiteral("/contact-lists/mine"), state.contactLists, &state.ownLists);
    for (const auto& [id, body] : seeds.bodiesUnder("GET", QStringLiteral("/contacts/"))) {
        const Json data = body.value("data", Json());
        if (data.is_object() && textOf(data, "id") == id && state.contacts.find(id)) {
            state.contacts.merge(id, data);
        }
    }
    // The members as each list's own fixture names them (the list's id wins over a member's).
    for (const Json* list : state.contactLists.select()) {
        const std::string id = textOf(*list, "id");
        const Json body = seeds.body("GET", QStringLiteral("/contact-lists/") +
                                                QString::fromStdString(id) + "/members");
        for (Json member : StoreRoutes::itemsOf(body)) {
            member["contactListId"] = id;
            member.erase("contact");
            state.listMembers.seed(std::move(member));
        }
    }
}

// One contact or list, a new one (the user's own) and a delete, which ends its memberships.
template <class Form>
void wirePeopleRecords(StoreState& state, StoreRouter& router, const QString& base,
                       RecordCollection& records, std::set<std::string>& own,
                       const std::string& what, const char* memberKey, Form form)
{
    router.on("GET", base + QStringLiteral("/:id"),
              [&state, &records, what, form](const Call& call) {
                  const Json* record = records.find(call.param("id"));
                  return record ? StoreRouter::success(form(state, *record))
                                : StoreRouter::notFound(what);
              });
    router.on("POST", base, [&state, &records, &own, form](const Call& call) {
        const Json& made = state.addNew(records, call.body());
        own.insert(textOf(made, "id"));
        return StoreRouter::success(form(state, made));
    });
    router.on("DELETE", base + QStringLiteral("/:id"),
              [&state, &records, &own, what, memberKey](const Call& call) {
                  const std::string id = call.param("id");
                  if (!records.remove(id)) {
                      return StoreRouter::notFound(what);
                  }
                  own.erase(id);
                  state.listMembers.removeIf(
                      [&](const Json& member) { return textOf(member, memberKey) == id; });
                  return StoreRouter::done();
              });
}

void wireContacts(StoreState& state, StoreRouter& router)
{
    const std::pair<const char*, Scope> scopes[] = {
        {"mine", Scope::mine}, {"public", Scope::shared}, {"combined", Scope::combined}};
    for (const auto& [name, scope] : scopes) {
        router.on("GET", QStringLiteral("/contacts/") + QLatin1String(name),
                  [&state, scope = scope](const Call& call) {
                      return pageReply(state, state.contacts, state.ownContacts, scope,
                                       kContactSearched, call, contactForm);
                  });
        router.on("GET", QStringLiteral("/contact-lists/") + QLatin1String(name),
                  [&state, scope = scope](const Call& call) {
                      return pageReply(state, state.contactLists, state.ownLists, scope,
                                       kListSearched, call, peopleListForm);
                  });
    }
    wirePeopleRecords(state, router, QStringLiteral("/contacts"), state.contacts, state.ownContacts,
                      "Contact", "contactId", contactForm);
    router.on("PUT", QStringLiteral("/contacts/:id"), [&state](const Call& call) {
        Json* contact = state.contacts.find(call.param("id"));
        if (!contact) {
            return StoreRouter::notFound("Contact");
        }
        return StoreRouter::success(contactForm(state, state.edit(*contact, call.body())));
    });
}

void wireLists(StoreState& state, const SeedTable& seeds, StoreRouter& router)
{
    wirePeopleRecords(state, router, QStringLiteral("/contact-lists"), state.contactLists,
                      state.ownLists, "Contact list", "contactListId", peopleListForm);
    router.onRecord(
        "GET", QStringLiteral("/contact-lists/:id/members"), state.contactLists, "Contact list",
        [&state](const Call& call, Json&) {
            const std::string id = call.param("id");
            const ListQuery query = ListQuery::from(call.request.query);
            std::vector<Json> members;
            for (const Json* member : state.listMembers.select(
                     [&id](const Json& member) { return textOf(member, "contactListId") == id; })) {
                Json shown = memberForm(state, *member);
                if (!shown.is_null() && query.accepts(shown.at("contact"), kContactSearched)) {
                    members.push_back(std::move(shown));
                }
            }
            return StoreRouter::success(RecordPage::of(std::move(members), query).json());
        });
    router.onRecord("POST", QStringLiteral("/contact-lists/:id/members"), state.contactLists,
                    "Contact list", [&state](const Call& call, Json&) {
                        const std::string contact = textOf(call.body(), "contactId");
                        if (!state.contacts.find(contact)) {
                            return StoreRouter::notFound("Contact");
                        }
                        return StoreRouter::success(
                            memberForm(state, addMember(state, call.param("id"), contact)));
                    });
    router.onRecord("DELETE", QStringLiteral("/contact-lists/:id/members/:contact"),
                    state.contactLists, "Contact list", [&state](const Call& call, Json&) {
                        removeMember(state, call.param("id"), call.param("contact"));
                        return StoreRouter::done();
                    });
    // A bulk route the table refuses stays refused, so the app's one-by-one fallback is seen.
    const auto bulkHeld = [&state, &seeds](const char* tail) {
        return [&state, &seeds, tail](const Call& call) {
            return state.contactLists.find(call.param("id")) &&
                   !seeds.refuses("POST", QStringLiteral("/contact-lists/") +
                                              QString::fromStdString(call.param("id")) +
                                              QLatin1String(tail));
        };
    };
    router.on(
        "POST", QStringLiteral("/contact-lists/:id/members/bulk"),
        [&state](const Call& call) {
            for (const std::string& contact : textsOf(call.body().value("contactIds", Json()))) {
                if (state.contacts.find(contact)) {
                    addMember(state, call.param("id"), contact);
                }
            }
            return StoreRouter::done();
        },
        bulkHeld("/members/bulk"));
    router.on(
        "POST", QStringLiteral("/contact-lists/:id/members/bulk/remove"),
        [&state](const Call& call) {
            for (const std::string& contact : textsOf(call.body().value("contactIds", Json()))) {
                removeMember(state, call.param("id"), contact);
            }
            return StoreRouter::done();
        },
        bulkHeld("/members/bulk/remove"));
}

} // namespace

void StoreRoutes::addContacts(StoreState& state, const SeedTable& seeds, StoreRouter& router)
{
    seedPeople(state, seeds);
    wireContacts(state, router);
    wireLists(state, seeds, router);
}
