#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// A reply the assistant drafted to a review, waiting as a pending action.
struct ReviewDraft {
    QString pendingActionId;
    QString draftReplyText;
    // The raw word; nothing is mapped.
    QString status = QStringLiteral("PENDING");
    std::optional<Timestamp> createdAt = {};

    [[nodiscard]] static ReviewDraft fromJson(const nlohmann::ordered_json& json);
    // "pendingActionId", "draftReplyText", "status", then "createdAt" only when present.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

// One public review of the user's business or app, with the vendor's public reply and an
// optional drafted reply. Every text is read in its text form and camelCase keys win over their
// snake_case twins; no value is refused for its kind. Immutable.
struct Review {
    QString reviewId;
    QString provider;
    QString vendorAccountId;
    QString subjectId;
    QString subjectName;
    // A whole number, or text holding one; anything else 0.
    qint64 rating = 0;
    std::optional<QString> title = {};
    QString body;
    std::optional<QString> authorName = {};
    std::optional<Timestamp> vendorCreatedAt = {};
    std::optional<Timestamp> vendorUpdatedAt = {};
    std::optional<QString> vendorUrl = {};
    std::optional<QString> surface = {};
    std::optional<QString> territory = {};
    QString language = QStringLiteral("en");
    std::optional<QString> appVersion = {};
    std::optional<QString> responseText = {};
    std::optional<ReviewDraft> draft = {};

    // Throws only for a value nested too deeply to turn into text.
    [[nodiscard]] static Review fromJson(const nlohmann::ordered_json& json);
    // camelCase keys only, in field order; absent optional fields are left out.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // The vendor's reply is present and not blank.
    [[nodiscard]] bool hasVendorResponse() const;
};
