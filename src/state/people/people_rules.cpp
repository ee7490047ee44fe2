#include "state/people/people_rules.h"

#include "services/rest/office/pipeline_service.h"
#include "utils/format_utils.h"
#include "utils/task_visuals.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

namespace PeopleRules {

QStringList splitTags(const QString& text)
{
    QStringList tags;
    for (const QString& piece : text.split(QLatin1Char(','))) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty()) {
            tags.append(trimmed);
        }
    }
    return tags;
}

QString emailError(const QString& text)
{
    if (text.isEmpty()) {
        return {};
    }
    static const QRegularExpression pattern(QStringLiteral("^[^@]+@[^@]+\\.[^@]+$"));
    if (pattern.match(text.trimmed()).hasMatch()) {
        return {};
    }
    return QStringLiteral("Invalid email format");
}

QString requiredError(const QString& text, const QString& message)
{
    return text.trimmed().isEmpty() ? message : QString();
}

namespace {

QDate specialDayOccurrenceIn(int year, int month, int day)
{
    if (month == 2 && day == 29 && !QDate::isLeapYear(year)) {
        return QDate(year, 3, 1);
    }
    return QDate(year, month, day);
}

} // namespace

int daysUntilNextOccurrence(const QDate& day, const QDate& today)
{
    if (!day.isValid() || !today.isValid()) {
        return -1;
    }
    QDate next = specialDayOccurrenceIn(today.year(), day.month(), day.day());
    if (next < today) {
        next = specialDayOccurrenceIn(today.year() + 1, day.month(), day.day());
    }
    return int(today.daysTo(next));
}

std::optional<Countdown> countdownBadge(int days)
{
    if (days < 0 || days > 30) {
        return std::nullopt;
    }
    const bool soon = days <= 7;
    if (days == 0) {
        return Countdown{QStringLiteral("Today!"), soon};
    }
    if (days == 1) {
        return Countdown{QStringLiteral("Tomorrow"), soon};
    }
    return Countdown{QStringLiteral("In ") + QString::number(days) + QStringLiteral(" days"), soon};
}

QDate specialDayDate(const SpecialDay& day)
{
    const QDateTime held = day.date().toQDateTime();
    return (day.date().isUtc() ? held.toUTC() : held.toLocalTime()).date();
}

std::optional<SocialTone> socialTone(const QString& label)
{
    const QString lower = label.toLower();
    const struct {
        const char* needle;
        SocialTone tone;
    } table[] = {
        {"twitter", SocialTone::twitter},     {"x", SocialTone::twitter},
        {"linkedin", SocialTone::linkedin},   {"facebook", SocialTone::facebook},
        {"instagram", SocialTone::instagram}, {"github", SocialTone::github},
        {"youtube", SocialTone::youtube},
    };
    for (const auto& entry : table) {
        if (lower.contains(QLatin1String(entry.needle))) {
            return entry.tone;
        }
    }
    return std::nullopt;
}

QString socialGlyphKey(const QString& label)
{
    const QString lower = label.toLower();
    for (const char* key : {"twitter", "linkedin", "facebook", "instagram", "github", "youtube",
                            "tiktok", "reddit", "snapchat", "telegram", "whatsapp"}) {
        if (lower.contains(QLatin1String(key))) {
            return QString::fromLatin1(key);
        }
    }
    if (lower == QLatin1String("x") || lower.endsWith(QLatin1String(" x")) ||
        lower.contains(QLatin1String("x.com"))) {
        return QStringLiteral("x");
    }
    return {};
}

QString initials(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return {};
    }
    const QStringList parts = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() == 1) {
        return parts.first().left(1).toUpper();
    }
    return (parts.first().left(1) + parts.last().left(1)).toUpper();
}

QString avatarLetter(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
}

QString memberKey(const ContactListMember& member)
{
    return member.contact() ? member.contact()->id() : member.contactId();
}

QString memberName(const ContactListMember& member)
{
    return member.contact() ? member.contact()->name() : member.contactId();
}

QList<ContactListMember> distinctMembers(const QList<ContactListMember>& members)
{
    QList<ContactListMember> kept;
    QSet<QString> seen;
    for (const ContactListMember& member : members) {
        const QString key = memberKey(member);
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        kept.append(member);
    }
    return kept;
}

int pageAfterRemoval(int currentPage, int shown, int removed)
{
    return removed >= shown && currentPage > 1 ? currentPage - 1 : currentPage;
}

JsonObject contactEntity(const Contact& contact)
{
    nlohmann::ordered_json entity = nlohmann::ordered_json::object();
    entity["id"] = contact.id().toStdString();
    entity["name"] = contact.name().toStdString();
    entity["type"] = wireText(contact.type()).toStdString();
    const auto putFilled = [&entity](const char* key, const std::optional<QString>& value) {
        if (value && !value->trimmed().isEmpty()) {
            entity[key] = value->toStdString();
        }
    };
    putFilled("email", contact.email());
    putFilled("phone", contact.phone());
    putFilled("organization", contact.organization());
    if (!contact.tags().isEmpty()) {
        nlohmann::ordered_json tags = nlohmann::ordered_json::array();
        for (const QString& tag : contact.tags()) {
            tags.push_back(tag.toStdString());
        }
        entity["tags"] = tags;
    }
    return JsonObject(std::move(entity));
}

JsonObject listEntity(const ContactList& list)
{
    nlohmann::ordered_json entity = nlohmann::ordered_json::object();
    entity["id"] = list.id().toStdString();
    entity["name"] = list.name().toStdString();
    entity["type"] = wireText(list.type()).toStdString();
    entity["memberCount"] = list.memberCount();
    if (list.description() && !list.description()->trimmed().isEmpty()) {
        entity["description"] = list.description()->toStdString();
    }
    if (!list.tags().isEmpty()) {
        nlohmann::ordered_json tags = nlohmann::ordered_json::array();
        for (const QString& tag : list.tags()) {
            tags.push_back(tag.toStdString());
        }
        entity["tags"] = tags;
    }
    return JsonObject(std::move(entity));
}

QString entryText(const JsonObject& entry, const char* key, const QString& fallback)
{
    const nlohmann::ordered_json& json = entry.json();
    if (!json.is_object() || !json.contains(key) || json[key].is_null()) {
        return fallback;
    }
    const nlohmann::ordered_json& value = json[key];
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return QString::fromStdString(value.dump());
}

QString addressLine(const JsonObject& address)
{
    QStringList parts;
    for (const char* key : {"street", "city", "state", "postalCode", "country"}) {
        const QString part = entryText(address, key);
        if (!part.isEmpty()) {
            parts.append(part);
        }
    }
    return parts.join(QStringLiteral(", "));
}

QString prospectMetaLine(const PipelineProspect& prospect)
{
    QStringList parts;
    if (prospect.company) {
        parts.append(*prospect.company);
    }
    if (prospect.nextFollowUp) {
        if (const std::optional<QString> due = formatTaskDueDate(prospect.nextFollowUp)) {
            parts.append((prospect.isOverdue() ? QStringLiteral("Follow up was ")
                                               : QStringLiteral("Follow up ")) +
                         *due);
        }
    }
    if (prospect.lastTouch) {
        parts.append(QStringLiteral("Last touch ") +
                     FormatUtils::formatRelativeTime(prospect.lastTouch));
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

} // namespace PeopleRules
