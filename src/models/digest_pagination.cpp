#include "models/digest_pagination.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

DigestPagination DigestPagination::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    [[maybe_unused]] const qint64 total = strictInt(json, "total", 0);
    [[maybe_unused]] const qint64 limit = strictInt(json, "limit", 20);
    return DigestPagination({
        .page = strictInt(json, "page", 1),
        .totalPages = strictInt(json, "totalPages", 1),
    });
}
