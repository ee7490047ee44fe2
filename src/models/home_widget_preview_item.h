#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One preview row of a dashboard card: what the card's metadata lists under "previewItems".
// Immutable.
class HomeWidgetPreviewItem final {
public:
    struct Fields {
        QString id = {};
        QString title = {};
        std::optional<QString> subtitle = {};
    };

    explicit HomeWidgetPreviewItem(Fields fields);

    // "id" and "title" must be texts, "subtitle" a text when present and not null; anything else
    // throws JsonReadError.
    [[nodiscard]] static HomeWidgetPreviewItem fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const std::optional<QString>& subtitle() const { return m_f.subtitle; }

private:
    Fields m_f;
};
