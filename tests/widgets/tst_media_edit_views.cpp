#include "state/chat_test_support.h"
#include "support/await_task.h"
#include "support/gallery_support.h"
#include "support/message_capture.h"
#include "support/overlay_window.h"
#include "support/screenshot.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"
#include "widgets/settle_wait.h"
#include "../theme/animation_clock.h"

#include "services/media/ffmpeg_service.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/editable_audio_artifact.h"
#include "state/artifact_panel/editable_video_artifact.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "state/floating_composer_session.h"
#include "state/navigation_sink.h"
#include "theme/motion.h"
#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/ui/artifact_panel/panel_chrome.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"
#include "utils/text_controller.h"
#include "widgets/artifact_panel/artifact_panel_header.h"
#include "widgets/artifact_panel/artifact_panel_view.h"
#include "widgets/artifact_panel/formats/media_edit_views.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

OpenArtifact mevRecord(std::shared_ptr<Artifact> artifact, DocumentFormat format,
                       std::optional<QString> backendId, std::optional<QString> conversation)
{
    OpenArtifact record;
    record.id = QStringLiteral("open-1");
    record.title = QStringLiteral("Script");
    record.formatHint = format;
    record.backendArtifactId = std::move(backendId);
    record.openedFromConversationId = std::move(conversation);
    record.setArtifact(std::move(artifact));
    return record;
}

PanelIconButton* mevHeaderButton(QWidget* root, const QString& name)
{
    for (auto* button : root->findChildren<PanelIconButton*>()) {
        if (button->accessibleName() == name && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

// The video and audio editor views, their arithmetic, and their look in light and dark.
class TestMediaEditViews final : public QObject {
    Q_OBJECT

    ChatTestSupport::Env m_chat;
    bool m_chatUp = false;

    static QString labelText(QWidget* root, const char* name)
    {
        auto* label = root->findChild<StyledTextLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

private Q_SLOTS:
    void trimLimits_data()
    {
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<qint64>("wantedStart");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("wantedEnd");
        QTest::addColumn<qint64>("end");
        // A 10 s source kept from 4 s to 6 s; each grip is dragged past the other.
        QTest::newRow("video keeps 200 ms")
            << qint64(200) << qint64(9000) << qint64(5800) << qint64(100) << qint64(4200);
        QTest::newRow("audio keeps 100 ms")
            << qint64(100) << qint64(9000) << qint64(5900) << qint64(100) << qint64(4100);
        QTest::newRow("within the source")
            << qint64(200) << qint64(-50) << qint64(0) << qint64(12000) << qint64(10000);
    }

    void trimLimits()
    {
        QFETCH(qint64, minimum);
        QFETCH(qint64, wantedStart);
        QFETCH(qint64, start);
        QFETCH(qint64, wantedEnd);
        QFETCH(qint64, end);
        QCOMPARE(MediaEditMath::clampTrimStart(wantedStart, 6000, minimum), start);
        QCOMPARE(MediaEditMath::clampTrimEnd(wantedEnd, 4000, 10000, minimum), end);
        // Near the source's end the end grip stops at the source's end.
        QCOMPARE(MediaEditMath::clampTrimEnd(0, 9950, 10000, minimum), qint64(10000));
    }

    void times()
    {
        QCOMPARE(MediaEditMath::clock(65400), QStringLiteral("01:05"));
        QCOMPARE(MediaEditMath::clock(3600000), QStringLiteral("60:00"));
        QCOMPARE(MediaEditMath::playerTime(3725000), QStringLiteral("1:02:05"));
        QCOMPARE(MediaEditMath::playerTime(59900), QStringLiteral("00:59"));
        QCOMPARE(MediaEditMath::playerTime(0), QStringLiteral("00:00"));
    }

    void cropStaysInsideAndLarge()
    {
        const QRectF full(0, 0, 1, 1);
        const QRectF body =
            MediaEditMath::moveCrop(QRectF(0.2, 0.2, 0.5, 0.5), -1, 500, -500, 100, 100);
        QCOMPARE(body, QRectF(0.5, 0.0, 0.5, 0.5));
        const QRectF corner = MediaEditMath::moveCrop(full, 0, 200, 200, 100, 100);
        QVERIFY(qFuzzyCompare(corner.width(), 0.05));
        QVERIFY(qFuzzyCompare(corner.height(), 0.05));
    }

    void footnotes()
    {
        QCOMPARE(MediaEditMath::audioFootnote(false, false, false),
                 QStringLiteral("Saves as .m4a."));
        QCOMPARE(MediaEditMath::audioFootnote(false, false, true),
                 QStringLiteral("You'll hear reverse once you save. Saves as .m4a."));
        QCOMPARE(MediaEditMath::audioFootnote(true, true, true),
                 QStringLiteral("You'll hear fades, evening out the volume and reverse once you "
                                "save. Saves as .m4a."));
    }

    void videoEditorShowsTheEdit()
    {
        ArtifactPanelController panel;
        auto video = std::make_shared<EditableVideoArtifact>(
            VideoSourceInfo{1280, 720, 20000, false}, QString(), std::nullopt, QStringLiteral("u"));
        VideoEditorView view(video, &panel);
        QVERIFY(!view.findChild<QWidget*>(QStringLiteral("VideoReset")));
        video->setTrim(2000, 12000);
        video->setSpeed(1.5);
        QTRY_COMPARE(labelText(&view, "VideoTrimClock"),
                     QStringLiteral("00:02 – 00:12   (00:07 final)"));
        QVERIFY(view.findChild<QWidget*>(QStringLiteral("VideoReset")));
        QVERIFY(view.findChild<QWidget*>(QStringLiteral("VideoBuild"))->isEnabled());
        QTRY_VERIFY(view.findChild<StyledTextLabel*>() != nullptr);
        bool noSound = false;
        for (auto* label : view.findChildren<StyledTextLabel*>()) {
            noSound =
                noSound || label->text() == QStringLiteral("This video has no sound of its own.");
        }
        QVERIFY(noSound);
    }

    // A theme switch while the editors are open reaches their backgrounds and texts without a
    // rebuild.
    void theEditorsFollowAThemeSwitch()
    {
        ThemeAnimator::instance().setTheme(AppTheme::lightTheme());
        ArtifactPanelController panel;
        auto video = std::make_shared<EditableVideoArtifact>(
            VideoSourceInfo{1280, 720, 20000, false}, QString(), std::nullopt, QStringLiteral("u"));
        auto audio = std::make_shared<EditableAudioArtifact>(AudioSourceInfo{25000}, QString(),
                                                             QList<double>{}, QStringLiteral("a"));
        VideoEditorView videoView(video, &panel);
        AudioEditorView audioView(audio);
        for (QWidget* view :
             {static_cast<QWidget*>(&videoView), static_cast<QWidget*>(&audioView)}) {
            view->resize(420, 600);
            view->show();
        }
        auto* clock = videoView.findChild<StyledTextLabel*>(QStringLiteral("VideoTrimClock"));
        auto* note = audioView.findChild<StyledTextLabel*>(QStringLiteral("AudioFootnote"));
        auto* tray = videoView.findChild<QWidget*>(QStringLiteral("VideoEditorTray"));
        auto* card = audioView.findChild<QWidget*>(QStringLiteral("AudioEditorCard"));
        QVERIFY(clock && note && tray && card);
        const QColor lightCanvas = AppTheme::documentCanvas(&videoView);
        const QColor lightText = clock->textColor();

        ThemeAnimator::instance().setTheme(AppTheme::darkTheme());
        QVERIFY(AppTheme::documentCanvas(&videoView) != lightCanvas);
        QVERIFY(clock->textColor() != lightText);
        QCOMPARE(clock->textColor(), AppTheme::txtSecondary(clock));
        QCOMPARE(note->textColor(), AppTheme::txtTertiary(note));
        for (QWidget* view :
             {static_cast<QWidget*>(&videoView), static_cast<QWidget*>(&audioView)}) {
            QCOMPARE(view->palette().color(QPalette::Window), AppTheme::documentCanvas(view));
        }
        QCOMPARE(tray->palette().color(QPalette::Window), AppTheme::bgCard(tray));
        QCOMPARE(card->palette().color(QPalette::Window), AppTheme::bgCard(card));
        // The tray as painted: its corner shows the dark card colour.
        const QImage shot = tray->grab().toImage();
        QCOMPARE(shot.pixelColor(1, shot.height() - 2).rgb(), AppTheme::bgCard(tray).rgb());
        ThemeAnimator::instance().setTheme(AppTheme::lightTheme());
    }

    void videoHeaderActions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("read-only video")
            << "video"
            << QStringList{"Previous versions", "Download", "Edit video", "Publish", "|", "Close"};
        QTest::newRow("editable video")
            << "editable" << QStringList{"Previous versions", "Save",    "Download", "|",    "More",
                                         "Edit video",        "Publish", "|",        "Close"};
        QTest::newRow("markdown") << "markdown" << QStringList{"Edit/Preview",
                                                               "|",
                                                               "Copy",
                                                               "Previous versions",
                                                               "Save",
                                                               "Download",
                                                               "|",
                                                               "More",
                                                               "Open studio",
                                                               "Convert",
                                                               "Render video",
                                                               "Publish",
                                                               "|",
                                                               "Close"};
    }

    // Video documents carry "Edit video" and markdown carries "Render video", each in its place.
    void videoHeaderActions()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, actions);
        ArtifactPanelController controller;
        if (kind == QStringLiteral("video")) {
            controller.open(
                mevRecord(std::make_shared<VideoArtifact>(QStringLiteral("https://x.io/v.mp4")),
                          DocumentFormat::video, QStringLiteral("v1"), std::nullopt));
        } else if (kind == QStringLiteral("editable")) {
            controller.open(mevRecord(std::make_shared<EditableVideoArtifact>(
                                          VideoSourceInfo{640, 360, 5000, false}, QString(),
                                          std::nullopt, QStringLiteral("u")),
                                      DocumentFormat::video, QStringLiteral("v1"), std::nullopt));
        } else {
            controller.open(mevRecord(MarkdownBuffer::fromBytes("# Hi"), DocumentFormat::markdown,
                                      QStringLiteral("d1"), QStringLiteral("c1")));
        }
        ArtifactPanelView view(&controller);
        view.resize(560, 600);
        view.show();
        QCOMPARE(view.header()->actionNames(), actions);
        if (auto* edit = mevHeaderButton(&view, QStringLiteral("Edit video"))) {
            QVERIFY(edit->isActionable());
            QCOMPARE(edit->toolTip(), QStringLiteral("Edit video"));
        }
    }

    // "Edit video" on a panel that already holds the editable video opens the editor again, under
    // the document's id or else the open artifact's own, and says so in the log first.
    void theEditorIsPushedUnderItsId_data()
    {
        QTest::addColumn<std::optional<QString>>("backendId");
        QTest::addColumn<QString>("fileId");
        QTest::newRow("stored document")
            << std::optional<QString>(QStringLiteral("v1")) << QStringLiteral("v1");
        QTest::newRow("no document: the open artifact's id")
            << std::optional<QString>() << QStringLiteral("open-1");
    }
    void theEditorIsPushedUnderItsId()
    {
        QFETCH(std::optional<QString>, backendId);
        QFETCH(QString, fileId);
        ArtifactPanelController controller;
        controller.open(mevRecord(
            std::make_shared<EditableVideoArtifact>(VideoSourceInfo{640, 360, 5000, false},
                                                    QString(), std::nullopt, QStringLiteral("u")),
            DocumentFormat::video, backendId, std::nullopt));
        QStringList order;
        NavigationSink::instance().setExtraPushHandler(
            [&order](const QString& location, const std::any&) { order.append(location); });
        {
            MessageCapture capture;
            TestAwait::awaitTask(MediaEditActions::openStudio(&controller));
            for (const QString& line : capture.lines) {
                if (line.contains(QStringLiteral("[VIDEO_EDIT] push studio"))) {
                    order.prepend(line);
                }
            }
        }
        NavigationSink::instance().setExtraPushHandler({});
        QCOMPARE(order, (QStringList{QStringLiteral("[VIDEO_EDIT] push studio fileId=") + fileId,
                                     QStringLiteral("/documents/video/") + fileId +
                                         QStringLiteral("/editor")}));
    }

    // The tools download's bar sweeps while the size is unknown and shows the share once told;
    // with less motion asked for, the stretch stands still.
    void theToolsBarSweepsUntilItKnowsTheShare()
    {
        AnimationClock::Driver clock;
        clock.take();
        VideoToolsProgressBar bar;
        bar.resize(300, 4);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(bar.fraction(), std::optional<double>());
        EventWaits::runQueued();
        QVERIFY(bar.isSweeping());
        clock.jump(VideoToolsProgressBar::kSweepMs / 4);
        const auto first = bar.shownSpan();
        clock.jump(VideoToolsProgressBar::kSweepMs / 4);
        const auto middle = bar.shownSpan();
        QVERIFY(middle.first > first.first);
        QVERIFY(middle.second - middle.first > 0.2);
        bar.setFraction(0.4);
        QVERIFY(!bar.isSweeping());
        QCOMPARE(bar.shownSpan(), (std::pair<double, double>(0.0, 0.4)));
        bar.setFraction(std::nullopt);
        QVERIFY(bar.isSweeping());
        ReducedMotion::instance().setReducedForTesting(true);
        QVERIFY(!bar.isSweeping());
        const auto still = bar.shownSpan();
        QVERIFY(still.first > 0 && still.second < 1);
        ReducedMotion::instance().setReducedForTesting(std::nullopt);
        QVERIFY(bar.isSweeping());
    }

    void renderVideoNeedsAllThree_data()
    {
        QTest::addColumn<bool>("backendId");
        QTest::addColumn<bool>("ownConversation");
        QTest::addColumn<bool>("activeConversation");
        QTest::addColumn<bool>("chat");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all present") << true << true << false << true << true;
        QTest::newRow("the panel's conversation stands in")
            << true << false << true << true << true;
        QTest::newRow("no document id") << false << true << false << true << false;
        QTest::newRow("no conversation") << true << false << false << true << false;
        QTest::newRow("no chat attached") << true << true << false << false << false;
    }

    // "Render video" is enabled only with a document id, a conversation and an attached chat.
    void renderVideoNeedsAllThree()
    {
        QFETCH(bool, backendId);
        QFETCH(bool, ownConversation);
        QFETCH(bool, activeConversation);
        QFETCH(bool, chat);
        QFETCH(bool, enabled);
        ArtifactPanelController controller;
        if (activeConversation) {
            controller.setActiveConversation(QStringLiteral("c-active"));
        }
        controller.open(
            mevRecord(MarkdownBuffer::fromBytes("# Script"), DocumentFormat::markdown,
                      backendId ? std::optional(QStringLiteral("d1")) : std::nullopt,
                      ownConversation ? std::optional(QStringLiteral("c1")) : std::nullopt));
        FloatingComposerSession composer;
        ChatController service;
        ArtifactPanelView view(&controller, &composer);
        view.resize(560, 600);
        view.show();
        const auto state = [&view] {
            auto* button = mevHeaderButton(&view, QStringLiteral("Render video"));
            return button ? int(button->isActionable()) : -1;
        };
        QTRY_COMPARE(state(), 0);
        if (chat) {
            composer.attach(&service, QStringLiteral("c1"));
        }
        QTRY_COMPARE(state(), int(enabled));
    }

    void cleanup()
    {
        if (m_chatUp) {
            m_chat.tearDown();
            m_chatUp = false;
        }
    }

    // A blank script sends nothing; a script is sent through the attached chat with the document
    // and its fingerprint, and the header is busy until the send has started.
    void renderVideoSendsThroughTheAttachedChat()
    {
        m_chatUp = true;
        QVERIFY(m_chat.setUp());
        ToastLog::clear();
        m_chat.fake().on("POST", QStringLiteral("/conversation/respond"),
                         ChatTestSupport::streamOf({ChatTestSupport::Json{
                             {"text", "ok"}, {"metadata", {{"type", "llm_token"}}}}}));
        ArtifactPanelController controller;
        auto script = MarkdownBuffer::fromBytes("   \n ");
        controller.open(mevRecord(script, DocumentFormat::markdown, QStringLiteral("d1"),
                                  QStringLiteral("c1")));
        FloatingComposerSession composer;
        composer.attach(m_chat.chat.get(), QStringLiteral("c1"));
        auto* view = new ArtifactPanelView(&controller, &composer);
        const std::unique_ptr<OverlayHost> host(openOverlayWindow(view, QSize(600, 600)));
        QVERIFY(host);
        ArtifactPanelHeader* header = view->header();
        header->renderVideo();
        QCOMPARE(shownToastTitles(), QStringList{QStringLiteral("Nothing to render")});
        QCOMPARE(m_chat.fake().count("POST", QStringLiteral("/conversation/respond")), 0);

        script->textController().setText(QStringLiteral("# Launch\n\nScene one."));
        const QString fingerprint = script->fingerprint();
        header->renderVideo();
        QVERIFY(header->isRenderSending());
        // Nothing else of a markdown header is busy, so the one indicator is the send's.
        QVERIFY(!header->findChildren<PanelBusyIndicator*>().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!header->isRenderSending(), 5000);
        QCOMPARE(shownToastTitles(),
                 (QStringList{QStringLiteral("Nothing to render"), QStringLiteral("Sent")}));
        const ChatTestSupport::Json body = m_chat.turnBody();
        QCOMPARE(
            QString::fromStdString(body.at("command").get<std::string>()),
            QStringLiteral("Turn the open script into a motion graphics video with narration."));
        QCOMPARE(QString::fromStdString(body.at("activeArtifactId").get<std::string>()),
                 QStringLiteral("d1"));
        QCOMPARE(QString::fromStdString(body.at("fingerprint").get<std::string>()), fingerprint);
        QTRY_VERIFY_WITH_TIMEOUT(!m_chat.chat->isStreaming(), 3000);
    }

    void gallery_data() { Gallery::addLookRows(); }

    // The video editor (tray, and crop mode over a turned picture) and the audio editor with a
    // waveform of 400 peaks in 600 slots.
    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("one zoom is enough for these views");
        }
        auto page = std::make_unique<Gallery::Backdrop>();
        Gallery::applyLook(page.get(), dark, zoom);
        auto* row = new QHBoxLayout(page.get());
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(16);
        ArtifactPanelController panel;
        auto video = std::make_shared<EditableVideoArtifact>(
            VideoSourceInfo{1280, 720, 20000, true}, QString(), std::nullopt, QStringLiteral("u"));
        video->setTrim(2000, 12000);
        video->setSpeed(1.5);
        video->setOriginalVolume(0.8);
        auto cropped =
            std::make_shared<EditableVideoArtifact>(VideoSourceInfo{1280, 720, 20000, false},
                                                    QString(), std::nullopt, QStringLiteral("u2"));
        cropped->rotate(true);
        cropped->setCrop(0.1, 0.2, 0.8, 0.7);
        cropped->setCropping(true);
        QByteArray pcm;
        for (int i = 0; i < 400; ++i) {
            const auto sample = qint16(std::sin(i / 9.0) * 20000 * (0.3 + (i % 37) / 52.0));
            pcm.append(char(quint16(sample) & 0xff));
            pcm.append(char(quint16(sample) >> 8));
        }
        const QList<double> peaks = FfmpegService::peaksOf(pcm);
        QCOMPARE(peaks.size(), 600);
        QVERIFY(peaks[399] > 0.0);
        QCOMPARE(peaks[400], 0.0);
        auto audio = std::make_shared<EditableAudioArtifact>(AudioSourceInfo{25000}, QString(),
                                                             peaks, QStringLiteral("a"));
        audio->setTrim(3000, 14000);
        audio->setGainDb(-3.5);
        audio->setFadeIn(1500);
        audio->toggleReverse();
        auto* editor = new VideoEditorView(video, &panel, page.get());
        auto* crop = new VideoEditorView(cropped, &panel, page.get());
        auto* sound = new AudioEditorView(audio, page.get());
        for (QWidget* w : {static_cast<QWidget*>(editor), static_cast<QWidget*>(crop),
                           static_cast<QWidget*>(sound)}) {
            w->setFixedWidth(420);
            row->addWidget(w);
        }
        QVERIFY(SettleWait::finished(page.get()));
        QCOMPARE(labelText(sound, "AudioFootnote"),
                 QStringLiteral("You'll hear fades and reverse once you save. Saves as .m4a."));
        QVERIFY(crop->findChild<CropOverlay*>());
        const QString file = Screenshot::save(
            page.get(), QStringLiteral("media_edit_views_") + Gallery::tag(dark, zoom),
            QSize(1320, 760), Gallery::folder());
        QVERIFY(!file.isEmpty());
        qInfo("%s", qPrintable(file));
    }
};

KELD_TEST(TestMediaEditViews);
#include "tst_media_edit_views.moc"
