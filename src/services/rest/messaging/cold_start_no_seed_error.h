#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

// The assistant cannot draft a reply: the thread has no messages to answer and no guidance was
// given. The composer tells this apart from other failures by its type.
class ColdStartNoSeedError final : public std::exception {
public:
    explicit ColdStartNoSeedError(std::optional<QString> message = std::nullopt);

    [[nodiscard]] const std::optional<QString>& message() const { return m_message; }
    // The message, or "cold_start_no_seed: no thread context and no guidance".
    [[nodiscard]] QString text() const;
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    std::optional<QString> m_message;
    QByteArray m_what;
};
