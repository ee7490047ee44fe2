#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

// Reading rules that turn values of any type into text instead of failing on them. Same
// conventions as JsonRead: an absent key and a null value read alike.
namespace JsonRead {

// Text as it is; every other value as its compact JSON text (42 -> "42", 2.5 -> "2.5",
// true -> "true", null -> "null"), as anyAsText does for a keyed value.
[[nodiscard]] QString textForm(const nlohmann::ordered_json& value);

// Absent gives an empty list; a present value must be a list (else a type error), whose
// elements are each turned into their text form, in order.
[[nodiscard]] QStringList textFormList(const nlohmann::ordered_json& object, const char* key);
// As textFormList, but a present value that is not a list gives an empty list.
[[nodiscard]] QStringList lenientTextFormList(const nlohmann::ordered_json& object,
                                              const char* key);

} // namespace JsonRead
