#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// A contact list that a contact belongs to, as the contact's reply names it. Read only.
class ContactListInfo final {
public:
    struct Fields {
        QString id = {};
        QString name = {};
    };

    explicit ContactListInfo(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "id" and "name" are required; "description" is checked to be text and dropped.
    [[nodiscard]] static ContactListInfo fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& name() const { return m_f.name; }

private:
    Fields m_f;
};
