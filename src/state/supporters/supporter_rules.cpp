#include "state/supporters/supporter_rules.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

namespace SupporterRules {

namespace {

using Json = nlohmann::ordered_json;

const QString kSensitive = QStringLiteral("SENSITIVE");
const QString kRegular = QStringLiteral("REGULAR");
const QString kFull = QStringLiteral("FULL");

qint64 wholeCount(const Json& map, const char* key)
{
    const auto found = map.find(key);
    if (found == map.end() || !found->is_number()) {
        return 0;
    }
    return found->is_number_float() ? qint64(std::trunc(found->get<double>()))
                                    : found->get<qint64>();
}

bool holdsFolded(const QString& text, const QString& lowerNeedle)
{
    return text.toLower().contains(lowerNeedle);
}

} // namespace

QString levelListLabel(SupportLevel level)
{
    switch (level) {
    case SupportLevel::sensitive:
        return QStringLiteral("Sensitive");
    case SupportLevel::full:
        return QStringLiteral("Full");
    case SupportLevel::regular:
        break;
    }
    return QStringLiteral("Regular");
}

QString statusLabel(SupporterStatus status)
{
    return supporterStatusWire(status);
}

QString levelForCategory(const QString& category)
{
    const QString upper = category.toUpper();
    if (upper == QLatin1String("I") || upper == kFull) {
        return kFull;
    }
    if (upper == kSensitive) {
        return kSensitive;
    }
    return kRegular;
}

QString editLevelLabel(const QString& wire)
{
    if (wire == kSensitive) {
        return QStringLiteral("Sensitive");
    }
    if (wire == kRegular) {
        return QStringLiteral("Regular");
    }
    if (wire == kFull) {
        return QStringLiteral("Full (Office)");
    }
    return wire;
}

QString editLevelDescription(const QString& wire)
{
    if (wire == kSensitive) {
        return QStringLiteral("Selective engagement on specific campaigns. Support only items "
                              "that personally resonate with you.");
    }
    if (wire == kRegular) {
        return QStringLiteral("Standard supporter access. Get notified about campaigns and "
                              "contribute when you can.");
    }
    if (wire == kFull) {
        return QStringLiteral("Full access and daily engagement. Active participation in all "
                              "leader activities.");
    }
    return {};
}

std::optional<QString> slugOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    const QUrl url(trimmed.startsWith(QLatin1String("http")) ? trimmed
                                                             : QStringLiteral("https://") + trimmed,
                   QUrl::StrictMode);
    if (url.isValid()) {
        QStringList segments;
        const QString path = url.path(QUrl::FullyEncoded);
        for (const QString& raw : path.split(QLatin1Char('/'))) {
            const QString segment = QUrl::fromPercentEncoding(raw.toUtf8());
            if (!segment.isEmpty()) {
                segments.append(segment);
            }
        }
        if (segments.size() >= 2 && (segments.first() == QLatin1String("support") ||
                                     segments.first() == QLatin1String("supporters"))) {
            return segments.at(1);
        }
        if (segments.size() == 1) {
            return segments.first();
        }
    }
    if (!trimmed.contains(QLatin1Char('/')) && !trimmed.contains(QLatin1Char('.'))) {
        return trimmed;
    }
    return std::nullopt;
}

LevelCounts levelCounts(const std::optional<JsonObject>& metadata, qint64 loaded)
{
    LevelCounts counts;
    const Json* byLevel = metadata ? metadata->find("byLevel") : nullptr;
    if (!byLevel || !byLevel->is_object()) {
        counts.total = loaded;
        return counts;
    }
    for (const auto& item : byLevel->items()) {
        counts.total += wholeCount(*byLevel, item.key().c_str());
    }
    counts.sensitive = wholeCount(*byLevel, "SENSITIVE");
    counts.regular = wholeCount(*byLevel, "REGULAR");
    counts.full = wholeCount(*byLevel, "FULL");
    return counts;
}

QString tagsFilterLabel(const QStringList& selected)
{
    if (selected.isEmpty()) {
        return QStringLiteral("All tags");
    }
    if (selected.size() == 1) {
        return selected.first();
    }
    return QStringLiteral("%1 tags").arg(selected.size());
}

QList<EnrichedSupporter> matchingSupporters(const QList<EnrichedSupporter>& all,
                                            const QString& search)
{
    if (search.isEmpty()) {
        return all;
    }
    const QString needle = search.toLower();
    QList<EnrichedSupporter> kept;
    for (const EnrichedSupporter& entry : all) {
        if (holdsFolded(entry.supporter().name(), needle) ||
            holdsFolded(entry.supporter().email(), needle)) {
            kept.append(entry);
        }
    }
    return kept;
}

QStringList tagSuggestions(const QStringList& known, const QString& typed,
                           const QStringList& carried)
{
    const QString query = typed.toLower().trimmed();
    QStringList suggestions;
    if (query.isEmpty()) {
        return suggestions;
    }
    for (const QString& tag : known) {
        if (holdsFolded(tag, query) && !carried.contains(tag)) {
            suggestions.append(tag);
        }
    }
    return suggestions;
}

QString joinedDate(const Timestamp& when)
{
    static const std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = when.toQDateTime().date();
    return QStringLiteral("%1 %2, %3")
        .arg(QLatin1String(kMonths.at(std::size_t(date.month() - 1))))
        .arg(date.day())
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString initialsOf(const QString& name)
{
    const QStringList words =
        name.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QString initials;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i) {
        initials += words.at(i).left(1);
    }
    return initials;
}

QString initialOf(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
}

QString joinedAgo(const Timestamp& since, const Timestamp& now)
{
    constexpr qint64 kHour = qint64(60) * 60 * 1000 * 1000;
    const qint64 elapsed = now.toMicrosSinceEpoch() - since.toMicrosSinceEpoch();
    const qint64 days = elapsed / (24 * kHour);
    if (days > 0) {
        return QStringLiteral("%1 days ago").arg(days);
    }
    const qint64 hours = elapsed / kHour;
    if (hours >= 1) {
        return QStringLiteral("%1 hours ago").arg(hours);
    }
    return QStringLiteral("Just now");
}

std::optional<SupporterStatus> statusForFilterKey(const QString& key)
{
    const QString lower = key.toLower();
    if (lower == QLatin1String("confirmed")) {
        return SupporterStatus::confirmed;
    }
    if (lower == QLatin1String("pending")) {
        return SupporterStatus::pending;
    }
    if (lower == QLatin1String("suspended")) {
        return SupporterStatus::suspended;
    }
    if (lower == QLatin1String("terminated")) {
        return SupporterStatus::terminated;
    }
    return std::nullopt;
}

std::optional<QByteArray> qrBytes(const QString& base64, bool cutDataUrl)
{
    QString text = base64;
    if (cutDataUrl && text.startsWith(QLatin1String("data:image"))) {
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        text = comma < 0 ? QString() : text.mid(comma + 1);
    }
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const auto decoded = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) {
        return std::nullopt;
    }
    return decoded.decoded;
}

QString errorMessage(const QString& error)
{
    return error.isEmpty() ? QStringLiteral("Something went wrong") : error;
}

} // namespace SupporterRules
