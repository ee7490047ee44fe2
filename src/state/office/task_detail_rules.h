#pragma once

#include "models/attachment.h"
#include "models/media_asset.h"
#include "models/task.h"
#include "models/task_history_entry.h"
#include "models/user.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the task detail page that need no screen: what its fields read, what an edit
// sends, what the add and "More" choices are, how a history entry reads and where an attachment
// opens. Every status and priority text is compared in upper case.
namespace TaskDetailRules {

// The colour role of a chip; the page maps it to the theme's tones.
enum class Tone { info, warning, critical, success, neutral };

// The value of the assignee sheet that stands for "no assignee".
inline constexpr char kSelfMarker[] = "__self__";
// The most effective tags the field strip shows.
inline constexpr int kMaxShownTags = 8;

// "IN_PROGRESS" warning, "BLOCKED" critical, "COMPLETED" success, "CANCELLED" neutral, any other
// info.
[[nodiscard]] Tone statusTone(const QString& status);

struct PriorityLook {
    QString label;
    Tone tone = Tone::info;
};
// "HIGH" "High" warning, "LOW" "Low" neutral, any other "Medium" info.
[[nodiscard]] PriorityLook priorityLook(const QString& priority);

[[nodiscard]] bool isCompleted(const QString& status);
[[nodiscard]] bool isCancelled(const QString& status);
// The done toggle: a completed task reopens ("PENDING"), any other completes.
[[nodiscard]] QString toggledDoneStatus(const QString& status);

// Whether the task's assignee is nobody or the signed-in user (`selfId`).
[[nodiscard]] bool assignedToSelf(const Task& task, const QString& selfId);
// "Yourself" for no assignee or the signed-in user; else the task's assignee name; else the
// listed member's name (its e-mail without one); else "Assigned".
[[nodiscard]] QString assigneeText(const Task& task, const QString& selfId,
                                   const QList<User>& members);
// The members the assignee sheet offers: every member but the signed-in user, each id once (the
// first wins), in the list's order.
[[nodiscard]] QList<User> assigneeChoices(const QList<User>& members, const QString& selfId);
// The label of a member row (name, else e-mail) and its second line (the trimmed e-mail when
// not empty and not the label).
[[nodiscard]] QString memberLabel(const User& member);
[[nodiscard]] std::optional<QString> memberSecondLine(const User& member);
// The assignedTo to send for a choice of the sheet (kSelfMarker is the empty text, no
// assignee); none when it equals the current one (none counts as empty).
[[nodiscard]] std::optional<QString> assigneeToSend(const Task& task, const QString& choice);

// The title to send for the typed text: trimmed; none when blank or unchanged.
[[nodiscard]] std::optional<QString> titleToSend(const Task& task, const QString& typed);
// The description to send: trimmed; none when equal to the trimmed current one (none counts as
// empty). The empty text clears the description.
[[nodiscard]] std::optional<QString> descriptionToSend(const Task& task, const QString& typed);
// Whether the description block shows: the description is not blank.
[[nodiscard]] bool showsDescription(const Task& task);
// The own tags with the typed tag (trimmed, lower-cased) added; none when blank or already own.
[[nodiscard]] std::optional<QStringList> tagsWithAdded(const Task& task, const QString& typed);
// The own tags without `tag`; none when it is not an own tag (an inherited one).
[[nodiscard]] std::optional<QStringList> tagsWithout(const Task& task, const QString& tag);
// The first kMaxShownTags effective tags.
[[nodiscard]] QStringList shownTags(const Task& task);

// The additions of the "+ Add an update" sheet, in the sheet's order.
enum class AddKind { step, dependency, note, photo, voice, file };
[[nodiscard]] QList<AddKind> addKinds();
[[nodiscard]] QString addKindLabel(AddKind kind);
// Steps nest two levels below a top-level task: a task of depth 2 or more takes none.
[[nodiscard]] bool takesSteps(const Task& task);

// The "More" menu's entries, in order: history, cancel (not while cancelled), delete.
enum class OverflowChoice { history, cancel, remove };
[[nodiscard]] QList<OverflowChoice> overflowChoices(const QString& status);
[[nodiscard]] QString overflowLabel(OverflowChoice choice);

// The dialog texts of the confirmations.
[[nodiscard]] QString deleteConfirmBody(const Task& task);
[[nodiscard]] QString removeFileConfirmBody(const Attachment& attachment);

// The entries whose change type is "progress_note", in order.
[[nodiscard]] QList<TaskHistoryEntry> progressNotes(const Task& task);
// The trimmed user name, "Someone" when blank or missing.
[[nodiscard]] QString actorOf(const TaskHistoryEntry& entry);
// The note's trimmed comment, an em dash when blank.
[[nodiscard]] QString noteText(const TaskHistoryEntry& entry);
// One history entry as a sentence: the actor, then what the entry did.
[[nodiscard]] QString summarize(const TaskHistoryEntry& entry);

// Where a tap on an attachment goes.
enum class OpenTarget {
    // No address: nothing.
    nothing,
    // The media viewer over the task's images and videos.
    viewer,
    // Voice-note playback.
    audio,
    // The artifact panel, in a format it reads.
    panel,
    // The system's own application.
    external,
    // An address other than http(s): opened nowhere ("Could not open that file").
    refused,
};
// Images and videos open in the viewer, audio plays; a document of a readable format opens in
// the panel and any other in the system's application, each only from an http(s) address.
[[nodiscard]] OpenTarget openTarget(const Attachment& attachment);
// Whether the address is http or https with a host.
[[nodiscard]] bool isWebAddress(const QString& url);

struct ViewerOpening {
    QList<MediaAsset> assets;
    int index = 0;
};
// The task's images and videos that have a web address, in order, and the position of
// `attachment` among them (the first when it is not there); none when there are none.
[[nodiscard]] std::optional<ViewerOpening> viewerOpening(const Attachment& attachment,
                                                         const QList<Attachment>& siblings);
// "csv", "xls" or "xlsx".
[[nodiscard]] bool isSpreadsheet(const Attachment& attachment);

// The extensions the file dialog offers.
[[nodiscard]] QStringList pickableFileExtensions();

} // namespace TaskDetailRules
