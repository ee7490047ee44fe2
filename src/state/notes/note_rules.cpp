#include "state/notes/note_rules.h"

#include <QLocale>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

namespace NoteRules {

namespace {

Json tagsJson(const QStringList& tags)
{
    Json list = Json::array();
    for (const QString& tag : tags) {
        list.push_back(tag.toStdString());
    }
    return list;
}

} // namespace

QString listIdentity(qint64 generation, const QString& query)
{
    return QString::number(generation) + u"|q="_s + query;
}

QString listSummary(qsizetype count)
{
    if (count == 0) {
        return u"No notes yet."_s;
    }
    return count == 1 ? u"1 note"_s : QString::number(count) + u" notes"_s;
}

JsonObject listEntity(const Note& note)
{
    Json entity = Json::object();
    entity["id"] = note.id().toStdString();
    entity["title"] = note.title().toStdString();
    if (!note.tags().isEmpty()) {
        entity["tags"] = tagsJson(note.tags());
    }
    entity["updatedAt"] = note.updatedAt().toIso8601().toStdString();
    return JsonObject(std::move(entity));
}

JsonObject detailEntity(const Note& note)
{
    Json entity = Json::object();
    entity["id"] = note.id().toStdString();
    entity["title"] = note.title().toStdString();
    if (!note.tags().isEmpty()) {
        entity["tags"] = tagsJson(note.tags());
    }
    entity["isPrivate"] = note.isPrivate();
    if (!note.content().trimmed().isEmpty()) {
        entity["contentPreview"] = note.contentPreview().toStdString();
    }
    return JsonObject(std::move(entity));
}

QString bulkDeleteQuestion(qsizetype count)
{
    return u"Are you sure you want to delete "_s + QString::number(count) +
           u" note(s)? This action cannot be undone."_s;
}

QString defaultTitle(const QDateTime& now)
{
    return u"Untitled - "_s + now.toLocalTime().date().toString(u"MM-dd-yy"_s) + u" - "_s +
           QString::number(now.toMSecsSinceEpoch() / 1000);
}

QString dialogTitle(const QString& field, const QDateTime& now)
{
    const QString title = field.trimmed();
    return title.isEmpty() ? defaultTitle(now) : title;
}

QStringList splitTags(const QString& text)
{
    QStringList tags;
    for (const QString& part : text.split(u',')) {
        const QString tag = part.trimmed();
        if (!tag.isEmpty()) {
            tags.append(tag);
        }
    }
    return tags;
}

bool hasUnsavedChanges(bool isNew, const std::optional<Note>& loaded, const QString& content)
{
    const QString typed = content.trimmed();
    if (isNew) {
        return !typed.isEmpty();
    }
    return loaded && typed != loaded->content().trimmed();
}

QString oneLine(const QString& text)
{
    static const QRegularExpression runs(u"\\s+"_s);
    return QString(text).replace(runs, u" "_s);
}

QString shortDate(const Timestamp& time)
{
    return QLocale().toString(time.toQDateTime().toLocalTime().date(), u"d MMM"_s);
}

QString spanText(const MemoryHistoryEntry& entry)
{
    const std::optional<Timestamp>& from = entry.validFrom();
    const std::optional<Timestamp>& until = entry.validUntil();
    if (entry.current()) {
        return from ? u"since "_s + shortDate(*from) + u" · current"_s : u"current"_s;
    }
    if (from && until) {
        return shortDate(*from) + u" – "_s + shortDate(*until);
    }
    if (until) {
        return u"until "_s + shortDate(*until);
    }
    if (from) {
        return u"since "_s + shortDate(*from);
    }
    return {};
}

} // namespace NoteRules
