#pragma once

#include "models/json_object.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The review of a broadcast run (a saga) that sends one drafted post or message to each of many
// recipients over one or more channels: the run's summary, one section per channel and one row
// per recipient's post. Read-only. Readers that can give nothing do so when a required key is
// missing; a strict key of another type throws JsonReadError. Open maps are copied only within
// the toolkit's depth limit (deeper ones are refused with JsonReadError).
//
// Row states the client tells apart: "PENDING" (waiting for review: the only state in which a
// row can be chosen, edited or held back), "EXECUTING", "COMPLETED", "FAILED" and "EXPIRED".

struct SagaReviewCounts {
    qint64 flagged = 0;
    qint64 released = 0;
    qint64 completed = 0;
    qint64 failed = 0;

    // Numbers truncated toward zero, 0 when absent.
    [[nodiscard]] static SagaReviewCounts fromJson(const nlohmann::ordered_json& json);

    friend bool operator==(const SagaReviewCounts&, const SagaReviewCounts&) = default;
};

// The run summary.
struct SagaReviewSaga {
    QString id;
    QString status;
    bool reviewRequired = false;
    qint64 totalPosts = 0;
    qint64 releasedCount = 0;
    std::optional<qint64> canaryCount = {};
    SagaReviewCounts counts = {};

    // Nothing without "id" or "status".
    [[nodiscard]] static std::optional<SagaReviewSaga> fromJson(const nlohmann::ordered_json& json);
};

struct SagaReviewPage {
    qint64 offset = 0;
    qint64 limit = 100;
    qint64 total = 0;

    [[nodiscard]] static SagaReviewPage fromJson(const nlohmann::ordered_json& json);
};

// One media attachment of a row.
struct SagaReviewMediaItem {
    QString type;
    std::optional<QString> url = {};
    std::optional<QString> thumbnailUrl = {};
    std::optional<QString> name = {};

    // Nothing without "type".
    [[nodiscard]] static std::optional<SagaReviewMediaItem>
    fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] QString typeLower() const { return type.toLower(); }

    friend bool operator==(const SagaReviewMediaItem&, const SagaReviewMediaItem&) = default;
};

// One review flag of a row.
struct SagaReviewFlag {
    QString code;
    QString message;

    // Nothing unless both "code" and "message" are there.
    [[nodiscard]] static std::optional<SagaReviewFlag> fromJson(const nlohmann::ordered_json& json);

    friend bool operator==(const SagaReviewFlag&, const SagaReviewFlag&) = default;
};

// The facts shown above one channel's rows.
struct SagaReviewHeader {
    // The message script of the channel.
    std::optional<QString> script = {};
    std::optional<JsonObject> flow = {};
    std::optional<JsonObject> brief = {};

    // A value that is not an object gives the empty header.
    [[nodiscard]] static SagaReviewHeader fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] bool isEmpty() const { return !script && !flow && !brief; }

    friend bool operator==(const SagaReviewHeader&, const SagaReviewHeader&) = default;
};

// The recipient of a row.
struct SagaReviewTarget {
    QString name = QStringLiteral("Unnamed");
    std::optional<QString> handle = {};
    std::optional<QString> phone = {};

    // A value that is not an object gives the recipient named "Unnamed".
    [[nodiscard]] static SagaReviewTarget fromJson(const nlohmann::ordered_json& json);

    friend bool operator==(const SagaReviewTarget&, const SagaReviewTarget&) = default;
};

// One recipient's post.
struct SagaReviewRow {
    QString postId;
    std::optional<qint64> itemIndex = {};
    SagaReviewTarget target = {};
    // The values filled into the script for this recipient.
    JsonObject variables = {};
    // The rendered post.
    JsonObject content = {};
    QList<SagaReviewMediaItem> media = {};
    QList<SagaReviewFlag> flags = {};
    std::optional<QString> route = {};
    std::optional<QString> routingReason = {};
    QString status = QStringLiteral("PENDING");
    // The delivery result once the post went out.
    std::optional<JsonObject> result = {};

    // Nothing without "postId".
    [[nodiscard]] static std::optional<SagaReviewRow> fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] bool isFlagged() const { return !flags.isEmpty(); }
    // Waiting for review and without flags: only such a row can be chosen, edited or held back.
    [[nodiscard]] bool isReady() const
    {
        return status == QLatin1String("PENDING") && flags.isEmpty();
    }

    // Equal rows show the same: a re-read that brings equal values needs no new controls.
    friend bool operator==(const SagaReviewRow&, const SagaReviewRow&) = default;
};

// One channel of the review.
struct SagaReviewSection {
    QString channel;
    QString mode;
    SagaReviewHeader header = {};
    QList<SagaReviewRow> rows = {};

    // Nothing without "channel" or "mode"; rows without a post id are dropped.
    [[nodiscard]] static std::optional<SagaReviewSection>
    fromJson(const nlohmann::ordered_json& json);
    // The rows with at least one flag.
    [[nodiscard]] int flaggedCount() const;
};

// The reply of a broadcast review.
struct SagaReviewResponse {
    SagaReviewSaga saga;
    QList<SagaReviewSection> sections = {};
    SagaReviewPage page = {};

    // Nothing when "saga" is not an object or reads as nothing.
    [[nodiscard]] static std::optional<SagaReviewResponse>
    fromJson(const nlohmann::ordered_json& json);
    // The rows of all sections, section by section.
    [[nodiscard]] QList<SagaReviewRow> allRows() const;
    // The sum of the sections' flagged rows.
    [[nodiscard]] int flaggedCount() const;
};
