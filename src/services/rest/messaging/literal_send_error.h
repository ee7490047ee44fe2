#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A literal send that cannot go out: its kind has no sender, or its target lacks an id the
// sender needs. Raised before any request.
class LiteralSendError final : public std::exception {
public:
    explicit LiteralSendError(QString message);

    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};
