#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

// Approving or declining a thread's reply draft failed. outcome is the service's machine word
// ("requires_template_picker", "window_closed", "pa_not_pending", ...) when it sent one.
class PendingActionApiError final : public std::exception {
public:
    PendingActionApiError(QString message, std::optional<QString> outcome = std::nullopt,
                          std::optional<int> status = std::nullopt);

    // From a failed request: the reply's "message" when it is non-empty text (else the
    // fallback), its "outcome" when it is text, and its status. Any other error gives the
    // fallback alone.
    [[nodiscard]] static PendingActionApiError fromDioError(const std::exception& error,
                                                            const QString& fallback);

    // For the user.
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const std::optional<QString>& outcome() const { return m_outcome; }
    [[nodiscard]] const std::optional<int>& status() const { return m_status; }
    // "PendingActionApiError(status=409, outcome=pa_not_pending, message=...)"; "null" for an
    // absent status or outcome.
    [[nodiscard]] QString text() const;
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    std::optional<QString> m_outcome;
    std::optional<int> m_status;
    QByteArray m_what;
};
