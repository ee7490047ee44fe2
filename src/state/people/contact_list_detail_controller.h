#pragma once

#include "models/contact_list.h"
#include "models/contact_list_member.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <qcorotask.h>

#include <functional>
#include <optional>

// The state of the contact list detail page: the list record, one page of 25 of its members,
// the member search (applied trimmed 300 ms after its last change, only when it differs; the
// clear button applies at once), the selection of contacts across pages, and the changes (remove
// one member, remove the selection, add members, delete the list). After a removal the page
// that is left (the previous one when the shown page empties) is read again with the record.
// Of overlapping member loads only the newest applies.
//
// Lifetime: owned by the page. Destroying it cancels every request and the search timer;
// nothing is announced after. UI thread only.
class ContactListDetailController final : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 25;
    static constexpr int kSearchDelayMs = 300;

    struct Inputs {
        QString listId;
        std::function<QCoro::Task<ContactList>(QString listId)> getList;
        std::function<QCoro::Task<PaginatedResponse<ContactListMember>>(
            QString listId, PaginationParams request, std::optional<QString> search)>
            getMembers;
        std::function<QCoro::Task<void>(QString listId, QString contactId)> removeMember;
        std::function<QCoro::Task<void>(QString listId, QStringList contactIds)> removeMembers;
        std::function<QCoro::Task<void>(QString listId, QStringList contactIds)> addMembers;
        std::function<QCoro::Task<void>(QString listId)> deleteList;
        // Inside a team workspace: whether the member may change lists.
        bool mayManage = true;
    };

    struct Result {
        bool ok = false;
        // The toast's message on a failure.
        QString message;
    };

    explicit ContactListDetailController(Inputs inputs, QObject* parent = nullptr);
    ~ContactListDetailController() override;

    [[nodiscard]] const QString& listId() const { return m_inputs.listId; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isLoadingMembers() const { return m_membersLoad.isPending(); }
    [[nodiscard]] bool isRemoving() const { return m_removing; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<ContactList>& list() const { return m_list; }
    // The members of the shown page as received.
    [[nodiscard]] const QList<ContactListMember>& members() const { return m_members; }
    // The rows shown: every contact once.
    [[nodiscard]] QList<ContactListMember> rows() const;
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] int totalPages() const { return m_totalPages; }
    [[nodiscard]] const QString& appliedQuery() const { return m_applied; }
    [[nodiscard]] bool mayManage() const { return m_inputs.mayManage; }

    // Selection mode and the selected contact ids in selection order.
    [[nodiscard]] bool isSelecting() const { return m_selecting; }
    [[nodiscard]] const QStringList& selection() const { return m_selection; }
    void startSelection(const QString& contactId);
    void toggleSelection(const QString& contactId);
    void selectAllOnPage();
    void clearSelection();

    void setSearchText(const QString& text);
    void clearSearch();

    // The record and page 1 of the members.
    QCoro::Task<void> load();
    // One page of members; a failure keeps the rows and answers the toast's message.
    QCoro::Task<std::optional<QString>> loadMembers(int page);
    QCoro::Task<std::optional<Result>> removeMember(QString contactId);
    QCoro::Task<std::optional<Result>> removeSelected();
    QCoro::Task<std::optional<Result>> addMembers(QStringList contactIds);
    QCoro::Task<std::optional<Result>> deleteList();

Q_SIGNALS:
    void changed();
    // A members page failed to load (the toast's message).
    void membersFailed(const QString& message);

private:
    void applyPendingSearch();
    QCoro::Task<void> loadRecord();
    QCoro::Task<void> reloadAfterChange(int page);

    Inputs m_inputs;
    bool m_loading = true;
    bool m_removing = false;
    std::optional<QString> m_error;
    std::optional<ContactList> m_list;
    QList<ContactListMember> m_members;
    int m_page = 1;
    int m_totalPages = 1;
    QString m_applied;
    QString m_typed;
    QTimer m_debounce;
    bool m_selecting = false;
    QStringList m_selection;
    PendingRequest m_pageLoad;
    PendingRequest m_membersLoad;
    PendingRequest m_recordLoad;
    RequestScope m_actions;
};
