#include "support/test_registry.h"

#include "models/content_source_texts.h"
#include "utils/external_link_policy.h"
#include "widgets/news_headline_widget.h"
#include "widgets/remote_image_view.h"
#include "widgets/reply_context_block.h"
#include "widgets/score_chip.h"
#include "widgets/source_material_zone.h"
#include "widgets/tweet_quote_widget.h"
#include "widgets/youtube_source_widget.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using Zone = SourceMaterialZone;

Q_DECLARE_METATYPE(SourceMaterialZone::Block)

namespace {

JsonObject object(const char* json)
{
    return JsonObject(Json::parse(json));
}

} // namespace

class TestSourceBlocks final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void blockByPlatform_data();
    void blockByPlatform();
    void replyContext_data();
    void replyContext();
    void onlyImagesAreShown();
    void scoreText_data();
    void scoreText();
    void headlineOpensOnlyWithAUrl();
    void linksOpenOnlyForWebAndMail_data();
    void linksOpenOnlyForWebAndMail();
    void picturesLoadOverHttpOnly();
};

void TestSourceBlocks::blockByPlatform_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<Zone::Block>("block");
    QTest::newRow("tweet") << "tweet"
                           << "Our new menu"
                           << "" << Zone::Block::tweet;
    QTest::newRow("tweet without text or fallback shows nothing") << "tweet"
                                                                  << ""
                                                                  << "" << Zone::Block::none;
    QTest::newRow("tweet without text falls back") << "tweet"
                                                   << ""
                                                   << "Summary line" << Zone::Block::fallback;
    QTest::newRow("news") << "news"
                          << "Prices rise"
                          << "" << Zone::Block::news;
    QTest::newRow("youtube") << "youtube"
                             << "Kitchen tour"
                             << "" << Zone::Block::youtube;
    QTest::newRow("other platform") << "reddit"
                                    << "ignored"
                                    << "Thread summary" << Zone::Block::fallback;
}

void TestSourceBlocks::blockByPlatform()
{
    QFETCH(QString, platform);
    QFETCH(QString, text);
    QFETCH(QString, fallback);
    QFETCH(Zone::Block, block);
    Zone::Inputs inputs;
    inputs.platform = platform;
    const std::optional<QString> given = text.isEmpty() ? std::nullopt : std::optional(text);
    inputs.postText = given;
    inputs.headline = given;
    inputs.videoTitle = given;
    if (!fallback.isEmpty()) {
        inputs.fallbackLine = fallback;
    }
    Zone zone(inputs, {});
    QCOMPARE(zone.block(), block);
    QCOMPARE(zone.blockWidget() == nullptr, block == Zone::Block::none);
}

void TestSourceBlocks::replyContext_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("replyingTo");
    QTest::newRow("author gets an at sign")
        << QByteArray(R"({"author":"ann","text":"Hi"})") << true << "Replying to @ann";
    QTest::newRow("at sign shown once")
        << QByteArray(R"({"authorHandle":"@bob","author":"x","body":"Yes"})") << true
        << "Replying to @bob";
    QTest::newRow("snake case author, body text")
        << QByteArray(R"({"author_handle":"cy","body":"Sure"})") << true << "Replying to @cy";
    QTest::newRow("whitespace text: no block even with an author")
        << QByteArray(R"({"author":"ann","text":"   "})") << false << "";
    QTest::newRow("empty author counts as none")
        << QByteArray(R"({"author":"","text":"Hi"})") << true << "";
}

void TestSourceBlocks::replyContext()
{
    QFETCH(QByteArray, context);
    QFETCH(bool, shown);
    QFETCH(QString, replyingTo);
    ReplyContextBlock block(object(context.constData()));
    QCOMPARE(block.hasContent(), shown);
    QCOMPARE(block.replyingToText(), replyingTo);
}

void TestSourceBlocks::onlyImagesAreShown()
{
    const QList<JsonObject> media{
        object(R"({"type":"image","url":"https://cdn.example/a.jpg"})"),
        object(R"({"type":"VIDEO","url":"https://cdn.example/v.mp4"})"),
        object(R"({"type":"IMAGE","url":""})"),
        object(R"({"type":"Image","url":"https://cdn.example/b.png"})"),
        object(R"({"url":"https://cdn.example/c.png"})"),
    };
    TweetQuoteWidget quote(QStringLiteral("Look"), QStringLiteral("@ann"), media, std::nullopt);
    QCOMPARE(quote.imageUrls(),
             (QStringList{"https://cdn.example/a.jpg", "https://cdn.example/b.png"}));
    QCOMPARE(quote.images().size(), 2);
}

void TestSourceBlocks::scoreText_data()
{
    QTest::addColumn<double>("score");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 7.0 << "7 / 10";
    QTest::newRow("half") << 7.5 << "7.5 / 10";
    QTest::newRow("ten") << 10.0 << "10 / 10";
    QTest::newRow("rounded to one decimal") << 7.46 << "7.5 / 10";
}

void TestSourceBlocks::scoreText()
{
    QFETCH(double, score);
    QFETCH(QString, text);
    QCOMPARE(ContentSourceTexts::scoreText(score), text);
    QCOMPARE(ScoreChip(score, Qt::black, Qt::white, Qt::gray).text(), text);
}

void TestSourceBlocks::headlineOpensOnlyWithAUrl()
{
    QStringList opened;
    const auto open = [&opened](const QString& url) { opened.append(url); };
    NewsHeadlineWidget plain(QStringLiteral("Prices rise"), std::nullopt, open);
    QVERIFY(!plain.isTappable());
    NewsHeadlineWidget linked(QStringLiteral("Prices rise"),
                              QStringLiteral("https://news.example/a"), open);
    QVERIFY(linked.isTappable());
    linked.show();
    QTest::mouseClick(&linked, Qt::LeftButton);
    QCOMPARE(opened, QStringList{"https://news.example/a"});
}

void TestSourceBlocks::linksOpenOnlyForWebAndMail_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << "https://news.example/a" << true;
    QTest::newRow("http") << "http://news.example/a" << true;
    QTest::newRow("mailto") << "mailto:desk@news.example" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("custom scheme") << "ms-settings:privacy" << false;
    QTest::newRow("no host") << "https:///path" << false;
}

void TestSourceBlocks::linksOpenOnlyForWebAndMail()
{
    QFETCH(QString, url);
    QFETCH(bool, opens);
    QCOMPARE(ExternalLinkPolicy::isAllowed(url), opens);
    QStringList opened;
    Zone::Inputs inputs;
    inputs.platform = QStringLiteral("youtube");
    inputs.videoTitle = QStringLiteral("Kitchen tour");
    inputs.sourceUrl = url;
    Zone zone(inputs, [&opened](const QString& link) { opened.append(link); });
    auto* video = qobject_cast<YouTubeSourceWidget*>(zone.blockWidget());
    QVERIFY(video);
    video->show();
    QTest::keyClick(video, Qt::Key_Return);
    QCOMPARE(opened.size(), opens ? 1 : 0);
}

void TestSourceBlocks::picturesLoadOverHttpOnly()
{
    RemoteImageView local(QStringLiteral("file:///tmp/picture.png"), 8, true, true);
    QTRY_VERIFY_WITH_TIMEOUT(local.hasFailed(), 1000);
    QVERIFY(local.isHidden());
    RemoteImageView data(QStringLiteral("data:image/png;base64,AAAA"), 8, true, false);
    QTRY_VERIFY_WITH_TIMEOUT(data.hasFailed(), 1000);
    QVERIFY(!data.hasImage());
}

KELD_TEST(TestSourceBlocks);
#include "tst_source_blocks.moc"
