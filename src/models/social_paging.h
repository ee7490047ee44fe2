#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// "paging"."cursors"."after" of a graph-style list reply. Strict: a "paging" or "cursors" that
// is not an object, or an "after" that is not text, throws JsonReadError.
[[nodiscard]] std::optional<QString> socialNextCursor(const nlohmann::ordered_json& reply);
