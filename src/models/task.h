#pragma once

#include "models/attachment.h"
#include "models/task_history_entry.h"
#include "models/task_progress_note_preview.h"
#include "models/task_ref.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One item of work in the office of a team workspace, with its steps (child tasks) and its
// dependencies. Immutable once read.
class Task final {
public:
    struct Fields {
        QString id = {};
        QString title = {};
        std::optional<QString> description = {};
        // As the service sends it ("PENDING", "IN_PROGRESS", "BLOCKED", "COMPLETED",
        // "CANCELLED"); neither case-folded nor checked.
        QString status = QStringLiteral("PENDING");
        // As the service sends it.
        QString priority = QStringLiteral("MEDIUM");
        std::optional<Timestamp> dueDate = {};
        // User ids.
        std::optional<QString> assignedTo = {};
        QString assignedBy = {};
        QString ownerId = {};
        std::optional<QString> assignedToName = {};
        std::optional<QString> assignedByName = {};
        std::optional<QString> ownerName = {};
        std::optional<QString> updatedBy = {};
        QString recordStatus = QStringLiteral("ACTIVE");
        Timestamp createdAt = {};
        Timestamp updatedAt = {};
        std::optional<TaskProgressNotePreview> lastProgressNote = {};
        // Absent is not the same as an empty list: the service sends history only on request.
        std::optional<QList<TaskHistoryEntry>> history = {};
        // parentTaskId, depth and childCount place the task in the tree of tasks and steps.
        std::optional<QString> parentTaskId = {};
        qint64 depth = 0;
        qint64 completionPercent = 0;
        qint64 childCount = 0;
        QList<Attachment> attachments = {};
        QList<Task> childTasks = {};
        // The task's own tags.
        QStringList tags = {};
        // The tags by which the task board groups and filters tasks.
        QStringList effectiveTags = {};
        QList<TaskRef> dependsOn = {};
        QList<TaskRef> blocking = {};
    };

    // For copyWith: a field left absent keeps its old value.
    struct Changes {
        std::optional<QString> status = {};
        std::optional<qint64> childCount = {};
    };

    // Steps nested deeper than this are a format error rather than a recursion without bound.
    static constexpr int kMaxChildTaskNesting = 64;

    explicit Task(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Absent times of creation and update are the local time of reading. The list fields skip
    // elements that are not objects; an object element that fails its own reading fails the task.
    [[nodiscard]] static Task fromJson(const nlohmann::ordered_json& json);
    // 24 keys, absent values as null; lastProgressNote, history, dependsOn and blocking are never
    // written.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] Task copyWith(const Changes& changes) const;

    // The reading of the whole-number fields: a JSON integer; another number truncated toward
    // zero; text holding a whole number in decimal; anything else, null and a number beyond the
    // range of qint64 included, gives nothing.
    [[nodiscard]] static std::optional<qint64> readInt(const nlohmann::ordered_json& value);
    // The elements of a list that are non-empty text, untrimmed, in order; an empty list for
    // anything that is not a list.
    [[nodiscard]] static QStringList readStringList(const nlohmann::ordered_json& value);
    // Reads a task attachment with Attachment::fromJson after mapping the task-only file types
    // "ASSET" and "POSTER" (any case) to "DOCUMENT". The caller's object is not changed.
    [[nodiscard]] static Attachment attachmentFromDto(const nlohmann::ordered_json& dto);

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const std::optional<QString>& description() const { return m_f.description; }
    [[nodiscard]] const QString& status() const { return m_f.status; }
    [[nodiscard]] const QString& priority() const { return m_f.priority; }
    [[nodiscard]] const std::optional<Timestamp>& dueDate() const { return m_f.dueDate; }
    [[nodiscard]] const std::optional<QString>& assignedTo() const { return m_f.assignedTo; }
    [[nodiscard]] const QString& assignedBy() const { return m_f.assignedBy; }
    [[nodiscard]] const QString& ownerId() const { return m_f.ownerId; }
    [[nodiscard]] const std::optional<QString>& assignedToName() const
    {
        return m_f.assignedToName;
    }
    [[nodiscard]] const std::optional<QString>& assignedByName() const
    {
        return m_f.assignedByName;
    }
    [[nodiscard]] const std::optional<QString>& ownerName() const { return m_f.ownerName; }
    [[nodiscard]] const std::optional<QString>& updatedBy() const { return m_f.updatedBy; }
    [[nodiscard]] const QString& recordStatus() const { return m_f.recordStatus; }
    [[nodiscard]] const Timestamp& createdAt() const { return m_f.createdAt; }
    [[nodiscard]] const Timestamp& updatedAt() const { return m_f.updatedAt; }
    [[nodiscard]] const std::optional<TaskProgressNotePreview>& lastProgressNote() const
    {
        return m_f.lastProgressNote;
    }
    [[nodiscard]] const std::optional<QList<TaskHistoryEntry>>& history() const
    {
        return m_f.history;
    }
    [[nodiscard]] const std::optional<QString>& parentTaskId() const { return m_f.parentTaskId; }
    [[nodiscard]] qint64 depth() const { return m_f.depth; }
    [[nodiscard]] qint64 completionPercent() const { return m_f.completionPercent; }
    [[nodiscard]] qint64 childCount() const { return m_f.childCount; }
    [[nodiscard]] const QList<Attachment>& attachments() const { return m_f.attachments; }
    [[nodiscard]] const QList<Task>& childTasks() const { return m_f.childTasks; }
    [[nodiscard]] const QStringList& tags() const { return m_f.tags; }
    [[nodiscard]] const QStringList& effectiveTags() const { return m_f.effectiveTags; }
    [[nodiscard]] const QList<TaskRef>& dependsOn() const { return m_f.dependsOn; }
    [[nodiscard]] const QList<TaskRef>& blocking() const { return m_f.blocking; }

private:
    [[nodiscard]] static Task fromJson(const nlohmann::ordered_json& json, int nesting);

    Fields m_f;
};
