#include "support/test_registry.h"

#include "state/social/review_rules.h"
#include "state/social/social_analytics_rules.h"
#include "state/social/social_rules.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace SocialRulesTest {

SMAccount socialAccount(const QString& id, const QString& platform,
                        std::optional<QString> platformUserId = std::nullopt)
{
    SMAccount account;
    account.id = id;
    account.platform = platform;
    account.platformUserId = std::move(platformUserId);
    return account;
}

Timestamp socialAt(qint64 seconds)
{
    return Timestamp::fromMicrosSinceEpoch(seconds * 1000000, true);
}

PlatformMetricData socialFigures(const QString& name, qint64 followers, int points)
{
    PlatformMetricData data;
    data.platform = u"twitter"_s;
    data.accountName = name;
    data.followers = followers;
    for (int i = 0; i < points; ++i) {
        data.followerHistory.append({socialAt(1700000000 + i * 86400), followers - points + i});
    }
    return data;
}

} // namespace SocialRulesTest

Q_DECLARE_METATYPE(SocialAnalyticsRules::ChartFrame)

// The rules of the channel activity, reviews and social analytics screens.
class TestSocialRules final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The platform filter always offers the five platforms, the user's own first; a platform
    // outside the five is listed only while nothing is chosen.
    void accountsFilter()
    {
        using namespace SocialRules;
        const QList<SMAccount> accounts{
            SocialRulesTest::socialAccount(u"1"_s, u"instagram"_s),
            SocialRulesTest::socialAccount(u"2"_s, u"tiktok"_s),
            SocialRulesTest::socialAccount(u"3"_s, u"Twitter"_s),
        };
        QCOMPARE(filterEntries(accounts), QStringList({u"INSTAGRAM"_s, u"TWITTER"_s, u"FACEBOOK"_s,
                                                       u"LINKEDIN"_s, u"YOUTUBE"_s}));
        QCOMPARE(filteredAccounts(accounts, {}).size(), 3);
        const QList<SMAccount> chosen = filteredAccounts(accounts, {u"TWITTER"_s});
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().id, u"3"_s);
        QVERIFY(filteredAccounts(accounts, {u"FACEBOOK"_s}).isEmpty());
        QCOMPARE(accountsSubtitle(0, {u"FACEBOOK"_s}), u"0 Facebook accounts"_s);
        QCOMPARE(accountsSubtitle(3, {}), u"3 connected accounts"_s);
        QCOMPARE(accountsSubtitle(2, {u"FACEBOOK"_s, u"TWITTER"_s}), u"2 accounts"_s);
        QCOMPARE(filterLabel({}), u"All platforms"_s);
        QCOMPARE(filterLabel({u"TWITTER"_s}), u"Twitter / X"_s);
        QCOMPARE(filterLabel({u"FACEBOOK"_s, u"TWITTER"_s}), u"2 platforms"_s);
        QCOMPARE(gridColumns(901), 3);
        QCOMPARE(gridColumns(900), 2);
        QCOMPARE(gridColumns(501), 2);
        QCOMPARE(gridColumns(500), 1);
    }

    void accountCard_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<std::optional<QString>>("platformUserId");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("label");
        QTest::newRow("facebook without a platform id")
            << u"FACEBOOK"_s << std::optional<QString>() << u"/your-activity/facebook/acc-1"_s
            << u"facebook"_s << u"Facebook"_s;
        QTest::newRow("instagram with its id")
            << u"Instagram"_s << std::optional<QString>(u"1784"_s)
            << u"/your-activity/instagram/1784"_s << u"instagram"_s << u"Instagram"_s;
        QTest::newRow("a slash in an id stays inside its segment")
            << u"twitter"_s << std::optional<QString>(u"a/b"_s) << u"/your-activity/twitter/a%2Fb"_s
            << u"x"_s << u"Twitter / X"_s;
        QTest::newRow("another platform")
            << u"tiktok"_s << std::optional<QString>(u"9"_s) << u"/your-activity/tiktok/9"_s
            << u"account"_s << u"tiktok"_s;
    }
    void accountCard()
    {
        QFETCH(QString, platform);
        QFETCH(std::optional<QString>, platformUserId);
        QFETCH(QString, location);
        QFETCH(QString, icon);
        QFETCH(QString, label);
        const SMAccount account =
            SocialRulesTest::socialAccount(u"acc-1"_s, platform, platformUserId);
        QCOMPARE(SocialRules::accountLocation(account), location);
        QCOMPARE(SocialRules::accountCardIcon(platform), icon);
        QCOMPARE(SocialRules::accountPlatformLabel(platform), label);
        QCOMPARE(SocialRules::accountTitle(account), platform);
        QCOMPARE(SocialRules::accountStatusText(account), u"UNKNOWN"_s);
        SMAccount active = account;
        active.accountStatus = u"active"_s;
        QVERIFY(SocialRules::accountIsActive(active));
        QCOMPARE(SocialRules::accountStatusText(active), u"active"_s);
    }

    // The profile header's names and counts, and the error text's length rule.
    void profileHeader()
    {
        using namespace SocialRules;
        FacebookProfile facebook;
        facebook.name = QString();
        facebook.followerCount = 1234;
        const ProfileView page = facebookProfileView(facebook);
        QCOMPARE(page.name, u"Facebook Page"_s);
        QCOMPARE(page.stats,
                 QList<ProfileStat>({{u"Followers"_s, u"1.2K"_s}, {u"Fans"_s, u"0"_s}}));
        InstagramProfile instagram;
        QCOMPARE(instagramProfileView(instagram).name, u"Instagram User"_s);
        instagram.name = QString();
        instagram.username = u"ada"_s;
        QCOMPARE(instagramProfileView(instagram).name, QString());
        instagram.followersCount = 2500000;
        QCOMPARE(instagramProfileView(instagram).stats.first().value, u"2.5M"_s);
        QCOMPARE(profileErrorText(QString(100, u'x')),
                 u"Could not load profile: "_s + QString(100, u'x'));
        QCOMPARE(profileErrorText(QString(101, u'x')), u"Could not load profile"_s);
        QCOMPARE(initialOf(std::nullopt), u"?"_s);
        QCOMPARE(initialOf(u"ada"_s), u"A"_s);
        QVERIFY(isSupported(u"instagram"_s) && isSupported(u"INSTAGRAM"_s));
        QVERIFY(!isSupported(u"tiktok"_s) && !isSupported(QString()));
    }

    // A raw map takes each field from the first of its keys; unknown elements and maps without
    // an id get ids of their place.
    void postsFromMaps()
    {
        using namespace SocialRules;
        const QList<PostSource> posts{
            JsonObject(nlohmann::ordered_json{{"id", "a"},
                                              {"caption", "hello"},
                                              {"message", "ignored"},
                                              {"timestamp", 1700000000},
                                              {"likes", 3},
                                              {"comments", "7"},
                                              {"statistics", {{"views", 9}}}}),
            JsonObject(nlohmann::ordered_json{{"text", ""},
                                              {"created_time", "2024-05-01T10:20:00Z"},
                                              {"postType", "video"},
                                              {"imageUrls", {"u1", "", 5, "u2"}}}),
            std::monostate(),
            JsonObject(nlohmann::ordered_json{{"mediaUrl", "m"}, {"videoUrl", "v"}}),
        };
        const QList<NormalizedPost> out = normalizePosts(posts);
        QCOMPARE(out.size(), 4);
        QCOMPARE(out[0].id, u"a"_s);
        QCOMPARE(out[0].text, std::optional<QString>(u"hello"_s));
        QCOMPARE(out[0].createdAt, std::optional<Timestamp>(SocialRulesTest::socialAt(1700000000)));
        QCOMPARE(out[0].likeCount, 3);
        QCOMPARE(out[0].commentCount, 0);
        QVERIFY(out[0].metrics.has_value());
        QCOMPARE(out[1].id, u"scraped_1"_s);
        QVERIFY(!out[1].text.has_value());
        QVERIFY(out[1].isVideo);
        QCOMPARE(out[1].imageUrls, QStringList({u"u1"_s, u"u2"_s}));
        QCOMPARE(out[1].createdAt, Timestamp::parseIso8601(u"2024-05-01T10:20:00Z"_s));
        QCOMPARE(out[2].id, u"unknown_2"_s);
        QCOMPARE(out[3].id, u"scraped_3"_s);
        QVERIFY(out[3].isVideo);
        QCOMPARE(mediaKind(out[3]), MediaKind::video);
    }

    // Instagram reels show their thumbnail and play the media; Facebook posts keep their type.
    void postsOfPlatforms()
    {
        using namespace SocialRules;
        InstagramPost reel;
        reel.id = u"r"_s;
        reel.mediaType = u"REEL"_s;
        reel.mediaUrl = u"https://cdn.example/r.mp4"_s;
        reel.thumbnailUrl = u"https://cdn.example/r.jpg"_s;
        const NormalizedPost fromReel = fromInstagramPost(reel);
        QVERIFY(fromReel.isVideo);
        QCOMPARE(fromReel.imageUrl, reel.thumbnailUrl);
        QCOMPARE(fromReel.videoUrl, reel.mediaUrl);
        InstagramPost image = reel;
        image.mediaType = u"IMAGE"_s;
        QCOMPARE(fromInstagramPost(image).imageUrl, image.mediaUrl);
        QVERIFY(!fromInstagramPost(image).videoUrl);
        NormalizedPost bare;
        bare.isVideo = true;
        QCOMPARE(mediaKind(bare), MediaKind::none);
        bare.imageUrl = QString();
        QVERIFY(postImages(bare).isEmpty());
    }

    void focus_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("index");
        QTest::newRow("page and post id matches the bare post")
            << QStringList{u"1"_s, u"456"_s} << u"123_456"_s << 1;
        QTest::newRow("another page's prefix") << QStringList{u"999_456"_s} << u"123_456"_s << 0;
        QTest::newRow("bare focus") << QStringList{u"1"_s, u"123_456"_s} << u"456"_s << 1;
        QTest::newRow("empty ids never match") << QStringList{QString()} << u"_"_s << -1;
        QTest::newRow("no match") << QStringList{u"4567"_s} << u"456"_s << -1;
    }
    void focus()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, focus);
        QFETCH(int, index);
        QList<SocialRules::NormalizedPost> posts;
        for (const QString& id : ids) {
            posts.append({.id = id});
        }
        QCOMPARE(SocialRules::focusIndex(posts, focus).value_or(-1), index);
    }

    // Timeless comments come last in both orders.
    void commentOrder()
    {
        using namespace SocialRules;
        QList<CommentView> comments;
        comments.append({.id = u"none1"_s});
        comments.append({.id = u"old"_s, .time = SocialRulesTest::socialAt(100)});
        comments.append({.id = u"none2"_s});
        comments.append({.id = u"new"_s, .time = SocialRulesTest::socialAt(200)});
        const auto ids = [](const QList<CommentView>& list) {
            QStringList out;
            for (const CommentView& c : list) {
                out.append(c.id);
            }
            return out;
        };
        QCOMPARE(ids(sortedComments(comments, true)),
                 QStringList({u"new"_s, u"old"_s, u"none1"_s, u"none2"_s}));
        QCOMPARE(ids(sortedComments(comments, false)),
                 QStringList({u"old"_s, u"new"_s, u"none1"_s, u"none2"_s}));
        const CommentView reply = localReply(u"Thanks"_s, SocialRulesTest::socialAt(5));
        QCOMPARE(reply.id, u"reply_5000"_s);
        QCOMPARE(reply.author, std::optional<QString>(u"You"_s));
        QVERIFY(reply.isLocal());
        QCOMPARE(commentCountText(1), u"1 comment"_s);
        QCOMPARE(commentCountText(2), u"2 comments"_s);
    }

    void relativeTime_data()
    {
        QTest::addColumn<qint64>("ago");
        QTest::addColumn<QString>("text");
        QTest::newRow("30 seconds") << qint64(30) << u"Just now"_s;
        QTest::newRow("future") << qint64(-500) << u"Just now"_s;
        QTest::newRow("59 minutes") << qint64(59 * 60 + 59) << u"59m ago"_s;
        QTest::newRow("5 hours") << qint64(5 * 3600 + 10) << u"5h ago"_s;
        QTest::newRow("30 days") << qint64(30 * 86400) << u"30d ago"_s;
    }
    void relativeTime()
    {
        QFETCH(qint64, ago);
        QFETCH(QString, text);
        const Timestamp now = SocialRulesTest::socialAt(1800000000);
        QCOMPARE(SocialRules::formatTime(SocialRulesTest::socialAt(1800000000 - ago), now), text);
    }
    void relativeTimeAfterAMonth()
    {
        const QDateTime then(QDate(2025, 3, 7), QTime(12, 0));
        const Timestamp time = Timestamp::fromQDateTime(then);
        const Timestamp now = Timestamp::fromQDateTime(then.addDays(31));
        QCOMPARE(SocialRules::formatTime(time, now), u"3/7/2025"_s);
    }

    void durations()
    {
        QCOMPARE(SocialRules::formatDuration(75), u"01:15"_s);
        QCOMPARE(SocialRules::formatDuration(3725), u"1:02:05"_s);
        QCOMPARE(SocialRules::formatDuration(0), u"00:00"_s);
        QVERIFY(SocialRules::isWebAddress(u"https://cdn.example/v.mp4"_s));
        QVERIFY(!SocialRules::isWebAddress(u"file:///etc/passwd"_s));
        QVERIFY(!SocialRules::isWebAddress(u"javascript:alert(1)"_s));
        QVERIFY(!SocialRules::isWebAddress(QString()));
    }

    void reviewRows_data()
    {
        QTest::addColumn<qint64>("rating");
        QTest::addColumn<QString>("tile");
        QTest::addColumn<int>("tone");
        using ReviewRules::Tone;
        QTest::newRow("0") << qint64(0) << u"\u2014"_s << int(Tone::neutral);
        QTest::newRow("2") << qint64(2) << u"2\u2605"_s << int(Tone::critical);
        QTest::newRow("3") << qint64(3) << u"3\u2605"_s << int(Tone::neutral);
        QTest::newRow("4") << qint64(4) << u"4\u2605"_s << int(Tone::success);
        QTest::newRow("above 5") << qint64(9) << u"5\u2605"_s << int(Tone::success);
    }
    void reviewRows()
    {
        QFETCH(qint64, rating);
        QFETCH(QString, tile);
        QFETCH(int, tone);
        QCOMPARE(ReviewRules::starTileText(rating), tile);
        QCOMPARE(int(ReviewRules::starTileTone(rating)), tone);
    }

    // Row texts, the snapshot's states and summary.
    void reviewTexts()
    {
        using namespace ReviewRules;
        QCOMPARE(excerpt(QString(80, u'a')), QString(80, u'a'));
        QCOMPARE(excerpt(QString(81, u'a')), QString(80, u'a') + u"\u2026"_s);
        QCOMPARE(excerpt(QString(79, u'a') + u"  b"_s), QString(79, u'a') + u"\u2026"_s);
        QCOMPARE(excerpt(u" one\n\t two "_s), u"one two"_s);
        QCOMPARE(excerpt(u"   "_s), QString());
        Review review;
        review.reviewId = u"r1"_s;
        review.provider = u"somewhere"_s;
        QCOMPARE(rowTitle(review), u"Review"_s);
        QCOMPARE(rowSubtitle(review), u"Never"_s);
        review.provider = u"google_play_console"_s;
        QCOMPARE(rowTitle(review), u"Play Store"_s);
        QCOMPARE(detailTitle(review), u"Play Store review"_s);
        review.draft = ReviewDraft{.pendingActionId = u"pa"_s};
        review.responseText = u"Thanks"_s;
        QCOMPARE(rowChip(review)->first, u"Reply drafted"_s);
        QCOMPARE(rowState(review), u"replied"_s);
        QCOMPARE(nextStep(review), NextStep::none);
        Review drafted;
        drafted.draft = ReviewDraft{.pendingActionId = u"pa2"_s};
        QCOMPARE(nextStep(drafted), NextStep::draft);
        Review plain;
        plain.responseText = QString();
        QCOMPARE(nextStep(plain), NextStep::none);
        QCOMPARE(listSummary({review, drafted, plain}), u"3 reviews \u00B7 1 drafted, 1 replied"_s);
        QCOMPARE(listSummary({plain}), u"1 reviews"_s);
        QCOMPARE(listSummary({}), u"No reviews to show."_s);
        const nlohmann::ordered_json entity = listEntity(review);
        QCOMPARE(QString::fromStdString(entity.dump()),
                 uR"({"id":"r1","provider":"google_play_console","rating":0,"state":"replied"})"_s);
        QCOMPARE(displayName(u"GOOGLE_BUSINESS_PROFILE"_s), u"Google Business"_s);
        QCOMPARE(displayName(u"odd"_s), u"odd"_s);
        QCOMPARE(starRow(7), std::pair(u"\u2605\u2605\u2605\u2605\u2605"_s, QString()));
        QCOMPARE(starRow(0).second.size(), 5);
        QCOMPARE(headerTone(0), ReviewRules::Tone::critical);
        QCOMPARE(headerTone(3), ReviewRules::Tone::warning);
        QVERIFY(!canApprove(u"  \n"_s));
        QVERIFY(canApprove(u" ok "_s));
    }

    void engagementText_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("text");
        QTest::newRow("12") << 12.0 << u"12.0%"_s;
        QTest::newRow("0") << 0.0 << u"0.0%"_s;
        QTest::newRow("3.5") << 3.5 << u"3.5%"_s;
        QTest::newRow("4.25") << 4.25 << u"4.25%"_s;
    }
    void engagementText()
    {
        QFETCH(double, rate);
        QFETCH(QString, text);
        QCOMPARE(SocialAnalyticsRules::averageEngagementText(rate), text);
    }

    // A changing chart is drawn part of the way from the earlier figures to the new ones, in the
    // new shape: a point the earlier line lacks starts at its last point, a new line at 0; the
    // way is clamped to its ends.
    void chartFramesBlend_data()
    {
        using Frame = SocialAnalyticsRules::ChartFrame;
        QTest::addColumn<Frame>("from");
        QTest::addColumn<Frame>("to");
        QTest::addColumn<double>("progress");
        QTest::addColumn<Frame>("expected");
        const Frame before{{{100, 200}}, 400};
        const Frame after{{{300, 400, 600}, {40, 80}}, 800};
        QTest::newRow("start") << before << after << 0.0 << Frame{{{100, 200, 200}, {0, 0}}, 400};
        QTest::newRow("halfway") << before << after << 0.5
                                 << Frame{{{200, 300, 400}, {20, 40}}, 600};
        QTest::newRow("end") << before << after << 1.0 << after;
        QTest::newRow("past the end") << before << after << 1.5 << after;
        QTest::newRow("before the start")
            << before << after << -1.0 << Frame{{{100, 200, 200}, {0, 0}}, 400};
        QTest::newRow("fewer lines and points")
            << after << before << 0.25 << Frame{{{250, 350}}, 700};
    }
    void chartFramesBlend()
    {
        using Frame = SocialAnalyticsRules::ChartFrame;
        QFETCH(Frame, from);
        QFETCH(Frame, to);
        QFETCH(double, progress);
        QFETCH(Frame, expected);
        const Frame blended = SocialAnalyticsRules::blendFrames(from, to, progress);
        QCOMPARE(blended.lines, expected.lines);
        QCOMPARE(blended.top, expected.top);
    }

    // The frame of the charted accounts: their counts in order, the top four grid intervals.
    void chartFrameOfCandidates()
    {
        using namespace SocialAnalyticsRules;
        const QList<PlatformMetricData> charted{SocialRulesTest::socialFigures(u"a"_s, 1000, 3)};
        const ChartFrame frame = chartFrame(charted);
        QCOMPARE(frame.lines.size(), 1);
        QCOMPARE(frame.lines.first().size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(frame.lines.first().at(i),
                     double(charted.first().followerHistory.at(i).followers));
        }
        QCOMPARE(frame.top, gridInterval(charted) * 4);
        QCOMPARE(chartFrame({}).top, 4.0);
    }

    // Of nine accounts with history, the eight with most followers are charted; the axis labels
    // by month past 60 points.
    void followerChart()
    {
        using namespace SocialAnalyticsRules;
        QList<PlatformMetricData> accounts;
        for (int i = 0; i < 9; ++i) {
            accounts.append(SocialRulesTest::socialFigures(u"a%1"_s.arg(i), 1000 + i * 10, 3));
        }
        accounts.append(SocialRulesTest::socialFigures(u"short"_s, 99999, 1));
        const QList<PlatformMetricData> charted = chartCandidates(accounts);
        QCOMPARE(charted.size(), 8);
        QCOMPARE(charted.first().accountName, u"a8"_s);
        QCOMPARE(charted.last().accountName, u"a1"_s);
        QCOMPARE(bottomLabelStep(5), 1);
        QCOMPARE(bottomLabelStep(12), 3);
        QCOMPARE(gridInterval({}), 1.0);
        QCOMPARE(gridInterval(charted), std::ceil(1077.0 / 4.0));
        QCOMPARE(axisLabel(1500), u"2K"_s);
        QCOMPARE(axisLabel(2400000), u"2M"_s);
        QCOMPARE(axisLabel(999.9), u"999"_s);
        const QList<FollowerDataPoint> sixtyOne =
            SocialRulesTest::socialFigures(u"x"_s, 100, 61).followerHistory;
        QCOMPARE(bottomLabel(0, sixtyOne).size(), 3);
        QCOMPARE(bottomLabel(61, sixtyOne), QString());
        QCOMPARE(bottomLabel(-1, sixtyOne), QString());
        const QList<FollowerDataPoint> sixty = sixtyOne.mid(0, 60);
        QVERIFY(bottomLabel(0, sixty).contains(u' '));
        QCOMPARE(glyphKey(u"meta"_s), u"facebook"_s);
        QCOMPARE(groupHeading(u"facebook"_s), u"Facebook"_s);
        QCOMPARE(accountEngagementText(3.456), u"3.5%"_s);
    }
};

KELD_TEST(TestSocialRules);
#include "tst_social_rules.moc"
