#include "models/pagination_meta.h"

#include "utils/json_read.h"

#include <QHashFunctions>

#include <nlohmann/json.hpp>

namespace {

qint64 readLimit(const JsonRead::Json& json)
{
    if (const std::optional<qint64> limit = JsonRead::lenientInt(json, "limit")) {
        return *limit;
    }
    const std::optional<QString> text = JsonRead::anyAsText(json, "limit");
    bool ok = false;
    const qint64 parsed = text ? text->toLongLong(&ok, 10) : 0;
    return ok ? parsed : 0;
}

} // namespace

PaginationMeta PaginationMeta::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    const qint64 page = strictInt(json, "page", 1);
    const qint64 limit = readLimit(json);
    const qint64 total = strictInt(json, "total");
    const qint64 totalPages = strictInt(json, "totalPages");
    const std::optional<bool> hasMore = optionalFlag(json, "hasMore");
    const bool hasNext = hasMore ? *hasMore : strictFlag(json, "hasNext");
    const bool hasPrevious = optionalFlag(json, "hasPrevious").value_or(page > 1);
    return PaginationMeta({
        .page = page,
        .limit = limit,
        .total = total,
        .totalPages = totalPages,
        .hasNext = hasNext,
        .hasPrevious = hasPrevious,
    });
}

nlohmann::ordered_json PaginationMeta::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["page"] = m_f.page;
    json["limit"] = m_f.limit;
    json["total"] = m_f.total;
    json["totalPages"] = m_f.totalPages;
    json["hasNext"] = m_f.hasNext;
    json["hasPrevious"] = m_f.hasPrevious;
    return json;
}

QString PaginationMeta::debugText() const
{
    return QStringLiteral("PaginationMeta(page: %1/%2, items: %3, hasNext: %4)")
        .arg(m_f.page)
        .arg(m_f.totalPages)
        .arg(m_f.total)
        .arg(m_f.hasNext ? QStringLiteral("true") : QStringLiteral("false"));
}

bool operator==(const PaginationMeta& a, const PaginationMeta& b)
{
    return a.m_f.page == b.m_f.page && a.m_f.limit == b.m_f.limit && a.m_f.total == b.m_f.total &&
           a.m_f.totalPages == b.m_f.totalPages && a.m_f.hasNext == b.m_f.hasNext &&
           a.m_f.hasPrevious == b.m_f.hasPrevious;
}

size_t qHash(const PaginationMeta& meta, size_t seed)
{
    return qHashMulti(seed, meta.page(), meta.limit(), meta.total(), meta.totalPages(),
                      meta.hasNext(), meta.hasPrevious());
}
