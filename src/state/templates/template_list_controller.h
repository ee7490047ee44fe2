#pragma once

#include "models/message_template.h"
#include "services/net/request_scope.h"
#include "services/rest/messaging/message_template_service.h"
#include "state/templates/template_rules.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The templates of one channel in the set-up area: the load, the search, status filter and sort
// over them, the removal of a template (after the page asked) and, on the WhatsApp list, the
// sync with WhatsApp. The WhatsApp list syncs by itself when it opens, at most once every 120
// seconds in a run of the program, whichever page started the last sync; a sync by hand restarts
// that window.
//
// Of overlapping loads only the newest applies, and a template removed here never comes back
// from a load that was on its way. The loading phase shows only until the first load ends; a
// reload keeps the list shown (or the error) until its answer.
//
// Lifetime: owned by the page. Destroying it aborts what still runs; nothing is announced after.
class TemplateListController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, content };
    enum class Feedback { success, error };
    Q_ENUM(Phase)
    Q_ENUM(Feedback)

    static constexpr qint64 kAutoSyncMillis = 120 * 1000;

    struct Inputs {
        TemplateChannel channel = TemplateChannel::email;
        MessageTemplateService service = {};
    };

    explicit TemplateListController(Inputs inputs, QObject* parent = nullptr);
    ~TemplateListController() override;

    [[nodiscard]] TemplateChannel channel() const { return m_channel; }
    [[nodiscard]] const TemplateChannelTexts& texts() const
    {
        return TemplateRules::textsOf(m_channel);
    }

    // Never throw.
    QCoro::Task<void> load();
    // WhatsApp only: syncs unless a sync started less than 120 s ago, then reloads the list.
    // Failures show nothing.
    QCoro::Task<void> autoSync();
    // WhatsApp only, "Check status": one at a time; toasts the summary, then reloads.
    QCoro::Task<void> sync();
    QCoro::Task<void> remove(MessageTemplate messageTemplate);

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] const QString& errorText() const { return m_error; }
    [[nodiscard]] const QList<MessageTemplate>& templates() const { return m_templates; }
    [[nodiscard]] bool isSyncing() const { return m_sync.isPending(); }

    [[nodiscard]] const QString& searchText() const { return m_search; }
    void setSearchText(const QString& text);
    [[nodiscard]] TemplateRules::TemplateSort sort() const { return m_sort; }
    void setSort(TemplateRules::TemplateSort sort);
    [[nodiscard]] const std::optional<QString>& statusFilter() const { return m_statusFilter; }
    void setStatusFilter(std::optional<QString> status);
    // The templates the list shows, worked out once per change.
    [[nodiscard]] qsizetype displayedCount() const { return shownIndices().size(); }
    // 0 <= index < displayedCount().
    [[nodiscard]] const MessageTemplate& displayedAt(qsizetype index) const
    {
        return m_templates.at(shownIndices().at(index));
    }
    [[nodiscard]] QList<MessageTemplate> displayed() const;

    // The time (epoch milliseconds) the last WhatsApp sync of this run started.
    [[nodiscard]] static std::optional<qint64> lastAutoSyncMillis();
    // Tests only.
    static void forgetLastAutoSync();

Q_SIGNALS:
    // Phase, list or busy flags changed: the page rebuilds.
    void changed();
    // Only the search, filter or sort changed: the page resets its rows and keeps its controls.
    void rowsChanged();
    void feedback(TemplateListController::Feedback kind, const QString& text);

private:
    // With `applyPhase` a success clears the error and a failure sets it.
    QCoro::Task<void> fetch(bool applyPhase);
    void setTemplates(QList<MessageTemplate> templates);
    [[nodiscard]] const QList<qsizetype>& shownIndices() const;

    TemplateChannel m_channel;
    MessageTemplateService m_service;
    PendingRequest m_load;
    PendingRequest m_sync;
    RequestScope m_work;
    QList<MessageTemplate> m_templates;
    QSet<QString> m_removed;
    QString m_error;
    QString m_search;
    TemplateRules::TemplateSort m_sort = TemplateRules::TemplateSort::newest;
    std::optional<QString> m_statusFilter;
    QList<TemplateRules::TemplateListKey> m_keys;
    mutable std::optional<QList<qsizetype>> m_displayed;
    bool m_firstLoadDone = false;
};
