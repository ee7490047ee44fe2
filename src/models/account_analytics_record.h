#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// One captured snapshot of a connected social account: its platform, account id, capture time
// (as the service sent it) and the metrics map.
class AccountAnalyticsRecord final {
public:
    AccountAnalyticsRecord(QString platform, QString accountId, QString capturedAt,
                           std::shared_ptr<const nlohmann::ordered_json> metrics);

    [[nodiscard]] const QString& platform() const { return m_platform; }
    [[nodiscard]] const QString& accountId() const { return m_accountId; }
    [[nodiscard]] const QString& capturedAt() const { return m_capturedAt; }
    // Always an object (empty when the snapshot had none).
    [[nodiscard]] const nlohmann::ordered_json& metrics() const { return *m_metrics; }

    // The first present of "followers_count", "followers", "subscriber_count",
    // "subscriberCount", "followerCount"; 0 when none.
    [[nodiscard]] qint64 followerCount() const;
    // The first present of "posts_count", "post_count", "postsCount", "video_count",
    // "videoCount", "posts", "tweet_count"; 0 when none.
    [[nodiscard]] qint64 postCount() const;
    // A whole number unchanged, a real truncated, text parsed (absent when it does not parse, as
    // is any other value).
    [[nodiscard]] std::optional<qint64> wholeMetric(const char* key) const;
    // "engagementRate" as a real: numbers converted, text parsed. Absent stays absent; text that
    // is no number throws JsonReadError.
    [[nodiscard]] std::optional<double> engagementRate() const;
    // The metric as text ("url"); a value of another kind in its JSON text form.
    [[nodiscard]] std::optional<QString> textMetric(const char* key) const;

    // "platform", "accountId", "capturedAt" (texts, empty when absent), "metrics" (an object,
    // empty when absent or of another type).
    [[nodiscard]] static AccountAnalyticsRecord fromJson(const nlohmann::ordered_json& json);

private:
    QString m_platform;
    QString m_accountId;
    QString m_capturedAt;
    std::shared_ptr<const nlohmann::ordered_json> m_metrics;
};
