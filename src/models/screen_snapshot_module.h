#pragma once

#include "models/json_object.h"

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One block of a page in a screen snapshot: a dashboard card, a list, or the module that says the
// page is empty ("tasks.empty" with item count 0).
class ScreenSnapshotModule final {
public:
    struct Fields {
        // The block's key ("tasks.list") or a dashboard card's id.
        QString moduleId = {};
        QString title = {};
        // How many items the block shows.
        qint64 itemCount = 0;
        // One line on the block's state.
        std::optional<QString> summary = {};
        // The block's data, for example the items it lists.
        JsonObject envelope = {};
    };

    ScreenSnapshotModule() = default;
    explicit ScreenSnapshotModule(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "itemCount" takes any number, truncated toward zero; an "envelope" that is not an object
    // reads as the empty object.
    [[nodiscard]] static ScreenSnapshotModule fromJson(const nlohmann::ordered_json& json);
    // "moduleId", "title", "itemCount", "summary" (only when present), "envelope".
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& moduleId() const { return m_f.moduleId; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] qint64 itemCount() const { return m_f.itemCount; }
    [[nodiscard]] const std::optional<QString>& summary() const { return m_f.summary; }
    [[nodiscard]] const JsonObject& envelope() const { return m_f.envelope; }

private:
    Fields m_f;
};
