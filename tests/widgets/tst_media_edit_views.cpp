#include "support/gallery_support.h"
#include "support/screenshot.h"
#include "support/test_registry.h"

#include "services/artifact_panel/editable_audio_artifact.h"
#include "services/artifact_panel/editable_video_artifact.h"
#include "services/video/ffmpeg_service.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "widgets/artifact_panel/formats/media_edit_views.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

#include <memory>

// The video and audio editor views, their arithmetic, and their look in light and dark.
class TestMediaEditViews final : public QObject {
    Q_OBJECT

    static QString labelText(QWidget* root, const char* name)
    {
        auto* label = root->findChild<QLabel*>(QString::fromLatin1(name));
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
        QTest::newRow("video keeps 200 ms") << qint64(200) << qint64(9000) << qint64(5800)
                                            << qint64(100) << qint64(4200);
        QTest::newRow("audio keeps 100 ms") << qint64(100) << qint64(9000) << qint64(5900)
                                            << qint64(100) << qint64(4100);
        QTest::newRow("within the source") << qint64(200) << qint64(-50) << qint64(0)
                                           << qint64(12000) << qint64(10000);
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
        const QRectF body = MediaEditMath::moveCrop(QRectF(0.2, 0.2, 0.5, 0.5), -1, 500, -500, 100, 100);
        QCOMPARE(body, QRectF(0.5, 0.0, 0.5, 0.5));
        const QRectF corner = MediaEditMath::moveCrop(full, 0, 200, 200, 100, 100);
        QVERIFY(qFuzzyCompare(corner.width(), 0.05));
        QVERIFY(qFuzzyCompare(corner.height(), 0.05));
    }

    void footnotes()
    {
        QCOMPARE(MediaEditMath::audioFootnote(false, false, false), QStringLiteral("Saves as .m4a."));
        QCOMPARE(MediaEditMath::audioFootnote(false, false, true),
                 QStringLiteral("You'll hear reverse once you save. Saves as .m4a."));
        QCOMPARE(MediaEditMath::audioFootnote(true, true, true),
                 QStringLiteral("You'll hear fades, evening out the volume and reverse once you "
                                "save. Saves as .m4a."));
    }

    void videoEditorShowsTheEdit()
    {
        ArtifactPanelController panel;
        auto video = std::make_shared<EditableVideoArtifact>(VideoSourceInfo{1280, 720, 20000, false},
                                                             QString(), std::nullopt,
                                                             QStringLiteral("u"));
        VideoEditorView view(video, &panel);
        QVERIFY(!view.findChild<QWidget*>(QStringLiteral("VideoReset")));
        video->setTrim(2000, 12000);
        video->setSpeed(1.5);
        QTRY_COMPARE(labelText(&view, "VideoTrimClock"),
                     QStringLiteral("00:02 – 00:12   (00:07 final)"));
        QVERIFY(view.findChild<QWidget*>(QStringLiteral("VideoReset")));
        QVERIFY(view.findChild<QWidget*>(QStringLiteral("VideoBuild"))->isEnabled());
        QTRY_VERIFY(view.findChild<QLabel*>() != nullptr);
        bool noSound = false;
        for (auto* label : view.findChildren<QLabel*>()) {
            noSound = noSound || label->text() == QStringLiteral("This video has no sound of its own.");
        }
        QVERIFY(noSound);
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
        auto video = std::make_shared<EditableVideoArtifact>(VideoSourceInfo{1280, 720, 20000, true},
                                                             QString(), std::nullopt,
                                                             QStringLiteral("u"));
        video->setTrim(2000, 12000);
        video->setSpeed(1.5);
        video->setOriginalVolume(0.8);
        auto cropped = std::make_shared<EditableVideoArtifact>(VideoSourceInfo{1280, 720, 20000, false},
                                                               QString(), std::nullopt,
                                                               QStringLiteral("u2"));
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
        QTest::qWait(50);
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
