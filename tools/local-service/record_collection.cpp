#include "local-service/record_collection.h"

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

const std::string* idOf(const Json& record)
{
    if (!record.is_object()) {
        return nullptr;
    }
    const auto id = record.find("id");
    return id != record.end() && id->is_string() ? &id->get_ref<const std::string&>() : nullptr;
}

bool holds(const Json& value, const QString& needle)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>())
            .contains(needle, Qt::CaseInsensitive);
    }
    if (value.is_array()) {
        return std::any_of(value.begin(), value.end(),
                           [&needle](const Json& item) { return holds(item, needle); });
    }
    return false;
}

QString textOf(const Json& value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    if (value.is_boolean() || value.is_number()) {
        return QString::fromStdString(value.dump());
    }
    return {};
}

} // namespace

RecordCollection::RecordCollection(std::string idPrefix, NewRecords placement)
    : m_prefix(std::move(idPrefix))
    , m_placement(placement)
{
}

void RecordCollection::seed(Json record)
{
    const std::string* id = idOf(record);
    if (!id || find(*id)) {
        return;
    }
    m_records.push_back(std::move(record));
}

RecordCollection::Json& RecordCollection::create(Json record)
{
    std::string id;
    do {
        id = m_prefix + "-local-" + std::to_string(m_next++);
    } while (knows(id));
    if (!record.is_object()) {
        record = Json::object();
    }
    Json stored = Json::object();
    stored["id"] = id;
    for (auto& [key, value] : record.items()) {
        if (key != "id") {
            stored[key] = std::move(value);
        }
    }
    if (m_placement == NewRecords::first) {
        m_records.insert(m_records.begin(), std::move(stored));
        return m_records.front();
    }
    m_records.push_back(std::move(stored));
    return m_records.back();
}

RecordCollection::Json* RecordCollection::find(const std::string& id)
{
    const auto it = std::find_if(m_records.begin(), m_records.end(), [&id](const Json& record) {
        const std::string* own = idOf(record);
        return own && *own == id;
    });
    return it == m_records.end() ? nullptr : &*it;
}

const RecordCollection::Json* RecordCollection::find(const std::string& id) const
{
    return const_cast<RecordCollection*>(this)->find(id);
}

void mergeInto(Json& record, const Json& changes)
{
    if (!changes.is_object()) {
        return;
    }
    for (const auto& [key, value] : changes.items()) {
        if (key != "id") {
            record[key] = value;
        }
    }
}

RecordCollection::Json* RecordCollection::merge(const std::string& id, const Json& changes)
{
    Json* record = find(id);
    if (record) {
        mergeInto(*record, changes);
    }
    return record;
}

bool RecordCollection::remove(const std::string& id)
{
    return removeIf([&id](const Json& record) {
               const std::string* own = idOf(record);
               return own && *own == id;
           }) > 0;
}

bool RecordCollection::knows(const std::string& id) const
{
    return find(id) || m_removed.contains(id);
}

int RecordCollection::removeIf(const Predicate& drops)
{
    const auto before = m_records.size();
    std::erase_if(m_records, [&](const Json& record) {
        if (!drops(record)) {
            return false;
        }
        if (const std::string* id = idOf(record)) {
            m_removed.insert(*id);
        }
        return true;
    });
    return int(before - m_records.size());
}

std::vector<const RecordCollection::Json*> RecordCollection::select(const Predicate& accepts) const
{
    std::vector<const Json*> out;
    for (const Json& record : m_records) {
        if (!accepts || accepts(record)) {
            out.push_back(&record);
        }
    }
    return out;
}

int RecordCollection::count(const Predicate& accepts) const
{
    return int(select(accepts).size());
}

ListQuery ListQuery::from(const QUrlQuery& query,
                          const std::vector<std::pair<QString, std::string>>& filterKeys)
{
    ListQuery out;
    const auto value = [&query](const QString& key) {
        return query.queryItemValue(key, QUrl::FullyDecoded);
    };
    out.page = std::max(1, value(QStringLiteral("page")).toInt());
    const QString limit = value(QStringLiteral("limit"));
    out.limit = limit == QLatin1String("all") ? 0 : std::max(0, limit.toInt());
    out.search = value(QStringLiteral("search")).trimmed();
    for (const auto& [key, field] : filterKeys) {
        const QString wanted = value(key).trimmed();
        if (!wanted.isEmpty()) {
            out.filters.emplace_back(field, wanted.split(QLatin1Char(','), Qt::SkipEmptyParts));
        }
    }
    return out;
}

bool ListQuery::accepts(const Json& record, const std::vector<std::string>& searched) const
{
    for (const auto& [field, values] : filters) {
        const auto it = record.find(field);
        const QString own = it == record.end() ? QString() : textOf(*it);
        if (!values.contains(own, Qt::CaseInsensitive)) {
            return false;
        }
    }
    if (search.isEmpty()) {
        return true;
    }
    return std::any_of(searched.begin(), searched.end(), [&](const std::string& field) {
        const auto it = record.find(field);
        return it != record.end() && holds(*it, search);
    });
}

RecordPage RecordPage::of(std::vector<Json> records, const ListQuery& query)
{
    RecordPage out;
    out.total = int(records.size());
    out.limit = query.limit > 0 ? query.limit : std::max(out.total, 1);
    out.totalPages = out.total == 0 ? 0 : (out.total + out.limit - 1) / out.limit;
    out.page = query.page;
    const auto start = std::size_t(out.page - 1) * std::size_t(out.limit);
    for (std::size_t i = start; i < records.size() && i < start + std::size_t(out.limit); ++i) {
        out.items.push_back(std::move(records[i]));
    }
    return out;
}

Json RecordPage::pagination() const
{
    return Json{{"page", page},         {"limit", limit},
                {"total", total},       {"totalPages", totalPages},
                {"hasNext", hasNext()}, {"hasPrevious", page > 1},
                {"hasMore", hasNext()}};
}

Json RecordPage::itemsJson() const
{
    Json list = Json::array();
    for (const Json& item : items) {
        list.push_back(item);
    }
    return list;
}

Json RecordPage::json() const
{
    return Json{{"items", itemsJson()}, {"pagination", pagination()}};
}
