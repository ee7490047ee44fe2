#pragma once

#include "models/contact.h"
#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One contact in one contact list. Immutable.
class ContactListMember final {
public:
    struct Fields {
        QString id = {};
        QString contactListId = {};
        QString contactId = {};
        // The contact itself, when the reply embeds it.
        std::optional<Contact> contact = {};
        std::optional<Timestamp> addedAt = {};
        std::optional<QString> addedBy = {};
    };

    explicit ContactListMember(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // An embedded "contact" that does not read fails the member, reported as "contact.<key>".
    [[nodiscard]] static ContactListMember fromJson(const nlohmann::ordered_json& json);
    // Every key, absent values as null.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& contactListId() const { return m_f.contactListId; }
    [[nodiscard]] const QString& contactId() const { return m_f.contactId; }
    [[nodiscard]] const std::optional<Contact>& contact() const { return m_f.contact; }
    [[nodiscard]] const std::optional<Timestamp>& addedAt() const { return m_f.addedAt; }
    [[nodiscard]] const std::optional<QString>& addedBy() const { return m_f.addedBy; }

private:
    Fields m_f;
};
