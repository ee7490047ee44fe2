#include "state/office/task_detail_rules.h"

#include "services/artifacts/document_format_detector.h"
#include "utils/external_link_policy.h"
#include "utils/task_visuals.h"
#include "utils/timestamp.h"

#include <QSet>
#include <QUrl>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace TaskDetailRules {

namespace {

using DetailJson = nlohmann::ordered_json;

QString detailTrimmedOrEmpty(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

// The status named by a history value: a map's "status" text, or a non-empty bare text.
std::optional<QString> detailReadStatus(const std::shared_ptr<const DetailJson>& value)
{
    if (!value) {
        return std::nullopt;
    }
    if (value->is_object()) {
        const auto found = value->find("status");
        if (found != value->end() && found->is_string()) {
            return QString::fromStdString(found->get<std::string>());
        }
    }
    if (value->is_string() && !value->get<std::string>().empty()) {
        return QString::fromStdString(value->get<std::string>());
    }
    return std::nullopt;
}

// A map's non-blank "name"; a bare text (an identifier) names nobody.
std::optional<QString> detailReadName(const std::shared_ptr<const DetailJson>& value)
{
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    const auto found = value->find("name");
    if (found == value->end() || !found->is_string()) {
        return std::nullopt;
    }
    const QString name = QString::fromStdString(found->get<std::string>()).trimmed();
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

// A map's "dueDate" read as ISO-8601; none when missing or unreadable.
std::optional<Timestamp> detailReadDate(const std::shared_ptr<const DetailJson>& value)
{
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    const auto found = value->find("dueDate");
    if (found == value->end() || !found->is_string() || found->get<std::string>().empty()) {
        return std::nullopt;
    }
    return Timestamp::parseIso8601(QString::fromStdString(found->get<std::string>()));
}

} // namespace

Tone statusTone(const QString& status)
{
    const QString upper = status.toUpper();
    if (upper == u"IN_PROGRESS"_s) {
        return Tone::warning;
    }
    if (upper == u"BLOCKED"_s) {
        return Tone::critical;
    }
    if (upper == u"COMPLETED"_s) {
        return Tone::success;
    }
    if (upper == u"CANCELLED"_s) {
        return Tone::neutral;
    }
    return Tone::info;
}

PriorityLook priorityLook(const QString& priority)
{
    const QString upper = priority.toUpper();
    if (upper == u"HIGH"_s) {
        return {u"High"_s, Tone::warning};
    }
    if (upper == u"LOW"_s) {
        return {u"Low"_s, Tone::neutral};
    }
    return {u"Medium"_s, Tone::info};
}

bool isCompleted(const QString& status)
{
    return status.toUpper() == u"COMPLETED"_s;
}

bool isCancelled(const QString& status)
{
    return status.toUpper() == u"CANCELLED"_s;
}

QString toggledDoneStatus(const QString& status)
{
    return isCompleted(status) ? u"PENDING"_s : u"COMPLETED"_s;
}

bool assignedToSelf(const Task& task, const QString& selfId)
{
    const QString assignee = detailTrimmedOrEmpty(task.assignedTo());
    return assignee.isEmpty() || (!selfId.isEmpty() && assignee == selfId);
}

QString assigneeText(const Task& task, const QString& selfId, const QList<User>& members)
{
    if (assignedToSelf(task, selfId)) {
        return u"Yourself"_s;
    }
    const QString assignee = detailTrimmedOrEmpty(task.assignedTo());
    const QString name = detailTrimmedOrEmpty(task.assignedToName());
    if (!name.isEmpty()) {
        return name;
    }
    for (const User& member : members) {
        if (member.id() == assignee) {
            return memberLabel(member);
        }
    }
    return u"Assigned"_s;
}

QList<User> assigneeChoices(const QList<User>& members, const QString& selfId)
{
    QList<User> choices;
    QSet<QString> seen;
    for (const User& member : members) {
        if (member.id() == selfId || seen.contains(member.id())) {
            continue;
        }
        seen.insert(member.id());
        choices.append(member);
    }
    return choices;
}

QString memberLabel(const User& member)
{
    return member.name() && !member.name()->isEmpty() ? *member.name() : member.email();
}

std::optional<QString> memberSecondLine(const User& member)
{
    const QString email = member.email().trimmed();
    if (email.isEmpty() || email == memberLabel(member)) {
        return std::nullopt;
    }
    return email;
}

std::optional<QString> assigneeToSend(const Task& task, const QString& choice)
{
    const QString wanted = choice == QLatin1String(kSelfMarker) ? QString() : choice;
    if (wanted == task.assignedTo().value_or(QString())) {
        return std::nullopt;
    }
    return wanted;
}

std::optional<QString> titleToSend(const Task& task, const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty() || text == task.title()) {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> descriptionToSend(const Task& task, const QString& typed)
{
    const QString text = typed.trimmed();
    if (text == detailTrimmedOrEmpty(task.description())) {
        return std::nullopt;
    }
    return text;
}

bool showsDescription(const Task& task)
{
    return !detailTrimmedOrEmpty(task.description()).isEmpty();
}

std::optional<QStringList> tagsWithAdded(const Task& task, const QString& typed)
{
    const QString tag = typed.trimmed().toLower();
    if (tag.isEmpty() || task.tags().contains(tag)) {
        return std::nullopt;
    }
    QStringList tags = task.tags();
    tags.append(tag);
    return tags;
}

std::optional<QStringList> tagsWithout(const Task& task, const QString& tag)
{
    if (!task.tags().contains(tag)) {
        return std::nullopt;
    }
    QStringList tags = task.tags();
    tags.removeAll(tag);
    return tags;
}

QStringList shownTags(const Task& task)
{
    return task.effectiveTags().mid(0, kMaxShownTags);
}

QList<AddKind> addKinds()
{
    return {AddKind::step,  AddKind::dependency, AddKind::note,
            AddKind::photo, AddKind::voice,      AddKind::file};
}

QString addKindLabel(AddKind kind)
{
    switch (kind) {
    case AddKind::step:
        return u"Step"_s;
    case AddKind::dependency:
        return u"Dependency"_s;
    case AddKind::note:
        return u"Note"_s;
    case AddKind::photo:
        return u"Photo"_s;
    case AddKind::voice:
        return u"Voice note"_s;
    case AddKind::file:
        return u"File"_s;
    }
    return {};
}

bool takesSteps(const Task& task)
{
    return task.depth() < 2;
}

QList<OverflowChoice> overflowChoices(const QString& status)
{
    QList<OverflowChoice> choices{OverflowChoice::history};
    if (!isCancelled(status)) {
        choices.append(OverflowChoice::cancel);
    }
    choices.append(OverflowChoice::remove);
    return choices;
}

QString overflowLabel(OverflowChoice choice)
{
    switch (choice) {
    case OverflowChoice::history:
        return u"View history"_s;
    case OverflowChoice::cancel:
        return u"Cancel task"_s;
    case OverflowChoice::remove:
        return u"Delete"_s;
    }
    return {};
}

QString deleteConfirmBody(const Task& task)
{
    return u"\""_s + task.title() + u"\" will be removed. Any steps under it go too."_s;
}

QString removeFileConfirmBody(const Attachment& attachment)
{
    return u"\""_s + attachment.fileName() + u"\" will be removed from this task."_s;
}

QList<TaskHistoryEntry> progressNotes(const Task& task)
{
    QList<TaskHistoryEntry> notes;
    if (!task.history()) {
        return notes;
    }
    for (const TaskHistoryEntry& entry : *task.history()) {
        if (entry.changeType().toLower() == u"progress_note"_s) {
            notes.append(entry);
        }
    }
    return notes;
}

QString actorOf(const TaskHistoryEntry& entry)
{
    const QString name = detailTrimmedOrEmpty(entry.userName());
    return name.isEmpty() ? u"Someone"_s : name;
}

QString noteText(const TaskHistoryEntry& entry)
{
    const QString text = detailTrimmedOrEmpty(entry.comment());
    return text.isEmpty() ? u"—"_s : text;
}

QString summarize(const TaskHistoryEntry& entry)
{
    const QString actor = actorOf(entry);
    const QString type = entry.changeType().toLower();
    if (type == u"created"_s || type == u"task_created"_s) {
        return actor + u" created this"_s;
    }
    if (type == u"status_updated"_s || type == u"status_changed"_s) {
        if (const std::optional<QString> status = detailReadStatus(entry.newValue())) {
            return actor + u" changed the status to '"_s + formatTaskStatus(*status) + u"'"_s;
        }
        return actor + u" changed the status"_s;
    }
    if (type == u"progress_note"_s) {
        return actor + u" added a note"_s;
    }
    if (type == u"attachment_added"_s) {
        return actor + u" added a file"_s;
    }
    if (type == u"attachment_removed"_s) {
        return actor + u" removed a file"_s;
    }
    if (type == u"assignee_changed"_s) {
        const std::optional<QString> from = detailReadName(entry.oldValue());
        const std::optional<QString> to = detailReadName(entry.newValue());
        if (from && to) {
            return actor + u" reassigned this from "_s + *from + u" to "_s + *to;
        }
        if (to) {
            return actor + u" assigned this to "_s + *to;
        }
        if (from) {
            return actor + u" unassigned "_s + *from;
        }
        return actor + u" unassigned this"_s;
    }
    if (type == u"due_date_changed"_s) {
        const std::optional<Timestamp> to = detailReadDate(entry.newValue());
        if (!to) {
            return actor + u" cleared the deadline"_s;
        }
        const QString day = formatTaskDueDate(to).value_or(QString());
        if (!detailReadDate(entry.oldValue())) {
            return actor + u" set the deadline to "_s + day;
        }
        return actor + u" moved the deadline to "_s + day;
    }
    return actor + u" updated this"_s;
}

bool isWebAddress(const QString& url)
{
    return ExternalLinkPolicy::webAddress(url.trimmed()).has_value();
}

OpenTarget openTarget(const Attachment& attachment)
{
    const QString url = attachment.url().value_or(QString());
    if (url.isEmpty()) {
        return OpenTarget::nothing;
    }
    // Before the type: the viewer and the player would otherwise take any address.
    if (!isWebAddress(url)) {
        return OpenTarget::refused;
    }
    switch (attachment.fileType()) {
    case AttachmentFileType::Image:
    case AttachmentFileType::Video:
        return OpenTarget::viewer;
    case AttachmentFileType::Audio:
        return OpenTarget::audio;
    case AttachmentFileType::Document:
        break;
    }
    return DocumentFormatDetector::fromUrl(url) ? OpenTarget::panel : OpenTarget::external;
}

std::optional<ViewerOpening> viewerOpening(const Attachment& attachment,
                                           const QList<Attachment>& siblings)
{
    ViewerOpening opening;
    std::optional<int> found;
    for (const Attachment& sibling : siblings) {
        const bool media = sibling.fileType() == AttachmentFileType::Image ||
                           sibling.fileType() == AttachmentFileType::Video;
        const QString url = sibling.url().value_or(QString());
        if (!media || !isWebAddress(url)) {
            continue;
        }
        if (!found && sibling.id() == attachment.id()) {
            found = int(opening.assets.size());
        }
        opening.assets.append(MediaAsset{.type = sibling.fileType() == AttachmentFileType::Video
                                                     ? MediaAssetType::video
                                                     : MediaAssetType::image,
                                         .url = url});
    }
    if (opening.assets.isEmpty()) {
        return std::nullopt;
    }
    opening.index = found.value_or(0);
    return opening;
}

bool isSpreadsheet(const Attachment& attachment)
{
    const QString extension = attachment.extension();
    return extension == u"csv"_s || extension == u"xls"_s || extension == u"xlsx"_s;
}

QStringList pickableFileExtensions()
{
    return {u"pdf"_s, u"doc"_s, u"docx"_s, u"xls"_s, u"xlsx"_s,
            u"csv"_s, u"txt"_s, u"ppt"_s,  u"pptx"_s};
}

} // namespace TaskDetailRules
