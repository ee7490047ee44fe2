#include "models/notification_prefs.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

NotificationPrefs NotificationPrefs::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    Fields f;
    f.version = truncatedNumber(json, "version").value_or(1);
    if (const nlohmann::ordered_json* categories = lenientObject(json, "categories")) {
        readNested("categories", [&] {
            for (const auto& item : categories->items()) {
                // Named, not bound: lambdas cannot capture structured bindings in every compiler.
                const std::string& key = item.key();
                const nlohmann::ordered_json& value = item.value();
                if (!value.is_object()) {
                    continue;
                }
                readNested(key.c_str(), [&] {
                    f.categories.append(
                        {QString::fromStdString(key), CategoryPrefs::fromJson(value)});
                });
            }
        });
    }
    if (const nlohmann::ordered_json* digest = strictObject(json, "digest")) {
        readNested("digest", [&] { f.digest = DigestPrefs::fromJson(*digest); });
    }
    return NotificationPrefs(std::move(f));
}

nlohmann::ordered_json NotificationPrefs::toJson() const
{
    nlohmann::ordered_json categories = nlohmann::ordered_json::object();
    for (const auto& [key, prefs] : m_f.categories) {
        categories[key.toStdString()] = prefs.toJson();
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["version"] = m_f.version;
    json["categories"] = std::move(categories);
    json["digest"] = m_f.digest.toJson();
    return json;
}

std::optional<CategoryPrefs> NotificationPrefs::category(const QString& key) const
{
    for (const auto& [name, prefs] : m_f.categories) {
        if (name == key) {
            return prefs;
        }
    }
    return std::nullopt;
}

NotificationPrefs NotificationPrefs::copyWith(const std::optional<Categories>& categories,
                                              const std::optional<DigestPrefs>& digest) const
{
    return NotificationPrefs({
        .version = m_f.version,
        .categories = categories.value_or(m_f.categories),
        .digest = digest.value_or(m_f.digest),
    });
}
