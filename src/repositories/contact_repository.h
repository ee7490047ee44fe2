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

class DioClient;

// The contacts of the user: pages of own, public and combined contacts, one contact, create,
// update and delete. Every failure is logged once and rethrown unchanged; a page reply that is
// not a success is the empty page. Holds only the client; the client must outlive every call.
class ContactRepository final {
public:
    // Values of a new contact; email, phone, organization and title are sent only when given
    // and not empty, the tags and special days only when not empty.
    struct NewContact {
        ContactType type = ContactType::Public;
        QString name = {};
        QString description = {};
        std::optional<QString> email = {};
        std::optional<QString> phone = {};
        std::optional<QString> organization = {};
        std::optional<QString> title = {};
        QStringList tags = {};
        std::optional<QList<SpecialDay>> specialDays = {};
    };

    // The values to change; only those given are sent (an empty text as an empty text).
    struct ContactChanges {
        std::optional<ContactType> type = {};
        std::optional<QString> name = {};
        std::optional<QString> description = {};
        std::optional<QString> email = {};
        std::optional<QString> phone = {};
        std::optional<QString> organization = {};
        std::optional<QString> title = {};
        std::optional<QStringList> tags = {};
        std::optional<JsonObject> metadata = {};
        std::optional<QList<SpecialDay>> specialDays = {};
        // Given texts of e-mail, phone, organization and title that are empty after trimming
        // travel as null.
        bool clearEmptied = false;
    };

    explicit ContactRepository(DioClient& client);

    [[nodiscard]] QCoro::Task<PaginatedResponse<Contact>>
    getMyContacts(PaginationParams request, std::optional<QString> search = std::nullopt);
    [[nodiscard]] QCoro::Task<PaginatedResponse<Contact>>
    getPublicContacts(PaginationParams request, std::optional<QString> search = std::nullopt);
    [[nodiscard]] QCoro::Task<PaginatedResponse<Contact>>
    getCombinedContacts(PaginationParams request, std::optional<QString> search = std::nullopt);

    // Reads the object under "data", else the body; a body that is no contact fails.
    [[nodiscard]] QCoro::Task<Contact> getContact(QString id);
    [[nodiscard]] QCoro::Task<Contact> createContact(NewContact values);
    [[nodiscard]] QCoro::Task<Contact> updateContact(QString id, ContactChanges changes);
    // Any 2xx reply completes, whatever its body.
    [[nodiscard]] QCoro::Task<void> deleteContact(QString id);

private:
    [[nodiscard]] QCoro::Task<PaginatedResponse<Contact>>
    page(QString path, PaginationParams request, std::optional<QString> search, QString failure);

    DioClient* m_client;
};
