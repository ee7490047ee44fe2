#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// A dashboard card that failed to load.
struct WidgetFailure {
    QString moduleId;
    std::optional<QString> shapeId;
    std::optional<QString> title;
    QString message;

    // The text a "module-error" event carries when it names no reason of its own.
    static inline const QString kDefaultMessage =
        QStringLiteral("This card could not load. Our engineers have been notified.");

    // Reads the data of a "module-error" event: "module" (any value, as its text form),
    // "shapeId" and "title" (texts), and the message from "error" when it is present and not
    // null, else from "message" (its text form when that is not blank, else kDefaultMessage).
    // Nothing for a value that is not an object or a "shapeId" or "title" of another type.
    [[nodiscard]] static std::optional<WidgetFailure>
    fromEventJson(const nlohmann::ordered_json& json);

    // The trimmed title when it is not empty; else the module id with "_" and "-" read as
    // blanks and each word capitalised; "A card" when the module id is empty too.
    [[nodiscard]] QString displayName() const;
    // What identifies the card for the one-announcement-per-run rule: the shape id, else the
    // module id.
    [[nodiscard]] QString cardKey() const;
};
