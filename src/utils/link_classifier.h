#pragma once

#include <QString>

#include <optional>

// What a link in the agent's text points at. The record kinds come first (task to broadcast);
// code that switches on the kind relies on that order.
enum class LinkKind {
    task,
    goal,
    decision,
    note,
    subject,
    strategy,
    report,
    inputStream,
    playbook,
    contact,
    calendarEvent,
    teamMember,
    broadcast,
    image,
    video,
    pdf,
    doc,
    spreadsheet,
    external,
};

// "LinkKind." followed by the value's name.
[[nodiscard]] QString toString(LinkKind kind);
// True for the thirteen record kinds.
[[nodiscard]] bool isEntityKind(LinkKind kind);

// The result of classifyLink. An external link carries only its kind.
struct LinkClassification {
    LinkKind kind = LinkKind::external;
    std::optional<QString> entityId;
    std::optional<QString> fileName;
    std::optional<QString> extension;

    [[nodiscard]] bool operator==(const LinkClassification& other) const = default;
};

// Pure: never fails; a link that does not parse is judged on its text.
[[nodiscard]] LinkClassification classifyLink(const QString& link);
// True when the query has "sig", or both "exp" and "uid"; false when the link does not parse.
[[nodiscard]] bool isSignedExpiringUrl(const QString& link);
