#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <optional>
#include <stdexcept>

// A write lease on a stored document: only its holder writes. The expiry is read but the
// renewal period does not depend on it.
struct WriteLease {
    QString leaseToken;
    std::optional<Timestamp> expiresAt = {};
};

// A refusal (HTTP 409) of the artifact calls, carrying the text to show.
class ArtifactConflictException : public std::runtime_error {
public:
    explicit ArtifactConflictException(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Taking or renewing a lease was refused: another editor holds it.
class WriteLeaseLockedException final : public ArtifactConflictException {
public:
    using ArtifactConflictException::ArtifactConflictException;
};

// A save was refused: the stored document is no longer the version the edit started from.
class StaleDocumentException final : public ArtifactConflictException {
public:
    using ArtifactConflictException::ArtifactConflictException;
};

// The edit session of a document that can be saved in place. Preparing until the first attempt
// to take the lease has finished; then held (a token), locked by another editor (a message), or
// without a lease (neither).
struct DocumentEditSession {
    QString backendArtifactId;
    // The hash of the content last read or written: the next save's expected hash.
    std::optional<QString> contentHash = {};
    std::optional<QString> leaseToken = {};
    std::optional<QString> lockedMessage = {};
    bool leaseResolved = false;

    [[nodiscard]] bool isPreparing() const { return !leaseResolved; }
    [[nodiscard]] bool isHeld() const { return leaseToken.has_value() && !lockedMessage; }
    [[nodiscard]] bool isLocked() const { return lockedMessage.has_value(); }
};
