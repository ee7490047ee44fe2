#pragma once

#include "models/json_object.h"
#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One reply draft the assistant proposed for a direct-message thread, as the thread shows it.
// Immutable; the cards read the payload through the getters.
class PendingActionSnapshot final {
public:
    struct Fields {
        QString id;
        QString status = QStringLiteral("PENDING");
        Timestamp createdAt;
        std::optional<QString> rejectionReason = {};
        JsonObject payload = {};
        bool inFlight = false;
    };

    explicit PendingActionSnapshot(Fields fields);

    // "id" and "status" in their text form ("PENDING" when absent or null), "createdAt" in
    // local time when it parses (else now), "rejectionReason" when it is text, a copy of
    // "payload" when it is an object. Throws JsonReadError for a value nested too deeply.
    [[nodiscard]] static PendingActionSnapshot fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& id() const { return m_fields.id; }
    // "PENDING", "APPROVED", "REJECTED", "EXPIRED", "SUPERSEDED" and whatever else is sent.
    [[nodiscard]] const QString& status() const { return m_fields.status; }
    [[nodiscard]] const Timestamp& createdAt() const { return m_fields.createdAt; }
    [[nodiscard]] const std::optional<QString>& rejectionReason() const
    {
        return m_fields.rejectionReason;
    }
    [[nodiscard]] const JsonObject& payload() const { return m_fields.payload; }
    // Set on the local copy shown while an approve or decline is under way.
    [[nodiscard]] bool inFlight() const { return m_fields.inFlight; }

    // Payload texts; absent when missing or not text.
    [[nodiscard]] std::optional<QString> draftText() const;
    [[nodiscard]] std::optional<QString> contactDisplay() const;
    [[nodiscard]] std::optional<QString> contactPhone() const;
    // The contact's display name, else the phone (each when not blank, kept untrimmed), else
    // "this contact".
    [[nodiscard]] QString recipientDisplay() const;
    // Payload "channel" when non-empty text, else "platform" lower-cased when non-empty text.
    [[nodiscard]] std::optional<QString> channel() const;
    // "WhatsApp", "Instagram DM", "Messenger" or "this channel".
    [[nodiscard]] QString channelDisplay() const;

    // The same draft with another status, marked in flight.
    [[nodiscard]] PendingActionSnapshot copyWith(const QString& status) const;

private:
    [[nodiscard]] std::optional<QString> payloadText(const char* key) const;

    Fields m_fields;
};
