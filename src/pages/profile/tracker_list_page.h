#pragma once

#include "models/json_object.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>

class PaginatedListViewBase;
template <class T> class PaginatedListView;

// The sources of one tracker type ("news", "twitter", "youtube", "facebook", "instagram",
// "reddit") that the assistant watches: listed 20 at a time, the next page asked for at 0.8 of
// the scroll, removed one at a time after a confirmation, added through the tracker form, and
// opened in the detail page for a Facebook page or an Instagram account.
class TrackerListPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    static constexpr double kLoadMoreThreshold = 0.8;

    // What the page opens (the route builder pushes the tracker form and awaits its pop value;
    // without it "add" does nothing); an empty openDetail pushes the detail page.
    struct Environment {
        // One page of the type's tracked items, and the removal of one (the route builder asks
        // the service); the list stays empty and nothing is removed without them.
        std::function<QCoro::Task<PaginatedResponse<JsonObject>>(PaginationParams, QString type)>
            fetchPage;
        std::function<QCoro::Task<void>(QString itemId, QString type)> removeItem;
        std::function<QCoro::Task<bool>(QWidget* context, QString type)> openAddForm;
        std::function<void(QWidget* context, QString type, JsonObject record)> openDetail;
        // Where the detail page publishes its screen context.
        ScreenContextRegistrar::Lookup screenContext;
    };

    explicit TrackerListPage(QString type, Environment environment = {}, QWidget* parent = nullptr);
    ~TrackerListPage() override;

    // Opens the type's list through its route, which gives the page its add form and its
    // service calls.
    static void open(const QString& type);

    [[nodiscard]] const QString& type() const { return m_type; }
    // "News Tracker": the type with its first letter upper-cased, then " Tracker".
    [[nodiscard]] static QString titleFor(const QString& type);
    [[nodiscard]] int reloadKey() const { return m_reloadKey; }
    [[nodiscard]] PaginatedListView<JsonObject>* list() const;

    // The add action: the form, and a reload from page 1 when it added a tracker.
    QCoro::Task<void> add();
    // Asks, then removes the record through the tracking service and reloads from page 1.
    QCoro::Task<void> remove(JsonObject record);
    void openRecord(const JsonObject& record);

private:
    void rebuildList();
    [[nodiscard]] QWidget* buildCard(const JsonObject& record);

    QString m_type;
    Environment m_env;
    int m_reloadKey = 0;
    QWidget* m_listSlot = nullptr;
    QPointer<PaginatedListViewBase> m_list;
};
