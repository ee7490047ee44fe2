#include "state/reports/digest_rules.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace DigestRules {

QString typeLabel(const QString& digestType)
{
    if (digestType == u"EARLY_MORNING") {
        return u"Early Morning Brief"_s;
    }
    if (digestType == u"LATE_MORNING") {
        return u"Late Morning Brief"_s;
    }
    if (digestType == u"AFTERNOON") {
        return u"Afternoon Brief"_s;
    }
    if (digestType == u"EVENING") {
        return u"Evening Brief"_s;
    }
    return u"Daily Brief"_s;
}

QString formatDuration(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    return u"%1:%2"_s.arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

double sliderValue(qint64 positionMs, qint64 durationMs)
{
    if (durationMs < 1) {
        return 0.0;
    }
    return std::clamp(double(positionMs) / double(durationMs), 0.0, 1.0);
}

qint64 seekTarget(double value, qint64 durationMs)
{
    return std::llround(std::clamp(value, 0.0, 1.0) * double(durationMs));
}

QList<DateGroup> groupByDate(const QList<Digest>& digests)
{
    QList<DateGroup> groups;
    for (const Digest& digest : digests) {
        const QString label = digest.formattedDate();
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&label](const DateGroup& group) { return group.label == label; });
        if (it == groups.end()) {
            groups.append({label, {digest}});
        } else {
            it->digests.append(digest);
        }
    }
    return groups;
}

QString digestLocation(const QString& id)
{
    if (id.isEmpty() || id == u"." || id == u"..") {
        return {};
    }
    return u"/digest/"_s + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

} // namespace DigestRules
