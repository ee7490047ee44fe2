#include "models/account_analytics_record.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

std::optional<qint64> firstPresent(const AccountAnalyticsRecord& record,
                                   std::initializer_list<const char*> keys)
{
    // A key whose value does not read as a number counts as missing.
    for (const char* key : keys) {
        if (const std::optional<qint64> value = record.wholeMetric(key)) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<qint64> truncated(double value)
{
    if (!std::isfinite(value) || std::abs(value) >= 9.2e18) {
        return std::nullopt;
    }
    return static_cast<qint64>(std::trunc(value));
}

} // namespace

AccountAnalyticsRecord::AccountAnalyticsRecord(QString platform, QString accountId,
                                               QString capturedAt,
                                               std::shared_ptr<const Json> metrics,
                                               Identity identity)
    : m_platform(std::move(platform))
    , m_accountId(std::move(accountId))
    , m_capturedAt(std::move(capturedAt))
    , m_metrics(metrics ? std::move(metrics) : std::make_shared<const Json>(Json::object()))
    , m_identity(std::move(identity))
{
}

qint64 AccountAnalyticsRecord::followerCount() const
{
    return firstPresent(*this, {"followers_count", "followers", "subscriber_count",
                                "subscriberCount", "followerCount"})
        .value_or(0);
}

qint64 AccountAnalyticsRecord::postCount() const
{
    return firstPresent(*this, {"posts_count", "post_count", "postsCount", "video_count",
                                "videoCount", "posts", "tweet_count"})
        .value_or(0);
}

std::optional<qint64> AccountAnalyticsRecord::wholeMetric(const char* key) const
{
    const Json* value = JsonRead::find(*m_metrics, key);
    if (!value) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        if (value->is_number_unsigned() &&
            value->get<quint64>() > quint64(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return value->get<qint64>();
    }
    if (value->is_number_float()) {
        return truncated(value->get<double>());
    }
    if (value->is_string()) {
        const QString text = QString::fromStdString(value->get<std::string>()).trimmed();
        bool ok = false;
        const qint64 whole = text.toLongLong(&ok);
        if (ok) {
            return whole;
        }
        const double real = text.toDouble(&ok);
        return ok ? truncated(real) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> AccountAnalyticsRecord::engagementRate() const
{
    const Json* value = JsonRead::find(*m_metrics, "engagementRate");
    if (!value) {
        return std::nullopt;
    }
    if (value->is_number()) {
        return value->get<double>();
    }
    if (value->is_string()) {
        bool ok = false;
        const double rate =
            QString::fromStdString(value->get<std::string>()).trimmed().toDouble(&ok);
        if (ok) {
            return rate;
        }
        throw JsonReadError(JsonReadError::Kind::Format, QStringLiteral("metrics.engagementRate"),
                            QStringLiteral("text is no number"));
    }
    throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("metrics.engagementRate"),
                        QStringLiteral("expected a number, got ") + JsonRead::typeName(*value));
}

std::optional<QString> AccountAnalyticsRecord::textMetric(const char* key) const
{
    const Json* value = JsonRead::find(*m_metrics, key);
    if (!value) {
        return std::nullopt;
    }
    return JsonRead::boundedTextForm(*value);
}

AccountAnalyticsRecord AccountAnalyticsRecord::fromJson(const Json& json)
{
    using namespace JsonRead;
    requireObject(json);
    Identity identity{strictText(json, "id"), strictText(json, "userId"),
                      strictText(json, "analyticsType"), QString(), QString()};
    QString platform = strictText(json, "platform");
    QString accountId = strictText(json, "accountId");
    QString capturedAt = strictText(json, "capturedAt");
    std::shared_ptr<const Json> metrics = strictObjectCopy(json, "metrics");
    identity.status = strictText(json, "status");
    identity.createdAt = strictText(json, "createdAt");
    return AccountAnalyticsRecord(std::move(platform), std::move(accountId), std::move(capturedAt),
                                  std::move(metrics), std::move(identity));
}
