#pragma once

#include "models/api_enums.h"
#include "models/contact_list_info.h"
#include "models/json_object.h"
#include "models/special_day.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Who sees a contact. Wire texts "PUBLIC", "PRIVATE".
enum class ContactType {
    Public,
    Private,
};

// Exactly "PRIVATE" gives Private; any other text (case matters) gives Public.
[[nodiscard]] ContactType contactTypeFromWire(const QString& text);
[[nodiscard]] QString wireText(ContactType value);
// "ContactType.PUBLIC".
[[nodiscard]] QString enumText(ContactType value);

// A person in the user's address book. Immutable.
class Contact final {
public:
    struct Fields {
        QString id = {};
        std::optional<QString> ownerId = {};
        std::optional<QString> createdBy = {};
        ContactType type = ContactType::Public;
        QString name = {};
        QString description = {};
        std::optional<QString> email = {};
        std::optional<QString> phone = {};
        // Country calling code of the WhatsApp number, and the number without it.
        std::optional<QString> whatsappCc = {};
        std::optional<QString> whatsapp = {};
        std::optional<QString> organization = {};
        // Job title.
        std::optional<QString> title = {};
        QStringList tags = {};
        // Free-form details; the pages read the lists "socialProfiles" ("label", "userName"),
        // "websites" ("label", "url"), "addresses" ("label", "street", "city", "state",
        // "postalCode", "country"), "additionalEmails" ("label", "address") and
        // "additionalPhones" ("label", "number").
        std::optional<JsonObject> metadata = {};
        RecordStatus recordStatus = RecordStatus::Active;
        std::optional<Timestamp> createdAt = {};
        std::optional<Timestamp> updatedAt = {};
        // The lists the contact belongs to; read only.
        QList<ContactListInfo> lists = {};
        QList<SpecialDay> specialDays = {};
    };

    // Takes the detail lists out of the metadata once. A detail key holding anything but a list
    // of objects gives an empty list for that key and a debug line.
    explicit Contact(Fields fields);

    // "id" and "name" are required; "metadata" nested deeper than JsonRead::kMaxDepth
    // is a format error.
    [[nodiscard]] static Contact fromJson(const nlohmann::ordered_json& json);
    // Every key but "lists", absent values as null.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // The object elements under the metadata key of the same name, in order; empty when the
    // metadata or the key is absent and when the key holds anything but a list of objects.
    [[nodiscard]] const QList<JsonObject>& socialProfiles() const { return m_socialProfiles; }
    [[nodiscard]] const QList<JsonObject>& websites() const { return m_websites; }
    [[nodiscard]] const QList<JsonObject>& addresses() const { return m_addresses; }
    [[nodiscard]] const QList<JsonObject>& additionalEmails() const { return m_additionalEmails; }
    [[nodiscard]] const QList<JsonObject>& additionalPhones() const { return m_additionalPhones; }

    // "<code> <number>", or the number alone without a code; nothing without a number.
    [[nodiscard]] std::optional<QString> fullWhatsapp() const;
    // "<title> at <organization>", the title alone, or the organization (empty text without).
    [[nodiscard]] QString displayTitle() const;
    // The e-mail address and phone number that are not empty, joined by " • ".
    [[nodiscard]] QString contactInfo() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const std::optional<QString>& ownerId() const { return m_f.ownerId; }
    [[nodiscard]] const std::optional<QString>& createdBy() const { return m_f.createdBy; }
    [[nodiscard]] ContactType type() const { return m_f.type; }
    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] const QString& description() const { return m_f.description; }
    [[nodiscard]] const std::optional<QString>& email() const { return m_f.email; }
    [[nodiscard]] const std::optional<QString>& phone() const { return m_f.phone; }
    [[nodiscard]] const std::optional<QString>& whatsappCc() const { return m_f.whatsappCc; }
    [[nodiscard]] const std::optional<QString>& whatsapp() const { return m_f.whatsapp; }
    [[nodiscard]] const std::optional<QString>& organization() const { return m_f.organization; }
    [[nodiscard]] const std::optional<QString>& title() const { return m_f.title; }
    [[nodiscard]] const QStringList& tags() const { return m_f.tags; }
    [[nodiscard]] const std::optional<JsonObject>& metadata() const { return m_f.metadata; }
    [[nodiscard]] RecordStatus recordStatus() const { return m_f.recordStatus; }
    [[nodiscard]] const std::optional<Timestamp>& createdAt() const { return m_f.createdAt; }
    [[nodiscard]] const std::optional<Timestamp>& updatedAt() const { return m_f.updatedAt; }
    [[nodiscard]] const QList<ContactListInfo>& lists() const { return m_f.lists; }
    [[nodiscard]] const QList<SpecialDay>& specialDays() const { return m_f.specialDays; }

private:
    Fields m_f;
    QList<JsonObject> m_socialProfiles;
    QList<JsonObject> m_websites;
    QList<JsonObject> m_addresses;
    QList<JsonObject> m_additionalEmails;
    QList<JsonObject> m_additionalPhones;
};
