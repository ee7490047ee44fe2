#include "models/digest_list_response.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

DigestListResponse DigestListResponse::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    const nlohmann::ordered_json* data = find(json, "data");
    const nlohmann::ordered_json& envelope = data ? *data : json;
    requireObject(envelope);
    Fields f;
    f.digests = objectList<Digest>(envelope, find(envelope, "digests") ? "digests" : "items");
    if (const nlohmann::ordered_json* pagination = strictObject(envelope, "pagination")) {
        readNested("pagination", [&] { f.pagination = DigestPagination::fromJson(*pagination); });
    }
    return DigestListResponse(std::move(f));
}
