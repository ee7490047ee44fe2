#include "support/json_test_support.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "models/email_thread.h"
#include "models/review.h"
#include "models/social_accounts.h"
#include "models/social_conversation.h"
#include "models/social_update.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

Json feedJson(const char* text)
{
    return JsonTest::parsed(QString::fromUtf8(text).replace(QLatin1Char('\''), QLatin1Char('"')));
}

// A value nested `levels` lists deep.
Json feedDeepList(int levels)
{
    return JsonTest::parsed(QString(levels, QLatin1Char('[')) + QString(levels, QLatin1Char(']')));
}

} // namespace

class TestFeedRecords final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void updateIdsAndMetadata();
    void updateFirstPresentKeyDecides();
    void updateScores_data();
    void updateScores();
    void updateCounts_data();
    void updateCounts();
    void updateWriterMergesMetadata();
    void updatePlatformKeepsWord_data();
    void updatePlatformKeepsWord();
    void updateDisplayTitle_data();
    void updateDisplayTitle();
    void updateAuthorHandle_data();
    void updateAuthorHandle();
    void updateCardGetters();
    void keyMoments_data();
    void keyMoments();
    void updateRefusesDeepMetadata();
    void socialPostCounts_data();
    void socialPostCounts();
    void socialPostsAndComments();
    void socialProfilesAndAccounts();
    void conversationCounterpart_data();
    void conversationCounterpart();
    void mailThreads();
    void reviewsReadAndWrite();
    void reviewRatings_data();
    void reviewRatings();
};

void TestFeedRecords::updateIdsAndMetadata()
{
    TestClock clock;
    const SocialUpdate fallback = SocialUpdate::fromJson(feedJson("{'title':'T'}"));
    QCOMPARE(fallback.id(), QString::number(TestClock::kDefaultStartMicros / 1000));
    QVERIFY(fallback.idIsFallback());
    QVERIFY(!fallback.metadata());
    const SocialUpdate numbered = SocialUpdate::fromJson(feedJson("{'id':42,'authorName':'Ana'}"));
    QCOMPARE(numbered.id(), QStringLiteral("42"));
    QVERIFY(!numbered.idIsFallback());
    QCOMPARE(JsonTest::dumpOf(numbered.metadata()->json()),
             QStringLiteral("{\"id\":42,\"authorName\":\"Ana\"}"));
    QVERIFY(numbered.toJson()["id"] == Json(42));
    QCOMPARE(numbered.developmentCount(), 1);
}

void TestFeedRecords::updateFirstPresentKeyDecides()
{
    TestClock clock;
    const SocialUpdate update = SocialUpdate::fromJson(
        feedJson("{'publishedAt':'someday','createdAt':'2026-03-05T14:07:00Z'}"));
    QCOMPARE(update.publishedAt().toMicrosSinceEpoch(), TestClock::kDefaultStartMicros);
    const SocialUpdate dated = SocialUpdate::fromJson(
        feedJson("{'publishedAt':null,'created_at':'2026-03-05T14:07:00Z'}"));
    QCOMPARE(dated.formattedDate(), QStringLiteral("05 Mar @ 14:07"));
    QVERIFY(dated.publishedAt().isUtc());
}

void TestFeedRecords::updateScores_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("score");
    QTest::newRow("text") << "{'relevanceScore':'0.75'}"
                          << "0.75";
    QTest::newRow("number") << "{'relevanceScore':0.75}"
                            << "0.75";
    QTest::newRow("whole") << "{'relevanceScore':2}"
                           << "2";
    QTest::newRow("letters") << "{'relevanceScore':'high'}"
                             << "none";
}

void TestFeedRecords::updateScores()
{
    QFETCH(QString, json);
    QFETCH(QString, score);
    const SocialUpdate update = SocialUpdate::fromJson(feedJson(qPrintable(json)));
    QCOMPARE(update.relevanceScore() ? QString::number(*update.relevanceScore())
                                     : QStringLiteral("none"),
             score);
}

void TestFeedRecords::updateCounts_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("siblings");
    QTest::addColumn<bool>("fails");
    QTest::newRow("text count fails") << "{'siblingCount':'3'}" << 0 << true;
    QTest::newRow("fraction truncated") << "{'siblingCount':3.9}" << 3 << false;
    QTest::newRow("engagement list fails") << "{'engagement':[1]}" << 0 << true;
    QTest::newRow("development count flag fails") << "{'developmentCount':true}" << 0 << true;
}

void TestFeedRecords::updateCounts()
{
    QFETCH(QString, json);
    QFETCH(int, siblings);
    QFETCH(bool, fails);
    const auto update = JsonRead::tryFromJson<SocialUpdate>(feedJson(qPrintable(json)));
    QCOMPARE(!update, fails);
    if (update) {
        QCOMPARE(update->siblingCount(), siblings);
    }
}

void TestFeedRecords::updateWriterMergesMetadata()
{
    const SocialUpdate update = SocialUpdate::fromJson(
        feedJson("{'id':7,'title':'Hi','type':'tweet','publishedAt':'2026-03-05T14:07:00Z',"
                 "'engagement':{'likes':2},'processingStatus':'PENDING','siblingCount':2,"
                 "'quotedText':'q'}"));
    QCOMPARE(
        JsonTest::writtenOf(update),
        QStringLiteral("{\"id\":7,\"url\":\"\",\"title\":\"Hi\",\"story\":\"\","
                       "\"publishedAt\":\"2026-03-05T14:07:00.000Z\",\"isFresh\":false,"
                       "\"contentType\":\"TEXT\",\"relevanceScore\":null,\"relevanceReason\":null,"
                       "\"source\":null,\"category\":null,\"processingStatus\":\"PENDING\","
                       "\"engagement\":{\"likes\":2},\"type\":\"tweet\",\"siblingCount\":2,"
                       "\"quotedText\":\"q\"}"));
}

void TestFeedRecords::updatePlatformKeepsWord_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("slug");
    QTest::addColumn<QString>("label");
    QTest::newRow("tweet") << "{'type':'tweet'}"
                           << "tweet"
                           << "twitter"
                           << "X (Twitter)";
    QTest::newRow("youtube video") << "{'contentType':'YouTube_Video'}"
                                   << "YouTube_Video"
                                   << "youtube"
                                   << "YouTube";
    QTest::newRow("content type name") << "{'contentType':'VIDEO','source':'Daily'}"
                                       << "VIDEO"
                                       << ""
                                       << "Daily";
    QTest::newRow("nothing sent") << "{}"
                                  << "TEXT"
                                  << ""
                                  << "Article";
}

void TestFeedRecords::updatePlatformKeepsWord()
{
    QFETCH(QString, json);
    QFETCH(QString, platform);
    QFETCH(QString, slug);
    QFETCH(QString, label);
    const SocialUpdate update = SocialUpdate::fromJson(feedJson(qPrintable(json)));
    QCOMPARE(update.platform(), platform);
    QCOMPARE(update.platformIconSlug().value_or(QString()), slug);
    QCOMPARE(update.platformDisplayName(), label);
}

void TestFeedRecords::updateDisplayTitle_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("title");
    const QString long121 = QString(121, QLatin1Char('w'));
    const QString long120 = QString(120, QLatin1Char('w'));
    QTest::newRow("plain title") << "{'title':'  Budget vote  '}"
                                 << "Budget vote";
    QTest::newRow("address title passed over")
        << "{'title':'https://x.co/a','story':'\\nFirst line\\nSecond'}"
        << "First line";
    QTest::newRow("markup title discarded")
        << "{'title':'<b>Bold</b>','developmentCard':{'title':'Card title'}}"
        << "Card title";
    QTest::newRow("long line cut")
        << "{'story':'" + long121 + "'}" << QString(117, QLatin1Char('w')) + QChar(0x2026);
    QTest::newRow("120 whole") << "{'story':'" + long120 + "'}" << long120;
    QTest::newRow("author handle") << "{'story':'https://a.b/c','authorUsername':'ana'}"
                                   << "Post from @ana";
    QTest::newRow("platform fallback") << "{'type':'reddit'}"
                                       << "Reddit";
}

void TestFeedRecords::updateDisplayTitle()
{
    QFETCH(QString, json);
    QFETCH(QString, title);
    QCOMPARE(SocialUpdate::fromJson(feedJson(qPrintable(json))).displayTitle(), title);
}

void TestFeedRecords::updateAuthorHandle_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("handle");
    QTest::newRow("with at") << "{'authorUsername':'@ana'}"
                             << "@ana";
    QTest::newRow("without at") << "{'authorUsername':'ana'}"
                                << "@ana";
    QTest::newRow("blanks") << "{'authorUsername':'   '}"
                            << "none";
}

void TestFeedRecords::updateAuthorHandle()
{
    QFETCH(QString, json);
    QFETCH(QString, handle);
    QCOMPARE(SocialUpdate::fromJson(feedJson(qPrintable(json)))
                 .authorHandle()
                 .value_or(QStringLiteral("none")),
             handle);
}

void TestFeedRecords::updateCardGetters()
{
    const SocialUpdate update = SocialUpdate::fromJson(feedJson(
        "{'developmentCard':{'smartBrevitySummary':'  ','summary':3,'principalSummary':' Me ',"
        "'spokenClaims':[{'speaker':'A','text':'x'},{'speaker':'','text':'y'},5],"
        "'keyMoments':[{'startSeconds':0,'title':'Open'},{'startSeconds':-1,'title':'x'}],"
        "'suggestedPrompts':[' Ask ',null,'',2],'hasTranscript':true}}"));
    QVERIFY(!update.cardBriefSummary());
    QCOMPARE(update.cardPersonalSummary().value_or(QString()), QStringLiteral("Me"));
    QCOMPARE(update.cardSpokenClaims().size(), 1);
    QCOMPARE(update.cardKeyMoments().size(), 1);
    QCOMPARE(update.cardSuggestedPrompts(), QStringList({"Ask", "2"}));
    QCOMPARE(update.cardHasTranscript(), std::optional<bool>(true));
    const SocialUpdate bare = SocialUpdate::fromJson(feedJson("{'developmentCard':'x'}"));
    QVERIFY(!bare.developmentCard() && bare.cardKeyMoments().isEmpty() &&
            !bare.cardHasTranscript());
    QVERIFY(!SocialUpdate::fromJson(feedJson("{'quotedText':' '}")).hasQuotedContext());
    QVERIFY(SocialUpdate::fromJson(feedJson("{'quotedTweetId':'9'}")).hasQuotedContext());
}

void TestFeedRecords::keyMoments_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("label");
    QTest::newRow("zero") << "{'startSeconds':0,'title':'a'}"
                          << "0:00";
    QTest::newRow("75 seconds") << "{'startSeconds':'75','summary':'a'}"
                                << "1:15";
    QTest::newRow("over an hour") << "{'startSeconds':3725,'title':'a'}"
                                  << "1:02:05";
    QTest::newRow("negative") << "{'startSeconds':-1,'title':'a'}"
                              << "none";
    QTest::newRow("fraction text") << "{'startSeconds':'1.5','title':'a'}"
                                   << "none";
    QTest::newRow("no words") << "{'startSeconds':4,'title':' '}"
                              << "none";
}

void TestFeedRecords::keyMoments()
{
    QFETCH(QString, json);
    QFETCH(QString, label);
    const auto moment = KeyMoment::fromJson(feedJson(qPrintable(json)));
    QCOMPARE(moment ? moment->timestampLabel() : QStringLiteral("none"), label);
    const KeyMoment at90{90, QStringLiteral("t"), QString()};
    QCOMPARE(at90.deepLink(QStringLiteral("https://y.t/w?v=1")),
             QStringLiteral("https://y.t/w?v=1&t=90"));
    QCOMPARE(at90.deepLink(QStringLiteral("https://y.t/w")), QStringLiteral("https://y.t/w?t=90"));
}

void TestFeedRecords::updateRefusesDeepMetadata()
{
    Json item = Json::object();
    item["extra"] = feedDeepList(JsonRead::kMaxDepth + 10);
    QString error;
    QVERIFY(!JsonRead::tryFromJson<SocialUpdate>(item, &error));
    QVERIFY(error.startsWith(QStringLiteral("extra")));
}

void TestFeedRecords::socialPostCounts_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("likes");
    QTest::newRow("camel first") << "{'likeCount':3,'like_count':12}" << 3;
    QTest::newRow("summary object") << "{'likes':{'summary':{'total_count':7}}}" << 7;
    QTest::newRow("text") << "{'likes':'9'}" << 9;
    QTest::newRow("unreadable text") << "{'likes':'many'}" << 0;
    QTest::newRow("likes_count") << "{'likes_count':4}" << 4;
    QTest::newRow("fraction") << "{'likeCount':4.9}" << 4;
}

void TestFeedRecords::socialPostCounts()
{
    QFETCH(QString, json);
    QFETCH(int, likes);
    QCOMPARE(FacebookPost::fromJson(feedJson(qPrintable(json))).likeCount, likes);
}

void TestFeedRecords::socialPostsAndComments()
{
    QCOMPARE(InstagramPost::fromJson(feedJson("{'like_count':'12','likeCount':3}")).likeCount, 12);
    const FacebookPost pictured =
        FacebookPost::fromJson(feedJson("{'imageUrls':[],'full_picture':'https://p/1'}"));
    QCOMPARE(pictured.imageUrls, QStringList({"https://p/1"}));
    QVERIFY(FacebookPost::fromJson(feedJson("{'imageUrls':[''],'full_picture':'https://p/1'}"))
                .imageUrls.isEmpty());
    QVERIFY(FacebookPost::fromJson(feedJson("{'type':'video_inline'}")).isVideo());
    QVERIFY(FacebookPost::fromJson(feedJson("{'source':'https://v/1'}")).isVideo());
    const FacebookComment comment = FacebookComment::fromJson(
        feedJson("{'from':{'name':'Ana','id':'1'},'fromName':'Other','comments':{'data':"
                 "[{'id':'r1','comments':{'data':[{'id':'r2'}]}},{'id':'r3'}]}}"));
    QCOMPARE(comment.fromName.value_or(QString()), QStringLiteral("Ana"));
    QCOMPARE(comment.replies.size(), 2);
    QCOMPARE(comment.replies[0].replies[0].id, QStringLiteral("r2"));
    for (const char* text :
         {"{'from':'Ana'}", "{'created_time':5}", "{'message':1}", "{'comments':{'data':['x']}}"}) {
        QVERIFY2(!JsonRead::tryFromJson<FacebookComment>(feedJson(text)), text);
    }
    // A reply chain deeper than the depth limit is refused rather than recursed into.
    Json deep = Json::object();
    for (int i = 0; i < JsonRead::kMaxDepth + 5; ++i) {
        Json parent = Json::object();
        parent["comments"]["data"] = Json::array({std::move(deep)});
        deep = std::move(parent);
    }
    QVERIFY(!JsonRead::tryFromJson<FacebookComment>(deep));
}

void TestFeedRecords::socialProfilesAndAccounts()
{
    const FacebookProfile facebook = FacebookProfile::fromJson(
        feedJson("{'picture':{'data':{'url':'https://p/2'}},'fan_count':'5'}"));
    QCOMPARE(facebook.profilePicture.value_or(QString()), QStringLiteral("https://p/2"));
    QCOMPARE(facebook.fanCount.value_or(0), 5);
    QVERIFY(!InstagramProfile::fromJson(feedJson("{}")).followersCount);
    QVERIFY(!JsonRead::tryFromJson<SMAccount>(feedJson("{'id':3}")));
    QVERIFY(!SMAccount::fromJson(feedJson("{'metadata':[1]}")).metadata);
    QCOMPARE(
        SMAccount::fromJson(feedJson("{'display_name':'Shop'}")).displayName.value_or(QString()),
        QStringLiteral("Shop"));
    // Unread counts are whole JSON numbers: 2.0 is refused, a missing one is 0.
    QVERIFY_THROWS_EXCEPTION(
        JsonReadError, SocialConversation::fromJson(feedJson("{'unread_count':2.0}"), "pg", "x"));
    QCOMPARE(SocialConversation::fromJson(feedJson("{}"), "pg", "x").unreadCount, 0);
}

void TestFeedRecords::conversationCounterpart_data()
{
    QTest::addColumn<QString>("participants");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("name");
    QTest::newRow("only the page") << "[{'id':'pg','name':'My Page'}]"
                                   << "pg"
                                   << "My Page";
    QTest::newRow("page first") << "[{'id':'pg'},{'id':'c1','name':'Cy'}]"
                                << "c1"
                                << "Cy";
    QTest::newRow("customer first") << "[{'id':'c1','name':'Cy'},{'id':'pg'}]"
                                    << "c1"
                                    << "Cy";
    QTest::newRow("instagram account") << "[{'id':'ig'},{'id':'c2','name':'Di'}]"
                                       << "c2"
                                       << "Di";
    QTest::newRow("none") << ""
                          << "none"
                          << "Unknown";
}

void TestFeedRecords::conversationCounterpart()
{
    QFETCH(QString, participants);
    QFETCH(QString, recipient);
    QFETCH(QString, name);
    const QString json = participants.isEmpty()
                             ? QStringLiteral("{}")
                             : QStringLiteral("{'participants':{'data':%1}}").arg(participants);
    const SocialConversation conversation =
        SocialConversation::fromJson(feedJson(qPrintable(json)), QStringLiteral("pg"),
                                     QStringLiteral("instagram"), QStringLiteral("ig"));
    QCOMPARE(conversation.recipientId().value_or(QStringLiteral("none")), recipient);
    QCOMPARE(conversation.displayName(), name);
}

void TestFeedRecords::mailThreads()
{
    const EmailThread thread = EmailThread::fromJson(
        feedJson("{'messageCount':3.7,'fromName':'  ','fromAddress':'a@b.c','receivedAt':'x'}"));
    QCOMPARE(thread.platform, QStringLiteral("GMAIL"));
    QCOMPARE(thread.messageCount, 3);
    QCOMPARE(thread.displayFrom(), QStringLiteral("a@b.c"));
    QCOMPARE(thread.receivedAt.toMicrosSinceEpoch(), 0);
    QVERIFY(!thread.receivedAt.isUtc());
    QCOMPARE(EmailThread::fromJson(feedJson("{}")).messageCount, 1);
    const EmailThread utc =
        EmailThread::fromJson(feedJson("{'receivedAt':'2026-03-05T10:00:00Z'}"));
    QCOMPARE(utc.receivedAt, *Timestamp::parseIso8601("2026-03-05T10:00:00Z"));
    QVERIFY(!utc.receivedAt.isUtc());
    QCOMPARE(
        EmailThread::fromJson(feedJson("{'fromName':' Ana ','fromAddress':'a'}")).displayFrom(),
        QStringLiteral(" Ana "));
    for (const char* text : {"{'messageCount':'3'}", "{'subject':1}", "{'needsAttention':'yes'}"}) {
        QVERIFY2(!JsonRead::tryFromJson<EmailThread>(feedJson(text)), text);
    }
    const EmailThreadDetail detail = EmailThreadDetail::fromJson(feedJson(
        "{'messages':[{'fromAddress':'x','toAddresses':['a',1,'b']},'skip',{'bodyText':'hi'}],"
        "'pendingAction':'p1'}"));
    QCOMPARE(detail.messages.size(), 2);
    QCOMPARE(detail.messages[0].toAddresses, QStringList({"a", "b"}));
    QVERIFY(!detail.pendingActionId);
    QVERIFY(!EmailThreadDetail::fromJson(feedJson("{'pendingAction':{}}")).pendingActionId);
    QCOMPARE(EmailThreadDetail::fromJson(feedJson("{'pendingAction':{'id':'p2'}}"))
                 .pendingActionId.value_or(QString()),
             QStringLiteral("p2"));
}

void TestFeedRecords::reviewsReadAndWrite()
{
    const Review review = Review::fromJson(
        feedJson("{'review_id':'r1','reviewId':null,'subject_name':'Cafe','rating':'4',"
                 "'vendor_created_at':'not a date','responseText':'   "
                 "','draft':{'draft_reply_text':'Thanks'}}"));
    QCOMPARE(review.reviewId, QStringLiteral("r1"));
    QCOMPARE(review.language, QStringLiteral("en"));
    QVERIFY(!review.hasVendorResponse());
    QVERIFY(!review.vendorCreatedAt);
    QCOMPARE(review.draft->status, QStringLiteral("PENDING"));
    QCOMPARE(JsonTest::writtenOf(review),
             QStringLiteral("{\"reviewId\":\"r1\",\"provider\":\"\",\"vendorAccountId\":\"\","
                            "\"subjectId\":\"\",\"subjectName\":\"Cafe\",\"rating\":4,"
                            "\"body\":\"\",\"language\":\"en\",\"responseText\":\"   \","
                            "\"draft\":{\"pendingActionId\":\"\",\"draftReplyText\":\"Thanks\","
                            "\"status\":\"PENDING\"}}"));
    QCOMPARE(Review::fromJson(feedJson("{'reviewId':'a','review_id':'b'}")).reviewId,
             QStringLiteral("a"));
    QVERIFY(!Review::fromJson(feedJson("{'draft':'x'}")).draft);
    const Review dated = Review::fromJson(feedJson("{'vendorCreatedAt':'2026-03-05T10:00:00'}"));
    QCOMPARE(dated.toJson()["vendorCreatedAt"].get<std::string>(),
             std::string("2026-03-05T10:00:00.000"));
}

void TestFeedRecords::reviewRatings_data()
{
    QTest::addColumn<QString>("rating");
    QTest::addColumn<int>("expected");
    QTest::newRow("whole") << "4" << 4;
    QTest::newRow("text") << "'4'" << 4;
    QTest::newRow("2.0 is not whole") << "2.0" << 0;
    QTest::newRow("fraction") << "4.5" << 0;
    QTest::newRow("words") << "'four'" << 0;
}

void TestFeedRecords::reviewRatings()
{
    QFETCH(QString, rating);
    QFETCH(int, expected);
    QCOMPARE(Review::fromJson(feedJson(qPrintable("{'rating':" + rating + "}"))).rating, expected);
}

KELD_TEST(TestFeedRecords);
#include "tst_feed_records.moc"
