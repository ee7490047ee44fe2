#include <nlohmann/json.hpp>

#include "services/tst_dio_client_support.h"
#include "support/finish_animations.h"
#include "support/await_task.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/video_document_reply.h"
#include "support/toast_titles.h"

#include "pages/studio/video_clip_edit_sheet.h"
#include "pages/studio/video_scenes_page.h"
#include "state/domain_services/video_compose_service.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toast_log.h"
#include "utils/async_errors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QCoreApplication>
#include <QTest>

#include <memory>

namespace VideoScenesPageTest {

using Json = nlohmann::ordered_json;

Json scene(const char* id, qint64 start, qint64 length, const char* name = nullptr)
{
    Json clip{{"id", id}, {"start", start}, {"sourceIn", 0}, {"sourceOut", length}, {"speed", 1}};
    if (name) {
        clip["metadata"] = Json{{"name", name}};
    }
    return clip;
}

Json composition(const Json& clips)
{
    return Json{
        {"tracks",
         Json::array(
             {Json{{"id", "v"}, {"kind", "video"}, {"clips", clips}},
              Json{{"id", "m"},
                   {"kind", "audio"},
                   {"clips", Json::array({Json{{"id", "song"},
                                               {"start", 500},
                                               {"sourceIn", 0},
                                               {"sourceOut", 9000},
                                               {"gain", 0.8},
                                               {"metadata", Json{{"name", "Theme"}}}}})}}})}};
}

Json threeScenes()
{
    return composition(Json::array(
        {scene("a", 0, 4000, "Opening"), scene("b", 4000, 3000), scene("c", 7000, 2000, "Close")}));
}

QStringList textsOf(const QWidget* root, const QString& name)
{
    QStringList texts;
    for (const auto* label : root->findChildren<StyledTextLabel*>(name)) {
        if (!label->property("stale").toBool()) {
            texts.append(label->text());
        }
    }
    return texts;
}

QList<QWidget*> liveRows(const QWidget* page)
{
    QList<QWidget*> rows;
    for (auto* row : page->findChildren<QWidget*>(QStringLiteral("videoSceneRow"))) {
        if (!row->property("stale").toBool()) {
            rows.append(row);
        }
    }
    std::sort(rows.begin(), rows.end(), [](const QWidget* a, const QWidget* b) {
        return a->property("scenePosition").toInt() < b->property("scenePosition").toInt();
    });
    return rows;
}

QStringList idsOf(const Json& clips)
{
    QStringList ids;
    for (const Json& clip : clips) {
        ids.append(QString::fromStdString(clip.at("id").get<std::string>()));
    }
    return ids;
}

QList<qint64> startsOf(const Json& clips)
{
    QList<qint64> starts;
    for (const Json& clip : clips) {
        starts.append(clip.at("start").get<qint64>());
    }
    return starts;
}

FakeService::Reply boundVersion(const char* id, const char* recipe = nullptr)
{
    Json body{
        {"boundArtifact", Json{{"artifactId", id}, {"kind", "video"}, {"fileName", "clip.mp4"}}}};
    if (recipe) {
        body["recipeFileId"] = recipe;
    }
    return FakeService::Reply::json(body);
}

} // namespace VideoScenesPageTest

// The scenes page against the fake service: what each state shows, reordering (by drag and
// by keys), clip changes, saving from the last saved version, leaving with changes, and
// builds; and the clip sheet's fields, sliders and check.
class TestVideoScenesPage final : public QObject {
    Q_OBJECT
    using Json = nlohmann::ordered_json;

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
        m_left = 0;
        VideoScenesPage::setLeaveForTesting([this](QWidget*) { ++m_left; });
        VideoComposeService::setWaitForTesting(
            [](std::chrono::milliseconds) -> QCoro::Task<void> { co_return; });
        serveVideo("v1", VideoScenesPageTest::threeScenes());
        m_fixture.fake().on(
            "POST", QStringLiteral("/upload/multiple"),
            FakeService::Reply::json(
                Json{{"data", Json::array({Json{{"id", "up"}, {"url", "https://f/u"}}})}}));
    }

    void cleanup()
    {
        m_host.reset();
        VideoScenesPage::setLeaveForTesting({});
        VideoScenesPage::setEditClipForTesting({});
        VideoComposeService::setWaitForTesting({});
        m_fixture.tearDown();
    }

    void anEditablePageListsScenesAndMusic()
    {
        VideoScenesPage* page = openLoaded();
        QVERIFY(page->isEditable());
        const QList<QWidget*> rows = VideoScenesPageTest::liveRows(page);
        QCOMPARE(rows.size(), qsizetype(3));
        QCOMPARE(rows.at(0)->accessibleName(), QStringLiteral("Opening, 4.0 seconds"));
        QCOMPARE(rows.at(1)->accessibleName(), QStringLiteral("Clip 2, 3.0 seconds"));
        QCOMPARE(VideoScenesPageTest::textsOf(page, QStringLiteral("videoAudioVolume")),
                 QStringList{"80%"});
        QVERIFY(page->saveButton()->isVisibleTo(page));
        QVERIFY(!page->saveButton()->isEnabled());
        QVERIFY(page->buildButton()->isEnabled());
        QVERIFY(page->buildButton()->width() > page->saveButton()->width());
    }

    void aGapBetweenScenesIsBuiltAsItStands()
    {
        using namespace VideoScenesPageTest;
        serveVideo("v1", composition(Json::array({scene("a", 0, 4000), scene("b", 4000, 4000),
                                                  scene("c", 9000, 4000)})));
        VideoScenesPage* page = openLoaded();
        QVERIFY(!page->isEditable());
        QVERIFY(liveRows(page).isEmpty());
        QCOMPARE(textsOf(page, QStringLiteral("videoScenesMessage")),
                 QStringList{"I can't edit this here. It has more than one video track, "
                             "transitions, text, captions, "
                             "or timing hand-arranged between clips. Edit the full timeline on "
                             "desktop; I can still "
                             "build it as it stands."});
        QVERIFY(!page->saveButton()->isVisibleTo(page));
        QVERIFY(page->buildButton()->isVisibleTo(page));
    }

    void aVideoWithoutCompositionSaysSoWithoutButtons()
    {
        using namespace VideoScenesPageTest;
        m_fixture.fake().on(
            "GET", QStringLiteral("/documents/v1"),
            videoDocumentReply(
                Json{{"id", "v1"}, {"fileName", "clip.mp4"}, {"mimeType", "video/mp4"}}));
        VideoScenesPage* page = openLoaded();
        QCOMPARE(textsOf(page, QStringLiteral("videoScenesMessage")),
                 QStringList{"This video hasn't been set up for scene editing yet. Edit it on "
                             "desktop first, then "
                             "come back here for quick changes."});
        QVERIFY(!page->buildButton()->isVisibleTo(page));
        QVERIFY(textsOf(page, QStringLiteral("videoAudioVolume")).isEmpty());
    }

    void aFailedLoadOffersTryAgain()
    {
        m_fixture.fake().on("GET", QStringLiteral("/documents/v1"),
                            FakeService::Reply::json(Json{{"message", "down"}}, 500));
        VideoScenesPage* page = openLoaded();
        QVERIFY(!page->buildButton()->isVisibleTo(page));
        QTRY_VERIFY(page->findChild<PrimaryButton*>(QStringLiteral("videoScenesRetry")));
        serveVideo("v1", VideoScenesPageTest::threeScenes());
        QTest::mouseClick(page->findChild<PrimaryButton*>(QStringLiteral("videoScenesRetry")),
                          Qt::LeftButton);
        QTRY_VERIFY(!page->isLoading());
        QTRY_COMPARE(VideoScenesPageTest::liveRows(page).size(), qsizetype(3));
    }

    void movingTheLastSceneUpKeepsTheMusicWhereItWas()
    {
        VideoScenesPage* page = openLoaded();
        page->onReorder(2, 0);
        QCOMPARE(VideoScenesPageTest::idsOf(page->videoClips()), (QStringList{"c", "a", "b"}));
        QCOMPARE(VideoScenesPageTest::startsOf(page->videoClips()), (QList<qint64>{0, 2000, 6000}));
        const Json& music = page->composition()->at("tracks").at(1).at("clips").at(0);
        QCOMPARE(music.at("start").get<qint64>(), qint64(500));
        QVERIFY(page->isDirty());
        QVERIFY(page->saveButton()->isEnabled());
    }

    void aRowDraggedByItsHandleMoves()
    {
        VideoScenesPage* page = openLoaded();
        QTRY_COMPARE(VideoScenesPageTest::liveRows(page).size(), qsizetype(3));
        QWidget* handle = nullptr;
        for (auto* h : page->findChildren<QWidget*>(QStringLiteral("videoSceneHandle"))) {
            if (h->property("scenePosition").toInt() == 2 && !h->property("stale").toBool()) {
                handle = h;
            }
        }
        QVERIFY(handle);
        QWidget* first = VideoScenesPageTest::liveRows(page).at(0);
        const QPoint atFirst = handle->mapFromGlobal(first->mapToGlobal(QPoint(20, 3)));
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, 5));
        QMouseEvent move(QEvent::MouseMove, QPointF(atFirst), handle->mapToGlobal(QPointF(atFirst)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("videoSceneDropMarker"))->isVisible());
        QTest::mouseRelease(handle, Qt::LeftButton, {}, atFirst);
        QCOMPARE(VideoScenesPageTest::idsOf(page->videoClips()), (QStringList{"c", "a", "b"}));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("videoSceneDropMarker"))->isVisible());
    }

    void altArrowsMoveTheFocusedScene()
    {
        VideoScenesPage* page = openLoaded();
        QTRY_COMPARE(VideoScenesPageTest::liveRows(page).size(), qsizetype(3));
        QWidget* first = VideoScenesPageTest::liveRows(page).at(0);
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(VideoScenesPageTest::idsOf(page->videoClips()), (QStringList{"b", "a", "c"}));
        // The moved scene keeps the focus, so a second press moves it on.
        QTRY_COMPARE(QApplication::focusWidget()->property("scenePosition").toInt(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(VideoScenesPageTest::idsOf(page->videoClips()), (QStringList{"b", "c", "a"}));
        // The last scene goes no further down.
        QTRY_COMPARE(QApplication::focusWidget()->property("scenePosition").toInt(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(VideoScenesPageTest::idsOf(page->videoClips()), (QStringList{"b", "c", "a"}));
    }

    void tappingASceneOpensItsSheet()
    {
        VideoScenesPage* page = openLoaded();
        QStringList titles;
        VideoScenesPage::setEditClipForTesting(
            [&titles](QString title, Json) -> QCoro::Task<std::optional<Json>> {
                titles.append(title);
                co_return std::nullopt;
            });
        QTRY_COMPARE(VideoScenesPageTest::liveRows(page).size(), qsizetype(3));
        QWidget* second = VideoScenesPageTest::liveRows(page).at(1);
        QTRY_VERIFY(second->isVisible());
        QTest::mouseClick(second, Qt::LeftButton, {},
                          QPoint(second->width() - 30, second->height() / 2));
        QTRY_COMPARE(titles, QStringList{QStringLiteral("Clip 2")});
        QVERIFY(!page->isDirty());
    }

    void speedTwoHalvesTheSceneAndShowsAChip()
    {
        VideoScenesPage* page = openLoaded();
        VideoScenesPage::setEditClipForTesting(
            [](QString title, Json clip) -> QCoro::Task<std::optional<Json>> {
                if (title != QStringLiteral("Opening")) {
                    co_return std::nullopt;
                }
                clip["speed"] = 2.0;
                co_return clip;
            });
        TestAwait::awaitTask(page->editClip(0));
        QCOMPARE(VideoScenesPageTest::startsOf(page->videoClips()), (QList<qint64>{0, 2000, 5000}));
        QStringList chips;
        for (auto* chip : page->findChildren<ElegantToneChip*>(QStringLiteral("videoSceneSpeed"))) {
            if (!chip->property("stale").toBool()) {
                chips.append(chip->label());
            }
        }
        QCOMPARE(chips, QStringList{QStringLiteral("2.00×")});
        // The row still shows the source length.
        QCOMPARE(VideoScenesPageTest::liveRows(page).at(0)->accessibleName(),
                 QStringLiteral("Opening, 4.0 seconds"));
        QVERIFY(page->isDirty());
        // A dismissed sheet changes nothing.
        const Json before = page->videoClips();
        TestAwait::awaitTask(page->editClip(1));
        QVERIFY(page->videoClips() == before);
    }

    void saveIsOffUntilAChangeAndTheNextDerivesFromTheSaved()
    {
        using namespace VideoScenesPageTest;
        VideoScenesPage* page = openLoaded();
        m_fixture.fake().on("POST", QStringLiteral("/documents/v1/derived-video-version"),
                            boundVersion("v2"));
        m_fixture.fake().on("POST", QStringLiteral("/documents/v2/derived-video-version"),
                            boundVersion("v3"));
        serveVideo("v2", threeScenes());
        page->onReorder(2, 0);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(page->documentId(), QStringLiteral("v2"));
        QTRY_VERIFY(!page->isSaving());
        QVERIFY(!page->isDirty());
        QVERIFY(!page->saveButton()->isEnabled());
        QVERIFY(shownToastTitles().contains(QStringLiteral("Saved")));
        const QByteArray body = m_fixture.fake().requests().last().body;
        QVERIFY(body.contains("Scene edit"));
        page->onReorder(0, 3);
        QVERIFY(page->saveButton()->isEnabled());
        TestAwait::awaitTask(page->handleSave());
        QCOMPARE(page->documentId(), QStringLiteral("v3"));
        QCOMPARE(
            m_fixture.fake().count("POST", QStringLiteral("/documents/v2/derived-video-version")),
            1);
    }

    void aFailedSaveKeepsTheChanges()
    {
        VideoScenesPage* page = openLoaded();
        m_fixture.fake().on("POST", QStringLiteral("/documents/v1/derived-video-version"),
                            FakeService::Reply::json(Json{{"message", "no"}}, 500));
        m_fixture.fake().on("DELETE", QStringLiteral("/upload/up"),
                            FakeService::Reply::json(Json{{"ok", true}}));
        page->onReorder(1, 0);
        TestAwait::awaitTask(page->handleSave());
        QVERIFY(shownToastTitles().contains(QStringLiteral("Could not save")));
        QVERIFY(page->isDirty());
        QCOMPARE(page->documentId(), QStringLiteral("v1"));
        QVERIFY(page->saveButton()->isEnabled());
    }

    void leavingWithChangesAsksFirst()
    {
        VideoScenesPage* page = openLoaded();
        TestAwait::awaitTask(page->handleBackPress());
        QCOMPARE(m_left, 1);
        page->onReorder(1, 0);
        AsyncErrors::detach(page->handleBackPress());
        ElegantDialogSurface* surface = nullptr;
        QTRY_VERIFY((surface = m_host->findChild<ElegantDialogSurface*>()));
        QCOMPARE(m_left, 1);
        QStringList texts;
        for (const auto* label : surface->findChildren<StyledTextLabel*>()) {
            texts.append(label->text());
        }
        QVERIFY(texts.contains(QStringLiteral("Discard your changes?")));
        QVERIFY(texts.contains(QStringLiteral("You'll lose the reordering and trims you made.")));
        QTest::mouseClick(surface->findChild<QAbstractButton*>(QStringLiteral("dialogCancel")),
                          Qt::LeftButton);
        QTRY_VERIFY(!m_host->findChild<ElegantDialogSurface*>() ||
                    !m_host->findChild<ElegantDialogSurface*>()->isVisible());
        // The answer reaches the page from the event loop: a leave would have come with it.
        QCoreApplication::processEvents();
        QCOMPARE(m_left, 1);
        AsyncErrors::detach(page->handleBackPress());
        QTRY_VERIFY((surface = visibleSurface()));
        QTest::mouseClick(surface->findChild<QAbstractButton*>(QStringLiteral("dialogConfirm")),
                          Qt::LeftButton);
        QTRY_COMPARE(m_left, 2);
        QCOMPARE(m_fixture.fake().count("POST", QStringLiteral("/upload/multiple")), 0);
    }

    void aBuildClosesThePageEvenWithChanges()
    {
        using namespace VideoScenesPageTest;
        VideoScenesPage* page = openLoaded();
        m_fixture.fake().on("POST", QStringLiteral("/documents/v1/derived-video-version"),
                            boundVersion("b1", "r-b1"));
        m_fixture.fake().on("POST", QStringLiteral("/render/jobs"),
                            FakeService::Reply::json(Json{{"jobId", "j"}}));
        m_fixture.fake().on(
            "GET", QStringLiteral("/render/jobs/j"),
            QList<FakeService::Reply>{
                FakeService::Reply::json(Json{{"status", "RUNNING"}, {"progress", 0.4}}),
                FakeService::Reply::json(Json{{"status", "SUCCEEDED"}, {"outputFileId", "out"}})});
        m_fixture.fake().on("POST", QStringLiteral("/documents/b1/derived-video-version"),
                            boundVersion("built"));
        page->onReorder(2, 0);
        AsyncErrors::detach(page->handleBuild());
        QVERIFY(page->isBuilding());
        QVERIFY(!page->saveButton()->isEnabled());
        QVERIFY(!page->buildButton()->isEnabled());
        QTRY_COMPARE(m_left, 1);
        QCOMPARE(page->documentId(), QStringLiteral("built"));
        QVERIFY(!page->isDirty());
        QVERIFY(shownToastTitles().contains(QStringLiteral("Video built")));
        // The edited order went to the service.
        bool sentEdited = false;
        for (const auto& request : m_fixture.fake().requests()) {
            if (request.path == QStringLiteral("/documents/v1/derived-video-version")) {
                const QByteArray& b = request.body;
                sentEdited = b.indexOf("\"c\"") >= 0 && b.indexOf("\"c\"") < b.indexOf("\"a\"");
            }
        }
        QVERIFY(sentEdited);
    }

    void aFailedBuildSaysSoAndStays()
    {
        VideoScenesPage* page = openLoaded();
        m_fixture.fake().on("POST", QStringLiteral("/documents/v1/derived-video-version"),
                            VideoScenesPageTest::boundVersion("b1", "r-b1"));
        m_fixture.fake().on("POST", QStringLiteral("/render/jobs"),
                            FakeService::Reply::json(Json{{"jobId", "j"}}));
        m_fixture.fake().on(
            "GET", QStringLiteral("/render/jobs/j"),
            FakeService::Reply::json(Json{{"status", "FAILED"}, {"message", "Out of frames."}}));
        TestAwait::awaitTask(page->handleBuild());
        QVERIFY(shownToastTitles().contains(QStringLiteral("Could not build this video")));
        QCOMPARE(ToastLog::entries().last().message, QStringLiteral("Out of frames."));
        QVERIFY(!page->isBuilding());
        QCOMPARE(m_left, 0);
        QCOMPARE(page->documentId(), QStringLiteral("v1"));
    }

    void theClipSheetReadsAndWritesSeconds()
    {
        auto* sheet = new VideoClipEditSheet(
            Json{{"id", "x"}, {"sourceIn", 1234}, {"sourceOut", 5678}, {"gain", 12}});
        m_host.reset(openOverlayWindow(sheet, QSize(420, 420)));
        QCOMPARE(sheet->startField()->text(), QStringLiteral("1.2"));
        QCOMPARE(sheet->endField()->text(), QStringLiteral("5.7"));
        QVERIFY(sheet->doneButton()->isEnabled());
        QCOMPARE(sheet->gainSlider()->value(), 100);
        QCOMPARE(sheet->gainLabel(), QStringLiteral("Volume  1000%"));
        QCOMPARE(sheet->speedLabel(), QStringLiteral("Speed  1.00×"));
        const Json out = sheet->result();
        QCOMPARE(out.at("sourceIn").get<qint64>(), qint64(1200));
        QCOMPARE(out.at("sourceOut").get<qint64>(), qint64(5700));
        QCOMPARE(out.at("gain").get<double>(), 10.0);
        QCOMPARE(out.at("speed").get<double>(), 1.0);
    }

    void theClipSheetChecksAsYouType()
    {
        auto* sheet = new VideoClipEditSheet(Json{{"sourceIn", 2000}, {"sourceOut", 2000}});
        m_host.reset(openOverlayWindow(sheet, QSize(420, 420)));
        // Equal start and end: "Done" is off, and no message until a field changes.
        QVERIFY(!sheet->doneButton()->isEnabled());
        QCOMPARE(sheet->errorText(), std::optional<QString>());
        auto* end = qobject_cast<QLineEdit*>(sheet->endField()->editor());
        QVERIFY(end);
        end->selectAll();
        QTest::keyClicks(end, QStringLiteral("2.05"));
        QCOMPARE(sheet->errorText(),
                 std::optional<QString>(QStringLiteral("End must be after start.")));
        QVERIFY(!sheet->doneButton()->isEnabled());
        QTest::keyClick(end, Qt::Key_Backspace);
        QTest::keyClicks(end, QStringLiteral("1"));
        QCOMPARE(end->text(), QStringLiteral("2.01"));
        QTest::keyClick(end, Qt::Key_Backspace);
        QTest::keyClick(end, Qt::Key_Backspace);
        QTest::keyClicks(end, QStringLiteral("1"));
        QCOMPARE(end->text(), QStringLiteral("2.1"));
        QCOMPARE(sheet->errorText(), std::optional<QString>());
        QVERIFY(sheet->doneButton()->isEnabled());
        auto* start = qobject_cast<QLineEdit*>(sheet->startField()->editor());
        start->selectAll();
        QTest::keyClicks(start, QStringLiteral("x"));
        QCOMPARE(sheet->errorText(),
                 std::optional<QString>(QStringLiteral("Enter valid numbers for start and end.")));
        start->selectAll();
        QTest::keyClicks(start, QStringLiteral("-1"));
        QCOMPARE(sheet->errorText(),
                 std::optional<QString>(QStringLiteral("Start can't be negative.")));
    }

    void theSlidersChangeAtOnceAndAnOutOfRangeSpeedStays()
    {
        auto* sheet =
            new VideoClipEditSheet(Json{{"sourceIn", 0}, {"sourceOut", 3000}, {"speed", 3}});
        m_host.reset(openOverlayWindow(sheet, QSize(420, 420)));
        QCOMPARE(sheet->speedSlider()->minimum(), 0);
        QCOMPARE(sheet->speedSlider()->maximum(), 30);
        QCOMPARE(sheet->gainSlider()->maximum(), 100);
        QCOMPARE(sheet->speedLabel(), QStringLiteral("Speed  3.00×"));
        QCOMPARE(sheet->result().at("speed").get<double>(), 3.0);
        sheet->speedSlider()->setValue(10);
        QCOMPARE(sheet->speedLabel(), QStringLiteral("Speed  1.00×"));
        sheet->speedSlider()->setValue(30);
        QCOMPARE(sheet->result().at("speed").get<double>(), 2.0);
        sheet->gainSlider()->setValue(5);
        QCOMPARE(sheet->gainLabel(), QStringLiteral("Volume  50%"));
        QCOMPARE(sheet->result().at("gain").get<double>(), 0.5);
    }

    void theRealSheetClosesWithTheClip()
    {
        auto* page = new QWidget;
        m_host.reset(openOverlayWindow(page, QSize(600, 700)));
        std::optional<std::optional<Json>> result;
        auto run = [&]() -> QCoro::Task<void> {
            const Json clip{{"id", "x"}, {"sourceIn", 1234}, {"sourceOut", 5678}};
            result = co_await VideoClipEditSheet::edit(page, QStringLiteral("Intro"), clip);
        };
        AsyncErrors::detach(run());
        VideoClipEditSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = m_host->findChild<VideoClipEditSheet*>()));
        // The sheet's entrance, then the tap.
        finishAnimations(m_host.get());
        QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
        QTRY_VERIFY(result.has_value());
        QVERIFY(result->has_value());
        QCOMPARE((**result).at("sourceIn").get<qint64>(), qint64(1200));
        QCOMPARE((**result).at("sourceOut").get<qint64>(), qint64(5700));
    }

private:
    void serveVideo(const char* id, const Json& recipe)
    {
        const QString base = m_fixture.fake().baseUrl();
        const QString docPath = QStringLiteral("/documents/") + QLatin1String(id);
        const QString recipeId = QStringLiteral("r-") + QLatin1String(id);
        m_fixture.fake().on(
            "GET", docPath,
            videoDocumentReply(
                Json{{"id", id},
                     {"fileName", "clip.mp4"},
                     {"mimeType", "video/mp4"},
                     {"documentUrl",
                      (base + QStringLiteral("/files/") + QLatin1String(id)).toStdString()},
                     {"metadata", Json{{"recipeFileId", recipeId.toStdString()}}}}));
        m_fixture.fake().on("GET", QStringLiteral("/files/") + QLatin1String(id),
                            FakeService::Reply::bytes("movie"));
        m_fixture.fake().on(
            "GET", QStringLiteral("/documents/") + recipeId,
            videoDocumentReply(Json{
                {"id", recipeId.toStdString()},
                {"fileName", "recipe.json"},
                {"fileType", "document"},
                {"mimeType", "application/json"},
                {"documentUrl", (base + QStringLiteral("/files/") + recipeId).toStdString()}}));
        m_fixture.fake().on("GET", QStringLiteral("/files/") + recipeId,
                            FakeService::Reply::bytes(QByteArray::fromStdString(recipe.dump())));
    }

    VideoScenesPage* openLoaded()
    {
        auto* page = new VideoScenesPage(VideoComposePageArgs{QStringLiteral("v1"),
                                                              QStringLiteral("Launch clip"),
                                                              QStringLiteral("conv")},
                                         nullptr);
        m_host.reset(openOverlayWindow(page, QSize(720, 800)));
        (void)QTest::qWaitFor([page] { return !page->isLoading(); });
        return page;
    }

    ElegantDialogSurface* visibleSurface() const
    {
        for (auto* surface : m_host->findChildren<ElegantDialogSurface*>()) {
            if (surface->isVisible()) {
                return surface;
            }
        }
        return nullptr;
    }

    DioTestSupport::Fixture m_fixture;
    std::unique_ptr<OverlayHost> m_host;
    int m_left = 0;
};

KELD_TEST(TestVideoScenesPage);
#include "tst_video_scenes_page.moc"
