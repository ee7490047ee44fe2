#pragma once

#include "models/strategy.h"
#include "widgets/chat/contextual_list_view.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ElegantListControls;
class PaginatedListViewBase;
class StrategiesListController;
class StrategySessionLauncher;
class StyledTextLabel;
class TextController;
template <class T> class PaginatedListView;

// The strategies at "/strategies", for one goal ("goalId") or for all: a status filter the
// service applies, a search over the loaded rows, and the way to each strategy's detail page.
class StrategiesPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<StrategiesListController> controller;
        std::unique_ptr<StrategySessionLauncher> launcher;
        // The user may change strategies ("strategies_management", or outside a team workspace).
        bool mayManage = true;
        std::function<void(const QString& location)> push;
        ContextualListView::Lookup screenContext;
    };

    explicit StrategiesPage(Environment environment, QWidget* parent = nullptr);
    ~StrategiesPage() override;

    [[nodiscard]] StrategiesListController& controller() const { return *m_env.controller; }
    [[nodiscard]] PaginatedListView<Strategy>* list() const;
    [[nodiscard]] ElegantListControls* controls() const { return m_controls; }
    [[nodiscard]] QWidget* controlsSlot() const { return m_controlsSlot; }
    [[nodiscard]] StyledTextLabel* noMatchLine() const { return m_noMatch; }
    [[nodiscard]] ContextualListView* contextView() const { return m_context; }
    [[nodiscard]] TextController* search() const { return m_search; }
    [[nodiscard]] QWidget* emptyState() const { return m_emptyHost; }

    // The empty state's way to a first strategy for the page's goal.
    QCoro::Task<void> restrategize(QString goalId);

private:
    void rebuildList();
    void refresh();
    void refreshFilter();
    void publishContext();
    [[nodiscard]] QWidget* buildRow(const Strategy& strategy);

    Environment m_env;
    TextController* m_search = nullptr;
    ElegantListControls* m_controls = nullptr;
    QWidget* m_controlsSlot = nullptr;
    StyledTextLabel* m_noMatch = nullptr;
    QWidget* m_listSlot = nullptr;
    ContextualListView* m_context = nullptr;
    QPointer<PaginatedListViewBase> m_list;
    QPointer<QWidget> m_emptyHost;
    // What the built rows and the filter pill show, so a keystroke rebuilds only what changed.
    QHash<int, bool> m_rowShown;
    QString m_filterShown;
};
