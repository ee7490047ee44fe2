#include "models/task.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

JsonReadError tooDeep(const char* key)
{
    return {JsonReadError::Kind::Format, QString::fromUtf8(key), QStringLiteral("nested too deep")};
}

qint64 wholeNumber(const Json& json, const char* key)
{
    const Json* value = JsonRead::find(json, key);
    return value ? Task::readInt(*value).value_or(0) : 0;
}

QStringList stringList(const Json& json, const char* key)
{
    const Json* value = JsonRead::find(json, key);
    return value ? Task::readStringList(*value) : QStringList();
}

template <class T> QList<T> recordList(const Json& json, const char* key)
{
    QList<T> result;
    JsonRead::forEachObject(json, key,
                            [&](const Json& element) { result.append(T::fromJson(element)); });
    return result;
}

} // namespace

Task Task::fromJson(const nlohmann::ordered_json& json)
{
    return fromJson(json, 0);
}

Task Task::fromJson(const nlohmann::ordered_json& json, int nesting)
{
    using namespace JsonRead;
    requireObject(json);
    const Timestamp now = Timestamp::now();

    std::optional<TaskProgressNotePreview> lastProgressNote;
    if (const Json* note = lenientObject(json, "lastProgressNote")) {
        readNested("lastProgressNote",
                   [&] { lastProgressNote.emplace(TaskProgressNotePreview::fromJson(*note)); });
    }

    std::optional<QList<TaskHistoryEntry>> history;
    if (const Json* list = find(json, "history"); list && list->is_array()) {
        history = recordList<TaskHistoryEntry>(json, "history");
    }

    QList<Attachment> attachments;
    JsonRead::forEachObject(json, "attachments", [&](const Json& element) {
        attachments.append(attachmentFromDto(element));
    });

    QList<Task> childTasks;
    JsonRead::forEachObject(json, "childTasks", [&](const Json& element) {
        if (nesting >= kMaxChildTaskNesting) {
            throw tooDeep("");
        }
        childTasks.append(fromJson(element, nesting + 1));
    });

    return Task({
        .id = anyAsText(json, "id").value_or(QString()),
        .title = strictText(json, "title"),
        .description = optionalText(json, "description"),
        .status = strictText(json, "status", QStringLiteral("PENDING")),
        .priority = strictText(json, "priority", QStringLiteral("MEDIUM")),
        .dueDate = strictTime(json, "dueDate"),
        .assignedTo = optionalText(json, "assignedTo"),
        .assignedBy = strictText(json, "assignedBy"),
        .ownerId = strictText(json, "ownerId"),
        .assignedToName = optionalText(json, "assignedToName"),
        .assignedByName = optionalText(json, "assignedByName"),
        .ownerName = optionalText(json, "ownerName"),
        .updatedBy = optionalText(json, "updatedBy"),
        .recordStatus = strictText(json, "recordStatus", QStringLiteral("ACTIVE")),
        .createdAt = strictTime(json, "createdAt").value_or(now),
        .updatedAt = strictTime(json, "updatedAt").value_or(now),
        .lastProgressNote = std::move(lastProgressNote),
        .history = std::move(history),
        .parentTaskId = anyAsText(json, "parentTaskId"),
        .depth = wholeNumber(json, "depth"),
        .completionPercent = wholeNumber(json, "completionPercent"),
        .childCount = wholeNumber(json, "childCount"),
        .attachments = std::move(attachments),
        .childTasks = std::move(childTasks),
        .tags = stringList(json, "tags"),
        .effectiveTags = stringList(json, "effectiveTags"),
        .dependsOn = recordList<TaskRef>(json, "dependsOn"),
        .blocking = recordList<TaskRef>(json, "blocking"),
    });
}

nlohmann::ordered_json Task::toJson() const
{
    auto json = Json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["title"] = JsonWrite::text(m_f.title);
    json["description"] = JsonWrite::text(m_f.description);
    json["status"] = JsonWrite::text(m_f.status);
    json["priority"] = JsonWrite::text(m_f.priority);
    json["dueDate"] = JsonWrite::time(m_f.dueDate);
    json["assignedTo"] = JsonWrite::text(m_f.assignedTo);
    json["assignedBy"] = JsonWrite::text(m_f.assignedBy);
    json["ownerId"] = JsonWrite::text(m_f.ownerId);
    json["assignedToName"] = JsonWrite::text(m_f.assignedToName);
    json["assignedByName"] = JsonWrite::text(m_f.assignedByName);
    json["ownerName"] = JsonWrite::text(m_f.ownerName);
    json["updatedBy"] = JsonWrite::text(m_f.updatedBy);
    json["recordStatus"] = JsonWrite::text(m_f.recordStatus);
    json["createdAt"] = JsonWrite::time(m_f.createdAt);
    json["updatedAt"] = JsonWrite::time(m_f.updatedAt);
    json["parentTaskId"] = JsonWrite::text(m_f.parentTaskId);
    json["depth"] = m_f.depth;
    json["completionPercent"] = m_f.completionPercent;
    json["childCount"] = m_f.childCount;
    auto attachments = Json::array();
    for (const Attachment& attachment : m_f.attachments) {
        attachments.push_back(attachment.toJson());
    }
    json["attachments"] = std::move(attachments);
    auto childTasks = Json::array();
    for (const Task& child : m_f.childTasks) {
        childTasks.push_back(child.toJson());
    }
    json["childTasks"] = std::move(childTasks);
    json["tags"] = JsonWrite::textList(m_f.tags);
    json["effectiveTags"] = JsonWrite::textList(m_f.effectiveTags);
    return json;
}

Task Task::copyWith(const Changes& changes) const
{
    Fields fields = m_f;
    if (changes.status) {
        fields.status = *changes.status;
    }
    if (changes.childCount) {
        fields.childCount = *changes.childCount;
    }
    return Task(std::move(fields));
}

std::optional<qint64> Task::readInt(const nlohmann::ordered_json& value)
{
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return static_cast<qint64>(number);
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        // Bounds in which the conversion is defined: -2^63 <= x < 2^63.
        const double number = std::trunc(value.get<double>());
        if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0)) {
            return std::nullopt;
        }
        return static_cast<qint64>(number);
    }
    if (value.is_string()) {
        bool ok = false;
        const qint64 number =
            QString::fromStdString(value.get_ref<const std::string&>()).toLongLong(&ok, 10);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    return std::nullopt;
}

QStringList Task::readStringList(const nlohmann::ordered_json& value)
{
    QStringList result;
    if (!value.is_array()) {
        return result;
    }
    for (const Json& element : value) {
        if (element.is_string() && !element.get_ref<const std::string&>().empty()) {
            result.append(QString::fromStdString(element.get_ref<const std::string&>()));
        }
    }
    return result;
}

Attachment Task::attachmentFromDto(const nlohmann::ordered_json& dto)
{
    const std::optional<QString> fileType = JsonRead::anyAsText(dto, "fileType");
    const QString upper = fileType ? fileType->toUpper() : QString();
    if (upper != u"ASSET" && upper != u"POSTER") {
        // Nothing to change: read the caller's object itself.
        return Attachment::fromJson(dto);
    }
    JsonRead::requireWithinDepth(dto, "");
    Json copy = dto;
    copy["fileType"] = "DOCUMENT";
    return Attachment::fromJson(copy);
}
