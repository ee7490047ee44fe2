#include "utils/competitor_text.h"

#include <QHash>

#include <cmath>

namespace CompetitorText {

namespace {

QRegularExpression competitorPattern(const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

const QString kScheme = QStringLiteral("^https?://(www\\.)?");

} // namespace

const QList<PlatformSpec>& platformSpecs()
{
    static const QList<PlatformSpec> specs{
        {QStringLiteral("TWITTER"),
         QStringLiteral("https://x.com/"),
         QStringLiteral("nasa"),
         {competitorPattern(kScheme + QStringLiteral("(twitter\\.com|x\\.com)/"))}},
        {QStringLiteral("LINKEDIN"),
         QStringLiteral("https://linkedin.com/"),
         QStringLiteral("in/janedoe  \u00B7  company/acme"),
         {competitorPattern(kScheme + QStringLiteral("linkedin\\.com/")),
          competitorPattern(QStringLiteral("^(www\\.)?linkedin\\.com/"))}},
        {QStringLiteral("INSTAGRAM"),
         QStringLiteral("https://instagram.com/"),
         QStringLiteral("natgeo"),
         {competitorPattern(kScheme + QStringLiteral("instagram\\.com/"))}},
        {QStringLiteral("YOUTUBE"),
         QStringLiteral("https://youtube.com/@"),
         QStringLiteral("veritasium"),
         {competitorPattern(kScheme + QStringLiteral("youtube\\.com/(@|c/|channel/)?"))}},
        {QStringLiteral("TIKTOK"),
         QStringLiteral("https://tiktok.com/@"),
         QStringLiteral("duolingo"),
         {competitorPattern(kScheme + QStringLiteral("tiktok\\.com/@?"))}},
    };
    return specs;
}

QString normalizeHandle(const QString& text, const PlatformSpec& spec, bool keepTrailingSlash)
{
    QString handle = text.trimmed();
    for (const QRegularExpression& pattern : spec.patterns) {
        const QRegularExpressionMatch match = pattern.match(handle);
        if (match.hasMatch()) {
            handle.remove(match.capturedStart(), match.capturedLength());
        }
    }
    if (handle.startsWith(u'@')) {
        handle.remove(0, 1);
    }
    const qsizetype query = handle.indexOf(u'?');
    if (query >= 0) {
        handle.truncate(query);
    }
    const qsizetype fragment = handle.indexOf(u'#');
    if (fragment >= 0) {
        handle.truncate(fragment);
    }
    while (!keepTrailingSlash && handle.endsWith(u'/')) {
        handle.chop(1);
    }
    return handle;
}

QString initials(const QString& name)
{
    const QStringList words =
        name.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty() || words.first().isEmpty()) {
        return QStringLiteral("?");
    }
    QString letters = words.first().left(1);
    if (words.size() >= 2) {
        letters += words.last().left(1);
    }
    return letters.toUpper();
}

QString displayHandle(const QString& handle)
{
    for (const QLatin1String prefix : {QLatin1String("in/"), QLatin1String("company/")}) {
        if (handle.startsWith(prefix)) {
            return handle.mid(prefix.size());
        }
    }
    return handle;
}

QString externalUrl(const QString& platform, const QString& handle)
{
    if (handle.isEmpty()) {
        return {};
    }
    static const QHash<QString, QString> kBases{
        {QStringLiteral("TWITTER"), QStringLiteral("https://x.com/")},
        {QStringLiteral("LINKEDIN"), QStringLiteral("https://linkedin.com/")},
        {QStringLiteral("INSTAGRAM"), QStringLiteral("https://instagram.com/")},
        {QStringLiteral("YOUTUBE"), QStringLiteral("https://youtube.com/@")},
        {QStringLiteral("TIKTOK"), QStringLiteral("https://tiktok.com/@")},
        {QStringLiteral("REDDIT"), QStringLiteral("https://reddit.com/user/")}};
    const QString base = kBases.value(platform.toUpper());
    return base.isEmpty() ? QString() : base + handle;
}

QString platformLabel(const QString& platform)
{
    static const QHash<QString, QString> kLabels{
        {QStringLiteral("TWITTER"), QStringLiteral("X")},
        {QStringLiteral("LINKEDIN"), QStringLiteral("LinkedIn")},
        {QStringLiteral("FACEBOOK"), QStringLiteral("Facebook")},
        {QStringLiteral("INSTAGRAM"), QStringLiteral("Instagram")},
        {QStringLiteral("YOUTUBE"), QStringLiteral("YouTube")},
        {QStringLiteral("TIKTOK"), QStringLiteral("TikTok")},
        {QStringLiteral("REDDIT"), QStringLiteral("Reddit")}};
    return kLabels.value(platform.toUpper(), platform);
}

QString filterLabel(const QString& platform)
{
    static const QHash<QString, QString> kLabels{
        {QStringLiteral("ALL"), QStringLiteral("All")},
        {QStringLiteral("TWITTER"), QStringLiteral("X")},
        {QStringLiteral("YOUTUBE"), QStringLiteral("YouTube")},
        {QStringLiteral("NEWS"), QStringLiteral("News")}};
    return kLabels.value(platform, platform);
}

QString sourceLabel(const QString& source)
{
    static const QHash<QString, QString> kLabels{
        {QStringLiteral("NEW_TWEET"), QStringLiteral("Tweet")},
        {QStringLiteral("NEW_NEWS"), QStringLiteral("News mention")},
        {QStringLiteral("NEW_YOUTUBE_VIDEO"), QStringLiteral("YouTube video")}};
    return kLabels.value(source.toUpper(), QStringLiteral("Post"));
}

qint64 windowDays(qint64 hours)
{
    return static_cast<qint64>(std::llround(static_cast<double>(hours) / 24.0));
}

QString counted(qint64 count, const QString& singular)
{
    return QString::number(count) + u' ' + singular +
           (count == 1 ? QString() : QStringLiteral("s"));
}

QString activityAge(const Timestamp& time, const Timestamp& now)
{
    const qint64 seconds = (now.toMicrosSinceEpoch() - time.toMicrosSinceEpoch()) / 1000000;
    const qint64 minutes = seconds / 60;
    if (minutes < 1) {
        return QStringLiteral("just now");
    }
    if (minutes < 60) {
        return QString::number(minutes) + QStringLiteral("m ago");
    }
    const qint64 hours = minutes / 60;
    if (hours < 24) {
        return QString::number(hours) + QStringLiteral("h ago");
    }
    const qint64 days = hours / 24;
    if (days < 7) {
        return QString::number(days) + QStringLiteral("d ago");
    }
    const qint64 weeks = days / 7;
    if (weeks <= 4) {
        return QString::number(weeks) + QStringLiteral("w ago");
    }
    return QString::number(days / 30) + QStringLiteral("mo ago");
}

QString cutText(const QString& text, qsizetype limit)
{
    return text.size() > limit ? text.left(limit) + QStringLiteral("...") : text;
}

} // namespace CompetitorText
