#include "models/social_paging.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<QString> socialNextCursor(const nlohmann::ordered_json& reply)
{
    const nlohmann::ordered_json* paging = JsonRead::strictObject(reply, "paging");
    if (!paging) {
        return std::nullopt;
    }
    std::optional<QString> after;
    JsonRead::readNested("paging", [&] {
        if (const nlohmann::ordered_json* cursors = JsonRead::strictObject(*paging, "cursors")) {
            JsonRead::readNested("cursors",
                                 [&] { after = JsonRead::optionalText(*cursors, "after"); });
        }
    });
    return after;
}
