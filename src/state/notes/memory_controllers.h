#pragma once

#include "models/memory_history_entry.h"
#include "models/memory_inventory.h"
#include "models/memory_note.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

class MemoryApi;

// The memory page: the inventory of four sections, searched on the service at each load (the
// text typed waits for the next load). A later load keeps the content on screen while it runs.
//
// Lifetime: owned by its page. Destroying it aborts the load still running; nothing is announced
// after. UI thread only.
class MemoryController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, content };

    explicit MemoryController(const MemoryApi& api, QObject* parent = nullptr);
    ~MemoryController() override;

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] const std::optional<MemoryInventory>& inventory() const { return m_inventory; }
    [[nodiscard]] bool isLoading() const { return m_load.isPending(); }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_error; }
    // The search text the last load asked for.
    [[nodiscard]] const QString& loadedSearch() const { return m_loadedSearch; }
    [[nodiscard]] const MemoryApi& api() const { return m_api; }

    QCoro::Task<void> load(QString search = {});

Q_SIGNALS:
    void changed();

private:
    const MemoryApi& m_api;
    std::optional<MemoryInventory> m_inventory;
    std::optional<QString> m_error;
    QString m_loadedSearch;
    PendingRequest m_load;
};

// The earlier versions of one rule.
//
// Lifetime: owned by its sheet. Destroying it aborts the load still running. UI thread only.
class MemoryHistoryController final : public QObject {
    Q_OBJECT
public:
    MemoryHistoryController(const MemoryApi& api, QString ruleId, QObject* parent = nullptr);
    ~MemoryHistoryController() override;

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_error; }
    [[nodiscard]] const QList<MemoryHistoryEntry>& entries() const { return m_entries; }

    QCoro::Task<void> load();

Q_SIGNALS:
    void changed();

private:
    const MemoryApi& m_api;
    QString m_id;
    bool m_loading = true;
    std::optional<QString> m_error;
    QList<MemoryHistoryEntry> m_entries;
    PendingRequest m_load;
};

// The rule sheet: the edit of a rule's title and text, and forgetting it; one request at a time.
//
// Lifetime: owned by its sheet. Destroying it aborts the request still running. UI thread only.
class PlaybookRuleController final : public QObject {
    Q_OBJECT
public:
    // The title field's hint for a rule without a title; never sent as the title.
    static constexpr auto kUntitled = "(Untitled)";

    PlaybookRuleController(const MemoryApi& api, MemoryNote rule, QObject* parent = nullptr);
    ~PlaybookRuleController() override;

    [[nodiscard]] const MemoryNote& rule() const { return m_rule; }
    // What the title field starts with: empty for a rule that came without a title.
    [[nodiscard]] QString initialTitle() const;
    [[nodiscard]] bool isBusy() const { return m_request.isPending(); }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_error; }

    // True when the service took the edit (both texts sent trimmed); false while busy or on a
    // failure.
    QCoro::Task<bool> save(QString title, QString content);
    // True when the service forgot the rule; the page asked first.
    QCoro::Task<bool> forget();

Q_SIGNALS:
    void changed();

private:
    const MemoryApi& m_api;
    MemoryNote m_rule;
    std::optional<QString> m_error;
    PendingRequest m_request;
};
