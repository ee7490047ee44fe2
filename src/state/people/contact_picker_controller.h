#pragma once

#include "models/contact.h"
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

// The state of the add-members sheet: the user's combined contacts, 25 a page, the next page
// asked for once the list is scrolled to 80 % of its length; the search (applied trimmed 300 ms
// after the last change, the clear button at once); the ticked contact ids in ticking order,
// kept across searches. Of overlapping first-page loads only the newest applies.
//
// Lifetime: owned by the sheet. Destroying it cancels its requests and the timer. UI thread only.
class ContactPickerController final : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 25;
    static constexpr int kSearchDelayMs = 300;

    struct Inputs {
        std::function<QCoro::Task<PaginatedResponse<Contact>>(PaginationParams request,
                                                              std::optional<QString> search)>
            combinedContacts;
    };

    explicit ContactPickerController(Inputs inputs, QObject* parent = nullptr);
    ~ContactPickerController() override;

    [[nodiscard]] const QList<Contact>& contacts() const { return m_contacts; }
    [[nodiscard]] const QStringList& selection() const { return m_selection; }
    [[nodiscard]] bool isLoadingFirst() const { return m_firstLoad.isPending(); }
    [[nodiscard]] bool isLoadingMore() const { return m_moreLoad.isPending(); }
    [[nodiscard]] bool hasMore() const { return m_hasMore; }
    [[nodiscard]] const QString& error() const { return m_error; }
    [[nodiscard]] const QString& appliedQuery() const { return m_applied; }
    [[nodiscard]] int lastPage() const { return m_lastPage; }

    void toggle(const QString& contactId);
    void setSearchText(const QString& text);
    void clearSearch();
    // The list moved: from 80 % of the largest offset the next page loads.
    void onScrolled(int offset, int maximum);

    QCoro::Task<void> loadFirstPage();
    QCoro::Task<void> loadMore();

Q_SIGNALS:
    void changed();

private:
    void applyPendingSearch();

    Inputs m_inputs;
    QList<Contact> m_contacts;
    QStringList m_selection;
    int m_lastPage = 1;
    bool m_hasMore = true;
    QString m_error;
    QString m_applied;
    QString m_typed;
    QTimer m_debounce;
    PendingRequest m_firstLoad;
    PendingRequest m_moreLoad;
};
