#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The leader as their support card presents them. Read only.
class MorvestaCardLeaderInfo final {
public:
    struct Fields {
        QString name = {};
        std::optional<QString> avatarUrl = {};
        std::optional<QString> introduction = {};
    };

    explicit MorvestaCardLeaderInfo(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "avatarUrl" wins; when it is absent or null, "avatar" is read. "id" must be text when
    // present and is not kept.
    [[nodiscard]] static MorvestaCardLeaderInfo fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] const std::optional<QString>& avatarUrl() const { return m_f.avatarUrl; }
    [[nodiscard]] const std::optional<QString>& introduction() const { return m_f.introduction; }

private:
    Fields m_f;
};
