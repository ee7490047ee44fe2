#pragma once

#include "models/contact.h"
#include "models/json_object.h"
#include "models/special_day.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

// The contacts of the user as the pages use them, over one ContactRepository on the shared
// DioClient. Every failure, a rejected argument included, is logged once and passed on.
class ContactService final {
public:
    // The fields of a contact to change; only those given are sent.
    struct ContactUpdate {
        std::optional<QString> email = {};
        std::optional<QString> phone = {};
        std::optional<QString> name = {};
        std::optional<QString> description = {};
        std::optional<QString> organization = {};
        std::optional<QString> title = {};
        std::optional<QStringList> tags = {};
        std::optional<QList<SpecialDay>> specialDays = {};
        std::optional<JsonObject> metadata = {};
        std::optional<ContactType> type = {};
    };

    // The contact of the trimmed id. A blank id fails with "Contact ID cannot be empty" before
    // any request. Every failure is logged ("[ContactService] Error getting contact: <error>")
    // and raised to the caller.
    [[nodiscard]] QCoro::Task<Contact> getContact(QString id) const;

    // PUT "/contacts/" + the trimmed id with only the given fields, texts trimmed, blank tags
    // dropped. Fails before any request on a blank id ("Contact ID cannot be empty"), a given
    // blank name or description ("Contact name cannot be empty", "Contact description cannot be
    // empty") or a given, non-empty e-mail that is no address ("Invalid email format").
    // Failures are logged ("[ContactService] Error updating contact: <error>") and passed on.
    [[nodiscard]] QCoro::Task<Contact> updateContact(QString id, ContactUpdate update) const;
};
