#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

// A setup session could not be opened. The message is fit for the user.
class SetupSessionException final : public std::exception {
public:
    explicit SetupSessionException(QString message, std::optional<int> statusCode = std::nullopt);

    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const std::optional<int>& statusCode() const { return m_statusCode; }
    // "SetupSessionException(" + status (or "null") + "): " + message.
    [[nodiscard]] QString text() const;
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    std::optional<int> m_statusCode;
    QByteArray m_what;
};
