#pragma once

#include "models/json_object.h"
#include "repositories/supporter_repository.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The leaders a supporter backs, one entry per leader as the service sends it ("leader",
// "category", "createdAt"). A failed load says "Failed to load leaders" and keeps the entries of
// an earlier load; the newest load wins.
//
// Lifetime: owned by its page. Destroying it aborts the load still running; nothing is
// announced after. UI thread only.
class MyLeadersController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, empty, content };

    // What the edit support page opens with for one entry; none when the entry lacks the
    // leader's id, name or the category.
    struct EditTarget {
        QString leaderId;
        QString leaderName;
        QString category;
    };

    explicit MyLeadersController(SupporterRepository repository = {}, QObject* parent = nullptr);
    ~MyLeadersController() override;

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] const QList<JsonObject>& entries() const { return m_entries; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] static std::optional<EditTarget> editTargetOf(const JsonObject& entry);

    QCoro::Task<void> load();

Q_SIGNALS:
    void changed();

private:
    SupporterRepository m_repository;
    bool m_loading = true;
    std::optional<QString> m_error;
    QList<JsonObject> m_entries;
    PendingRequest m_load;
};
