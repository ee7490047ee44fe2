#pragma once

#include "models/category_prefs.h"
#include "models/digest_prefs.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <utility>

// The user's notification settings: per category its channels and threshold, and the daily
// digests. Immutable.
class NotificationPrefs final {
public:
    // In the order the service sent them; keys are unique.
    using Categories = QList<std::pair<QString, CategoryPrefs>>;

    struct Fields {
        qint64 version = 1;
        Categories categories = {};
        DigestPrefs digest = {};
    };

    // Version 1, no categories, the default digests.
    NotificationPrefs() = default;
    explicit NotificationPrefs(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Fails on a "version" that is not a number and a "digest" that is not an object or does
    // not read. A "categories" that is not an object gives none; an entry whose value is not an
    // object is skipped, one whose object fails to read fails the reading.
    [[nodiscard]] static NotificationPrefs fromJson(const nlohmann::ordered_json& json);
    // "version", "categories" (in order), "digest".
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    // The version is always kept; an argument left out keeps the current value.
    [[nodiscard]] NotificationPrefs copyWith(const std::optional<Categories>& categories,
                                             const std::optional<DigestPrefs>& digest = {}) const;

    [[nodiscard]] qint64 version() const { return m_f.version; }
    [[nodiscard]] const Categories& categories() const { return m_f.categories; }
    // The settings saved for key, if any.
    [[nodiscard]] std::optional<CategoryPrefs> category(const QString& key) const;
    [[nodiscard]] const DigestPrefs& digest() const { return m_f.digest; }

private:
    Fields m_f;
};
