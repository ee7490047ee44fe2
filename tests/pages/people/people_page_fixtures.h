#pragma once

#include "models/contact.h"
#include "models/contact_list.h"
#include "models/contact_list_member.h"
#include "models/paginated_response.h"
#include "services/rest/office/pipeline_service.h"

#include <nlohmann/json.hpp>

// Records of the people screens for the page and gallery tests, answered in memory.
namespace PeopleFixtures {

using Json = nlohmann::ordered_json;

inline QList<Contact> contacts()
{
    const Json data = Json::array({
        {{"id", "c1"},
         {"name", "Leena Rao"},
         {"description", "Designer"},
         {"type", "PUBLIC"},
         {"email", "leena@raodesigns.in"},
         {"phone", "+91 98200 11223"},
         {"organization", "Rao Designs"},
         {"title", "Founder"}},
        {{"id", "c2"},
         {"name", "Arjun Mehta"},
         {"description", "Ward head"},
         {"type", "PRIVATE"},
         {"phone", "+91 99300 44556"},
         {"organization", "Ward 14"}},
        {{"id", "c3"},
         {"name", "Priya Nair"},
         {"description", "Volunteer"},
         {"type", "PUBLIC"},
         {"email", "priya@example.org"}},
        {{"id", "c4"}, {"name", ""}, {"description", "Unknown caller"}, {"type", "PRIVATE"}},
    });
    QList<Contact> list;
    for (const Json& entry : data) {
        list.append(Contact::fromJson(entry));
    }
    return list;
}

// Special days 0, 1, 7, 8 and 31 days after 1 January 2024 (the test clock's start).
inline Contact fullContact()
{
    return Contact::fromJson(Json{
        {"id", "c1"},
        {"name", "Leena Rao"},
        {"description", "Runs a small design studio; helped with the campaign posters."},
        {"type", "PUBLIC"},
        {"email", "leena@raodesigns.in"},
        {"phone", "+91 98200 11223"},
        {"whatsappCc", "+91"},
        {"whatsapp", "98200 11223"},
        {"organization", "Rao Designs"},
        {"title", "Founder"},
        {"tags", {"design", "vendor", "vip"}},
        {"lists", {{{"id", "l1"}, {"name", "Vendors"}}, {{"id", "l2"}, {"name", "Ward 14"}}}},
        {"specialDays",
         {{{"label", "Birthday"}, {"date", "1988-01-01"}},
          {{"label", "Work Anniversary"}, {"date", "2019-01-02"}},
          {{"label", "Wedding Anniversary"}, {"date", "2015-01-08"}},
          {{"label", "Studio launch"}, {"date", "2020-01-09"}},
          {{"label", "Name day"}, {"date", "2020-02-01"}}}},
        {"metadata",
         {{"addresses",
           {{{"label", "Studio"},
             {"street", "12 Hill Road"},
             {"city", "Mumbai"},
             {"postalCode", "400050"},
             {"country", "India"}}}},
          {"websites", {{{"label", "Portfolio"}, {"url", "https://raodesigns.in"}}}},
          {"socialProfiles",
           {{{"label", "LinkedIn"}, {"userName", "leena-rao"}},
            {{"label", "Foo x"}, {"userName", "@leena"}}}},
          {"additionalPhones", {{{"label", "Studio"}, {"number", "+91 22 2640 1100"}}}}}},
    });
}

inline QList<ContactList> lists()
{
    const Json data = Json::array({
        {{"id", "l1"},
         {"name", "Vendors"},
         {"description", "Printers, designers, caterers"},
         {"type", "PRIVATE"},
         {"memberCount", 12}},
        {{"id", "l2"},
         {"name", "Ward 14"},
         {"description", "Ward heads and booth leads"},
         {"type", "PUBLIC"},
         {"memberCount", 1}},
        {{"id", "l3"}, {"name", "Press"}, {"type", "PUBLIC"}, {"memberCount", 0}},
    });
    QList<ContactList> list;
    for (const Json& entry : data) {
        list.append(ContactList::fromJson(entry));
    }
    return list;
}

inline ContactList list()
{
    return ContactList::fromJson(Json{{"id", "l1"},
                                      {"name", "Vendors"},
                                      {"description", "Printers, designers, caterers"},
                                      {"tags", {"supplier", "campaign"}},
                                      {"type", "PRIVATE"},
                                      {"memberCount", 3}});
}

// One member per contact, the first contact twice, and one member without its contact.
inline QList<ContactListMember> members()
{
    QList<ContactListMember> members;
    int n = 0;
    const QList<Contact> all = contacts();
    for (const Contact& contact : all) {
        members.append(ContactListMember(ContactListMember::Fields{.id = QString::number(++n),
                                                                   .contactListId = u"l1"_qs,
                                                                   .contactId = contact.id(),
                                                                   .contact = contact}));
    }
    members.append(ContactListMember(ContactListMember::Fields{.id = u"dup"_qs,
                                                               .contactListId = u"l1"_qs,
                                                               .contactId = u"c1"_qs,
                                                               .contact = all.first()}));
    members.append(ContactListMember(ContactListMember::Fields{
        .id = u"m9"_qs, .contactListId = u"l1"_qs, .contactId = u"c-bare"_qs}));
    return members;
}

template <typename T> PaginatedResponse<T> pageOf(QList<T> items, int page = 1, int totalPages = 1)
{
    PaginationMeta::Fields meta;
    meta.page = page;
    meta.limit = 25;
    meta.total = items.size();
    meta.totalPages = totalPages;
    meta.hasNext = page < totalPages;
    return PaginatedResponse<T>(std::move(items), PaginationMeta(meta));
}

inline QList<PipelineProspect> prospects()
{
    QList<PipelineProspect> list;
    const Json rows = Json::array(
        {{{"name", "Acme Caterers"},
          {"company", "Acme"},
          {"stage", "Proposal"},
          {"next_follow_up", "2023-12-31"},
          {"last_touch", "2023-12-28"},
          {"next_action", "Send the revised quote"}},
         {{"name", "Hill Road Gym"}, {"stage", "Qualified"}, {"next_follow_up", "2024-01-01"}},
         {{"name", "Sea Breeze Hotel"},
          {"company", "Sea Breeze"},
          {"next_follow_up", "2024-01-09"}},
         {{"name", "Walk-in lead"}}});
    for (const Json& row : rows) {
        list.append(PipelineProspect::fromRow(row));
    }
    return list;
}

} // namespace PeopleFixtures
