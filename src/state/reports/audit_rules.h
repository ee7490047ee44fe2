#pragma once

#include "models/audit_report.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

// The rules of the audit screens apart from their widgets: the analysis map read by shape (a
// value of another shape reads as absent, never as a failure), the sentiment split, the labels.
namespace AuditRules {

// The text under `key` of an object; none when `json` is no object or the value is no text.
[[nodiscard]] std::optional<QString> text(const nlohmann::ordered_json& json, const char* key);
// The objects of the list under `key` (entries of another shape are passed over); empty when
// there is no such list.
[[nodiscard]] std::vector<nlohmann::ordered_json> objects(const nlohmann::ordered_json& json,
                                                          const char* key);
// The object under `key`, or null when there is none.
[[nodiscard]] nlohmann::ordered_json object(const nlohmann::ordered_json& json, const char* key);
// analysis[key] is an object holding `userId` as a key.
[[nodiscard]] bool hasUserData(const nlohmann::ordered_json& analysis, const char* key,
                               const QString& userId);

// The sentiment bar: segment shares (whole percent, halves away from zero) and the legend's
// numbers (each value as given, rounded). Not shown when the three values add up to 0.
struct SentimentSplit {
    bool shown = false;
    int positiveShare = 0;
    int neutralShare = 0;
    int negativeShare = 0;
    qint64 positiveLegend = 0;
    qint64 neutralLegend = 0;
    qint64 negativeLegend = 0;
};
[[nodiscard]] SentimentSplit sentimentSplit(const nlohmann::ordered_json& breakdown);

// A post's text cut to its first 100 characters and "..." when longer.
[[nodiscard]] QString postExcerpt(const QString& content);

// The tabs of a report page: "Overview", "You", then each later audited id's name or
// "Competitor <i>"; empty when the report shows in one column (not completed, no analysis, or
// at most one audited id).
[[nodiscard]] QStringList tabLabels(const AuditReport& report);

enum class StatusTone { good, bad, watch };
[[nodiscard]] StatusTone statusTone(const QString& status);
// "Completed", "Failed", else "Processing".
[[nodiscard]] QString statusWord(const QString& status);
// "Jan 5 — Feb 4, 2026".
[[nodiscard]] QString cardPeriod(const AuditReport& report);
// "<n> users" when userCount is above 1.
[[nodiscard]] std::optional<QString> userCountLabel(const AuditReport& report);

// The range presets: "7d", "14d", "30d" in seconds; none for "custom" or anything else.
[[nodiscard]] std::optional<qint64> presetSeconds(const QString& preset);

// The location of one audit report, its id one encoded segment; empty for an unusable id.
[[nodiscard]] QString reportLocation(const QString& reportId);

} // namespace AuditRules
