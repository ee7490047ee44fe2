#pragma once

#include "models/goal_library_entry.h"
#include "models/screen_snapshot.h"
#include "services/net/request_scope.h"
#include "services/rest/office/goal_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The goal library: ready-made goals to take over in the chat. A silent load keeps what is shown
// until its answer comes; a failed load keeps the entries and says so. Of overlapping loads only
// the newest applies.
//
// Lifetime: owned by the page. Destroying it aborts the load still running; nothing is
// announced after.
class GoalLibraryController final : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        GoalService service = {};
    };

    explicit GoalLibraryController(Inputs inputs, QObject* parent = nullptr);
    ~GoalLibraryController() override;

    QCoro::Task<void> load(bool silent = false);

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const QList<GoalLibraryEntry>& entries() const { return m_entries; }

    // "metric · hint" of the trimmed parts that are not empty; empty when neither is.
    [[nodiscard]] static QString metaLine(const GoalLibraryEntry& entry);
    // The chat's draft for taking the entry over: the seed and the trimmed intent, then a blank.
    [[nodiscard]] static QString seedText(const GoalLibraryEntry& entry);
    // The snapshot the chat is handed with that draft: the one library entry.
    [[nodiscard]] static ScreenSnapshot snapshot(const GoalLibraryEntry& entry,
                                                 std::optional<ScreenIntent> intent,
                                                 std::optional<QString> targetEntityId);

Q_SIGNALS:
    void changed();

private:
    GoalService m_service;
    PendingRequest m_load;
    QList<GoalLibraryEntry> m_entries;
    std::optional<QString> m_error;
    bool m_loading = true;
};
