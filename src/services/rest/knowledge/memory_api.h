#pragma once

#include "models/memory_history_entry.h"
#include "models/memory_inventory.h"
#include "models/period_activity_report.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The assistant's memory on the service: the inventory of notes, the versions of one note,
// the activity report of a time window, and the edits of playbook notes. Stateless; one shared
// constant instance. Nothing is caught: request failures and replies of the wrong shape (a
// DioException carrying the request) reach the caller, which shows its own text.
class MemoryApi final {
public:
    [[nodiscard]] static const MemoryApi& instance();

    // GET "/notes/memory", with "search" = the trimmed text only when it is not blank.
    [[nodiscard]] QCoro::Task<MemoryInventory>
    getInventory(std::optional<QString> search = std::nullopt) const;
    // POST "/memory/recall" for the note's versions, in reply order, asked for the user the
    // app acts for (the chosen leader workspace when one is stored).
    [[nodiscard]] QCoro::Task<QList<MemoryHistoryEntry>> getHistory(QString noteId) const;
    // GET "/memory/activity-report" with "window", then "subjectId" and "module" when not
    // empty.
    [[nodiscard]] QCoro::Task<PeriodActivityReport>
    getActivityReport(QString window, std::optional<QString> moduleId = std::nullopt,
                      std::optional<QString> subjectId = std::nullopt) const;
    // PUT "/notes/" + id with the title and the content as given.
    [[nodiscard]] QCoro::Task<void> updatePlaybook(QString noteId, QString content,
                                                   QString title) const;
    // DELETE "/notes/" + id.
    [[nodiscard]] QCoro::Task<void> deleteNote(QString noteId) const;

    // The id sent as "userId" by getHistory: the session context's user, else the signed-in
    // user, else empty; a non-empty stored "lastLeaderId" replaces it.
    [[nodiscard]] static QString actingUserId();

private:
    MemoryApi() = default;
};
