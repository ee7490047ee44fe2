#pragma once

#include "models/decision.h"
#include "widgets/chat/contextual_list_view.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class DecisionsListController;
class ElegantListControls;
class PaginatedListViewBase;
class StyledTextLabel;
class TextController;
template <class T> class PaginatedListView;

// The standing rules at "/decisions": search and filters over the paged list of rules, each rule
// read as one sentence with its responses, a response removed in place after a confirmation, the
// way to a rule's detail page and to the chat for a new rule.
class DecisionsPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<DecisionsListController> controller;
        // The user may change rules ("mandates_management", or outside a team workspace).
        bool canManage = true;
        std::function<void(const QString& ruleId)> openRule;
        // Seeds the floating composer with the request for a new rule and focuses it.
        std::function<void()> addRule;
        ContextualListView::Lookup screenContext;
    };

    explicit DecisionsPage(Environment environment, QWidget* parent = nullptr);
    ~DecisionsPage() override;

    [[nodiscard]] DecisionsListController& controller() const { return *m_env.controller; }
    [[nodiscard]] PaginatedListView<Decision>* list() const;
    [[nodiscard]] ElegantListControls* controls() const { return m_controls; }
    [[nodiscard]] QWidget* controlsSlot() const { return m_controlsSlot; }
    [[nodiscard]] QWidget* listSlot() const { return m_listSlot; }
    [[nodiscard]] StyledTextLabel* noMatchLine() const { return m_noMatch; }
    [[nodiscard]] ContextualListView* contextView() const { return m_context; }
    [[nodiscard]] TextController* search() const { return m_search; }

    // Asks, then removes the response at `index` of the rule.
    QCoro::Task<void> confirmRemoveResponse(QString ruleId, qsizetype index);

private:
    void rebuildList();
    void refresh();
    void refreshFilters();
    void refreshEmptyState();
    void publishContext();
    [[nodiscard]] QWidget* buildRow(const Decision& rule);
    // What a rule's row shows under the present filters: empty when it is filtered out.
    [[nodiscard]] QString rowSignature(const Decision& rule) const;
    [[nodiscard]] QWidget* buildNeverAutoSendPanel();

    Environment m_env;
    TextController* m_search = nullptr;
    ElegantListControls* m_controls = nullptr;
    QWidget* m_controlsSlot = nullptr;
    StyledTextLabel* m_noMatch = nullptr;
    QWidget* m_listSlot = nullptr;
    ContextualListView* m_context = nullptr;
    QPointer<PaginatedListViewBase> m_list;
    QPointer<QWidget> m_emptyHost;
    QString m_listKey;
    // What the built rows, the filter pills and the empty state show, so that a change rebuilds
    // only what it touches (a keystroke on 1,000 rules stays cheap).
    QHash<int, QString> m_rowSignatures;
    QString m_filtersShown;
    std::optional<bool> m_emptyFilteredShown;
};
