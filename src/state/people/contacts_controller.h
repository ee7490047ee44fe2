#pragma once

#include "models/contact.h"
#include "models/contact_list.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <qcorotask.h>

#include <array>
#include <functional>
#include <optional>

// The state of the contacts page: a tab of contacts and a tab of contact lists, each a page of
// 25 with its own visibility filter (none reads the combined records, PUBLIC the public ones,
// PRIVATE the user's own), and one search applied to both. The search text is applied trimmed
// 300 ms after its last change, only when it differs from the applied one; clearing applies at
// once. A failed load keeps the rows of the last good one. Of overlapping loads of one tab only
// the newest applies.
//
// Lifetime: owned by the page. Destroying it cancels its requests and the search timer; nothing
// is announced after. UI thread only.
class ContactsController final : public QObject {
    Q_OBJECT
public:
    enum class Tab { people = 0, lists = 1 };
    enum class Filter { none, publicOnly, privateOnly };
    static constexpr int kPageSize = 25;
    static constexpr int kSearchDelayMs = 300;

    using ContactsPage = PaginatedResponse<Contact>;
    using ListsPage = PaginatedResponse<ContactList>;
    template <typename T>
    using Fetch =
        std::function<QCoro::Task<T>(PaginationParams request, std::optional<QString> search)>;

    struct Inputs {
        Fetch<ContactsPage> combinedContacts;
        Fetch<ContactsPage> publicContacts;
        Fetch<ContactsPage> myContacts;
        Fetch<ListsPage> combinedLists;
        Fetch<ListsPage> publicLists;
        Fetch<ListsPage> myLists;
        // Inside a team workspace: whether the member may create contacts and lists.
        bool mayManageContacts = true;
        bool mayManageLists = true;
    };

    template <typename T> struct TabState {
        QList<T> rows;
        int page = 1;
        int totalPages = 1;
        Filter filter = Filter::none;
        bool loading = true;
    };

    explicit ContactsController(Inputs inputs, QObject* parent = nullptr);
    ~ContactsController() override;

    // Loads page 1 of both tabs (not awaited).
    void start();

    [[nodiscard]] const TabState<Contact>& people() const { return m_people; }
    [[nodiscard]] const TabState<ContactList>& lists() const { return m_lists; }
    [[nodiscard]] const QString& appliedQuery() const { return m_applied; }
    [[nodiscard]] bool isLoading(Tab tab) const;
    [[nodiscard]] Filter filter(Tab tab) const;
    [[nodiscard]] bool mayManageContacts() const { return m_inputs.mayManageContacts; }
    [[nodiscard]] bool mayManageLists() const { return m_inputs.mayManageLists; }

    // Every change of the search text (debounced).
    void setSearchText(const QString& text);
    // The clear button emptied the text: applies at once when a query was applied.
    void clearSearch();
    void setFilter(Tab tab, Filter filter);
    // Loads one page of a tab; failures are logged and keep the rows.
    QCoro::Task<void> loadPage(Tab tab, int page);
    // Both tabs at their current pages, together.
    QCoro::Task<void> refresh();

Q_SIGNALS:
    void changed();
    // The rows, page or loading flag of one tab changed (before changed()).
    void tabChanged(ContactsController::Tab tab);

private:
    void applyPendingSearch();
    QCoro::Task<void> loadPeople(int page);
    QCoro::Task<void> loadLists(int page);

    Inputs m_inputs;
    TabState<Contact> m_people;
    TabState<ContactList> m_lists;
    QString m_applied;
    QString m_typed;
    QTimer m_debounce;
    PendingRequest m_peopleLoad;
    PendingRequest m_listsLoad;
};
