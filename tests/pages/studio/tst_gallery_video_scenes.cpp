#include <nlohmann/json.hpp>

#include "services/tst_dio_client_support.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/test_registry.h"
#include "support/video_document_reply.h"

#include "pages/studio/video_clip_edit_sheet.h"
#include "pages/studio/video_scenes_page.h"
#include "theme/app_fonts.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/overlay_host.h"
#include "utils/async_errors.h"

#include <QLineEdit>
#include <QTest>

namespace VideoScenesGalleryTest {

using Json = nlohmann::ordered_json;

Json galleryClip(const char* id, qint64 start, qint64 length, double speed, const char* name)
{
    Json clip{
        {"id", id}, {"start", start}, {"sourceIn", 0}, {"sourceOut", length}, {"speed", speed}};
    if (name) {
        clip["metadata"] = Json{{"name", name}};
    }
    return clip;
}

Json galleryComposition(bool editable)
{
    const Json clips = editable
                           ? Json::array({galleryClip("a", 0, 4200, 1, "Opening shot"),
                                          galleryClip("b", 4200, 6000, 2, "Product close-up"),
                                          galleryClip("c", 7200, 3500, 1, nullptr),
                                          galleryClip("d", 10700, 5100, 1, "Team at the stand")})
                           : Json::array({galleryClip("a", 0, 4000, 1, nullptr),
                                          galleryClip("b", 5000, 4000, 1, nullptr)});
    return Json{
        {"tracks",
         Json::array({Json{{"id", "v"}, {"kind", "video"}, {"clips", clips}},
                      Json{{"id", "m"},
                           {"kind", "audio"},
                           {"clips",
                            Json::array({Json{{"id", "song"},
                                              {"start", 0},
                                              {"sourceIn", 0},
                                              {"sourceOut", 15000},
                                              {"gain", 0.65},
                                              {"metadata", Json{{"name", "Warm morning"}}}}})}}})}};
}

} // namespace VideoScenesGalleryTest

// The scenes page as it looks: an editable list with music, the card of a composition it cannot
// edit, and the clip sheet with its check showing.
class TestGalleryVideoScenes final : public QObject {
    Q_OBJECT
    using Json = nlohmann::ordered_json;

private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    void scenes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("scene");
        for (const bool dark : {false, true}) {
            for (const char* scene : {"list", "not_editable", "sheet"}) {
                QTest::newRow(
                    qPrintable(QString::fromLatin1(scene) +
                               (dark ? QStringLiteral("_dark") : QStringLiteral("_light"))))
                    << dark << QString::fromLatin1(scene);
            }
        }
    }

    void scenes()
    {
        using namespace VideoScenesGalleryTest;
        QFETCH(bool, dark);
        QFETCH(QString, scene);
        const QString base = m_fixture.fake().baseUrl();
        m_fixture.fake().on("GET", QStringLiteral("/documents/v1"),
                            videoDocumentReply(Json{
                                {"id", "v1"},
                                {"fileName", "clip.mp4"},
                                {"mimeType", "video/mp4"},
                                {"documentUrl", (base + QStringLiteral("/files/v1")).toStdString()},
                                {"metadata", Json{{"recipeFileId", "r1"}}}}));
        m_fixture.fake().on(
            "GET", QStringLiteral("/documents/r1"),
            videoDocumentReply(
                Json{{"id", "r1"},
                     {"fileName", "recipe.json"},
                     {"fileType", "document"},
                     {"documentUrl", (base + QStringLiteral("/files/r1")).toStdString()}}));
        m_fixture.fake().on("GET", QStringLiteral("/files/r1"),
                            FakeService::Reply::bytes(QByteArray::fromStdString(
                                galleryComposition(scene != u"not_editable").dump())));
        OverlayHost host;
        auto* page = new VideoScenesPage(
            VideoComposePageArgs{QStringLiteral("v1"), QStringLiteral("Spring launch teaser"),
                                 std::nullopt},
            nullptr);
        host.setPage(page);
        Gallery::applyLook(&host, dark, 1.0);
        const QSize size(scene == u"sheet" ? QSize(520, 820) : QSize(720, 820));
        host.resize(size);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 4000);
        if (scene == u"list") {
            page->onReorder(3, 1);
        }
        if (scene == u"sheet") {
            AsyncErrors::detach(page->editClip(1));
            VideoClipEditSheet* sheet = nullptr;
            QTRY_VERIFY((sheet = host.findChild<VideoClipEditSheet*>()));
            finishAnimations(&host);
            auto* end = qobject_cast<QLineEdit*>(sheet->endField()->editor());
            QVERIFY(end);
            end->setFocus();
            end->selectAll();
            QTest::keyClicks(end, QStringLiteral("0.05"));
        }
        finishAnimations(&host);
        QVERIFY(!Gallery::save(&host,
                               QStringLiteral("video_scenes_") + scene +
                                   (dark ? QStringLiteral("_dark") : QStringLiteral("_light")),
                               size)
                     .isEmpty());
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestGalleryVideoScenes);
#include "tst_gallery_video_scenes.moc"
