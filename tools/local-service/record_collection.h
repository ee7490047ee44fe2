#pragma once

#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The records of one kind that the local store keeps for the run: JSON objects with a text "id",
// in list order. Seeds keep their order; a new record goes first (the newest on top) or last, as
// the kind wants. Pointers and references into the collection last until its next change.
class RecordCollection final {
public:
    using Json = nlohmann::ordered_json;
    using Predicate = std::function<bool(const Json&)>;

    enum class NewRecords { first, last };

    // New ids read "<prefix>-local-<n>", n counting from 1.
    explicit RecordCollection(std::string idPrefix, NewRecords placement = NewRecords::first);

    // Adds a record of the fixtures, after the seeds before it. One that is no object, has no
    // text id or repeats an id is left out, so a record listed by two fixtures is kept once
    // (merge the other's fields with merge()).
    void seed(Json record);
    // Adds a new record under a new id (an id it carries is replaced) and returns it.
    Json& create(Json record);

    [[nodiscard]] Json* find(const std::string& id);
    [[nodiscard]] const Json* find(const std::string& id) const;
    // Whether the id is or was of a record here (held now, or removed during the run).
    [[nodiscard]] bool knows(const std::string& id) const;
    // Every key of `changes` replaces the record's own (a shallow merge: a nested object is
    // replaced whole, a null is kept as null); "id" never changes. Null when there is no such
    // record.
    Json* merge(const std::string& id, const Json& changes);
    // False when there was no such record.
    bool remove(const std::string& id);
    // Removes every record `drops` accepts; the number removed.
    int removeIf(const Predicate& drops);

    // The records `accepts` takes (every record without it), in list order.
    [[nodiscard]] std::vector<const Json*> select(const Predicate& accepts = {}) const;
    [[nodiscard]] int count(const Predicate& accepts = {}) const;

private:
    std::string m_prefix;
    NewRecords m_placement;
    int m_next = 1;
    std::vector<Json> m_records;
    std::set<std::string> m_removed;
};

// Every key of `changes` replaces the record's own, as RecordCollection::merge does.
void mergeInto(nlohmann::ordered_json& record, const nlohmann::ordered_json& changes);

// What a list request asks for, read from its query the way the app's pages send it: "page" and
// "limit" (a limit of "all", or none, is every record), "search", and filters of one field each
// ("status=ACTIVE,PAUSED": any of the values; an empty value filters nothing).
struct ListQuery {
    int page = 1;
    // 0: every record on one page.
    int limit = 0;
    // Trimmed; empty for no search.
    QString search;
    // Field name -> the values it may have.
    std::vector<std::pair<std::string, QStringList>> filters;

    // `filterKeys` pairs each query key with the record field it filters.
    [[nodiscard]] static ListQuery
    from(const QUrlQuery& query,
         const std::vector<std::pair<QString, std::string>>& filterKeys = {});

    // Whether the record passes every filter and, with a search, holds the text (ignoring case)
    // in one of `searched` (text fields, or lists of texts).
    [[nodiscard]] bool accepts(const nlohmann::ordered_json& record,
                               const std::vector<std::string>& searched) const;
};

// One page of a list, with the paging figures the app reads in either of its forms.
struct RecordPage {
    std::vector<nlohmann::ordered_json> items;
    int page = 1;
    int limit = 0;
    int total = 0;
    int totalPages = 0;

    // The records on the page that `query` asks for.
    [[nodiscard]] static RecordPage of(std::vector<nlohmann::ordered_json> records,
                                       const ListQuery& query);
    [[nodiscard]] bool hasNext() const { return page < totalPages; }
    // "page", "limit", "total", "totalPages", "hasNext", "hasPrevious" and "hasMore".
    [[nodiscard]] nlohmann::ordered_json pagination() const;
    [[nodiscard]] nlohmann::ordered_json itemsJson() const;
    // {"items": [...], "pagination": {...}}.
    [[nodiscard]] nlohmann::ordered_json json() const;
};
