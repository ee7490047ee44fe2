#include "services/tst_dio_client_support.h"
#include "state/chat_test_support.h"
#include "support/await_task.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "pages/studio/studio_missing_artifact_page.h"
#include "services/artifacts/write_lease.h"
#include "services/media/ffmpeg_service.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/editable_video_artifact.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/floating_composer_session.h"
#include "state/navigation_sink.h"
#include "state/studio/editor_session_contract.h"
#include "state/studio/manuscript_open_payload.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/toast_log.h"
#include "utils/async_errors.h"
#include "widgets/artifact_panel/convert_header_action.h"
#include "widgets/artifact_panel/open_studio_action.h"
#include "widgets/artifact_panel/publish_header_action.h"
#include "widgets/studio/studio_scaffold.h"
#include "widgets/studio/video_studio_rails.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTest>

#include <qcorosignal.h>

#include <memory>

using Reply = FakeService::Reply;
using namespace Qt::Literals::StringLiterals;

using Json = nlohmann::ordered_json;

namespace studioframetest {

// An editor session whose save the test scripts: it waits for release() and then fails as set.
class ScriptedSession final : public EditorSessionContract {
    Q_OBJECT
public:
    enum class Outcome { saved, stale, failed };

    [[nodiscard]] bool isDirty() const override { return m_dirty; }
    QCoro::Task<void> save() override
    {
        ++saves;
        if (holdSaves) {
            co_await qCoro(this, &ScriptedSession::released);
        }
        if (outcome == Outcome::stale) {
            throw StaleDocumentException(u"Someone saved a newer version."_s);
        }
        if (outcome == Outcome::failed) {
            throw std::runtime_error("disk full");
        }
        setDirty(false);
    }
    QCoro::Task<void> discard() override
    {
        ++discards;
        setDirty(false);
        co_return;
    }
    void setDirty(bool dirty)
    {
        m_dirty = dirty;
        addDirty(dirty);
    }
    void release() { Q_EMIT released(); }

    Outcome outcome = Outcome::saved;
    bool holdSaves = false;
    int saves = 0;
    int discards = 0;

Q_SIGNALS:
    void released();

private:
    bool m_dirty = false;
};

ElegantDialogSurface* waitForDialog(QWidget* host)
{
    ElegantDialogSurface* surface = nullptr;
    static_cast<void>(QTest::qWaitFor([&] {
        surface = host->findChild<ElegantDialogSurface*>();
        return surface && surface->isVisible();
    }));
    return surface && surface->isVisible() ? surface : nullptr;
}

std::shared_ptr<EditableVideoArtifact> videoWith(const VideoSourceInfo& source,
                                                 const VideoEditParams& params)
{
    auto video = std::make_shared<EditableVideoArtifact>(source, u"/tmp/quobel_edit_x.mp4"_s,
                                                         std::nullopt, u"https://s/v.mp4"_s);
    video->update(params);
    return video;
}

} // namespace studioframetest

// The studio frame (its save, back, conflict and crash rules), the video rails, the convert,
// publish and open-in-studio actions and the missing-artifact page.
class TestStudioFrame final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        ToastLog::clear();
        m_left = 0;
        StudioScaffold::setLeaveForTesting([this](QWidget*) { ++m_left; });
    }
    void cleanup() { StudioScaffold::setLeaveForTesting({}); }

    void backFlow_data()
    {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("discards");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("clean leaves at once") << false << "" << 0 << 1 << 0 << 0 << QStringList{};
        QTest::newRow("cancel stays")
            << true << "dialogCancel" << 0 << 0 << 0 << 0 << QStringList{};
        QTest::newRow("dismissed stays") << true << "escape" << 0 << 0 << 0 << 0 << QStringList{};
        QTest::newRow("discard throws the edit away and leaves")
            << true << "dialogDiscard" << 0 << 1 << 0 << 1 << QStringList{};
        QTest::newRow("save then leave")
            << true << "dialogSave" << 0 << 1 << 1 << 0 << QStringList{"Saved"};
        QTest::newRow("a failed save stays")
            << true << "dialogSave" << 2 << 0 << 1 << 0 << QStringList{"Could not save"};
    }

    void backFlow()
    {
        QFETCH(bool, dirty);
        QFETCH(QString, answer);
        QFETCH(int, outcome);
        QFETCH(int, left);
        QFETCH(int, saves);
        QFETCH(int, discards);
        QFETCH(QStringList, toasts);
        studioframetest::ScriptedSession session;
        session.outcome = studioframetest::ScriptedSession::Outcome(outcome);
        session.setDirty(dirty);
        auto* scaffold = new StudioScaffold(
            {.title = u"Chapter one"_s, .session = &session, .body = new QLabel(u"editor"_s)});
        const std::unique_ptr<OverlayHost> host(openOverlayWindow(scaffold, QSize(900, 600)));
        QVERIFY(host);
        QCOMPARE(scaffold->saveButton()->isEnabled(), dirty);
        QCoro::Task<void> back = scaffold->handleBackPress();
        if (dirty) {
            ElegantDialogSurface* surface = studioframetest::waitForDialog(host.get());
            QVERIFY(surface);
            QVERIFY(surface->findChildren<QWidget*>().size() > 0);
            if (answer == u"escape"_s) {
                QTest::keyClick(surface, Qt::Key_Escape);
            } else {
                QTest::mouseClick(surface->findChild<QWidget*>(answer), Qt::LeftButton);
            }
        }
        QTRY_COMPARE(session.saves + session.discards + m_left > 0 || answer == u"escape"_s ||
                         answer == u"dialogCancel"_s,
                     true);
        // The back press has run to its end: whatever it saves, discards or leaves is done.
        TestAwait::awaitTask(std::move(back));
        QCOMPARE(m_left, left);
        QCOMPARE(session.saves, saves);
        QCOMPARE(session.discards, discards);
        QTRY_COMPARE(shownToastTitles(), toasts);
        QVERIFY(!scaffold->isSaving());
    }

    void aStaleSaveOffersReload_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("withReload");
        QTest::addColumn<int>("reloads");
        QTest::newRow("reload runs the page's reload") << "dialogConfirm" << true << 1;
        QTest::newRow("not now reloads nothing") << "dialogCancel" << true << 0;
        QTest::newRow("reload without a reload action") << "dialogConfirm" << false << 0;
    }

    void aStaleSaveOffersReload()
    {
        QFETCH(QString, answer);
        QFETCH(bool, withReload);
        QFETCH(int, reloads);
        studioframetest::ScriptedSession session;
        session.outcome = studioframetest::ScriptedSession::Outcome::stale;
        session.setDirty(true);
        int reloaded = 0;
        StudioScaffold::Config config{
            .title = u"Notes"_s, .session = &session, .body = new QLabel(u"editor"_s)};
        if (withReload) {
            config.reload = [&reloaded]() -> QCoro::Task<void> {
                ++reloaded;
                co_return;
            };
        }
        auto* scaffold = new StudioScaffold(std::move(config));
        const std::unique_ptr<OverlayHost> host(openOverlayWindow(scaffold, QSize(900, 600)));
        std::optional<bool> result;
        AsyncErrors::detach([](StudioScaffold* s, std::optional<bool>* out) -> QCoro::Task<void> {
            *out = co_await s->performSave();
        }(scaffold, &result));
        QVERIFY(scaffold->isSaving());
        QCOMPARE(scaffold->saveButton()->text(), u"Saving"_s);
        // A second save while one runs starts nothing.
        std::optional<bool> second;
        AsyncErrors::detach([](StudioScaffold* s, std::optional<bool>* out) -> QCoro::Task<void> {
            *out = co_await s->performSave();
        }(scaffold, &second));
        QCOMPARE(second, std::optional(false));
        ElegantDialogSurface* surface = studioframetest::waitForDialog(host.get());
        QVERIFY(surface);
        QVERIFY(surface->findChild<QWidget*>(u"dialogConfirm"_s));
        QTest::mouseClick(surface->findChild<QWidget*>(answer), Qt::LeftButton);
        QTRY_COMPARE(result, std::optional(false));
        QCOMPARE(reloaded, reloads);
        QCOMPARE(session.saves, 1);
        QVERIFY(!scaffold->isSaving());
        QVERIFY(scaffold->isDirty());
        QVERIFY(scaffold->saveButton()->isEnabled());
        QCOMPARE(scaffold->saveButton()->text(), u"Save"_s);
    }

    void theButtonFollowsTheSessionAndCrashesAreReported()
    {
        studioframetest::ScriptedSession first;
        studioframetest::ScriptedSession second;
        second.setDirty(true);
        StudioCrashRecoveryHandle handle;
        handle.reportCrash();
        {
            auto* scaffold = new StudioScaffold({.title = u"Video"_s,
                                                 .session = &first,
                                                 .body = new QLabel(u"editor"_s),
                                                 .crashHandle = &handle});
            const std::unique_ptr<OverlayHost> host(openOverlayWindow(scaffold, QSize(900, 600)));
            QVERIFY(handle.isBound());
            QVERIFY(!scaffold->saveButton()->isEnabled());
            first.setDirty(true);
            QVERIFY(scaffold->saveButton()->isEnabled());
            first.setDirty(true);
            QCOMPARE(scaffold->dirtyRebuilds(), 1);
            first.setDirty(false);
            scaffold->setSession(&second);
            QVERIFY(scaffold->isDirty());
            QVERIFY(scaffold->saveButton()->isEnabled());
            handle.reportCrash();
            QCOMPARE(shownToastTitles(), QStringList{u"The editor restarted"_s});
            QCOMPARE(ToastLog::entries().first().message, u"Unsaved changes may have been lost."_s);
        }
        QVERIFY(!handle.isBound());
        handle.reportCrash();
        QCOMPARE(shownToastTitles().size(), 1);
    }

    void railsSummariseTheEdit_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<double>("speed");
        QTest::addColumn<int>("turns");
        QTest::addColumn<double>("cropRight");
        QTest::addColumn<double>("volume");
        QTest::addColumn<QStringList>("details");
        QTest::addColumn<bool>("unchanged");
        QTest::addColumn<QStringList>("layers");
        const QStringList source{"Size: 1920 × 1080", "Length: 00:10", "Sound: Yes"};
        QTest::newRow("untouched")
            << 1920 << 1080 << true << 1.0 << 0 << 1.0 << 1.0
            << (source + QStringList{"Size: 1920 × 1080", "Length: 00:10", "Speed: 1.00×",
                                     "Tracks: 1 audio track"})
            << true << QStringList{"Picture: 1920 × 1080", "Original sound: 100%"};
        QTest::newRow("twice as fast")
            << 1920 << 1080 << true << 2.0 << 0 << 1.0 << 1.0
            << (source + QStringList{"Size: 1920 × 1080", "Length: 00:05*", "Speed: 2.00×*",
                                     "Tracks: 1 audio track"})
            << false << QStringList{"Picture: 1920 × 1080", "Original sound: 100%"};
        QTest::newRow("a quarter turn swaps the sides")
            << 1920 << 1080 << true << 1.0 << 1 << 1.0 << 1.0
            << (source + QStringList{"Size: 1080 × 1920*", "Length: 00:10", "Speed: 1.00×",
                                     "Tracks: 1 audio track"})
            << false << QStringList{"Picture: 1920 × 1080", "Original sound: 100%"};
        QTest::newRow("an odd crop width is made even; muted sound is no track")
            << 1922 << 1080 << true << 1.0 << 0 << 0.5 << 0.0
            << QStringList{"Size: 1922 × 1080", "Length: 00:10", "Sound: Yes",
                           "Size: 960 × 1080*", "Length: 00:10", "Speed: 1.00×",
                           "Tracks: Silent"}
            << false << QStringList{"Picture: 1922 × 1080", "Original sound: Muted (muted)"};
        QTest::newRow("a silent source")
            << 640 << 360 << false << 1.0 << 0 << 1.0 << 1.0
            << QStringList{"Size: 640 × 360", "Length: 00:10", "Sound: None",   "Size: 640 × 360",
                           "Length: 00:10",   "Speed: 1.00×",  "Tracks: Silent"}
            << true << QStringList{"Picture: 640 × 360"};
    }

    void railsSummariseTheEdit()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, audio);
        QFETCH(double, speed);
        QFETCH(int, turns);
        QFETCH(double, cropRight);
        QFETCH(double, volume);
        QFETCH(QStringList, details);
        QFETCH(bool, unchanged);
        QFETCH(QStringList, layers);
        VideoEditParams params;
        params.speed = speed;
        params.quarterTurns = turns;
        params.cropRight = cropRight;
        params.originalVolume = volume;
        auto video = studioframetest::videoWith({width, height, 10'000, audio}, params);
        VideoDetailsRail detailsRail(video);
        VideoLayersRail layersRail(video);
        QCOMPARE(detailsRail.rowLines(), details);
        QCOMPARE(detailsRail.showsUnchangedNote(), unchanged);
        QCOMPARE(layersRail.layerLines(), layers);
        QVERIFY(layersRail.showsHint());
        QCOMPARE(detailsRail.width(), 260);
    }

    void convertInstructions_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole: illustration") << 0 << ""
                                             << "Create an illustration for this document.";
        QTest::newRow("whole: narration") << 1 << ""
                                          << "Narrate this document as audio.";
        QTest::newRow("whole: slides") << 2 << ""
                                       << "Turn this document into a slide deck.";
        QTest::newRow("chapter: illustration")
            << 0 << "The Storm"
            << "Create an illustration for the chapter \"The Storm\" of this document.";
        QTest::newRow("chapter: narration")
            << 1 << "The Storm"
            << "Narrate the chapter \"The Storm\" of this document as audio.";
        QTest::newRow("chapter: slides")
            << 2 << "The Storm"
            << "Turn the chapter \"The Storm\" of this document into a slide deck.";
    }

    void convertInstructions()
    {
        QFETCH(int, target);
        QFETCH(QString, chapter);
        QFETCH(QString, text);
        QCOMPARE(
            ConvertHeaderAction::composeInstruction(
                {ConvertTarget(target), chapter.isEmpty() ? std::nullopt : std::optional(chapter)}),
            text);
    }

    void theConvertSheetOffersChaptersOnlyWhenThereAreSome()
    {
        ConvertSheetBody plain(ManuscriptToc::parse(u"# Title\n### Deep\n##NoBlank\ntext"_s));
        QVERIFY(!plain.hasScope());
        QCOMPARE(plain.target(), ConvertTarget::illustration);
        ConvertSheetBody chapters(ManuscriptToc::parse(u"## One\ntext\n## Two\n"_s));
        QVERIFY(chapters.hasScope());
        chapters.selectChapter(u"Two"_s);
        chapters.selectChapter(std::nullopt);
        QCOMPARE(chapters.chapter(), std::nullopt);
    }

    void publishMessages_data()
    {
        QTest::addColumn<QStringList>("platforms");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("message");
        QTest::newRow("one") << QStringList{"linkedin"} << ""
                             << "Publish this to LinkedIn.";
        QTest::newRow("two, in ticking order") << QStringList{"linkedin", "twitter"} << ""
                                               << "Publish this to LinkedIn and Twitter.";
        QTest::newRow("three with the final comma")
            << QStringList{"linkedin", "twitter", "facebook"} << ""
            << "Publish this to LinkedIn, Twitter, and Facebook.";
        QTest::newRow("a blank note is left out") << QStringList{"twitter"} << "   "
                                                  << "Publish this to Twitter.";
        QTest::newRow("a note is trimmed") << QStringList{"instagram"} << "  keep it upbeat \n"
                                           << "Publish this to Instagram. Note: keep it upbeat";
        QTest::newRow("an unknown key reads as itself") << QStringList{"mastodon"} << ""
                                                        << "Publish this to mastodon.";
    }

    void publishMessages()
    {
        QFETCH(QStringList, platforms);
        QFETCH(QString, note);
        QFETCH(QString, message);
        QCOMPARE(PublishHeaderAction::composeMessage({platforms, note}), std::optional(message));
        QCOMPARE(PublishHeaderAction::composeMessage({{}, note}), std::nullopt);
    }

    void thePublishSheetTicksConnectedPlatformsOnly()
    {
        ChatTestSupport::Env env;
        const auto tearDown = qScopeGuard([&env] { env.tearDown(); });
        QVERIFY(env.setUp());
        env.fake().on("GET", u"/oauth/connections"_s,
                      Reply::json({{"data",
                                    {{{"provider", "LinkedIn"}, {"connected", true}},
                                     {{"provider", "twitter"}, {"connected", false}}}}}));
        QCOMPARE(PublishHeaderAction::platformsFor(PublishArtifactKind::deck),
                 QStringList{u"linkedin"_s});
        QCOMPARE(PublishHeaderAction::platformsFor(PublishArtifactKind::markdown),
                 (QStringList{u"linkedin"_s, u"twitter"_s}));
        QCOMPARE(PublishHeaderAction::platformsFor(PublishArtifactKind::video),
                 (QStringList{u"twitter"_s, u"linkedin"_s, u"instagram"_s, u"facebook"_s}));
        PublishSheetBody sheet(PublishArtifactKind::image);
        QVERIFY(sheet.isLoading());
        QTRY_VERIFY(!sheet.isLoading());
        QVERIFY(sheet.isConnected(u"linkedin"_s));
        sheet.toggle(u"twitter"_s);
        QVERIFY(!sheet.canPublish());
        sheet.toggle(u"linkedin"_s);
        QCOMPARE(sheet.selected(), QStringList{u"linkedin"_s});
        QVERIFY(sheet.findChild<QWidget*>(u"publish-platform-twitter"_s));
    }

    void convertAndPublishSendTheFingerprintAtSendTime()
    {
        ChatTestSupport::Env env;
        const auto tearDown = qScopeGuard([&env] { env.tearDown(); });
        QVERIFY(env.setUp());
        env.fake().on("POST", u"/conversation/respond"_s,
                      QList<Reply>{ChatTestSupport::streamOf({}), ChatTestSupport::streamOf({})});
        FloatingComposerSession composer;
        auto buffer = MarkdownBuffer::fromBytes("# Plan\n\n## One\ntext");
        auto* page = new QWidget;
        auto* convert = new ConvertHeaderAction(
            &composer, u"doc-1"_s, u"c-1"_s, buffer, [buffer] { return buffer->fingerprint(); }, 18,
            page);
        auto* publish = new PublishHeaderAction(
            &composer, u"doc-1"_s, u"c-1"_s, PublishArtifactKind::markdown,
            [buffer] { return buffer->fingerprint(); }, 18, page);
        auto* orphan = new PublishHeaderAction(&composer, std::nullopt, u"c-1"_s,
                                               PublishArtifactKind::markdown, {}, 18, page);
        const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 600)));
        QVERIFY(!convert->isActionEnabled());
        composer.attach(env.chat.get(), u"c-1"_s);
        QVERIFY(convert->isActionEnabled());
        QVERIFY(publish->isActionEnabled());
        QVERIFY(!orphan->isActionEnabled());
        buffer->setText(u"# Plan\n\n## One\nedited, unsaved"_s);
        const QString expected = buffer->fingerprint();
        QVERIFY(TestAwait::awaitTask(convert->send({ConvertTarget::slides, u"One"_s})));
        QTRY_VERIFY_WITH_TIMEOUT(!env.chat->isStreaming(), 5000);
        QVERIFY(TestAwait::awaitTask(publish->send({{u"linkedin"_s, u"twitter"_s}, u""_s})));
        QTRY_VERIFY_WITH_TIMEOUT(!env.chat->isStreaming(), 5000);
        const Json first = env.turnBody(0);
        const Json second = env.turnBody(1);
        QCOMPARE(QString::fromStdString(first.at("command").get<std::string>()),
                 u"Turn the chapter \"One\" of this document into a slide deck."_s);
        QCOMPARE(QString::fromStdString(first.at("fingerprint").get<std::string>()), expected);
        QCOMPARE(QString::fromStdString(first.at("activeArtifactId").get<std::string>()),
                 u"doc-1"_s);
        QCOMPARE(QString::fromStdString(second.at("command").get<std::string>()),
                 u"Publish this to LinkedIn and Twitter."_s);
        QCOMPARE(QString::fromStdString(second.at("fingerprint").get<std::string>()), expected);
        QCOMPARE(shownToastTitles(), (QStringList{u"Sent"_s, u"Sent"_s}));
        composer.detach(env.chat.get());
    }

    void openStudioStampsTheBufferOnce_data()
    {
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the boolean true") << R"({"manuscript": true})" << true;
        QTest::newRow("the text true is not a stamp") << R"({"manuscript": "true"})" << false;
        QTest::newRow("no key") << R"({"other": 1})" << false;
    }

    void openStudioStampsTheBufferOnce()
    {
        QFETCH(QString, metadata);
        QFETCH(bool, shown);
        DioTestSupport::Fixture fixture;
        fixture.setUp();
        const auto tearDown = qScopeGuard([&fixture] { fixture.tearDown(); });
        QVERIFY(fixture.ok());
        fixture.storeTokens(u"a"_s, u"r"_s, 3600'000);
        fixture.fake().on("GET", u"/documents/m1"_s,
                          Reply::json({{"status", "success"},
                                       {"data",
                                        {{"id", "m1"},
                                         {"jobId", "j1"},
                                         {"fileName", "Book.md"},
                                         {"fileType", "md"},
                                         {"createdAt", "2026-03-01T10:00:00Z"},
                                         {"metadata", Json::parse(metadata.toStdString())}}}}));
        ArtifactPanelController controller;
        auto buffer = MarkdownBuffer::fromBytes("# Book");
        OpenStudioAction action(&controller, buffer, u"m1"_s);
        QVERIFY(!action.isShown());
        action.setBuffer(buffer);
        QTRY_VERIFY(buffer->isManuscriptKnown());
        QCOMPARE(action.isShown(), shown);
        QCOMPARE(action.lookupsStarted(), 1);
        QCOMPARE(fixture.fake().count("GET", u"/documents/m1"_s), 1);

        OpenStudioAction unstored(&controller, MarkdownBuffer::fromBytes("x"), std::nullopt);
        QCOMPARE(unstored.lookupsStarted(), 0);
        auto stamped = MarkdownBuffer::fromBytes("y");
        stamped->markManuscript(true);
        OpenStudioAction known(&controller, stamped, u"m1"_s);
        QCOMPARE(known.lookupsStarted(), 0);
        QVERIFY(known.isShown());
        std::optional<QString> pushed;
        NavigationSink::instance().setExtraPushHandler(
            [&pushed](const QString& location, const std::any& extra) {
                pushed = location;
                QVERIFY(std::any_cast<ManuscriptOpenPayload>(&extra));
            });
        known.open();
        NavigationSink::instance().setExtraPushHandler({});
        QCOMPARE(pushed, std::optional(u"/documents/manuscript/m1/editor"_s));
    }

    void gallery_data() { Gallery::addLookRows(); }

    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        const QString tag = Gallery::tag(dark, zoom);
        {
            auto* root = new Gallery::Backdrop;
            auto* page = new StudioMissingArtifactPage(
                u"Magazine issue"_s, AppIcons::newspaper,
                u"Couldn't open this issue. Go back and try again."_s, root);
            Gallery::applyLook(root, dark, zoom);
            page->setGeometry(0, 0, 900, 560);
            QVERIFY(!Gallery::save(root, u"studio_missing_artifact_"_s + tag, QSize(900, 560))
                         .isEmpty());
            delete root;
        }
        {
            VideoEditParams params;
            params.speed = 1.5;
            params.originalVolume = 0.35;
            params.musicTracks = {
                VideoAudioTrack{u"t1"_s, u"/tmp/quobel_music_a.mp3"_s, u"Morning theme"_s, 0.8}};
            auto video = studioframetest::videoWith({1920, 1080, 95'000, true}, params);
            studioframetest::ScriptedSession session;
            session.setDirty(true);
            auto* root = new Gallery::Backdrop;
            auto* scaffold = new StudioScaffold({.title = u"Launch video"_s,
                                                 .session = &session,
                                                 .body = new QWidget,
                                                 .leftRail = new VideoLayersRail(video),
                                                 .rightRail = new VideoDetailsRail(video),
                                                 .saveLabel = u"Save a copy"_s},
                                                root);
            Gallery::applyLook(root, dark, zoom);
            scaffold->setGeometry(0, 0, 1100, 620);
            QVERIFY(!Gallery::save(root, u"studio_scaffold_rails_"_s + tag, QSize(1100, 620))
                         .isEmpty());
            delete root;
        }
    }

private:
    int m_left = 0;
};

KELD_TEST(TestStudioFrame);
#include "tst_studio_frame.moc"
