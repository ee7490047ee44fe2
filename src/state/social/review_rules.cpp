#include "state/social/review_rules.h"

#include "utils/format_utils.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ReviewRules {

namespace {

bool reviewBlank(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

std::string reviewUtf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

const QList<std::pair<QString, QString>>& stateOptions()
{
    static const QList<std::pair<QString, QString>> options{{u"drafted"_s, u"Drafted"_s},
                                                            {u"replied"_s, u"Replied"_s},
                                                            {u"new"_s, u"New"_s},
                                                            {u"all"_s, u"All"_s}};
    return options;
}

QString stateLabel(const QString& state)
{
    for (const auto& [key, label] : stateOptions()) {
        if (key == state) {
            return label;
        }
    }
    return u"Drafted"_s;
}

std::pair<QString, std::optional<QString>> emptyState(const QString& state)
{
    if (state == u"replied") {
        return {u"No replies sent yet"_s, u"Once you approve a reply, it shows up here."_s};
    }
    if (state == u"new") {
        return {u"No new reviews"_s, u"Quiet on the review front \u2014 I'll surface the next one "
                                     u"as soon as it lands."_s};
    }
    if (state == u"all") {
        return {u"No reviews this week"_s, std::nullopt};
    }
    return {u"No drafts waiting on you"_s,
            u"I'll line one up here the moment a review needs your sign-off."_s};
}

const QList<std::pair<QString, QString>>& providerOptions()
{
    static const QList<std::pair<QString, QString>> options{
        {u"google_business_profile"_s, u"Google Business Profile"_s},
        {u"app_store_connect"_s, u"App Store"_s},
        {u"google_play_console"_s, u"Play Store"_s}};
    return options;
}

std::optional<QString> providerLabel(const QString& provider)
{
    for (const auto& [key, label] : providerOptions()) {
        if (key == provider) {
            return label;
        }
    }
    return std::nullopt;
}

QString providerFilterLabel(const std::optional<QString>& provider)
{
    if (!provider) {
        return u"All providers"_s;
    }
    return providerLabel(*provider).value_or(*provider);
}

QString ratingFilterLabel(const std::optional<int>& rating)
{
    return rating ? u"%1-star"_s.arg(*rating) : u"Any rating"_s;
}

QString rowState(const Review& review)
{
    if (review.hasVendorResponse()) {
        return u"replied"_s;
    }
    return review.draft ? u"drafted"_s : u"new"_s;
}

QString starTileText(qint64 rating)
{
    const qint64 n = std::clamp<qint64>(rating, 0, 5);
    return n == 0 ? u"\u2014"_s : u"%1\u2605"_s.arg(n);
}

Tone starTileTone(qint64 rating)
{
    if (rating >= 4) {
        return Tone::success;
    }
    if (rating == 1 || rating == 2) {
        return Tone::critical;
    }
    return Tone::neutral;
}

QString rowTitle(const Review& review)
{
    if (!reviewBlank(review.title)) {
        return review.title->trimmed();
    }
    if (!review.subjectName.trimmed().isEmpty()) {
        return review.subjectName.trimmed();
    }
    return providerLabel(review.provider).value_or(u"Review"_s);
}

QString rowAge(const Review& review)
{
    return FormatUtils::formatRelativeTime(review.vendorUpdatedAt ? review.vendorUpdatedAt
                                                                  : review.vendorCreatedAt);
}

QString rowSubtitle(const Review& review)
{
    const QString author = review.authorName.value_or(QString()).trimmed();
    const QString age = rowAge(review);
    if (!author.isEmpty() && !age.isEmpty()) {
        return author + u" \u00B7 "_s + age;
    }
    if (!author.isEmpty()) {
        return author;
    }
    return age;
}

QString excerpt(const QString& body)
{
    static const QRegularExpression runs(u"\\s+"_s);
    QString folded = body;
    folded.replace(runs, u" "_s);
    folded = folded.trimmed();
    if (folded.size() <= 80) {
        return folded;
    }
    QString cut = folded.left(80);
    while (!cut.isEmpty() && cut.back().isSpace()) {
        cut.chop(1);
    }
    return cut + u"\u2026"_s;
}

std::optional<std::pair<QString, Tone>> rowChip(const Review& review)
{
    if (review.draft) {
        return std::pair{u"Reply drafted"_s, Tone::info};
    }
    if (review.hasVendorResponse()) {
        return std::pair{u"Replied"_s, Tone::success};
    }
    return std::nullopt;
}

QString listSummary(const QList<Review>& reviews)
{
    if (reviews.isEmpty()) {
        return u"No reviews to show."_s;
    }
    int drafted = 0;
    int replied = 0;
    for (const Review& review : reviews) {
        const QString state = rowState(review);
        drafted += state == u"drafted" ? 1 : 0;
        replied += state == u"replied" ? 1 : 0;
    }
    const QString head = u"%1 reviews"_s.arg(reviews.size());
    if (drafted == 0 && replied == 0) {
        return head;
    }
    QStringList parts;
    if (drafted > 0) {
        parts.append(u"%1 drafted"_s.arg(drafted));
    }
    if (replied > 0) {
        parts.append(u"%1 replied"_s.arg(replied));
    }
    return head + u" \u00B7 "_s + parts.join(u", "_s);
}

nlohmann::ordered_json listEntity(const Review& review)
{
    nlohmann::ordered_json entity = nlohmann::ordered_json::object();
    entity["id"] = reviewUtf8(review.reviewId);
    entity["provider"] = reviewUtf8(review.provider);
    entity["rating"] = review.rating;
    if (!reviewBlank(review.title)) {
        entity["title"] = reviewUtf8(*review.title);
    }
    if (review.authorName) {
        entity["author"] = reviewUtf8(*review.authorName);
    }
    if (!review.subjectName.isEmpty()) {
        entity["subject"] = reviewUtf8(review.subjectName);
    }
    entity["state"] = reviewUtf8(rowState(review));
    return entity;
}

QString titleFallback(const QString& provider)
{
    const QString key = provider.toLower();
    if (key == u"google_business_profile") {
        return u"Google review"_s;
    }
    if (key == u"app_store_connect") {
        return u"App Store review"_s;
    }
    if (key == u"google_play_console") {
        return u"Play Store review"_s;
    }
    return u"Review"_s;
}

QString displayName(const QString& provider)
{
    const QString key = provider.toLower();
    if (key == u"google_business_profile") {
        return u"Google Business"_s;
    }
    if (key == u"app_store_connect") {
        return u"App Store"_s;
    }
    if (key == u"google_play_console") {
        return u"Play Store"_s;
    }
    return provider;
}

QString detailTitle(const Review& review)
{
    return review.subjectName.isEmpty() ? titleFallback(review.provider) : review.subjectName;
}

Tone headerTone(qint64 rating)
{
    if (rating <= 2) {
        return Tone::critical;
    }
    return rating == 3 ? Tone::warning : Tone::success;
}

std::pair<QString, QString> starRow(qint64 rating)
{
    const int n = int(std::clamp<qint64>(rating, 0, 5));
    return {QString(n, QChar(0x2605)), QString(5 - n, QChar(0x2606))};
}

QString metaLine(const Review& review)
{
    QStringList parts{displayName(review.provider)};
    if (review.surface && !review.surface->isEmpty()) {
        parts.append(*review.surface);
    }
    if (review.territory && !review.territory->isEmpty()) {
        parts.append(*review.territory);
    }
    return parts.join(u" \u00B7 "_s);
}

QString dateText(const std::optional<Timestamp>& time)
{
    if (!time) {
        return {};
    }
    return QLocale().toString(time->toLocal().toQDateTime().date(), u"d MMM yyyy"_s);
}

QString authorLine(const Review& review)
{
    const QString author = review.authorName.value_or(QString()).trimmed();
    const QString date = dateText(review.vendorCreatedAt);
    if (!author.isEmpty() && !date.isEmpty()) {
        return u"\u2014 "_s + author + u" \u00B7 "_s + date;
    }
    if (!author.isEmpty()) {
        return u"\u2014 "_s + author;
    }
    if (!date.isEmpty()) {
        return u"\u2014 "_s + date;
    }
    return {};
}

NextStep nextStep(const Review& review)
{
    if (review.responseText) {
        return NextStep::none;
    }
    return review.draft ? NextStep::draft : NextStep::noDraft;
}

bool canApprove(const QString& fieldText)
{
    return !fieldText.trimmed().isEmpty();
}

nlohmann::ordered_json detailEntity(const Review& review)
{
    nlohmann::ordered_json entity = nlohmann::ordered_json::object();
    entity["id"] = reviewUtf8(review.reviewId);
    entity["provider"] = reviewUtf8(review.provider);
    entity["subjectName"] = reviewUtf8(review.subjectName);
    entity["rating"] = review.rating;
    if (!reviewBlank(review.title)) {
        entity["title"] = reviewUtf8(*review.title);
    }
    if (!review.body.trimmed().isEmpty()) {
        entity["body"] = reviewUtf8(review.body);
    }
    if (!reviewBlank(review.responseText)) {
        entity["responseText"] = reviewUtf8(*review.responseText);
    }
    return entity;
}

} // namespace ReviewRules
