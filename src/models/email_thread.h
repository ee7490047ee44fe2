#pragma once

#include "utils/timestamp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The user's mail inbox as the service presents it. Read-only. Readers throw JsonReadError when
// a key holds another type than its own (a number as "subject", text as "hasAttachments" or
// "messageCount"); missing keys and unreadable times never fail. Times are local; a missing or
// unreadable one is the Unix epoch.

// One row of the thread list.
struct EmailThread {
    QString threadKey;
    QString platform = QStringLiteral("GMAIL");
    QString subject;
    QString fromAddress;
    std::optional<QString> fromName = {};
    std::optional<QString> snippet = {};
    Timestamp receivedAt = Timestamp().toLocal();
    qint64 messageCount = 1;
    bool hasAttachments = false;
    // The service asks for the user's attention.
    bool needsAttention = false;
    // The reply the service drafted, waiting as a pending action.
    std::optional<QString> pendingActionId = {};

    [[nodiscard]] static EmailThread fromJson(const nlohmann::ordered_json& json);
    // The sender's name unless it is blank, else the address.
    [[nodiscard]] QString displayFrom() const;
};

// One message of an opened thread.
struct EmailMessageItem {
    QString fromAddress;
    std::optional<QString> fromName = {};
    QStringList toAddresses = {};
    QString bodyText;
    Timestamp receivedAt = Timestamp().toLocal();
    bool hasAttachments = false;

    [[nodiscard]] static EmailMessageItem fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] QString displayFrom() const;
};

// One opened thread. Message elements that are not objects are passed over.
struct EmailThreadDetail {
    QString subject;
    QList<EmailMessageItem> messages = {};
    std::optional<QString> pendingActionId = {};

    [[nodiscard]] static EmailThreadDetail fromJson(const nlohmann::ordered_json& json);
};
