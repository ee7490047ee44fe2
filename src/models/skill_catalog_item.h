#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// One skill of the assistant (a kind of output it can make) that the user switches on or off.
// Immutable.
class SkillCatalogItem final {
public:
    struct Fields {
        // Ends the path of the skill's switch.
        QString key = {};
        QString label = {};
        QString description = {};
        // The group under which the skill is listed.
        QString category = {};
        // The skill's state as the service words it.
        QString status = QStringLiteral("tbd");
        bool isEnabled = false;
    };

    SkillCatalogItem() = default;
    explicit SkillCatalogItem(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Fails on a text field that is not text and on an "isEnabled" that is not true or false.
    [[nodiscard]] static SkillCatalogItem fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] SkillCatalogItem withEnabled(bool enabled) const;

    [[nodiscard]] const QString& key() const { return m_f.key; }
    [[nodiscard]] const QString& label() const { return m_f.label; }
    [[nodiscard]] const QString& description() const { return m_f.description; }
    [[nodiscard]] const QString& category() const { return m_f.category; }
    [[nodiscard]] const QString& status() const { return m_f.status; }
    [[nodiscard]] bool isEnabled() const { return m_f.isEnabled; }

private:
    Fields m_f;
};
