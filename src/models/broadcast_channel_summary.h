#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The share of one channel in a broadcast batch. Immutable; read only.
class BroadcastChannelSummary final {
public:
    BroadcastChannelSummary(QString platform, qint64 count, QString mode)
        : m_platform(std::move(platform))
        , m_count(count)
        , m_mode(std::move(mode))
    {
    }

    // None without "platform", "count" or "mode". A non-text platform or mode, or a non-number
    // count (its fraction is dropped), is a type error.
    [[nodiscard]] static std::optional<BroadcastChannelSummary>
    fromJson(const nlohmann::ordered_json& json);

    // The channel.
    [[nodiscard]] const QString& platform() const { return m_platform; }
    // Posts to that channel.
    [[nodiscard]] qint64 count() const { return m_count; }
    // How the channel is posted to, as the service names it.
    [[nodiscard]] const QString& mode() const { return m_mode; }

private:
    QString m_platform;
    qint64 m_count;
    QString m_mode;
};
