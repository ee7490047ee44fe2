#include "state/updates/update_rules.h"

#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

namespace UpdateRules {

const QList<Platform>& platforms()
{
    static const QList<Platform> table{
        {u"All"_s, u"all"_s, u"updates"_s},
        {u"News"_s, u"news"_s, u"newspaper"_s},
        {u"Twitter"_s, u"tweet"_s, u"x"_s},
        {u"YouTube"_s, u"youtube"_s, u"youtube"_s},
        {u"Instagram"_s, u"instagram"_s, u"instagram"_s},
        {u"Reddit"_s, u"reddit"_s, u"reddit"_s},
        {u"Facebook"_s, u"post"_s, u"facebook"_s},
    };
    return table;
}

QList<int> toggledPlatform(const QList<int>& selected, int index)
{
    if (index == 0) {
        return {};
    }
    if (index < 0 || index >= platforms().size()) {
        return selected;
    }
    QList<int> next = selected;
    if (!next.removeOne(index)) {
        next.append(index);
    }
    return next;
}

QString contentType(const QList<int>& selected)
{
    return selected.isEmpty() ? u"all"_s : platforms().at(selected.first()).wireType;
}

QStringList wireTypes(const QList<int>& selected)
{
    QStringList types;
    for (int index : selected) {
        types.append(platforms().at(index).wireType);
    }
    return types;
}

QString filterLabel(const QList<int>& selected, bool forSummary)
{
    if (selected.isEmpty()) {
        return u"All"_s;
    }
    if (selected.size() == 1) {
        return platforms().at(selected.first()).label;
    }
    return forSummary ? QString::number(selected.size()) + u" platform"_s : u"Selected"_s;
}

QString dayText(const std::optional<QDate>& day)
{
    if (!day) {
        return u"All Dates"_s;
    }
    return QString::asprintf("%02d/%02d/%d", day->day(), day->month(), day->year());
}

QString wireDay(const QDate& day)
{
    return day.toString(Qt::ISODate);
}

bool reachedEndAfter(bool wasAtEnd, qsizetype received, const std::optional<bool>& hasNextPage)
{
    if (hasNextPage) {
        return !*hasNextPage;
    }
    return received < 30 ? true : wasAtEnd;
}

EmptyState emptyState(const QList<int>& selected, const std::optional<QDate>& day)
{
    if (day) {
        EmptyState state;
        state.iconSlug = u"updates"_s;
        if (selected.size() == 1) {
            state.iconSlug = platforms().at(selected.first()).iconSlug;
        }
        state.title = u"No updates for "_s + dayText(day);
        state.message = u"Try selecting a different date or clear the date filter"_s;
        state.clearDate = true;
        return state;
    }
    const QString label = filterLabel(selected);
    if (label == u"All"_s) {
        return {u"updates"_s, u"No updates available"_s,
                u"Your latest updates will appear here when available"_s};
    }
    const QString slug =
        selected.size() == 1 ? platforms().at(selected.first()).iconSlug : u"updates"_s;
    return {slug, u"No "_s + label + u" updates available"_s,
            label + u" updates will appear here when available"_s};
}

QString feedSummary(qsizetype count, const QList<int>& selected)
{
    if (count == 0) {
        return u"No updates in this window."_s;
    }
    const QString label = filterLabel(selected, true);
    return count == 1 ? u"1 "_s + label + u" update"_s
                      : QString::number(count) + u' ' + label + u" updates"_s;
}

JsonObject feedEntity(const SocialUpdate& update)
{
    Json entity = Json::object();
    entity["id"] = update.id().toStdString();
    entity["title"] = update.title().toStdString();
    entity["platform"] = update.platform().toStdString();
    if (update.source() && !update.source()->isEmpty()) {
        entity["source"] = update.source()->toStdString();
    }
    entity["date"] = update.formattedDate().toStdString();
    if (update.relevanceScore()) {
        entity["relevance"] = *update.relevanceScore();
    }
    return JsonObject(std::move(entity));
}

JsonObject detailEntity(const SocialUpdate& update)
{
    Json entity = Json::object();
    entity["id"] = update.id().toStdString();
    entity["title"] = update.title().toStdString();
    entity["platform"] = update.platform().toStdString();
    entity["publishedAt"] = update.publishedAt().toIso8601().toStdString();
    if (!update.url().isEmpty()) {
        entity["url"] = update.url().toStdString();
    }
    if (update.relevanceScore()) {
        entity["relevanceScore"] = *update.relevanceScore();
    }
    return JsonObject(std::move(entity));
}

QString rowSummary(const SocialUpdate& update)
{
    if (auto personal = update.cardPersonalSummary()) {
        return *personal;
    }
    if (auto brief = update.cardBriefSummary()) {
        return *brief;
    }
    return update.story();
}

bool isVideo(const SocialUpdate& update)
{
    return SocialUpdate::platformIconSlugFor(update.platform()) == std::optional(u"youtube"_s);
}

QString metaLine(const SocialUpdate& update)
{
    QStringList parts;
    std::optional<QString> first = update.authorName();
    if (!first || first->isEmpty()) {
        first = update.sourceLabel();
    }
    if (first && !first->isEmpty()) {
        parts.append(*first);
    }
    const std::optional<QString> handle = update.authorHandle();
    if (handle && !handle->isEmpty() && (!first || *handle != *first)) {
        parts.append(*handle);
    }
    parts.append(update.platformDisplayName());
    return parts.join(u" · "_s);
}

QString quotingLine(const SocialUpdate& update)
{
    const std::optional<QString>& name = update.quotedAuthorName();
    if (name && !name->trimmed().isEmpty()) {
        return u"Quoting "_s + *name;
    }
    const std::optional<QString>& username = update.quotedAuthorUsername();
    if (username && !username->trimmed().isEmpty()) {
        return u"Quoting @"_s + *username;
    }
    return u"Quoting the original post"_s;
}

bool isLongStory(const QString& story)
{
    return story.size() > kLongStory;
}

QString storyLead(const QString& story)
{
    if (!isLongStory(story)) {
        return story;
    }
    qsizetype cut = story.lastIndexOf(u'\n', kLongStory);
    if (cut <= 300) {
        const qsizetype blank = story.lastIndexOf(u' ', kLongStory);
        cut = blank > 300 ? blank : kLongStory;
        if (cut > 0 && cut < story.size() && story.at(cut - 1).isHighSurrogate()) {
            --cut;
        }
    }
    QString lead = story.left(cut);
    while (!lead.isEmpty() && lead.back().isSpace()) {
        lead.chop(1);
    }
    return lead + u"…"_s;
}

QString offTargetFeedback(const QString& rawTitle, const QString& text)
{
    return u"Off-target development: \""_s + rawTitle + u"\". Operator said: "_s + text.trimmed();
}

QString promptLocation(const QString& prompt)
{
    return u"/conversation/new?query="_s + QString::fromUtf8(QUrl::toPercentEncoding(prompt));
}

Timeline timeline(const QList<StoryDevelopment>& given, qint64 givenCount,
                  const std::optional<QList<StoryDevelopment>>& fetched,
                  const std::optional<qint64>& fetchedCount, bool newestFirst, bool showAll)
{
    Timeline view;
    QList<StoryDevelopment> siblings;
    qint64 count = 0;
    if (!given.isEmpty()) {
        siblings = given;
        count = givenCount;
    } else {
        siblings = fetched.value_or(QList<StoryDevelopment>());
        count = fetchedCount.value_or(0);
    }
    if (!newestFirst) {
        std::reverse(siblings.begin(), siblings.end());
    }
    view.total = siblings.size();
    view.offerShowAll = !showAll && siblings.size() > kTimelineRows;
    view.rows = showAll ? siblings : siblings.mid(0, kTimelineRows);
    view.notShown = std::max<qint64>(0, count - siblings.size());
    return view;
}

QString timelineHeader(qsizetype count)
{
    return QString::number(count) +
           (count == 1 ? u" earlier item on this story"_s : u" earlier items on this story"_s);
}

QString notShownLine(qint64 count)
{
    return QString::number(count) +
           (count == 1 ? u" earlier item not shown"_s : u" earlier items not shown"_s);
}

bool isNewer(const StoryDevelopment& development, const Timestamp& readingPublished)
{
    return development.publishedAt && readingPublished < *development.publishedAt;
}

QString publishedTooltip(const StoryDevelopment& development)
{
    if (!development.publishedAt) {
        return u"No publish date recorded"_s;
    }
    return development.publishedAt->toQDateTime().toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

QString developmentBody(const SocialUpdate& update)
{
    const QString text = rowSummary(update).trimmed();
    return text.isEmpty() ? u"Nothing more was captured for this one."_s : text;
}

} // namespace UpdateRules
