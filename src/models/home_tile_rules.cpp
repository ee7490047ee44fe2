#include "models/home_tile_rules.h"

#include "models/home_widget.h"
#include "models/home_widget_preview.h"
#include "models/widget_action_queue.h"
#include "utils/json_read.h"

#include <QDateTime>
#include <QSet>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using nlohmann::ordered_json;

namespace {
namespace TileRulesDetail {

// A meta value of the named kind; another kind counts as absent.
std::optional<QString> metaText(const HomeWidgetPreviewItem& item, const char* key)
{
    if (!item.meta() || !item.meta()->is_object()) {
        return std::nullopt;
    }
    const auto found = item.meta()->find(key);
    if (found == item.meta()->end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

bool metaIsBool(const HomeWidgetPreviewItem& item, const char* key)
{
    if (!item.meta() || !item.meta()->is_object()) {
        return false;
    }
    const auto found = item.meta()->find(key);
    return found != item.meta()->end() && found->is_boolean();
}

bool metaTrue(const HomeWidgetPreviewItem& item, const char* key)
{
    if (!metaIsBool(item, key)) {
        return false;
    }
    return item.meta()->at(key).get<bool>();
}

std::optional<QString> contentTypeAsset(const QString& type)
{
    if (type == u"tweet" || type == u"twitter-trend") {
        return QStringLiteral("assets/icons/x.svg");
    }
    if (type == u"news") {
        return QStringLiteral("assets/icons/newspaper.svg");
    }
    if (type == u"youtube") {
        return QStringLiteral("assets/icons/youtube.svg");
    }
    return std::nullopt;
}

std::optional<QString> sourceAsset(const QString& source)
{
    if (source == u"NEW_TWEET") {
        return QStringLiteral("assets/icons/x.svg");
    }
    if (source == u"NEW_NEWS") {
        return QStringLiteral("assets/icons/newspaper.svg");
    }
    if (source == u"NEW_YOUTUBE_VIDEO") {
        return QStringLiteral("assets/icons/youtube.svg");
    }
    return std::nullopt;
}

std::optional<QString> platformAsset(const QString& platform)
{
    const QString key = platform.toUpper();
    if (key == u"FACEBOOK") {
        return QStringLiteral("assets/icons/facebook.svg");
    }
    if (key == u"INSTAGRAM") {
        return QStringLiteral("assets/icons/instagram.svg");
    }
    if (key == u"LINKEDIN") {
        return QStringLiteral("assets/icons/linkedin.svg");
    }
    if (key == u"TWITTER" || key == u"X") {
        return QStringLiteral("assets/icons/x.svg");
    }
    if (key == u"YOUTUBE") {
        return QStringLiteral("assets/icons/youtube.svg");
    }
    return std::nullopt;
}

// The trailing's time text as a timestamp, when it is a text that parses.
std::optional<Timestamp> trailingTime(const HomeWidgetPreviewItem& item)
{
    const auto& trailing = item.trailing();
    if (!trailing || trailing->kind != PreviewTrailingKind::time || !trailing->value ||
        !trailing->value->is_string()) {
        return std::nullopt;
    }
    return Timestamp::parseIso8601(QString::fromStdString(trailing->value->get<std::string>()));
}

bool warmEventType(const QString& eventType)
{
    static const QSet<QString> warm{QStringLiteral("MEETING"), QStringLiteral("DEADLINE"),
                                    QStringLiteral("TASK_DUE"), QStringLiteral("CONTENT_POST"),
                                    QStringLiteral("AUTOMATION")};
    return warm.contains(eventType.toUpper());
}

QString plural(qint64 count, const QString& word)
{
    return QString::number(count) + u' ' + word + (count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace TileRulesDetail
} // namespace

namespace HomeTileRules {

TileBodyChoice chooseBody(const HomeWidget& card, WidgetTileSize size, std::optional<int> maxItems)
{
    const bool rows = !HomeWidgetPreview::previewItems(card).isEmpty();
    const std::optional<HomeWidgetPreviewVisual> visual = HomeWidgetPreview::previewVisual(card);
    const bool stats =
        visual && visual->kind == WidgetVisualKind::statGrid && !visual->stats.isEmpty();
    const bool analysis = card.metadata().is_object() && card.metadata().contains("analysis") &&
                          card.metadata().at("analysis").is_object();
    const std::optional<ActionQueue> queue = HomeWidgetPreview::actionQueue(card);
    const bool hasQueue = queue && queue->hasRenderableContent();
    const bool rich = rows || stats || analysis || hasQueue;
    TileBodyChoice choice;
    switch (size) {
    case WidgetTileSize::small:
        if (hasQueue) {
            choice = {TileBody::rich, false, 3};
        }
        break;
    case WidgetTileSize::medium:
        if (rich) {
            choice = {TileBody::rich, true, 3};
        }
        break;
    case WidgetTileSize::large:
        if (rich) {
            choice = {TileBody::rich, true, 7};
        }
        break;
    }
    if (choice.body == TileBody::rich && maxItems) {
        choice.rowLimit = *maxItems;
    }
    return choice;
}

ShownRows shownRows(const QList<HomeWidgetPreviewItem>& items, int limit, qint64 remainder)
{
    QSet<QString> seen;
    QList<HomeWidgetPreviewItem> kept;
    for (const HomeWidgetPreviewItem& item : items) {
        if (!seen.contains(item.id())) {
            seen.insert(item.id());
            kept.append(item);
        }
    }
    ShownRows shown;
    const qsizetype cap = std::max(0, limit);
    shown.rows = kept.mid(0, cap);
    shown.notShown = remainder + std::max<qint64>(0, kept.size() - cap);
    return shown;
}

PreviewLeading resolveLeading(const HomeWidgetPreviewItem& item, bool hasAudioState)
{
    using namespace TileRulesDetail;
    PreviewLeading leading;
    if (item.marker()) {
        leading.tone = item.marker()->tone;
        return leading;
    }
    if (hasAudioState && metaTrue(item, "audioPlayable")) {
        leading.kind = LeadingKind::audio;
        return leading;
    }
    const auto iconFrom = [&leading](const std::optional<QString>& asset) {
        if (!asset) {
            return false;
        }
        leading.kind = LeadingKind::sourceIcon;
        leading.asset = *asset;
        return true;
    };
    if (const auto type = metaText(item, "contentType");
        type && iconFrom(contentTypeAsset(*type))) {
        return leading;
    }
    if (const auto source = metaText(item, "source"); source && iconFrom(sourceAsset(*source))) {
        return leading;
    }
    if (const auto platform = metaText(item, "platform");
        platform && iconFrom(platformAsset(*platform))) {
        return leading;
    }
    if (const auto eventType = metaText(item, "eventType")) {
        if (const std::optional<Timestamp> when = trailingTime(item)) {
            // A zoned value is held in UTC and a plain one in local time: the date is shown as
            // written, never moved into another zone.
            const QDateTime at =
                when->isUtc() ? QDateTime::fromMSecsSinceEpoch(when->toMillisSinceEpoch(), Qt::UTC)
                              : QDateTime::fromMSecsSinceEpoch(when->toMillisSinceEpoch());
            leading.kind = LeadingKind::dateChip;
            leading.month = at.date().month();
            leading.day = at.date().day();
            leading.warmAccent = warmEventType(*eventType);
            return leading;
        }
    }
    if (metaIsBool(item, "processed")) {
        if (const auto extension = fileExtension(item.title())) {
            leading.kind = LeadingKind::fileBadge;
            leading.extension = extension->toUpper();
            return leading;
        }
    }
    if (const auto priority = metaText(item, "priority")) {
        leading.tone = toneForPriority(*priority);
    } else if (item.trailing()) {
        leading.tone = item.trailing()->tone;
    }
    leading.inCardColour = leading.tone == PreviewTone::neutral;
    return leading;
}

PreviewTone toneForPriority(const QString& priority)
{
    const QString key = priority.toUpper();
    if (key == u"HIGH" || key == u"URGENT" || key == u"CRITICAL") {
        return PreviewTone::critical;
    }
    if (key == u"MEDIUM") {
        return PreviewTone::warning;
    }
    if (key == u"LOW") {
        return PreviewTone::success;
    }
    return PreviewTone::neutral;
}

std::optional<QString> fileExtension(const QString& title)
{
    const qsizetype dot = title.lastIndexOf(u'.');
    if (dot < 0 || dot == title.size() - 1) {
        return std::nullopt;
    }
    const QString extension = title.mid(dot + 1);
    if (extension.size() > 4) {
        return std::nullopt;
    }
    return extension;
}

QString monthAbbreviation(int month)
{
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    if (month < 1 || month > 12) {
        return {};
    }
    return QString::fromLatin1(kMonths[month - 1]);
}

QString relativeTime(qint64 s)
{
    constexpr qint64 kMinute = 60;
    constexpr qint64 kHour = 3600;
    constexpr qint64 kDay = 86400;
    constexpr qint64 kMonth = 2592000;
    if (s < 0) {
        const qint64 past = -s;
        if (past < kMinute) {
            return QStringLiteral("just now");
        }
        if (past < kHour) {
            return QString::number(past / kMinute) + QStringLiteral("m ago");
        }
        if (past < kDay) {
            return QString::number(past / kHour) + QStringLiteral("h ago");
        }
        if (past < kMonth) {
            return QString::number(past / kDay) + QStringLiteral("d ago");
        }
        return QString::number(past / kMonth) + QStringLiteral("mo ago");
    }
    if (s < kMinute) {
        return QStringLiteral("now");
    }
    if (s < kHour) {
        return QStringLiteral("in ") + QString::number(s / kMinute) + u'm';
    }
    if (s < kDay) {
        return QStringLiteral("in ") + QString::number(s / kHour) + u'h';
    }
    if (s < kMonth) {
        return QStringLiteral("in ") + QString::number(s / kDay) + u'd';
    }
    return QStringLiteral("in ") + QString::number(s / kMonth) + QStringLiteral("mo");
}

QString formatTrailing(const PreviewItemTrailing& trailing, const Timestamp& now)
{
    if (!trailing.value || trailing.value->is_null()) {
        return {};
    }
    if (trailing.kind == PreviewTrailingKind::time && trailing.value->is_string()) {
        const QString text = QString::fromStdString(trailing.value->get<std::string>());
        if (const std::optional<Timestamp> when = Timestamp::parseIso8601(text)) {
            // Whole seconds, cut towards zero.
            const qint64 micros = when->toMicrosSinceEpoch() - now.toMicrosSinceEpoch();
            return relativeTime(micros / 1000000);
        }
        return text;
    }
    return JsonRead::textForm(*trailing.value);
}

double meterFraction(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    return std::clamp(value, 0.0, 1.0);
}

QString meterPercentText(double value)
{
    return QString::number(std::llround(meterFraction(value) * 100)) + u'%';
}

QString formatDuration(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    const qint64 minutes = (seconds / 60) % 60;
    return QString::number(minutes) + u':' +
           QStringLiteral("%1").arg(seconds % 60, 2, 10, QChar(u'0'));
}

AudioProgress audioProgress(qint64 positionMs, qint64 durationMs)
{
    AudioProgress progress;
    progress.length = std::max<qint64>(0, durationMs);
    progress.position = std::clamp<qint64>(positionMs, 0, progress.length);
    return progress;
}

QString playbarReadText(const HomeWidgetPlaybar& playbar)
{
    QString text = QStringLiteral("Play or Read the ") + playbar.title + QStringLiteral(" Digest");
    if (!playbar.audioReady) {
        text += QStringLiteral("  (audio generating)");
    }
    return text;
}

QList<QList<int>> statGridRows(int statCount)
{
    const int count = std::clamp(statCount, 0, 4);
    const int columns = count == 1 ? 1 : 2;
    QList<QList<int>> rows;
    for (int i = 0; i < count; i += columns) {
        QList<int> row;
        for (int j = i; j < std::min(count, i + columns); ++j) {
            row.append(j);
        }
        rows.append(row);
    }
    return rows;
}

QString footerText(qint64 notShown)
{
    return QStringLiteral("and ") + QString::number(notShown) + QStringLiteral(" more");
}

QString moreSuggestionsText(int further)
{
    return TileRulesDetail::plural(further, QStringLiteral("more suggestion"));
}

std::optional<QString> itemCountSummary(int count)
{
    if (count == 0) {
        return std::nullopt;
    }
    return TileRulesDetail::plural(count, QStringLiteral("item"));
}

std::optional<QString> suggestionsSummary(const QList<SuggestedAction>& actions)
{
    if (actions.isEmpty()) {
        return std::nullopt;
    }
    if (actions.size() == 1) {
        return actions.first().title;
    }
    return actions.first().title + QStringLiteral("  ·  +") + QString::number(actions.size() - 1) +
           QStringLiteral(" more");
}

bool analysisHasContent(const std::optional<HomeWidgetAnalysis>& analysis)
{
    return analysis && (!analysis->bullets.isEmpty() ||
                        !analysis->headline.value_or(QString()).trimmed().isEmpty());
}

std::optional<int> sectionAfterTap(std::optional<int> open, int tapped)
{
    if (open == tapped && tapped != 0) {
        return 0;
    }
    return tapped;
}

std::optional<int> sectionAfterRebuild(std::optional<int> open, int count)
{
    if (count <= 0) {
        return std::nullopt;
    }
    if (open && *open >= count) {
        return 0;
    }
    return open;
}

double sectionBodyCap(double available, int sectionCount)
{
    return std::min(available, std::max(120.0, available - 56.0 * sectionCount));
}

} // namespace HomeTileRules
