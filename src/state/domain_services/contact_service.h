#pragma once

#include "models/contact.h"
#include "models/json_object.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"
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
        // A given e-mail, phone, organization or title that is empty after trimming is sent as
        // null, clearing the stored value (else as the empty text).
        bool clearEmptied = false;
    };

    // The values of a new contact; email, phone, organization and title may be absent.
    struct NewContact {
        QString name = {};
        QString description = {};
        std::optional<QString> email = {};
        std::optional<QString> phone = {};
        std::optional<QString> organization = {};
        std::optional<QString> title = {};
        QStringList tags = {};
        std::optional<QList<SpecialDay>> specialDays = {};
        ContactType type = ContactType::Public;
    };

    // The cache entries of the contact screens, cleared after a deletion.
    static constexpr const char* kCombinedCacheKey = "contacts_combined";
    static constexpr const char* kPublicCacheKey = "contacts_public";
    static constexpr const char* kPrivateCacheKey = "contacts_private";
    static constexpr const char* kContactCachePrefix = "contact_";

    // Pages of own, public and combined contacts (the combined search trimmed).
    [[nodiscard]] QCoro::Task<PaginatedResponse<Contact>>
    getMyContacts(PaginationParams request, std::optional<QString> search = std::nullopt) const;
    [[nodiscard]] QCoro::Task<PaginatedResponse<Contact>>
    getPublicContacts(PaginationParams request, std::optional<QString> search = std::nullopt) const;
    [[nodiscard]] QCoro::Task<PaginatedResponse<Contact>>
    getCombinedContacts(PaginationParams request,
                        std::optional<QString> search = std::nullopt) const;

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

    // POST "/contacts": fails before any request on a blank name ("Contact name cannot be
    // empty"), then a blank description, then a given, non-empty e-mail that is no address.
    [[nodiscard]] QCoro::Task<Contact> createContact(NewContact values) const;

    // DELETE "/contacts/" + the trimmed id; once it succeeded the contact caches are cleared.
    [[nodiscard]] QCoro::Task<void> deleteContact(QString id) const;
};
