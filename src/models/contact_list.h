#pragma once

#include "models/api_enums.h"
#include "models/json_object.h"
#include "utils/timestamp.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Who sees a contact list. Wire texts "PUBLIC", "PRIVATE".
enum class ContactListType {
    Public,
    Private,
};

// "PUBLIC" or "PRIVATE" in any case; any other text gives Private.
[[nodiscard]] ContactListType contactListTypeFromWire(const QString& text);
[[nodiscard]] QString wireText(ContactListType value);
// "ContactListType.PRIVATE".
[[nodiscard]] QString enumText(ContactListType value);

// A named group of contacts. Immutable.
class ContactList final {
public:
    struct Fields {
        QString id = {};
        std::optional<QString> ownerId = {};
        std::optional<QString> createdBy = {};
        ContactListType type = ContactListType::Private;
        QString name = {};
        std::optional<QString> description = {};
        QStringList tags = {};
        std::optional<JsonObject> metadata = {};
        qint64 memberCount = 0;
        RecordStatus recordStatus = RecordStatus::Active;
        std::optional<Timestamp> createdAt = {};
        std::optional<Timestamp> updatedAt = {};
    };

    explicit ContactList(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Reads the object under "data" instead when there is one (a wrapped reply); failures
    // inside it are reported as "data.<key>". Without "id" or "name" the list still reads, with
    // empty text. "metadata" nested deeper than JsonRead::kMaxDepth is a format error.
    [[nodiscard]] static ContactList fromJson(const nlohmann::ordered_json& json);
    // Every key, absent values as null.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // "No contacts", "1 contact", "<n> contacts".
    [[nodiscard]] QString memberCountText() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const std::optional<QString>& ownerId() const { return m_f.ownerId; }
    [[nodiscard]] const std::optional<QString>& createdBy() const { return m_f.createdBy; }
    [[nodiscard]] ContactListType type() const { return m_f.type; }
    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] const std::optional<QString>& description() const { return m_f.description; }
    [[nodiscard]] const QStringList& tags() const { return m_f.tags; }
    [[nodiscard]] const std::optional<JsonObject>& metadata() const { return m_f.metadata; }
    [[nodiscard]] qint64 memberCount() const { return m_f.memberCount; }
    [[nodiscard]] RecordStatus recordStatus() const { return m_f.recordStatus; }
    [[nodiscard]] const std::optional<Timestamp>& createdAt() const { return m_f.createdAt; }
    [[nodiscard]] const std::optional<Timestamp>& updatedAt() const { return m_f.updatedAt; }

private:
    Fields m_f;
};
