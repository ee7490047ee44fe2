#pragma once

#include "models/contact.h"
#include "models/contact_list.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <exception>
#include <functional>
#include <optional>
#include <variant>

// The state of the contact detail page: the contact of the route, read again after every change,
// and the changes the page offers (add to lists, remove from one list, delete). A failed reload
// keeps the contact held. Additions to several lists run one at a time and stop at the first
// failure; the lists added before it stay added.
//
// Lifetime: owned by the page. Destroying it cancels every request in flight; nothing is
// announced after. UI thread only.
class ContactDetailController final : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        QString contactId;
        std::function<QCoro::Task<Contact>(QString id)> getContact;
        std::function<QCoro::Task<void>(QString id)> deleteContact;
        std::function<QCoro::Task<PaginatedResponse<ContactList>>(PaginationParams request)>
            combinedLists;
        std::function<QCoro::Task<void>(QString listId, QString contactId)> addToList;
        std::function<QCoro::Task<void>(QString listId, QString contactId)> removeFromList;
        // Inside a team workspace: whether the member may write contacts and lists.
        bool mayManageContacts = true;
        bool mayManageLists = true;
    };

    // How a change ended: done, or failed with the toast's message.
    struct Result {
        bool ok = false;
        QString message;
    };

    explicit ContactDetailController(Inputs inputs, QObject* parent = nullptr);
    ~ContactDetailController() override;

    [[nodiscard]] const QString& contactId() const { return m_inputs.contactId; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<Contact>& contact() const { return m_contact; }
    [[nodiscard]] bool mayManageContacts() const { return m_inputs.mayManageContacts; }
    [[nodiscard]] bool mayManageLists() const { return m_inputs.mayManageLists; }

    QCoro::Task<void> load();
    // Page 1 of 100 of the combined lists; none when dropped.
    QCoro::Task<std::optional<std::variant<QList<ContactList>, QString>>> fetchLists();
    // Adds the contact to each list in order, stopping at the first failure; nothing when
    // dropped. The page reads the contact again after a success.
    QCoro::Task<std::optional<Result>> addToLists(QStringList listIds);
    QCoro::Task<std::optional<Result>> removeFromList(QString listId);
    QCoro::Task<std::optional<Result>> deleteContact();

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] static QString messageOf(const std::exception_ptr& error);

    Inputs m_inputs;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<Contact> m_contact;
    PendingRequest m_load;
    RequestScope m_actions;
};
