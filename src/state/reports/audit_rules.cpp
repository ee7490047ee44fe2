#include "state/reports/audit_rules.h"

#include <QDateTime>
#include <QLocale>
#include <QUrl>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace AuditRules {

std::optional<QString> text(const nlohmann::ordered_json& json, const char* key)
{
    if (!json.is_object()) {
        return std::nullopt;
    }
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

std::vector<nlohmann::ordered_json> objects(const nlohmann::ordered_json& json, const char* key)
{
    std::vector<nlohmann::ordered_json> items;
    if (!json.is_object()) {
        return items;
    }
    const auto it = json.find(key);
    if (it == json.end() || !it->is_array()) {
        return items;
    }
    for (const auto& item : *it) {
        if (item.is_object()) {
            items.push_back(item);
        }
    }
    return items;
}

nlohmann::ordered_json object(const nlohmann::ordered_json& json, const char* key)
{
    if (!json.is_object()) {
        return nullptr;
    }
    const auto it = json.find(key);
    return it != json.end() && it->is_object() ? *it : nlohmann::ordered_json();
}

bool hasUserData(const nlohmann::ordered_json& analysis, const char* key, const QString& userId)
{
    if (!analysis.is_object()) {
        return false;
    }
    const auto it = analysis.find(key);
    return it != analysis.end() && it->is_object() && it->contains(userId.toStdString());
}

namespace {

double numberAt(const nlohmann::ordered_json& json, const char* key)
{
    const auto it = json.find(key);
    return it != json.end() && it->is_number() ? it->get<double>() : 0.0;
}

} // namespace

SentimentSplit sentimentSplit(const nlohmann::ordered_json& breakdown)
{
    SentimentSplit split;
    if (!breakdown.is_object()) {
        return split;
    }
    const double positive = numberAt(breakdown, "positive");
    const double neutral = numberAt(breakdown, "neutral");
    const double negative = numberAt(breakdown, "negative");
    const double total = positive + neutral + negative;
    if (total == 0 || !std::isfinite(total)) {
        return split;
    }
    split.shown = true;
    // std::round takes halves away from zero.
    split.positiveShare = static_cast<int>(std::round(100 * positive / total));
    split.neutralShare = static_cast<int>(std::round(100 * neutral / total));
    split.negativeShare = static_cast<int>(std::round(100 * negative / total));
    split.positiveLegend = std::llround(positive);
    split.neutralLegend = std::llround(neutral);
    split.negativeLegend = std::llround(negative);
    return split;
}

QString postExcerpt(const QString& content)
{
    return content.size() > 100 ? content.left(100) + u"..."_s : content;
}

QStringList tabLabels(const AuditReport& report)
{
    const QStringList& ids = report.fields().auditedUserIds;
    if (!report.isCompleted() || !report.fields().aiAnalysis || ids.size() <= 1) {
        return {};
    }
    QStringList labels{u"Overview"_s};
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i == 0) {
            labels.append(u"You"_s);
        } else {
            labels.append(report.fields().auditedUsers.value(ids.at(i), u"Competitor %1"_s.arg(i)));
        }
    }
    return labels;
}

StatusTone statusTone(const QString& status)
{
    if (status == u"COMPLETED") {
        return StatusTone::good;
    }
    if (status == u"FAILED") {
        return StatusTone::bad;
    }
    return StatusTone::watch;
}

QString statusWord(const QString& status)
{
    switch (statusTone(status)) {
    case StatusTone::good:
        return u"Completed"_s;
    case StatusTone::bad:
        return u"Failed"_s;
    case StatusTone::watch:
        break;
    }
    return u"Processing"_s;
}

QString cardPeriod(const AuditReport& report)
{
    const QLocale c = QLocale::c();
    const QDateTime start = report.fields().startDate.toQDateTime();
    const QDateTime end = report.fields().endDate.toQDateTime();
    return c.toString(start, u"MMM d"_s) + u" \u2014 "_s + c.toString(end, u"MMM d"_s) + u", "_s +
           QString::number(end.date().year());
}

std::optional<QString> userCountLabel(const AuditReport& report)
{
    if (report.fields().userCount <= 1) {
        return std::nullopt;
    }
    return u"%1 users"_s.arg(report.fields().userCount);
}

std::optional<qint64> presetSeconds(const QString& preset)
{
    if (preset == u"7d") {
        return 604800;
    }
    if (preset == u"14d") {
        return 1209600;
    }
    if (preset == u"30d") {
        return 2592000;
    }
    return std::nullopt;
}

QString reportLocation(const QString& reportId)
{
    if (reportId.isEmpty() || reportId == u"." || reportId == u"..") {
        return {};
    }
    return u"/audit/"_s + QString::fromLatin1(QUrl::toPercentEncoding(reportId));
}

} // namespace AuditRules
