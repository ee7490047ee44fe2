#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// What attaching a dashboard card to an input stream did.
struct AttachedWidget {
    std::optional<QString> subjectId = {};
    std::optional<QString> subjectName = {};
    // The subject was created by this call.
    std::optional<bool> subjectCreated = {};
    std::optional<QString> widgetInstanceId = {};
    std::optional<QString> shapeId = {};
    // "created" when the reply has none.
    QString outcome = QStringLiteral("created");

    // A present value of another type than its field's throws JsonReadError.
    [[nodiscard]] static AttachedWidget fromJson(const nlohmann::ordered_json& json);
    // The outcome is "created", "attached" or "cloned".
    [[nodiscard]] bool isNew() const;
};
