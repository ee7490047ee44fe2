#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/painted_ink.h"
#include "support/skeleton_reading.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "pages/social/account_detail_page.h"
#include "pages/social/your_activity_page.h"
#include "state/navigation_sink.h"
#include "theme/app_fonts.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/media_controls/media_viewer.h"
#include "widgets/social/comment_tile.h"
#include "widgets/remote_image_view.h"
#include "widgets/social/post_card.h"
#include "widgets/social/social_post_list_view.h"
#include "widgets/social/video_player_dialog.h"
#include "widgets/media_module.h"
#include "state/media/media_preview_player.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>

using nlohmann::ordered_json;
using namespace Qt::StringLiterals;

namespace SocialPagesTest {

// A player that settles a seek only when told to, as a paused player on a busy machine does.
class LateSeekPlayer final : public MediaPreviewPlayer {
public:
    bool isReady() const override { return true; }
    bool isPlaying() const override { return m_playing; }
    qint64 positionMs() const override { return m_position; }
    qint64 durationMs() const override { return 75000; }
    void play() override { m_playing = true; }
    void pause() override { m_playing = false; }
    void seek(qint64 ms) override { m_asked = ms; }
    void setSpeed(double) override {}
    void setVolume(double) override {}
    void setClip(qint64, qint64) override {}

    void settle()
    {
        m_position = m_asked;
        Q_EMIT stateChanged();
    }
    void moveTo(qint64 ms)
    {
        m_position = ms;
        Q_EMIT stateChanged();
    }

private:
    bool m_playing = false;
    qint64 m_position = 0;
    qint64 m_asked = 0;
};

ordered_json socialAccounts()
{
    return {{"data",
             {{"accounts",
               {{{"id", "acc-fb"},
                 {"platform", "FACEBOOK"},
                 {"displayName", "Ada's Bakery"},
                 {"accountStatus", "active"}},
                {{"id", "acc-ig"},
                 {"platform", "INSTAGRAM"},
                 {"platformUserId", "1784"},
                 {"username", "ada.bakes"},
                 {"accountStatus", "ACTIVE"}},
                {{"id", "acc-tt"}, {"platform", "tiktok"}, {"platformUserId", "9"}},
                {{"id", "acc-li"},
                 {"platform", "LINKEDIN"},
                 {"displayName", "Ada Lovelace"},
                 {"accountStatus", "EXPIRED"}}}}}}};
}

// The base address of the pictures the fake service serves.
std::string& socialImageBase()
{
    static std::string base = "http://127.0.0.1:1";
    return base;
}

QByteArray socialPicture(const QString& path)
{
    QImage image(320, 200, QImage::Format_RGB32);
    const int shade = int(qHash(path) % 90);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 320, 200);
    gradient.setColorAt(0, QColor(200 - shade, 140 + shade / 2, 90));
    gradient.setColorAt(1, QColor(90, 110 + shade, 160));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ordered_json socialFacebookPosts(int count, int images)
{
    ordered_json posts = ordered_json::array();
    for (int i = 0; i < count; ++i) {
        ordered_json urls = ordered_json::array();
        for (int k = 0; k < images; ++k) {
            urls.push_back(socialImageBase() + "/img/" + std::to_string(i) + "_" +
                           std::to_string(k) + ".png");
        }
        posts.push_back({{"id", i == 1 ? "123_456" : "p" + std::to_string(i)},
                         {"message", "Fresh sourdough out of the oven, batch " + std::to_string(i) +
                                         ". Come early, we sell out fast!"},
                         {"created_time", "2023-12-30T09:00:00Z"},
                         {"imageUrls", urls},
                         {"likeCount", 120 + i},
                         {"commentCount", 3},
                         {"shareCount", i % 2}});
    }
    return {{"data", posts}};
}

ordered_json socialComments()
{
    return {{"data",
             {{{"id", "c1"},
               {"message", "Best bread in town!"},
               {"from", {{"name", "Grace"}}},
               {"created_time", "2023-12-31T08:00:00Z"},
               {"like_count", 4},
               {"comments",
                {{"data",
                  {{{"id", "c1r"},
                    {"message", "Thank you!"},
                    {"from", {{"name", "Ada's Bakery"}}}}}}}}},
              {{"id", "c2"},
               {"message", "Spam link here"},
               {"from", {{"name", "Bot"}}},
               {"is_hidden", true},
               {"created_time", "2023-12-31T07:00:00Z"}}}}};
}

template <class Found> QList<Found*> socialFind(QWidget* root)
{
    return root->findChildren<Found*>();
}

bool socialShowsText(QWidget* root, const QString& text)
{
    for (auto* label : root->findChildren<StyledTextLabel*>()) {
        if (label->text() == text && label->isVisibleTo(root)) {
            return true;
        }
    }
    return false;
}

// A 75-second clip of one colour, made with Debian's ffmpeg; empty when that failed.
QByteArray socialVideoClip(const QTemporaryDir& dir)
{
    const QString out = dir.filePath(u"reel.mp4"_s);
    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_s,
                 {u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s,
                  u"-i"_s, u"color=c=0x3366cc:size=160x90:rate=5:duration=75"_s, u"-c:v"_s,
                  u"mpeg4"_s, u"-movflags"_s, u"+faststart"_s, out});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        qWarning() << ffmpeg.readAllStandardError();
        return {};
    }
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace SocialPagesTest

// The channel activity pages against the fake service: the accounts grid, the account page with
// its posts, comments and focus, and their pictures.
class TestSocialPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        FakeService& fake = m_fixture.fake();
        SocialPagesTest::socialImageBase() = fake.baseUrl().toStdString();
        fake.on("GET", u"/img/*"_s, [](const FakeService::RecordedRequest& request) {
            return FakeService::Reply::bytes(SocialPagesTest::socialPicture(request.path), 200,
                                             "image/png");
        });
        fake.on("GET", u"/sm-accounts/"_s,
                FakeService::Reply::json(SocialPagesTest::socialAccounts()));
        fake.on("GET", u"/facebook/get-user-profile"_s,
                FakeService::Reply::json({{"data",
                                           {{"name", "Ada's Bakery"},
                                            {"about", "Sourdough and pastries since 1998."},
                                            {"followers_count", 1234},
                                            {"fan_count", 999}}}}));
        fake.on("GET", u"/facebook/get-user-posts"_s,
                FakeService::Reply::json(SocialPagesTest::socialFacebookPosts(6, 5)));
        fake.on("GET", u"/facebook/get-comments"_s,
                FakeService::Reply::json(SocialPagesTest::socialComments()));
        m_pushed.clear();
        NavigationSink::instance().setHandler(
            [this](const QString& location) { m_pushed.append(location); });
    }
    void cleanup()
    {
        m_host.reset();
        NavigationSink::instance().setHandler({});
        m_fixture.tearDown();
    }

    // The grid lists every account; a card without a platform id opens its id; choosing a
    // platform hides the one outside the five.
    void accountsGrid()
    {
        auto* page = show(activityPage());
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QTRY_COMPARE(SocialPagesTest::socialFind<SocialCardSurface>(page).size() >= 4, true);
        QVERIFY(SocialPagesTest::socialShowsText(page, u"4 connected accounts"_s));
        QVERIFY(SocialPagesTest::socialShowsText(page, u"tiktok"_s));
        page->openAccount(page->controller().accounts().first());
        QCOMPARE(m_pushed, QStringList({u"/your-activity/facebook/acc-fb"_s}));
        page->controller().togglePlatform(u"FACEBOOK"_s);
        QTRY_VERIFY(SocialPagesTest::socialShowsText(page, u"1 Facebook accounts"_s));
        QVERIFY(!SocialPagesTest::socialShowsText(page, u"tiktok"_s));
    }

    // The platform filter's card is as wide as the grid of accounts under it.
    void platformFilterSpansTheGrid()
    {
        auto* page = show(activityPage());
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QTRY_COMPARE(SocialPagesTest::socialFind<SocialCardSurface>(page).size() >= 4, true);
        QApplication::processEvents();
        auto* filter = page->findChild<ElegantListControls*>(u"activityPlatformFilter"_s);
        QVERIFY(filter);
        QTRY_VERIFY(filter->card() && filter->card()->isVisible());
        const QWidget* grid = page->findChild<QWidget*>(u"activityAccountsGrid"_s);
        QVERIFY(grid);
        const int left = grid->mapTo(page, QPoint(0, 0)).x();
        const int right = grid->mapTo(page, QPoint(grid->width(), 0)).x();
        const QWidget* card = filter->card();
        QCOMPARE(card->mapTo(page, QPoint(0, 0)).x(), left);
        QCOMPARE(card->mapTo(page, QPoint(card->width(), 0)).x(), right);
    }

    // While the accounts load the page shows six placeholder cards 68 high in the grid, 8 apart
    // both ways, each a 36 disc beside a 100 x 14 bar over a 60 x 10 bar, centred on the card's
    // height; every shape painted.
    void activityLoadingShowsSixAccountCards()
    {
        m_fixture.fake().on(
            "GET", u"/sm-accounts/"_s,
            FakeService::Reply::json({{"e", 1}}, 500).withDelay(std::chrono::seconds(5)));
        auto* page = show(activityPage());
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::loading);
        QWidget* skeleton = page->states()->current();
        QVERIFY(skeleton);
        QTRY_VERIFY(skeleton->isVisible() && !SkeletonReading::blocks(skeleton).isEmpty());
        const QList<SkeletonBlock*> cards = SkeletonReading::blocks(skeleton);
        QCOMPARE(cards.size(), 6);
        using Kind = SkeletonShape::Kind;
        struct Expected {
            Kind kind;
            QSize size;
            double centreFromCardTop;
        };
        const QList<Expected> table{
            {Kind::circle, {36, 36}, 34}, {Kind::bar, {100, 14}, 26}, {Kind::bar, {60, 10}, 44}};
        for (SkeletonBlock* block : cards) {
            const QWidget* card = block->parentWidget();
            QCOMPARE(card->height(), 68);
            QCOMPARE(block->shapes().size(), table.size());
            for (int i = 0; i < table.size(); ++i) {
                const SkeletonShape& shape = block->shapes().at(i);
                const QRectF placed =
                    shape.placed(block->width()).translated(QPointF(block->mapTo(card, QPoint())));
                QCOMPARE(shape.kind, table.at(i).kind);
                QCOMPARE(placed.size().toSize(), table.at(i).size);
                QCOMPARE(placed.center().y(), table.at(i).centreFromCardTop);
            }
        }
        QCOMPARE(SkeletonReading::firstUnpainted(skeleton->grab().toImage(),
                                                 SkeletonReading::shapes(skeleton)),
                 -1);
    }

    void accountsFailure()
    {
        m_fixture.fake().on("GET", u"/sm-accounts/"_s, FakeService::Reply::json({{"e", 1}}, 500));
        auto* page = show(activityPage());
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::error);
        QVERIFY(SocialPagesTest::socialShowsText(page, u"Failed to load accounts"_s));
        auto* retry = page->findChild<QWidget*>(u"activityRetry"_s);
        QVERIFY(retry && retry->isVisible());
        QCOMPARE(retry->accessibleName(), u"Retry"_s);
    }

    // Another platform shows its placeholder and asks for nothing.
    void unsupportedPlatform()
    {
        const qsizetype before = m_fixture.fake().requests().size();
        auto* page = show(detailPage(u"tiktok"_s, u"9"_s));
        QTest::qWait(100);
        QVERIFY(SocialPagesTest::socialShowsText(page, u"tiktok details"_s));
        QVERIFY(SocialPagesTest::socialShowsText(page, u"Detail view coming soon"_s));
        QCOMPARE(m_fixture.fake().requests().size(), before);
        QVERIFY(!page->postList());
    }

    // A deep link's post is opened, its comments loaded and its card scrolled into view, also
    // when the posts arrive after the page.
    void focusedPost()
    {
        m_fixture.fake().on("GET", u"/facebook/get-user-posts"_s,
                            FakeService::Reply::json(SocialPagesTest::socialFacebookPosts(30, 1))
                                .withDelay(std::chrono::milliseconds(150)));
        auto* page = show(detailPage(u"facebook"_s, u"page-1"_s, u"999_456"_s));
        QSignalSpy scrolled(page->postList(), &SocialPostListView::focusScrolled);
        QTRY_COMPARE(page->comments().expandedId(), std::optional<QString>(u"123_456"_s));
        QTRY_COMPARE(page->comments().comments().size(), 2);
        QTRY_COMPARE(scrolled.count(), 1);
        const auto request =
            m_fixture.fake().requestsTo("GET", u"/facebook/get-comments"_s).first();
        QCOMPARE(request.query.queryItemValue(u"postId"_s), u"123_456"_s);
        // The comments follow their post: the order switch, two comments and one reply.
        const int row = page->postList()->rowOfPost(u"123_456"_s);
        QCOMPARE(page->postList()->rowCount(), 1 + 1 + 30 + 4);
        QVERIFY(row > 0);
        QVERIFY(page->postList()->list()->scrollOffset() > 0);
    }

    // A collapsed post's text stops at three drawn lines, the third ending with an ellipsis, and
    // an expanded one shows it all; a post without text reads "(no text)" painted italic.
    void postTextLook()
    {
        const QString words = u"The harbour plan goes to the council on Thursday and we will be "
                              "there with the petition, the photos and the families who wrote. "_s;
        SocialRules::NormalizedPost post;
        post.id = u"x"_s;
        post.text = words + words + words + words;
        for (const bool expanded : {false, true}) {
            PostCard card({.post = post, .expanded = expanded});
            card.resize(420, 600);
            card.show();
            QVERIFY(QTest::qWaitForWindowExposed(&card));
            auto* text = card.findChild<StyledTextLabel*>(u"postText"_s);
            QVERIFY(text);
            const QStringList drawn = text->shownLines(text->width());
            QCOMPARE(drawn.size() == 3, !expanded);
            QCOMPARE(drawn.last().endsWith(u'…'), !expanded);
            QVERIFY(text->height() >= std::ceil(text->lineHeight() * drawn.size()) - 1);
        }

        post.text.reset();
        PostCard empty({.post = post});
        empty.resize(420, 300);
        empty.show();
        QVERIFY(QTest::qWaitForWindowExposed(&empty));
        StyledTextLabel* none = nullptr;
        for (auto* label : empty.findChildren<StyledTextLabel*>()) {
            none = label->text() == u"(no text)"_s ? label : none;
        }
        QVERIFY(none);
        const QColor colour = none->textColor();
        const auto paintedAs = [none, colour](const TextStyle& style) {
            QWidget holder;
            auto* expected = new StyledTextLabel(
                none->text(), style, [colour](const QWidget*) { return colour; }, &holder);
            expected->resize(none->size());
            return PaintedInk::painted(expected, Qt::gray);
        };
        const TextStyle upright = none->textStyle().withItalic(false);
        QCOMPARE(PaintedInk::painted(none, Qt::gray), paintedAs(upright.withItalic()));
        QVERIFY(PaintedInk::painted(none, Qt::gray) != paintedAs(upright));
    }

    // A picture that cannot be loaded leaves its grey box with a white picture mark at 38 % in
    // the middle; a video's poster that fails shows no such mark under its play mark.
    void failedPictureShowsItsMark()
    {
        SocialRules::NormalizedPost post;
        post.id = u"x"_s;
        post.imageUrls.append(u"http://127.0.0.1:1/gone.png"_s);
        PostCard card({.post = post});
        card.resize(500, 400);
        card.show();
        QWidget* mark = nullptr;
        QTRY_VERIFY((mark = card.findChild<QWidget*>(u"postMediaFailed"_s)) && mark->isVisible());
        QWidget* tile = mark->parentWidget();
        QApplication::processEvents();
        const QImage painted = tile->grab().toImage();
        const QColor box = painted.pixelColor(6, tile->height() / 2);
        int lightest = 0;
        const QRect middle(mark->geometry());
        for (int x = middle.left(); x <= middle.right(); ++x) {
            for (int y = middle.top(); y <= middle.bottom(); ++y) {
                lightest = std::max(lightest, painted.pixelColor(x, y).lightness());
            }
        }
        // White at 38 % over the grey box: clearly lighter, far from white.
        QVERIFY2(lightest > box.lightness() + 40 && lightest < 200,
                 qPrintable(QString::number(lightest) + u" on "_s + box.name()));

        InstagramPost reel;
        reel.id = u"r"_s;
        reel.mediaType = u"REEL"_s;
        reel.mediaUrl = u"https://127.0.0.1:1/r.mp4"_s;
        reel.thumbnailUrl = u"http://127.0.0.1:1/r.jpg"_s;
        PostCard video({.post = SocialRules::fromInstagramPost(reel), .openVideo = [] {}});
        video.resize(500, 400);
        video.show();
        auto* poster = video.findChild<RemoteImageView*>();
        QVERIFY(poster);
        QTRY_VERIFY(poster->hasFailed());
        QVERIFY(!video.findChild<QWidget*>(u"postMediaFailed"_s)->isVisible());
    }

    // Five images show four tiles and "+1"; a reel shows its thumbnail as the video's poster.
    void postMedia()
    {
        SocialRules::NormalizedPost post;
        post.id = u"x"_s;
        for (int i = 0; i < 5; ++i) {
            post.imageUrls.append(u"http://127.0.0.1:1/%1.png"_s.arg(i));
        }
        PostCard five({.post = post});
        QCOMPARE(five.tileCount(), 4);
        QCOMPARE(five.moreText(), u"+1"_s);
        post.imageUrls = post.imageUrls.mid(0, 4);
        PostCard four({.post = post});
        QCOMPARE(four.tileCount(), 4);
        QVERIFY(four.moreText().isEmpty());
        InstagramPost reel;
        reel.id = u"r"_s;
        reel.mediaType = u"REEL"_s;
        reel.mediaUrl = u"https://cdn.example/r.mp4"_s;
        reel.thumbnailUrl = u"https://cdn.example/r.jpg"_s;
        QString played;
        PostCard video({.post = SocialRules::fromInstagramPost(reel),
                        .openVideo = [&played] { played = u"played"_s; }});
        QCOMPARE(video.findChildren<QWidget*>(u"postScrim"_s).size(), 1);
        QCOMPARE(video.tileCount(), 0);
    }

    // The carousel opened from the fourth tile of seven pictures starts at the fourth and says
    // "4 / 7" in a pill above the bottom; the page shows through its barrier; it has a corner
    // close and no Share or Save; a tap anywhere closes it. A video address that is not a web
    // address opens nothing.
    void pictureViewer()
    {
        auto* page = show(detailPage(u"facebook"_s, u"page-1"_s));
        QStringList images;
        for (int i = 0; i < 7; ++i) {
            images.append(QString::fromStdString(SocialPagesTest::socialImageBase()) +
                          u"/img/v%1.png"_s.arg(i));
        }
        const QPoint corner(12, m_host->height() - 12);
        const QColor under = m_host->grab().toImage().pixelColor(corner);
        auto* before = new QPushButton(u"Before"_s, page);
        before->show();
        before->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), before);
        page->openImages(images, 3);
        MediaViewer* viewer = nullptr;
        QTRY_VERIFY((viewer = m_host->findChild<MediaViewer*>()) != nullptr);
        QCOMPARE(viewer->currentIndex(), 3);
        QCOMPARE(viewer->titleText(), u"4 / 7"_s);
        QVERIFY(!viewer->findChild<QWidget*>(u"mediaViewerShare"_s));
        QVERIFY(!viewer->findChild<QWidget*>(u"mediaViewerSave"_s));
        auto* close = viewer->findChild<QAbstractButton*>(u"mediaViewerClose"_s);
        QVERIFY(close);
        QCOMPARE(close->iconSize(), QSize(28, 28));
        QVERIFY(close->geometry().right() > viewer->width() - 60 && close->geometry().top() < 20);
        auto* pill = viewer->findChild<QWidget*>(u"mediaViewerPosition"_s);
        QVERIFY(pill && pill->isVisible());
        QCOMPARE(pill->accessibleName(), u"4 / 7"_s);
        QCOMPARE(viewer->height() - pill->geometry().bottom() - 1, 24);
        QVERIFY(std::abs(pill->geometry().center().x() - viewer->width() / 2) <= 1);

        const QImage painted = m_host->grab().toImage();
        // Black at 87 % over what was there: 13 % of it is left.
        const QColor seen = painted.pixelColor(corner);
        QVERIFY2(std::abs(seen.red() - under.red() * 0.13) <= 4 &&
                     std::abs(seen.green() - under.green() * 0.13) <= 4 &&
                     std::abs(seen.blue() - under.blue() * 0.13) <= 4,
                 qPrintable(seen.name() + u" over "_s + under.name()));
        // The pill: dark at its rim, white where the text is drawn.
        const QRect box = pill->geometry();
        int white = 0;
        for (int x = box.left(); x <= box.right(); ++x) {
            for (int y = box.top(); y <= box.bottom(); ++y) {
                white += painted.pixelColor(x, y).lightness() > 200 ? 1 : 0;
            }
        }
        QVERIFY(white > 10);
        QVERIFY(painted.pixelColor(box.left() + box.height() / 2, box.top() + 2).lightness() < 60);

        for (const bool dark : {false, true}) {
            Gallery::applyLook(m_host.get(), dark, 1.0);
            QVERIFY(!Gallery::save(m_host.get(),
                                   u"social_image_carousel_"_s + Gallery::tag(dark, 1.0),
                                   m_host->size())
                         .isEmpty());
        }
        Gallery::applyLook(m_host.get(), false, 1.0);

        QTest::mouseClick(viewer, Qt::LeftButton, {}, QPoint(40, viewer->height() / 2));
        QTRY_VERIFY(!m_host->findChild<MediaViewer*>());
        // The focus is back where it was before the carousel opened.
        QCOMPARE(QApplication::focusWidget(), before);
        page->openVideo(u"file:///etc/passwd"_s);
        QTest::qWait(50);
        QVERIFY(!m_host->findChild<MediaViewer*>() ||
                !m_host->findChild<MediaViewer*>()->isVisible());
    }

    // A post's video goes to the side panel from an expanded window (840 wide and up), else to
    // the player over the window; an address that is not http(s) goes nowhere.
    void videoOpensByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("where");
        const QString web = u"https://cdn.example.com/reel.mp4"_s;
        QTest::newRow("expanded edge") << 840 << web << u"panel"_s;
        QTest::newRow("wide") << 1200 << web << u"panel"_s;
        QTest::newRow("just below") << 839 << web << u"player"_s;
        QTest::newRow("narrow") << 600 << web << u"player"_s;
        QTest::newRow("plain http narrow")
            << 600 << u"http://cdn.example.com/a.mp4"_s << u"player"_s;
        QTest::newRow("file narrow") << 600 << u"file:///etc/passwd"_s << u"none"_s;
        QTest::newRow("file wide") << 1200 << u"file:///etc/passwd"_s << u"none"_s;
        QTest::newRow("no host") << 1200 << u"https://"_s << u"none"_s;
    }
    void videoOpensByWidth()
    {
        QFETCH(int, width);
        QFETCH(QString, url);
        QFETCH(QString, where);
        QStringList panel;
        AccountDetailPage::Environment environment;
        environment.controller =
            std::make_unique<AccountDetailController>(u"facebook"_s, u"page-1"_s, std::nullopt);
        environment.comments = std::make_unique<PostCommentsController>(u"facebook"_s, u"page-1"_s);
        environment.openVideoInPanel = [&panel](const QString& address) { panel.append(address); };
        auto* page = new AccountDetailPage(std::move(environment));
        m_host.reset(openOverlayWindow(page, QSize(width, 800)));
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        page->openVideo(url);
        auto* player = m_host->findChild<VideoPlayerDialog*>();
        QCOMPARE(panel, where == u"panel"_s ? QStringList{url} : QStringList{});
        QCOMPARE(player != nullptr, where == u"player"_s);
        if (player) {
            QCOMPARE(player->url(), url);
            QVERIFY(player->isVisible());
            QCOMPARE(player->geometry(), m_host->rect());
        }
        QVERIFY(!m_host->findChild<MediaViewer*>());
    }

    // A key seek on a paused player shows its place at once, in the time and on the bar, and
    // keeps it while the player still reports the old place.
    void aPausedKeySeekShowsItsPlaceAtOnce()
    {
        QPointer<SocialPagesTest::LateSeekPlayer> scripted;
        MediaPreviewPlayer::setFactory([&scripted](MediaPreviewPlayer::Kind, const QString&) {
            auto player = std::make_unique<SocialPagesTest::LateSeekPlayer>();
            scripted = player.get();
            return std::unique_ptr<MediaPreviewPlayer>(std::move(player));
        });
        auto restore = qScopeGuard([] { MediaPreviewPlayer::setFactory({}); });
        QWidget window;
        window.resize(700, 600);
        window.show();
        QPointer<VideoPlayerDialog> player =
            VideoPlayerDialog::open(&window, u"https://cdn.example.com/reel.mp4"_s);
        QVERIFY(player && scripted);
        QCOMPARE(player->phase(), VideoPlayerDialog::Phase::playing);
        player->togglePlayback();
        QVERIFY(!scripted->isPlaying());
        auto* seek = player->findChild<VideoSeekBar*>();
        QVERIFY(seek);
        QCOMPARE(player->positionText(), u"00:00"_s);
        QTest::keyClick(seek, Qt::Key_Right);
        QCOMPARE(player->positionText(), u"00:05"_s);
        scripted->moveTo(0);
        QCOMPARE(player->positionText(), u"00:05"_s);
        QCOMPARE(seek->positionMs(), 5000);
        QTest::keyClick(seek, Qt::Key_Right);
        QCOMPARE(player->positionText(), u"00:10"_s);
        scripted->settle();
        QCOMPARE(player->positionText(), u"00:10"_s);
        scripted->moveTo(11000);
        QCOMPARE(player->positionText(), u"00:11"_s);
        player->close();
    }

    // The player plays a clip served over loopback: the spinner, then the picture with its
    // length ("01:15" for 75 s), play and pause, a seek from the keyboard; closing releases the
    // player. A clip the service does not have reads "Could not play video".
    void videoPlayerPlaysAServedClip()
    {
        if (QStandardPaths::findExecutable(u"ffmpeg"_s).isEmpty()) {
            QSKIP("needs Debian's ffmpeg to make the clip");
        }
        QTemporaryDir dir;
        const QByteArray clip = SocialPagesTest::socialVideoClip(dir);
        QVERIFY(!clip.isEmpty());
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/video/reel.mp4"_s, FakeService::Reply::bytes(clip, 200, "video/mp4"));
        fake.on("GET", u"/video/gone.mp4"_s, FakeService::Reply::json({{"message", "gone"}}, 404));
        MediaPreviewPlayer::setFactory([](MediaPreviewPlayer::Kind kind, const QString& source) {
            return MediaModule::createPreviewPlayer(kind, source);
        });
        auto restore = qScopeGuard([] { MediaPreviewPlayer::setFactory({}); });
        auto* page = show(detailPage(u"facebook"_s, u"page-1"_s));
        m_host->resize(700, 800);

        page->openVideo(fake.baseUrl() + u"/video/reel.mp4"_s);
        QPointer<VideoPlayerDialog> player = m_host->findChild<VideoPlayerDialog*>();
        QVERIFY(player);
        QVERIFY2(player->player(), qPrintable(MediaModule::errorText()));
        QTRY_COMPARE_WITH_TIMEOUT(player->phase(), VideoPlayerDialog::Phase::playing, 30000);
        QVERIFY(fake.count("GET", u"/video/reel.mp4"_s) >= 1);
        QTRY_COMPARE_WITH_TIMEOUT(player->durationText(), u"01:15"_s, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(player->player()->isPlaying(), 10000);
        auto* controls = player->findChild<QWidget*>(u"videoPlayerControls"_s);
        QVERIFY(controls && controls->isVisible());
        auto* toggle = player->findChild<QPushButton*>(u"videoPlayerPlayPause"_s);
        QCOMPARE(toggle->accessibleName(), u"Pause"_s);
        toggle->click();
        QTRY_VERIFY_WITH_TIMEOUT(!player->player()->isPlaying(), 10000);
        QCOMPARE(toggle->accessibleName(), u"Play"_s);
        auto* seek = player->findChild<VideoSeekBar*>();
        QVERIFY(seek);
        QCOMPARE(seek->durationMs(), 75000);
        // The keys' requests to the player. A paused player settles a seek late (on a busy
        // machine, later than any wait here), so what the bar asks for is what is checked.
        QSignalSpy seeks(seek, &VideoSeekBar::seekRequested);
        QTest::keyClick(seek, Qt::Key_Home);
        QTest::keyClick(seek, Qt::Key_Right);
        QTest::keyClick(seek, Qt::Key_End);
        QCOMPARE(seeks.size(), 3);
        QCOMPARE(seeks.at(0).at(0).toLongLong(), 0);
        QCOMPARE(seeks.at(1).at(0).toLongLong(), 5000);
        QCOMPARE(seeks.at(2).at(0).toLongLong(), 75000);
        QVERIFY(!Gallery::save(m_host.get(), u"social_video_player_"_s + Gallery::tag(false, 1.0),
                               m_host->size())
                     .isEmpty());
        player->findChild<QPushButton*>(u"videoPlayerClose"_s)->click();
        QVERIFY(!player || !player->player());
        QTRY_VERIFY(!player);

        page->openVideo(fake.baseUrl() + u"/video/gone.mp4"_s);
        player = m_host->findChild<VideoPlayerDialog*>();
        QVERIFY(player);
        QTRY_COMPARE_WITH_TIMEOUT(player->phase(), VideoPlayerDialog::Phase::failed, 30000);
        QVERIFY(SocialPagesTest::socialShowsText(player, u"Could not play video"_s));
        QVERIFY(!player->findChild<QWidget*>(u"videoPlayerControls"_s)->isVisible());
        QVERIFY(!Gallery::save(m_host.get(),
                               u"social_video_player_failed_"_s + Gallery::tag(false, 1.0),
                               m_host->size())
                     .isEmpty());
        QTest::keyClick(player, Qt::Key_Escape);
        QTRY_VERIFY(!player);
    }

    // A tile's name and text are laid out for its width, however many tiles drew them before at
    // another: the name is cut before the age at the right, the text wraps inside the tile, and
    // the same tile drawn again at the first width paints the same pixels.
    void commentTileLaidOutForItsWidth()
    {
        SocialRules::CommentView comment;
        comment.id = u"c-width"_s;
        comment.author = u"Somebody with a rather long name that no narrow tile can hold whole"_s;
        comment.text = u"Warm bread and a long walk home. "_s.repeated(12);
        CommentTile::Params params;
        params.now = Timestamp::now();
        comment.time = Timestamp::fromMicrosSinceEpoch(
            params.now.toMicrosSinceEpoch() - qint64(2) * 3600 * 1000000, false);
        params.comment = comment;
        const QString age = SocialRules::formatTime(*comment.time, params.now);
        const double ageWidth = QFontMetricsF(TextStyles::caption.font(1.0)).horizontalAdvance(age);
        const auto paintedAt = [&](int width) {
            CommentTile tile(params);
            tile.resize(width, tile.heightForWidth(width));
            return PaintedInk::painted(&tile);
        };
        const auto inkIn = [](const QImage& image, const QRect& area) {
            return PaintedInk::inkBounds(image.copy(area));
        };
        QList<QImage> images;
        for (const int width : {700, 320, 700}) {
            const QImage image = paintedAt(width);
            images.append(image);
            const int ageLeft = int(std::floor(width - ageWidth));
            const QRect name = inkIn(image, QRect(58, 6, ageLeft - 58, 20));
            QVERIFY2(!name.isEmpty(), qPrintable(QString::number(width)));
            QVERIFY2(58 + name.right() < ageLeft - 4, qPrintable(QString::number(width)));
            QVERIFY(!inkIn(image, QRect(ageLeft, 6, width - ageLeft, 20)).isEmpty());
            const QRect text = inkIn(image, QRect(0, 29, width, image.height() - 29));
            QVERIFY(!text.isEmpty());
            QVERIFY(text.right() < width - 1);
        }
        QVERIFY(images.at(1).height() > images.at(0).height());
        QCOMPARE(images.at(2), images.at(0));
    }

    // A failed reply keeps the draft in the open field; "Cancel" keeps it for the next "Reply".
    void replyDraftKept()
    {
        m_fixture.fake().on("POST", u"/facebook/reply-to-comment"_s,
                            FakeService::Reply::json({{"message", "no"}}, 500));
        auto* page = show(detailPage(u"facebook"_s, u"page-1"_s, u"p0"_s));
        QTRY_COMPARE(page->comments().comments().size(), 2);
        SocialPostListView* list = page->postList();
        list->toggleReply(u"c1"_s);
        list->editDraft(u"c1"_s, u"  Thanks so much!  "_s);
        QTest::qWait(50);
        QTRY_VERIFY(!list->findChildren<CommentTile*>().isEmpty());
        const auto sent = list->sendReply(u"c1"_s);
        QTRY_COMPARE(m_fixture.fake().count("POST", u"/facebook/reply-to-comment"_s), 1);
        QTRY_VERIFY(!list->draftOf(u"c1"_s).sending);
        QVERIFY(list->draftOf(u"c1"_s).open);
        QCOMPARE(list->draftOf(u"c1"_s).text, u"  Thanks so much!  "_s);
        QCOMPARE(m_fixture.fake()
                     .requestsTo("POST", u"/facebook/reply-to-comment"_s)
                     .first()
                     .json()
                     .value("message", ""),
                 std::string("Thanks so much!"));
        list->toggleReply(u"c1"_s);
        QVERIFY(!list->draftOf(u"c1"_s).open);
        QCOMPARE(list->draftOf(u"c1"_s).text, u"  Thanks so much!  "_s);
    }

    void gallery_data() { Gallery::addLookRows(); }
    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        const QString tag = Gallery::tag(dark, zoom);
        const QList<std::pair<QString, std::function<QWidget*()>>> pages{
            {u"social_your_activity"_s, [this] { return activityPage(); }},
            {u"social_account_facebook"_s,
             [this] { return detailPage(u"facebook"_s, u"page-1"_s, u"p0"_s); }},
            {u"social_account_placeholder"_s, [this] { return detailPage(u"tiktok"_s, u"9"_s); }},
        };
        for (const auto& [name, make] : pages) {
            Gallery::Backdrop root;
            Gallery::applyLook(&root, dark, zoom);
            auto* layout = new QVBoxLayout(&root);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(make());
            root.resize(kPage);
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            QTest::qWait(500);
            finishAnimations(&root);
            // The opened post's card was scrolled to; the picture shows the page from its top.
            if (auto* rows = root.findChild<LazyListView*>(u"socialPostRows"_s)) {
                rows->scrollToOffset(0);
                QTest::qWait(50);
            }
            QVERIFY(!Gallery::save(&root, name + QLatin1Char('_') + tag, kPage).isEmpty());
        }
    }

private:
    static constexpr QSize kPage{1200, 1000};

    template <class Page> Page* show(Page* page)
    {
        m_host.reset(openOverlayWindow(page, kPage));
        return page;
    }
    YourActivityPage* activityPage()
    {
        YourActivityPage::Environment environment;
        environment.controller = std::make_unique<YourActivityController>();
        environment.open = [this](const QString& location) { m_pushed.append(location); };
        return new YourActivityPage(std::move(environment));
    }
    AccountDetailPage* detailPage(const QString& platform, const QString& id,
                                  std::optional<QString> focus = std::nullopt)
    {
        AccountDetailPage::Environment environment;
        environment.controller =
            std::make_unique<AccountDetailController>(platform, id, std::move(focus));
        environment.comments = std::make_unique<PostCommentsController>(platform, id);
        return new AccountDetailPage(std::move(environment));
    }

    DioTestSupport::Fixture m_fixture;
    std::unique_ptr<OverlayHost> m_host;
    QStringList m_pushed;
};

KELD_TEST(TestSocialPages);
#include "tst_social_pages.moc"
