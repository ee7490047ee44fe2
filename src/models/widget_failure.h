#pragma once

#include <QString>

#include <optional>

// A dashboard card that failed to load.
struct WidgetFailure {
    QString moduleId;
    std::optional<QString> shapeId;
    std::optional<QString> title;
    QString message;

    // The trimmed title when it is not empty; else the module id with "_" and "-" read as
    // blanks and each word capitalised; "A card" when the module id is empty too.
    [[nodiscard]] QString displayName() const;
    // What identifies the card for the one-announcement-per-run rule: the shape id, else the
    // module id.
    [[nodiscard]] QString cardKey() const;
};
