#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Cutting a conversation's history failed. The message is fit to show to the user.
class TruncateFailedException final : public std::exception {
public:
    explicit TruncateFailedException(QString message);

    [[nodiscard]] const QString& message() const { return m_message; }
    // "TruncateFailedException(" + message + ")".
    [[nodiscard]] QString text() const;
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};
