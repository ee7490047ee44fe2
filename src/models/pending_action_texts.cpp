#include "models/pending_action_texts.h"

#include "models/pending_action_record.h"
#include "utils/clock.h"
#include "utils/timestamp.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace PendingActionTexts {

namespace {

const QString kMinusSignForTexts = QStringLiteral("\u2212");

const Json* presentForTexts(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

QString textOrEmptyForTexts(const std::optional<QString>& value)
{
    return value.value_or(QString());
}

} // namespace

double toDouble(const Json& value)
{
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_string()) {
        bool ok = false;
        const double parsed =
            QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        return ok && std::isfinite(parsed) ? parsed : 0.0;
    }
    return 0.0;
}

QString withThousandsSeparators(qint64 whole)
{
    const QString digits = QString::number(whole);
    QString out;
    const int size = int(digits.size());
    for (int i = 0; i < size; ++i) {
        if (i > 0 && (size - i) % 3 == 0) {
            out += QLatin1Char(',');
        }
        out += digits.at(i);
    }
    return out;
}

QString formatBudget(const QString& currency, double amount)
{
    const QString prefix =
        currency.toUpper() == QLatin1String("USD") ? QStringLiteral("$") : QString();
    const QString sign = amount < 0 ? QStringLiteral("-") : QString();
    const double size = std::fabs(amount);
    const double whole = std::trunc(size);
    QString number;
    if (size - whole > 0.001) {
        const auto cents = qint64(std::llround(size * 100.0));
        number = withThousandsSeparators(cents / 100) + QLatin1Char('.') +
                 QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    } else {
        number = withThousandsSeparators(qint64(whole));
    }
    return prefix + sign + number + QStringLiteral("/day");
}

QString adPlatformLabel(const QString& code)
{
    static const QList<std::pair<const char*, const char*>> labels{
        {"META", "Meta Ads"},         {"GOOGLE", "Google Ads"}, {"LINKEDIN", "LinkedIn Ads"},
        {"SNAPCHAT", "Snapchat Ads"}, {"TIKTOK", "TikTok Ads"},
    };
    for (const auto& [key, label] : labels) {
        if (code == QLatin1String(key)) {
            return QString::fromLatin1(label);
        }
    }
    return code;
}

QString truncate(const QString& text)
{
    if (text.size() <= 80) {
        return text;
    }
    QString head = text.left(79);
    while (!head.isEmpty() && head.back().isSpace()) {
        head.chop(1);
    }
    return head + QStringLiteral("…");
}

QString adSetName(const QString& name, const QString& id)
{
    if (!name.isEmpty()) {
        return name;
    }
    if (id.size() < 4) {
        return QStringLiteral("Ad set");
    }
    return QStringLiteral("Ad set ") + id.right(4);
}

Chip shiftChip(double current, double proposed)
{
    const double change = proposed - current;
    const QString sign = change >= 0 ? QStringLiteral("+") : kMinusSignForTexts;
    QString label;
    if (current > 0) {
        label = sign + QString::number(std::llround(std::fabs(change) / current * 100.0)) +
                QLatin1Char('%');
    } else {
        label = sign + QLatin1Char('$') + QString::number(std::fabs(change), 'f', 2);
    }
    const Tone tone = change > 0 ? Tone::success : change < 0 ? Tone::warning : Tone::neutral;
    return {label, tone};
}

Chip spendDeltaChip(double current, double proposed)
{
    if (current > 0) {
        const auto percent = qint64(std::llround((proposed - current) / current * 100.0));
        if (percent == 0) {
            return {QStringLiteral("No change"), Tone::neutral};
        }
        if (percent < 0) {
            return {kMinusSignForTexts + QString::number(-percent) + QLatin1Char('%'),
                    Tone::warning};
        }
        return {QLatin1Char('+') + QString::number(percent) + QLatin1Char('%'), Tone::success};
    }
    if (proposed > 0) {
        return {QStringLiteral("New"), Tone::success};
    }
    return {QStringLiteral("No change"), Tone::neutral};
}

QString shiftKindLabel(const QString& kind)
{
    if (kind == QLatin1String("within-campaign")) {
        return QStringLiteral("Within-campaign reallocation");
    }
    if (kind == QLatin1String("cross-campaign")) {
        return QStringLiteral("Cross-campaign shift");
    }
    return QStringLiteral("Budget shift");
}

QString stringifyPayload(const Json* payload)
{
    if (!payload || payload->is_null()) {
        return QStringLiteral("(no payload)");
    }
    if (payload->is_string()) {
        return QString::fromStdString(payload->get<std::string>());
    }
    if (payload->is_object()) {
        QStringList lines;
        for (const auto& [key, value] : payload->items()) {
            lines.append(QString::fromStdString(key) + QStringLiteral(": ") +
                         PendingActionRecord::textForm(value));
        }
        return lines.join(QLatin1Char('\n'));
    }
    return PendingActionRecord::textForm(*payload);
}

QString humanizeReviewDate(const QString& text)
{
    const std::optional<Timestamp> time = Timestamp::parseIso8601(text.trimmed());
    if (!time) {
        return text;
    }
    const qint64 elapsed = Clock::nowMicros() - time->toMicrosSinceEpoch();
    constexpr qint64 minute = 60LL * 1000 * 1000;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 day = 24 * hour;
    if (elapsed < 7 * day) {
        if (elapsed >= day) {
            return QString::number(elapsed / day) + QStringLiteral("d ago");
        }
        if (elapsed >= hour) {
            return QString::number(elapsed / hour) + QStringLiteral("h ago");
        }
        if (elapsed < minute) {
            return QStringLiteral("just now");
        }
        return QString::number(elapsed / minute) + QStringLiteral("m ago");
    }
    const QDate date = time->toLocal().toQDateTime().toLocalTime().date();
    return QString::number(date.year()) + QLatin1Char('-') +
           QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) + QLatin1Char('-') +
           QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString humanizeEmailClassification(const QString& code)
{
    const QString lower = code.toLower();
    if (lower.isEmpty()) {
        return code;
    }
    return lower.left(1).toUpper() + lower.mid(1).replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString composeEmailSenderLine(const QString& name, const QString& organization)
{
    if (name.isEmpty()) {
        return organization;
    }
    if (!organization.isEmpty()) {
        return name + QStringLiteral(" at ") + organization;
    }
    return name;
}

std::optional<qint64> intFromPayload(const Json* value)
{
    if (!value) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        return value->get<qint64>();
    }
    if (value->is_number_float()) {
        const double number = value->get<double>();
        if (!std::isfinite(number) || std::fabs(number) > 9.0e18) {
            return std::nullopt;
        }
        return qint64(std::trunc(number));
    }
    if (value->is_string()) {
        bool ok = false;
        const qint64 parsed = QString::fromStdString(value->get<std::string>()).toLongLong(&ok);
        if (ok) {
            return parsed;
        }
    }
    return std::nullopt;
}

std::optional<double> confidenceFromPayload(const Json* value)
{
    if (!value) {
        return std::nullopt;
    }
    std::optional<double> number;
    if (value->is_number()) {
        number = value->get<double>();
    } else if (value->is_string()) {
        bool ok = false;
        const double parsed =
            QString::fromStdString(value->get<std::string>()).trimmed().toDouble(&ok);
        if (ok) {
            number = parsed;
        }
    }
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return std::clamp(*number, 0.0, 1.0);
}

std::optional<QString> threadCountLine(const Json* value)
{
    const qint64 count = intFromPayload(value).value_or(0);
    if (count <= 0) {
        return std::nullopt;
    }
    if (count == 1) {
        return QStringLiteral("1 earlier message in this thread");
    }
    return QString::number(count) + QStringLiteral(" earlier messages in this thread");
}

QString starLine(std::optional<qint64> rating)
{
    if (!rating) {
        return QStringLiteral("—");
    }
    const qint64 filled = std::clamp<qint64>(*rating, 0, 1000);
    const qint64 hollow = std::clamp<qint64>(5 - *rating, 0, 1000);
    return QString(QChar(0x2605)).repeated(int(filled)) +
           QString(QChar(0x2606)).repeated(int(hollow));
}

QString humanizeReviewProvider(const QString& code)
{
    static const QList<std::pair<const char*, const char*>> names{
        {"google_business_profile", "Google"},
        {"app_store_connect", "App Store"},
        {"google_play_console", "Play Store"},
        {"amazon_seller_central", "Amazon"},
    };
    for (const auto& [key, name] : names) {
        if (code == QLatin1String(key)) {
            return QString::fromLatin1(name);
        }
    }
    return code.isEmpty() ? QStringLiteral("Review") : code;
}

std::optional<QString> surfaceLabel(const QString& surface)
{
    const QString lower = surface.toLower();
    if (lower == QLatin1String("ios")) {
        return QStringLiteral("iOS");
    }
    if (lower == QLatin1String("android")) {
        return QStringLiteral("Android");
    }
    return std::nullopt;
}

QString messageModeLabel(const QString& mode)
{
    if (mode == QLatin1String("freeform")) {
        return QStringLiteral("Freeform reply (within 24h window)");
    }
    if (mode == QLatin1String("template-required")) {
        return QStringLiteral("Template required (outside 24h window)");
    }
    if (mode == QLatin1String("window-closed")) {
        return QStringLiteral("Window closed");
    }
    return mode;
}

QString commentAuthorLine(const QString& name, const QString& handle)
{
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d+$"));
    if (!handle.isEmpty() && handle != name && !digitsOnly.match(handle).hasMatch()) {
        return name.isEmpty() ? QStringLiteral("@") + handle
                              : name + QStringLiteral(" · @") + handle;
    }
    return name;
}

QStringList asStringList(const Json* value)
{
    QStringList out;
    if (!value || !value->is_array()) {
        return out;
    }
    for (const Json& item : *value) {
        const QString text = item.is_null() ? QString() : PendingActionRecord::textForm(item);
        if (!text.isEmpty()) {
            out.append(text);
        }
    }
    return out;
}

CalendarEvent conflictEvent(const Json& value, const QString& fallbackTitle)
{
    const Json event = value.is_object() ? value : Json::object();
    using PendingActionRecord::firstPresent;
    return {
        firstPresent(event, {"title", "summary"}).value_or(fallbackTitle),
        textOrEmptyForTexts(firstPresent(event, {"organizer", "organizerEmail"})),
        textOrEmptyForTexts(firstPresent(event, {"startTime", "proposedTime", "when"})),
        textOrEmptyForTexts(firstPresent(event, {"duration", "durationLabel"})),
    };
}

CalendarEvent existingConflictEvent(const Json& payload)
{
    using PendingActionRecord::firstPresent;
    const Json* existing = presentForTexts(payload, "existingEvent");
    if (existing && existing->is_object()) {
        return conflictEvent(*existing, QStringLiteral("Event"));
    }
    const Json* conflicts = presentForTexts(payload, "conflictsWith");
    if (conflicts && conflicts->is_array() && !conflicts->empty()) {
        const Json& first = conflicts->front();
        if (first.is_object()) {
            return {
                firstPresent(first, {"title"}).value_or(QStringLiteral("Existing event")),
                textOrEmptyForTexts(firstPresent(first, {"organizer"})),
                textOrEmptyForTexts(firstPresent(first, {"startTime", "startDate", "when"})),
                textOrEmptyForTexts(firstPresent(first, {"duration", "durationLabel"})),
            };
        }
        return {first.is_null() ? QString() : PendingActionRecord::textForm(first), {}, {}, {}};
    }
    return {};
}

QStringList conflictTitles(const Json* value)
{
    QStringList out;
    if (!value || !value->is_array()) {
        return out;
    }
    for (const Json& item : *value) {
        if (item.is_object()) {
            const QString title = PendingActionRecord::text(item, "title");
            out.append(title.isEmpty() ? QStringLiteral("(untitled)") : title);
        } else if (item.is_string() && !item.get<std::string>().empty()) {
            out.append(QString::fromStdString(item.get<std::string>()));
        }
    }
    return out;
}

Chip suggestedActionChip(const QString& code)
{
    if (code == QLatin1String("accept")) {
        return {QStringLiteral("Accept"), Tone::success};
    }
    if (code == QLatin1String("decline")) {
        return {QStringLiteral("Decline"), Tone::warning};
    }
    if (code == QLatin1String("propose_alternative") || code == QLatin1String("propose_new_time")) {
        return {QStringLiteral("Propose a different time"), Tone::info};
    }
    if (code == QLatin1String("keep_new") || code == QLatin1String("keep_new_decline_existing")) {
        return {QStringLiteral("Keep the new invite, decline the existing one"), Tone::info};
    }
    if (code == QLatin1String("keep_existing") ||
        code == QLatin1String("keep_existing_decline_new")) {
        return {QStringLiteral("Keep the existing event, decline the new invite"), Tone::neutral};
    }
    if (code == QLatin1String("tentative")) {
        return {QStringLiteral("Tentatively accept"), Tone::neutral};
    }
    if (code.isEmpty()) {
        return {QStringLiteral("Awaiting your call"), Tone::neutral};
    }
    return {code, Tone::neutral};
}

std::optional<QString> conflictChipLabel(const QStringList& titles)
{
    if (titles.isEmpty()) {
        return std::nullopt;
    }
    if (titles.size() == 1) {
        return QStringLiteral("Conflicts with: ") + titles.first();
    }
    return QStringLiteral("Conflicts with ") + QString::number(titles.size()) +
           QStringLiteral(" events");
}

} // namespace PendingActionTexts
