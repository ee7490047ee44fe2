#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

// The service could not compose a decision draft for a channel. `error` is a machine word
// ("unexpected_response", "network_error" or the service's own); the server may propose another
// channel.
class DecisionComposeError final : public std::exception {
public:
    DecisionComposeError(QString error, QString reason,
                         std::optional<QString> fallbackChannel = std::nullopt);

    [[nodiscard]] const QString& error() const { return m_error; }
    [[nodiscard]] const QString& reason() const { return m_reason; }
    [[nodiscard]] const std::optional<QString>& fallbackChannel() const
    {
        return m_fallbackChannel;
    }
    // "DecisionComposeError(" + error + ": " + reason + ")".
    [[nodiscard]] QString text() const;
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_error;
    QString m_reason;
    std::optional<QString> m_fallbackChannel;
    QByteArray m_what;
};
