#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

// Approving, holding or reopening a pending decision was refused. Only approve fills
// operatorMessage, a text meant for the user.
class DecisionApproveError final : public std::exception {
public:
    explicit DecisionApproveError(QString message,
                                  std::optional<QString> operatorMessage = std::nullopt);

    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const std::optional<QString>& operatorMessage() const
    {
        return m_operatorMessage;
    }
    // "DecisionApproveError(" + message + ")".
    [[nodiscard]] QString text() const;
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    std::optional<QString> m_operatorMessage;
    QByteArray m_what;
};
