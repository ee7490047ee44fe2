#include "utils/link_classifier.h"

#include <QUrl>
#include <QUrlQuery>

#include <array>
#include <utility>

namespace {

struct RecordPrefix {
    const char* prefix;
    LinkKind kind;
};

constexpr std::array<RecordPrefix, 13> kRecordPrefixes{{
    {"/tasks/", LinkKind::task},
    {"/goals/", LinkKind::goal},
    {"/decisions/", LinkKind::decision},
    {"/notes/", LinkKind::note},
    {"/subjects/", LinkKind::subject},
    {"/strategies/", LinkKind::strategy},
    {"/reports/", LinkKind::report},
    {"/input-streams/", LinkKind::inputStream},
    {"/playbooks/", LinkKind::playbook},
    {"/contacts/", LinkKind::contact},
    {"/calendar/", LinkKind::calendarEvent},
    {"/team/member/", LinkKind::teamMember},
    {"/broadcast/", LinkKind::broadcast},
}};

std::optional<LinkKind> kindForExtension(const QString& extension)
{
    static const std::array<std::pair<const char*, LinkKind>, 19> table{{
        {"jpg", LinkKind::image},        {"jpeg", LinkKind::image},
        {"png", LinkKind::image},        {"webp", LinkKind::image},
        {"gif", LinkKind::image},        {"heic", LinkKind::image},
        {"mp4", LinkKind::video},        {"mov", LinkKind::video},
        {"webm", LinkKind::video},       {"mkv", LinkKind::video},
        {"pdf", LinkKind::pdf},          {"doc", LinkKind::doc},
        {"docx", LinkKind::doc},         {"odt", LinkKind::doc},
        {"md", LinkKind::doc},           {"txt", LinkKind::doc},
        {"xlsx", LinkKind::spreadsheet}, {"xls", LinkKind::spreadsheet},
        {"csv", LinkKind::spreadsheet},
    }};
    for (const auto& [name, kind] : table) {
        if (extension == QLatin1String(name)) {
            return kind;
        }
    }
    return std::nullopt;
}

QString lastNonEmptySegment(const QString& path)
{
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return segments.isEmpty() ? QString() : segments.last();
}

} // namespace

QString toString(LinkKind kind)
{
    static const std::array<const char*, 19> names{
        "task",        "goal",     "decision", "note",          "subject",    "strategy",  "report",
        "inputStream", "playbook", "contact",  "calendarEvent", "teamMember", "broadcast", "image",
        "video",       "pdf",      "doc",      "spreadsheet",   "external"};
    return QStringLiteral("LinkKind.") + QLatin1String(names.at(static_cast<size_t>(kind)));
}

bool isEntityKind(LinkKind kind)
{
    return static_cast<int>(kind) <= static_cast<int>(LinkKind::broadcast);
}

LinkClassification classifyLink(const QString& link)
{
    const QString text = link.trimmed();
    if (text.isEmpty()) {
        return {};
    }
    for (const RecordPrefix& record : kRecordPrefixes) {
        const QLatin1String prefix(record.prefix);
        if (!text.startsWith(prefix)) {
            continue;
        }
        QString rest = text.mid(prefix.size());
        for (qsizetype i = 0; i < rest.size(); ++i) {
            const QChar c = rest.at(i);
            if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#')) {
                rest.truncate(i);
                break;
            }
        }
        rest = rest.trimmed();
        if (rest.isEmpty()) {
            return {};
        }
        return {record.kind, rest, std::nullopt, std::nullopt};
    }

    const QUrl url(text);
    QString path = url.isValid() ? url.path() : QString();
    if (path.isEmpty()) {
        path = text;
    }
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    std::optional<QString> fileName;
    if (slash < 0) {
        fileName = path;
    } else if (slash != path.size() - 1) {
        fileName = path.mid(slash + 1);
    }
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    std::optional<QString> extension;
    if (!path.isEmpty() && dot >= 0 && dot != path.size() - 1 && dot > slash) {
        extension = path.mid(dot + 1).toLower();
    }
    if (extension) {
        if (const auto kind = kindForExtension(*extension)) {
            return {*kind, std::nullopt, fileName, extension};
        }
    }
    if (isSignedExpiringUrl(text) &&
        lastNonEmptySegment(url.path()).compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        return {LinkKind::pdf, std::nullopt, std::nullopt, QStringLiteral("pdf")};
    }
    return {};
}

bool isSignedExpiringUrl(const QString& link)
{
    const QUrl url(link.trimmed());
    if (!url.isValid()) {
        return false;
    }
    const QUrlQuery query(url);
    return query.hasQueryItem(QStringLiteral("sig")) ||
           (query.hasQueryItem(QStringLiteral("exp")) && query.hasQueryItem(QStringLiteral("uid")));
}
