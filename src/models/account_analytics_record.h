#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// One captured snapshot of a connected social account: its platform, account id, capture time
// (as the service sent it) and the metrics map.
// The keys that name and date a snapshot besides its platform, account and capture time.
struct AccountAnalyticsIdentity {
    QString id = {};
    QString userId = {};
    QString analyticsType = {};
    QString status = {};
    // As the service wrote it.
    QString createdAt = {};
};

class AccountAnalyticsRecord final {
public:
    using Identity = AccountAnalyticsIdentity;

    AccountAnalyticsRecord(QString platform, QString accountId, QString capturedAt,
                           std::shared_ptr<const nlohmann::ordered_json> metrics,
                           Identity identity = {});

    [[nodiscard]] const QString& id() const { return m_identity.id; }
    [[nodiscard]] const QString& userId() const { return m_identity.userId; }
    [[nodiscard]] const QString& analyticsType() const { return m_identity.analyticsType; }
    [[nodiscard]] const QString& status() const { return m_identity.status; }
    // As the service wrote it.
    [[nodiscard]] const QString& createdAt() const { return m_identity.createdAt; }

    [[nodiscard]] const QString& platform() const { return m_platform; }
    [[nodiscard]] const QString& accountId() const { return m_accountId; }
    [[nodiscard]] const QString& capturedAt() const { return m_capturedAt; }
    // Always an object (empty when the snapshot had none).
    [[nodiscard]] const nlohmann::ordered_json& metrics() const { return *m_metrics; }

    // The first number of "followers_count", "followers", "subscriber_count",
    // "subscriberCount", "followerCount"; 0 when none.
    [[nodiscard]] qint64 followerCount() const;
    // The first number of "posts_count", "post_count", "postsCount", "video_count",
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

    // "id", "userId", "platform", "analyticsType", "accountId", "capturedAt", "status",
    // "createdAt" (texts, empty when absent) and "metrics" (an object, empty when absent). A
    // present value of another type throws JsonReadError, as does metrics nested too deeply.
    [[nodiscard]] static AccountAnalyticsRecord fromJson(const nlohmann::ordered_json& json);

private:
    QString m_platform;
    QString m_accountId;
    QString m_capturedAt;
    std::shared_ptr<const nlohmann::ordered_json> m_metrics;
    Identity m_identity;
};
