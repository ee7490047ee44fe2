#include "models/digest.h"

#include "utils/calendar_days.h"
#include "utils/json_read.h"

#include <QDateTime>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace {

const char* const kDigestMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

Digest Digest::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return Digest({
        .id = strictText(json, "id"),
        .userId = strictText(json, "userId"),
        .digestType = strictText(json, "digestType", QStringLiteral("MORNING")),
        .content = strictText(json, "content"),
        .audioUrl = optionalText(json, "audioUrl"),
        .summary = optionalText(json, "summary"),
        .createdAt = strictTime(json, "createdAt").value_or(Timestamp::now()),
        .updatedAt = strictTime(json, "updatedAt"),
    });
}

nlohmann::ordered_json Digest::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["userId"] = JsonWrite::text(m_f.userId);
    json["digestType"] = JsonWrite::text(m_f.digestType);
    json["content"] = JsonWrite::text(m_f.content);
    json["audioUrl"] = JsonWrite::text(m_f.audioUrl);
    json["summary"] = JsonWrite::text(m_f.summary);
    json["createdAt"] = JsonWrite::time(m_f.createdAt);
    json["updatedAt"] = JsonWrite::time(m_f.updatedAt);
    return json;
}

bool Digest::hasAudio() const
{
    return m_f.audioUrl && !m_f.audioUrl->isEmpty();
}

QString Digest::timeOfDay() const
{
    const QTime time = m_f.createdAt.toQDateTime().time();
    const int hour = time.hour();
    const int clockHour = hour % 12 == 0 ? 12 : hour % 12;
    return QString::number(clockHour) + QLatin1Char(':') +
           QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')) +
           (hour < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString Digest::formattedDate() const
{
    const qint64 days = calendarDaysBetween(m_f.createdAt, Timestamp::now());
    if (days == 0) {
        return QStringLiteral("Today");
    }
    if (days == 1) {
        return QStringLiteral("Yesterday");
    }
    const QDate date = m_f.createdAt.toQDateTime().toLocalTime().date();
    return QLatin1String(kDigestMonths[date.month() - 1]) + QLatin1Char(' ') +
           QString::number(date.day());
}

QString Digest::contentPreview() const
{
    if (m_f.content.isEmpty()) {
        return {};
    }
    static const QRegularExpression heading(QStringLiteral("#{1,6}\\s"));
    static const QRegularExpression emphasis(QStringLiteral("\\*{1,2}"));
    static const QRegularExpression code(QStringLiteral("`{1,3}"));
    static const QRegularExpression link(QStringLiteral("\\[([^\\]]*)\\]\\([^)]*\\)"));
    static const QRegularExpression lineFeeds(QStringLiteral("\n+"));
    QString text = m_f.content;
    text.remove(heading);
    text.remove(emphasis);
    text.remove(code);
    text.replace(link, QStringLiteral("\\1"));
    text.replace(lineFeeds, QStringLiteral(" "));
    text = text.trimmed();
    if (text.size() > 100) {
        return text.left(100) + QStringLiteral("...");
    }
    return text;
}
