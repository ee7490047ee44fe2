#pragma once

#include <QString>

#include <optional>

// The kinds of subject; on the wire each is its value name ("PERSON", "MEDIA_OUTLET", ...).
enum class SubjectSpecCategory {
    PERSON,
    ORGANIZATION,
    PHENOMENON,
    EVENT,
    REGION,
    TOPIC,
    MEDIA_OUTLET,
    SELF,
    WORKFLOW,
    COHORT,
    AREA,
    OTHER,
};

// Case-insensitive; absent or unrecognised text gives OTHER. Never fails.
[[nodiscard]] SubjectSpecCategory subjectSpecCategoryFromString(const std::optional<QString>& text);
// The value name: "PERSON", "MEDIA_OUTLET", ...
[[nodiscard]] QString subjectSpecCategoryName(SubjectSpecCategory category);
// "SubjectSpecCategory.PERSON" and so on.
[[nodiscard]] QString enumText(SubjectSpecCategory category);
