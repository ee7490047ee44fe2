#pragma once

#include "models/friendly_error_cta.h"

#include <QString>

#include <optional>

// A failure put into words for the user: a headline, the sentence under it (also the text of
// failure toasts) and the one action offered. Immutable.
class FriendlyError final {
public:
    FriendlyError(QString title, QString message, FriendlyErrorCta cta,
                  std::optional<QString> provider = std::nullopt);

    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] FriendlyErrorCta cta() const { return m_cta; }
    // The outside provider whose connection was lost, exactly as the service named it; only
    // set together with FriendlyErrorCta::reconnect.
    [[nodiscard]] const std::optional<QString>& provider() const { return m_provider; }

    [[nodiscard]] bool operator==(const FriendlyError& other) const = default;

private:
    QString m_title;
    QString m_message;
    FriendlyErrorCta m_cta;
    std::optional<QString> m_provider;
};
