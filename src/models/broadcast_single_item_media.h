#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One media entry of a single-post broadcast preview. Immutable; read only.
class BroadcastSingleItemMedia final {
public:
    struct Fields {
        // The kind of media.
        QString type = {};
        std::optional<QString> name = {};
        std::optional<QString> url = {};
        std::optional<QString> thumbnailUrl = {};
    };

    explicit BroadcastSingleItemMedia(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "type"; the other keys are read only when it is present. A non-text value
    // that is read is a type error.
    [[nodiscard]] static std::optional<BroadcastSingleItemMedia>
    fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& type() const { return m_f.type; }
    [[nodiscard]] const std::optional<QString>& name() const { return m_f.name; }
    [[nodiscard]] const std::optional<QString>& url() const { return m_f.url; }
    [[nodiscard]] const std::optional<QString>& thumbnailUrl() const { return m_f.thumbnailUrl; }

private:
    Fields m_f;
};
