#include "models/special_day.h"

#include "utils/json_read.h"

#include <QDate>
#include <QDateTime>

#include <nlohmann/json.hpp>

SpecialDayType specialDayTypeFromLabel(const QString& label)
{
    const QString key = label.toLower().trimmed();
    if (key == u"birthday") {
        return SpecialDayType::Birthday;
    }
    if (key == u"work anniversary") {
        return SpecialDayType::WorkAnniversary;
    }
    if (key == u"wedding anniversary") {
        return SpecialDayType::WeddingAnniversary;
    }
    return SpecialDayType::Other;
}

QString standardLabel(SpecialDayType value)
{
    switch (value) {
    case SpecialDayType::Birthday:
        return QStringLiteral("Birthday");
    case SpecialDayType::WorkAnniversary:
        return QStringLiteral("Work Anniversary");
    case SpecialDayType::WeddingAnniversary:
        return QStringLiteral("Wedding Anniversary");
    case SpecialDayType::Other:
        break;
    }
    return QStringLiteral("Other");
}

QString enumText(SpecialDayType value)
{
    switch (value) {
    case SpecialDayType::Birthday:
        return QStringLiteral("SpecialDayType.BIRTHDAY");
    case SpecialDayType::WorkAnniversary:
        return QStringLiteral("SpecialDayType.WORK_ANNIVERSARY");
    case SpecialDayType::WeddingAnniversary:
        return QStringLiteral("SpecialDayType.WEDDING_ANNIVERSARY");
    case SpecialDayType::Other:
        break;
    }
    return QStringLiteral("SpecialDayType.OTHER");
}

SpecialDay SpecialDay::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    (void)optionalText(json, "id");
    const QString label = optionalText(json, "label").value_or(QString());
    const SpecialDayType type = specialDayTypeFromLabel(label);
    const std::optional<Timestamp> date = Timestamp::parseIso8601(requiredText(json, "date"));
    if (!date) {
        throw JsonReadError(JsonReadError::Kind::Format, QStringLiteral("date"),
                            QStringLiteral("text is not an ISO-8601 date or date-time"));
    }
    return SpecialDay({
        .type = type,
        .customLabel = type == SpecialDayType::Other && !label.isEmpty()
                           ? std::optional<QString>(label)
                           : std::nullopt,
        .date = *date,
    });
}

nlohmann::ordered_json SpecialDay::toJson() const
{
    // toQDateTime() keeps the zone the date is held in, so a local date stays that date.
    const QDate day = m_f.date.toQDateTime().date();
    const QChar zero(u'0');
    auto json = nlohmann::ordered_json::object();
    json["label"] = JsonWrite::text(displayName());
    json["date"] = JsonWrite::text(QStringLiteral("%1-%2-%3")
                                       .arg(day.year(), 4, 10, zero)
                                       .arg(day.month(), 2, 10, zero)
                                       .arg(day.day(), 2, 10, zero));
    return json;
}

QString SpecialDay::displayName() const
{
    if (m_f.type == SpecialDayType::Other && m_f.customLabel && !m_f.customLabel->isEmpty()) {
        return *m_f.customLabel;
    }
    return standardLabel(m_f.type);
}
