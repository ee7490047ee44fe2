#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One briefing digest: markdown written by the service at a set time of day, with an optional
// spoken version. Immutable.
class Digest final {
public:
    struct Fields {
        QString id = {};
        QString userId = {};
        // Kept as sent ("MORNING", "EVENING", ...); no enumeration.
        QString digestType = QStringLiteral("MORNING");
        // Markdown.
        QString content = {};
        std::optional<QString> audioUrl = {};
        std::optional<QString> summary = {};
        Timestamp createdAt = Timestamp::now();
        std::optional<Timestamp> updatedAt = {};
    };

    explicit Digest(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Strict: a present value of another type, or a time text that does not parse, fails the
    // reading. A missing "createdAt" is the time of reading.
    [[nodiscard]] static Digest fromJson(const nlohmann::ordered_json& json);
    // All eight keys in field order; absent values as null, times as ISO-8601 text.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& userId() const { return m_f.userId; }
    [[nodiscard]] const QString& digestType() const { return m_f.digestType; }
    [[nodiscard]] const QString& content() const { return m_f.content; }
    [[nodiscard]] const std::optional<QString>& audioUrl() const { return m_f.audioUrl; }
    [[nodiscard]] const std::optional<QString>& summary() const { return m_f.summary; }
    [[nodiscard]] const Timestamp& createdAt() const { return m_f.createdAt; }
    [[nodiscard]] const std::optional<Timestamp>& updatedAt() const { return m_f.updatedAt; }

    // An audio address is present and not empty.
    [[nodiscard]] bool hasAudio() const;
    // The time of createdAt on a 12-hour clock ("12:05 AM", "1:07 PM"), in the zone the time was
    // read in (no conversion to local time).
    [[nodiscard]] QString timeOfDay() const;
    // "Today", "Yesterday", else the month's abbreviation and day ("Mar 7"), against today's
    // local date (Clock).
    [[nodiscard]] QString formattedDate() const;
    // The content as one line of plain text: markdown headings, emphasis, code marks and link
    // targets removed, line feeds joined by blanks; cut to 100 UTF-16 code units and "...".
    [[nodiscard]] QString contentPreview() const;

private:
    Fields m_f;
};
