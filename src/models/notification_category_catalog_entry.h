#pragma once

#include "models/category_prefs.h"

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One notification category as the service offers it. Immutable.
class NotificationCategoryCatalogEntry final {
public:
    struct Fields {
        // The key under which NotificationPrefs keeps the category.
        QString key = {};
        QString label = {};
        QString description = {};
        CategoryPrefs defaultChannels = {};
        std::optional<qint64> defaultMinRelevance = {};
        bool userConfigurable = true;
        // Sent even in quiet hours.
        bool alwaysFires = false;
    };

    explicit NotificationCategoryCatalogEntry(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Strict: a present value of another type fails the reading. "alwaysFires" falls back to
    // "breachesQuietHours" when absent or null.
    [[nodiscard]] static NotificationCategoryCatalogEntry
    fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& key() const { return m_f.key; }
    [[nodiscard]] const QString& label() const { return m_f.label; }
    [[nodiscard]] const QString& description() const { return m_f.description; }
    [[nodiscard]] const CategoryPrefs& defaultChannels() const { return m_f.defaultChannels; }
    [[nodiscard]] const std::optional<qint64>& defaultMinRelevance() const
    {
        return m_f.defaultMinRelevance;
    }
    [[nodiscard]] bool userConfigurable() const { return m_f.userConfigurable; }
    [[nodiscard]] bool alwaysFires() const { return m_f.alwaysFires; }

private:
    Fields m_f;
};
