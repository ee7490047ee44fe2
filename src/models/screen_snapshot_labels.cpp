#include "models/screen_snapshot_labels.h"

#include "models/home_widget_preview_item.h"
#include "models/screen_snapshot_module.h"
#include "utils/json_read.h"
#include "utils/timestamp.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace {

const QHash<QString, QString>& knownSources()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("dashboard"), QStringLiteral("dashboard snapshot")},
        {QStringLiteral("tasks.list"), QStringLiteral("tasks snapshot")},
        {QStringLiteral("goals.list"), QStringLiteral("goals snapshot")},
        {QStringLiteral("decisions.list"), QStringLiteral("decisions snapshot")},
        {QStringLiteral("subjects.list"), QStringLiteral("subjects snapshot")},
        {QStringLiteral("input_streams.list"), QStringLiteral("sources snapshot")},
        {QStringLiteral("inputStreams.list"), QStringLiteral("sources snapshot")},
        {QStringLiteral("notes.list"), QStringLiteral("notes snapshot")},
        {QStringLiteral("messaging.list"), QStringLiteral("messaging snapshot")},
        {QStringLiteral("updates.list"), QStringLiteral("updates snapshot")},
        {QStringLiteral("reviews.list"), QStringLiteral("reviews snapshot")},
        {QStringLiteral("ads.list"), QStringLiteral("ads snapshot")},
        {QStringLiteral("mentions.list"), QStringLiteral("mentions snapshot")},
        {QStringLiteral("strategies.list"), QStringLiteral("strategies snapshot")},
        {QStringLiteral("reports.list"), QStringLiteral("reports snapshot")},
        {QStringLiteral("calendar.events"), QStringLiteral("calendar snapshot")},
        {QStringLiteral("analytics.dashboard"), QStringLiteral("analytics snapshot")},
        {QStringLiteral("audit.dashboard"), QStringLiteral("audit snapshot")},
        {QStringLiteral("tasks.detail"), QStringLiteral("this task")},
        {QStringLiteral("goals.detail"), QStringLiteral("this goal")},
        {QStringLiteral("subjects.detail"), QStringLiteral("this subject")},
        {QStringLiteral("decisions.detail"), QStringLiteral("this rule")},
        {QStringLiteral("notes.detail"), QStringLiteral("this note")},
        {QStringLiteral("strategies.detail"), QStringLiteral("this strategy")},
        {QStringLiteral("reports.detail"), QStringLiteral("this report")},
        {QStringLiteral("reviews.detail"), QStringLiteral("this review")},
        {QStringLiteral("updates.detail"), QStringLiteral("this update")},
        {QStringLiteral("digests.detail"), QStringLiteral("this digest")},
        {QStringLiteral("contacts.detail"), QStringLiteral("this contact")},
        {QStringLiteral("contact_lists.detail"), QStringLiteral("this contact list")},
        {QStringLiteral("audit.detail"), QStringLiteral("this audit")},
        {QStringLiteral("competitors.detail"), QStringLiteral("this competitor")},
        {QStringLiteral("tracked_pages.detail"), QStringLiteral("this tracked page")},
        {QStringLiteral("pending_actions.detail"), QStringLiteral("this approval")},
        {QStringLiteral("broadcasts.detail"), QStringLiteral("this broadcast")},
        {QStringLiteral("team.detail"), QStringLiteral("this team member")},
        {QStringLiteral("restaurant_floor.detail"), QStringLiteral("this floor zone")},
        {QStringLiteral("retail_floor.detail"), QStringLiteral("this floor zone")},
    };
    return table;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString clockText(const QTime& time)
{
    return twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute());
}

// A preview value as one line, or nothing for blank text, lists, maps and null.
std::optional<QString> scalarText(const nlohmann::ordered_json& value)
{
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>());
        if (text.trimmed().isEmpty()) {
            return std::nullopt;
        }
        return text;
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (value.is_number()) {
        return QString::fromStdString(value.dump());
    }
    return std::nullopt;
}

} // namespace

namespace ScreenSnapshotLabels {

QString sourceLabel(const QString& source)
{
    const auto known = knownSources().constFind(source);
    if (known != knownSources().constEnd()) {
        return *known;
    }
    static const QString kDetail = QStringLiteral(".detail");
    if (source.endsWith(kDetail)) {
        QString noun = source.chopped(kDetail.size());
        if (noun.endsWith(QLatin1Char('s'))) {
            noun.chop(1);
        }
        return QStringLiteral("this ") + noun.replace(QLatin1Char('_'), QLatin1Char(' '));
    }
    static const QRegularExpression kSuffix(QStringLiteral("\\.(list|dashboard|events)$"));
    QString noun = source;
    noun.remove(kSuffix);
    return noun.replace(QLatin1Char('_'), QLatin1Char(' ')) + QStringLiteral(" snapshot");
}

QString formatCapturedAt(const QString& capturedAt, const Timestamp& now)
{
    if (capturedAt.isEmpty()) {
        return QStringLiteral("just now");
    }
    const std::optional<Timestamp> parsed = Timestamp::parseIso8601(capturedAt);
    if (!parsed) {
        return capturedAt;
    }
    const QDateTime moment = parsed->toLocal().toQDateTime();
    const QDateTime current = now.toLocal().toQDateTime();
    const QString time = clockText(moment.time());
    if (moment.date() == current.date()) {
        return QStringLiteral("today, ") + time;
    }
    if (moment.date() == current.addSecs(-24 * 3600).date()) {
        return QStringLiteral("yesterday, ") + time;
    }
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return twoDigits(moment.date().day()) + QLatin1Char(' ') +
           QLatin1String(kMonths[moment.date().month() - 1]) + QLatin1Char(' ') + time;
}

QString headerText(const QString& source, const QString& capturedAt, const Timestamp& now)
{
    return QStringLiteral("Started from ") + sourceLabel(source) + QStringLiteral(" at ") +
           formatCapturedAt(capturedAt, now);
}

QStringList previewLines(const ScreenSnapshotModule& module)
{
    const nlohmann::ordered_json& envelope = module.envelope().json();
    QStringList lines;
    const auto items = envelope.find("previewItems");
    if (items != envelope.end() && items->is_array()) {
        for (const auto& element : *items) {
            if (!element.is_object()) {
                continue;
            }
            std::optional<HomeWidgetPreviewItem> item;
            try {
                item = HomeWidgetPreviewItem::fromJson(element);
            } catch (const JsonReadError&) {
                // A malformed row is left out; the others still show.
                continue;
            }
            const QString title = item->title().trimmed();
            if (title.isEmpty()) {
                continue;
            }
            const QString subtitle = item->subtitle().value_or(QString()).trimmed();
            lines.append(subtitle.isEmpty() ? title : title + QStringLiteral(" — ") + subtitle);
        }
        if (!lines.isEmpty()) {
            return lines;
        }
    }
    for (auto it = envelope.begin(); it != envelope.end(); ++it) {
        if (it.key() == "id" || it.key() == "previewItems") {
            continue;
        }
        const std::optional<QString> value = scalarText(it.value());
        if (!value) {
            continue;
        }
        lines.append(lines.isEmpty()
                         ? *value
                         : QString::fromStdString(it.key()) + QStringLiteral(": ") + *value);
    }
    return lines;
}

QString expandToggleLabel(int hiddenCount, bool expanded)
{
    return (expanded ? QStringLiteral("Hide ") : QStringLiteral("Show ")) +
           QString::number(hiddenCount) + QStringLiteral(" more");
}

} // namespace ScreenSnapshotLabels
