#include "services/tst_dio_client_support.h"
#include "support/await_task.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"
#include "widgets/settle_wait.h"

#include "services/artifacts/artifact_io.h"
#include "theme/ui/toast_log.h"
#include "widgets/media_controls/media_tile.h"
#include "widgets/media_controls/media_viewer.h"
#include "widgets/media_controls/media_viewer_pages.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using Reply = FakeService::Reply;

namespace MediaControlsTest {

QByteArray pngBytes(QColor colour = QColor::fromRgb(200, 120, 60))
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

MediaAsset image(const QString& url)
{
    return {MediaAssetType::image, url};
}

MediaAsset video(const QString& url, std::optional<QString> thumbnail = std::nullopt)
{
    return {MediaAssetType::video, url, std::move(thumbnail)};
}

} // namespace MediaControlsTest

using namespace MediaControlsTest;

class TestMediaControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        ToastLog::clear();
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_pictures = std::make_unique<QTemporaryDir>();
        MediaViewer::setSaveFolderForTesting(m_pictures->filePath(u"Pictures"_s));
    }
    void cleanup()
    {
        m_host.reset();
        MediaViewer::setSaveFolderForTesting({});
        m_pictures.reset();
        m_fixture.tearDown();
    }

    void startIndexIsClamped_data();
    void startIndexIsClamped();
    void fileNamesAndTypes_data();
    void fileNamesAndTypes();
    void actionsOnlyOnImages();
    void aSecondSaveWhileSavingDoesNothing();
    void saveNeverOverwrites();
    void saveFailures();
    void shareCopiesThePicture();
    void shareFailureSaysSo();
    void anActionEndingAfterCloseShowsNothing();
    void videoPageOpensOutside();
    void tilePictureAndPlaceholder();
    void carouselEmptyAndTaps();
    void gallery_data() { Gallery::addLookRows(); }
    void gallery();

private:
    MediaViewer* openViewer(const QList<MediaAsset>& assets, int start);
    QString url(const QString& path) { return m_fixture.fake().baseUrl() + path; }

    DioTestSupport::Fixture m_fixture;
    std::unique_ptr<OverlayHost> m_host;
    std::unique_ptr<QTemporaryDir> m_pictures;
};

MediaViewer* TestMediaControls::openViewer(const QList<MediaAsset>& assets, int start)
{
    auto* page = new QWidget;
    m_host.reset(openOverlayWindow(page, QSize(900, 640)));
    if (!m_host) {
        return nullptr;
    }
    return MediaViewer::open(page, assets, start);
}

void TestMediaControls::startIndexIsClamped_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("title");
    QTest::newRow("past the end") << 7 << 2 << u"3 / 3"_s;
    QTest::newRow("before the start") << -1 << 0 << u"1 / 3"_s;
    QTest::newRow("inside") << 1 << 1 << u"2 / 3"_s;
}

void TestMediaControls::startIndexIsClamped()
{
    QFETCH(int, start);
    QFETCH(int, shown);
    QFETCH(QString, title);
    MediaViewer viewer({image(u"https://cdn.example/a.png"_s),
                        image(u"https://cdn.example/b.png"_s),
                        image(u"https://cdn.example/c.png"_s)},
                       start);
    QCOMPARE(viewer.currentIndex(), shown);
    QCOMPARE(viewer.titleText(), title);
    auto* label = viewer.findChild<QLabel*>(u"mediaViewerTitle"_s);
    QVERIFY(label);
    QCOMPARE(label->text(), title);
    auto* pages = viewer.findChild<QStackedWidget*>(u"mediaViewerPages"_s);
    QVERIFY(pages);
    QCOMPARE(pages->currentIndex(), shown);
    QCOMPARE(pages->currentWidget()->property("pageKey").toString(),
             u"image:%1:https://cdn.example/%2.png"_s.arg(shown).arg(QChar(u'a' + shown)));
}

void TestMediaControls::fileNamesAndTypes_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mime");
    QTest::newRow("upper-case png with a query")
        << u"https://cdn.example/u/photo.PNG?sig=abc&x=1"_s << u"photo.PNG"_s << u"image/png"_s;
    QTest::newRow("trailing slash takes the segment before it")
        << u"https://cdn.example/albums/summer/"_s << u"summer"_s << u"image/jpeg"_s;
    QTest::newRow("no path segment")
        << u"https://cdn.example"_s << u"image.jpg"_s << u"image/jpeg"_s;
    QTest::newRow("root only") << u"https://cdn.example/"_s << u"image.jpg"_s << u"image/jpeg"_s;
    QTest::newRow("unparseable") << u"http://exa mple.com/%zz"_s << u"image.jpg"_s
                                 << u"image/jpeg"_s;
    QTest::newRow("gif") << u"https://cdn.example/a.gif"_s << u"a.gif"_s << u"image/gif"_s;
    QTest::newRow("webp") << u"https://cdn.example/a.b.WebP"_s << u"a.b.WebP"_s << u"image/webp"_s;
    QTest::newRow("heic") << u"https://cdn.example/IMG_1.heic"_s << u"IMG_1.heic"_s
                          << u"image/heic"_s;
    QTest::newRow("no dot: the whole name")
        << u"https://cdn.example/png"_s << u"png"_s << u"image/png"_s;
    QTest::newRow("other extension")
        << u"https://cdn.example/a.tiff"_s << u"a.tiff"_s << u"image/jpeg"_s;
}

void TestMediaControls::fileNamesAndTypes()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    QFETCH(QString, mime);
    QCOMPARE(MediaViewer::filenameFor(url), name);
    QCOMPARE(MediaViewer::mimeTypeFor(MediaViewer::filenameFor(url)), mime);
}

void TestMediaControls::actionsOnlyOnImages()
{
    MediaViewer viewer({image(u"https://cdn.example/a.png"_s),
                        video(u"https://cdn.example/clip.mp4"_s),
                        image(u"https://cdn.example/c.png"_s)},
                       1);
    auto* share = viewer.findChild<QPushButton*>(u"mediaViewerShare"_s);
    auto* save = viewer.findChild<QPushButton*>(u"mediaViewerSave"_s);
    QVERIFY(share && save);
    QCOMPARE(share->toolTip(), u"Share"_s);
    QCOMPARE(save->toolTip(), u"Save to photos"_s);
    QVERIFY(share->isHidden());
    QVERIFY(save->isHidden());
    QCOMPARE(viewer.pageKey(1), u"video:1:https://cdn.example/clip.mp4"_s);
    viewer.saveCurrent();
    QCOMPARE(viewer.runningAction(), MediaViewer::Action::none);

    // A swipe to the image brings them back.
    viewer.resize(800, 600);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QTest::keyClick(&viewer, Qt::Key_Right);
    QCOMPARE(viewer.currentIndex(), 2);
    QCOMPARE(viewer.titleText(), u"3 / 3"_s);
    QVERIFY(!share->isHidden());
    QVERIFY(!save->isHidden());
    QTest::keyClick(&viewer, Qt::Key_Right);
    QCOMPARE(viewer.currentIndex(), 2);
    // A drag to the right goes back a page.
    auto* pages = viewer.findChild<QStackedWidget*>(u"mediaViewerPages"_s);
    QTest::mousePress(pages->currentWidget(), Qt::LeftButton, {}, QPoint(200, 300));
    QTest::mouseRelease(pages->currentWidget(), Qt::LeftButton, {}, QPoint(420, 300));
    QCOMPARE(viewer.currentIndex(), 1);
    QVERIFY(share->isHidden());
}

void TestMediaControls::aSecondSaveWhileSavingDoesNothing()
{
    m_fixture.fake().on(
        "GET", u"/pics/photo.png"_s,
        Reply::bytes(pngBytes(), 200, "image/png").withDelay(std::chrono::milliseconds(300)));
    MediaViewer* viewer = openViewer({image(url(u"/pics/photo.png"_s))}, 0);
    QVERIFY(viewer);
    auto* share = viewer->findChild<QPushButton*>(u"mediaViewerShare"_s);
    auto* save = viewer->findChild<QPushButton*>(u"mediaViewerSave"_s);
    QSignalSpy ended(viewer, &MediaViewer::actionEnded);
    // The page's own picture is one fetch; the save is the only other.
    auto* picture = viewer->findChild<MediaPicture*>(u"mediaPicture"_s);
    QTRY_COMPARE(picture->state(), MediaPicture::State::loaded);
    const auto fetchesOfPhoto = [this] {
        int fetches = 0;
        for (const auto& request : m_fixture.fake().requests()) {
            fetches += request.path == u"/pics/photo.png"_s ? 1 : 0;
        }
        return fetches;
    };
    const int before = fetchesOfPhoto();
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(viewer->runningAction(), MediaViewer::Action::save);
    QVERIFY(!save->isEnabled());
    QVERIFY(!share->isEnabled());
    QVERIFY(save->icon().isNull());
    QVERIFY(!share->icon().isNull());
    viewer->saveCurrent();
    viewer->shareCurrent();
    QCOMPARE(viewer->runningAction(), MediaViewer::Action::save);
    QVERIFY(ended.wait(5000));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(viewer->runningAction(), MediaViewer::Action::none);
    QVERIFY(save->isEnabled());
    QVERIFY(!save->icon().isNull());
    QCOMPARE(fetchesOfPhoto(), before + 1);
    QCOMPARE(shownToastTitles(), QStringList{u"Saved to your photos"_s});
    QFile written(m_pictures->filePath(u"Pictures/photo.png"_s));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), pngBytes());
}

void TestMediaControls::saveNeverOverwrites()
{
    m_fixture.fake().on("GET", u"/pics/a:b.png"_s, Reply::bytes(pngBytes(), 200, "image/png"));
    QDir().mkpath(m_pictures->filePath(u"Pictures"_s));
    QFile existing(m_pictures->filePath(u"Pictures/a_b.png"_s));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();
    MediaViewer* viewer = openViewer({image(url(u"/pics/a:b.png"_s))}, 0);
    QVERIFY(viewer);
    QSignalSpy ended(viewer, &MediaViewer::actionEnded);
    viewer->saveCurrent();
    QVERIFY(ended.wait(5000));
    viewer->saveCurrent();
    QVERIFY(ended.wait(5000));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("mine"));
    QVERIFY(QFile::exists(m_pictures->filePath(u"Pictures/a_b (2).png"_s)));
    QVERIFY(QFile::exists(m_pictures->filePath(u"Pictures/a_b (3).png"_s)));
    QCOMPARE(shownToastTitles(),
             (QStringList{u"Saved to your photos"_s, u"Saved to your photos"_s}));
}

void TestMediaControls::saveFailures()
{
    m_fixture.fake().on("GET", u"/pics/gone.png"_s, Reply::empty(404));
    m_fixture.fake().on("GET", u"/pics/fine.png"_s, Reply::bytes(pngBytes(), 200, "image/png"));
    MediaViewer* viewer =
        openViewer({image(url(u"/pics/gone.png"_s)), image(url(u"/pics/fine.png"_s))}, 0);
    QVERIFY(viewer);
    QSignalSpy ended(viewer, &MediaViewer::actionEnded);
    viewer->saveCurrent();
    QVERIFY(ended.wait(5000));
    QCOMPARE(viewer->currentIndex(), 0);

    // A folder that cannot be made (a file stands in its way) is a refusal.
    QFile blocker(m_pictures->filePath(u"blocked"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MediaViewer::setSaveFolderForTesting(m_pictures->filePath(u"blocked/Pictures"_s));
    viewer->goTo(1);
    viewer->saveCurrent();
    QVERIFY(ended.wait(5000));
    QCOMPARE(shownToastTitles(),
             (QStringList{u"Couldn't save this image"_s, u"Allow photo access to save"_s}));
    QCOMPARE(viewer->runningAction(), MediaViewer::Action::none);
    QCOMPARE(viewer->currentIndex(), 1);
}

void TestMediaControls::shareCopiesThePicture()
{
    m_fixture.fake().on("GET", u"/pics/photo.PNG"_s, Reply::bytes(pngBytes(), 200, "image/png"));
    MediaViewer* viewer = openViewer({image(url(u"/pics/photo.PNG?sig=1"_s))}, 0);
    QVERIFY(viewer);
    QSignalSpy ended(viewer, &MediaViewer::actionEnded);
    QTest::mouseClick(viewer->findChild<QPushButton*>(u"mediaViewerShare"_s), Qt::LeftButton);
    QCOMPARE(viewer->runningAction(), MediaViewer::Action::share);
    QVERIFY(ended.wait(5000));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->data(u"image/png"_s), pngBytes());
    QVERIFY(data->hasImage());
    QCOMPARE(shownToastTitles(), QStringList{u"Copied to the clipboard"_s});
}

void TestMediaControls::shareFailureSaysSo()
{
    m_fixture.fake().on("GET", u"/pics/x.png"_s, Reply::empty(500));
    MediaViewer* viewer = openViewer({image(url(u"/pics/x.png"_s))}, 0);
    QVERIFY(viewer);
    QSignalSpy ended(viewer, &MediaViewer::actionEnded);
    viewer->shareCurrent();
    QVERIFY(ended.wait(5000));
    QCOMPARE(shownToastTitles(), QStringList{u"Couldn't share this image"_s});
    QCOMPARE(viewer->runningAction(), MediaViewer::Action::none);
}

void TestMediaControls::anActionEndingAfterCloseShowsNothing()
{
    m_fixture.fake().on(
        "GET", u"/pics/slow.png"_s,
        Reply::bytes(pngBytes(), 200, "image/png").withDelay(std::chrono::milliseconds(300)));
    QPointer<MediaViewer> viewer = openViewer({image(url(u"/pics/slow.png"_s))}, 0);
    QVERIFY(viewer);
    viewer->saveCurrent();
    QTest::mouseClick(viewer->findChild<QPushButton*>(u"mediaViewerClose"_s), Qt::LeftButton);
    QTRY_VERIFY(!viewer);
    // The save's answer comes after the close. A later fetch, answered after the same delay once
    // the save's request (and the page picture's own) has arrived, ends after it: by then the
    // save has ended too.
    QTRY_COMPARE(m_fixture.fake().count("GET", u"/pics/slow.png"_s), 2);
    m_fixture.fake().on(
        "GET", u"/pics/later.png"_s,
        Reply::bytes(pngBytes(), 200, "image/png").withDelay(std::chrono::milliseconds(300)));
    QCOMPARE(TestAwait::awaitTask(ArtifactIO::fetchUrl(url(u"/pics/later.png"_s), false, true)),
             pngBytes());
    QCoreApplication::processEvents();
    QVERIFY(shownToastTitles().isEmpty());
}

void TestMediaControls::videoPageOpensOutside()
{
    MediaViewer viewer(
        {video(u"https://cdn.example/clip.mp4"_s, u""_s), video(u"ftp://cdn.example/clip.mp4"_s)},
        0);
    auto* stack = viewer.findChild<QStackedWidget*>(u"mediaViewerPages"_s);
    QList<MediaVideoPage*> pages;
    for (int i = 0; i < stack->count(); ++i) {
        pages.append(qobject_cast<MediaVideoPage*>(stack->widget(i)));
    }
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages.at(0) && pages.at(1));
    QCOMPARE(pages.at(0)->openButton()->text(), u"Open video"_s);
    QCOMPARE(pages.at(0)->accessibleName(), u"Video preview, tap to play"_s);
    QVERIFY(pages.at(0)->poster()->isPoster());
    pages.at(0)->openButton()->click();
    QCOMPARE(m_fixture.m_opened, QList<QUrl>{QUrl(u"https://cdn.example/clip.mp4"_s)});
    pages.at(1)->openButton()->click();
    QCOMPARE(m_fixture.m_opened.size(), 1);
    // The poster of a video without a thumbnail is the video itself; here it cannot be decoded.
    QTRY_COMPARE(pages.at(0)->poster()->state(), MediaPicture::State::failed);
    QCOMPARE(pages.at(0)->poster()->height(), 240);
}

void TestMediaControls::tilePictureAndPlaceholder()
{
    m_fixture.fake().on("GET", u"/v/clip.mp4"_s, Reply::bytes("not a picture", 200, "video/mp4"));
    m_fixture.fake().on("GET", u"/v/thumb.png"_s, Reply::bytes(pngBytes(), 200, "image/png"));
    const MediaAsset bare = video(url(u"/v/clip.mp4"_s));
    const MediaAsset thumbed = video(url(u"/v/clip.mp4"_s), url(u"/v/thumb.png"_s));
    QCOMPARE(MediaTile::pictureUrlOf(bare), url(u"/v/clip.mp4"_s));
    QCOMPARE(MediaTile::pictureUrlOf(thumbed), url(u"/v/thumb.png"_s));
    QCOMPARE(MediaTile::pictureUrlOf(
                 MediaAsset{MediaAssetType::image, u"https://a/b.png"_s, u"https://a/t.png"_s}),
             u"https://a/b.png"_s);

    int taps = 0;
    MediaTile failing(bare, QSize(96, 86), [&taps] { ++taps; });
    QSignalSpy failed(&failing, &MediaTile::settled);
    QCOMPARE(failing.accessibleName(), u"Video preview, tap to play"_s);
    QCOMPARE(failing.size(), QSize(96, 86));
    QVERIFY(failed.wait(5000));
    QCOMPARE(failed.first().first().toBool(), false);
    QVERIFY(failing.showsPlaceholder());
    QVERIFY(failing.hasPlayOverlay());
    failing.show();
    QVERIFY(QTest::qWaitForWindowExposed(&failing));
    QTest::mouseClick(&failing, Qt::LeftButton);
    QCOMPARE(taps, 1);

    MediaTile loaded(thumbed, QSize(48, 48));
    QSignalSpy settled(&loaded, &MediaTile::settled);
    QVERIFY(settled.wait(5000));
    QCOMPARE(settled.first().first().toBool(), true);
    QVERIFY(loaded.hasPicture());

    MediaTile empty(image(QString()), QSize(48, 48));
    QSignalSpy emptySettled(&empty, &MediaTile::settled);
    QVERIFY(emptySettled.wait(1000));
    QVERIFY(empty.showsPlaceholder());
    QVERIFY(!empty.hasPlayOverlay());
    QCOMPARE(empty.accessibleName(), u"Media preview"_s);

    MediaPlaceholder placeholder(4);
    QCOMPARE(placeholder.accessibleName(), u"No media"_s);
}

void TestMediaControls::carouselEmptyAndTaps()
{
    QWidget holder;
    auto* column = new QVBoxLayout(&holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* empty = new MediaCarousel({});
    column->addWidget(empty);
    QCOMPARE(empty->sizeHint(), QSize(0, 0));
    QCOMPARE(empty->height(), 0);
    QVERIFY(empty->isHidden());

    auto* page = new QWidget;
    auto* row = new QVBoxLayout(page);
    auto* carousel = new MediaCarousel({image(u"https://cdn.example/a.png"_s),
                                        video(u"https://cdn.example/clip.mp4"_s),
                                        image(u"https://cdn.example/c.png"_s)});
    row->addWidget(carousel);
    row->addStretch();
    m_host.reset(openOverlayWindow(page, QSize(600, 300)));
    QVERIFY(m_host);
    QCOMPARE(carousel->height(), 48);
    const auto tiles = carousel->tiles();
    QCOMPARE(tiles.size(), 3);
    for (auto* tile : tiles) {
        QCOMPARE(tile->size(), QSize(48, 48));
    }
    QCOMPARE(tiles.at(1)->x() - tiles.at(0)->x(), 48 + 8);
    QTest::mouseClick(tiles.at(1), Qt::LeftButton);
    QCOMPARE(m_fixture.m_opened, QList<QUrl>{QUrl(u"https://cdn.example/clip.mp4"_s)});
    QVERIFY(!m_host->findChild<MediaViewer*>());
    QTest::mouseClick(tiles.at(2), Qt::LeftButton);
    auto* viewer = m_host->findChild<MediaViewer*>();
    QVERIFY(viewer);
    QCOMPARE(viewer->count(), 3);
    QCOMPARE(viewer->currentIndex(), 2);
    QCOMPARE(viewer->geometry(), m_host->rect());
}

void TestMediaControls::gallery()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    if (zoom != 1.0) {
        QSKIP("light and dark at 100 % are enough for the media controls");
    }
    m_fixture.fake().on("GET", u"/pics/a.png"_s, Reply::bytes(pngBytes(), 200, "image/png"));
    m_fixture.fake().on("GET", u"/pics/b.png"_s,
                        Reply::bytes(pngBytes(QColor::fromRgb(60, 120, 200)), 200, "image/png"));
    Gallery::Backdrop strip;
    Gallery::applyLook(&strip, dark, zoom);
    auto* column = new QVBoxLayout(&strip);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(new MediaCarousel(
        {image(url(u"/pics/a.png"_s)), video(url(u"/pics/none.mp4"_s)),
         image(url(u"/pics/b.png"_s)), video(url(u"/pics/clip.mp4"_s), url(u"/pics/b.png"_s))}));
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(8);
    tiles->addWidget(new MediaTile(image(url(u"/pics/a.png"_s)), QSize(96, 86)));
    tiles->addWidget(new MediaTile(video(url(u"/pics/none.mp4"_s)), QSize(96, 86)));
    auto* placeholder = new MediaPlaceholder(4);
    placeholder->setFixedSize(48, 48);
    tiles->addWidget(placeholder);
    tiles->addStretch();
    column->addLayout(tiles);
    column->addStretch();
    strip.resize(420, 200);
    const QList<MediaTile*> tileList = strip.findChildren<MediaTile*>();
    QCOMPARE(tileList.size(), 6);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    // The pictures the service has arrive; the others show the placeholder, loading or failed.
    QTRY_VERIFY(std::all_of(tileList.begin(), tileList.end(), [](const MediaTile* tile) {
        return !MediaTile::pictureUrlOf(tile->asset()).endsWith(u".png"_s) || tile->hasPicture();
    }));
    QVERIFY(SettleWait::finished(&strip));
    QVERIFY(!Gallery::save(&strip, u"media_tiles_"_s + Gallery::tag(dark, zoom), QSize(420, 200))
                 .isEmpty());

    auto* page = new QWidget;
    m_host.reset(openOverlayWindow(page, QSize(900, 600)));
    QVERIFY(m_host);
    Gallery::applyLook(m_host.get(), dark, zoom);
    MediaViewer* viewer = MediaViewer::open(
        page,
        {image(url(u"/pics/a.png"_s)), video(url(u"/pics/clip.mp4"_s), url(u"/pics/b.png"_s))}, 0);
    auto* picture = viewer->findChild<MediaPicture*>(u"mediaPicture"_s);
    QTRY_COMPARE(picture->state(), MediaPicture::State::loaded);
    QVERIFY(SettleWait::finished(m_host.get()));
    QVERIFY(!Gallery::save(m_host.get(), u"media_viewer_image_"_s + Gallery::tag(dark, zoom),
                           QSize(900, 600))
                 .isEmpty());
    viewer->goTo(1);
    auto* poster = viewer->findChild<MediaPicture*>(u"mediaPoster"_s);
    QTRY_COMPARE(poster->state(), MediaPicture::State::loaded);
    QVERIFY(SettleWait::finished(m_host.get()));
    QVERIFY(!Gallery::save(m_host.get(), u"media_viewer_video_"_s + Gallery::tag(dark, zoom),
                           QSize(900, 600))
                 .isEmpty());
}

KELD_TEST(TestMediaControls);
#include "tst_media_controls.moc"
