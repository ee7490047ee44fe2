#include "support/test_registry.h"

#include "services/artifacts/video_composition.h"
#include "services/media/ffmpeg_args.h"
#include "services/media/ffmpeg_service.h"
#include "services/media/media_edit_params.h"

#include <QTest>

#include <nlohmann/json.hpp>

Q_DECLARE_METATYPE(VideoSourceInfo)
Q_DECLARE_METATYPE(VideoEditParams)
Q_DECLARE_METATYPE(AudioEditParams)

namespace {

QString meaDump(const nlohmann::ordered_json& value)
{
    return QString::fromStdString(value.dump());
}

using Json = nlohmann::ordered_json;

VideoSourceInfo meaSource(int w, int h, qint64 ms, bool audio)
{
    VideoSourceInfo info;
    info.width = w;
    info.height = h;
    info.durationMs = ms;
    info.hasAudio = audio;
    return info;
}

VideoAudioTrack meaTrack(const QString& id, double volume)
{
    return VideoAudioTrack{id, QStringLiteral("/staged/") + id + QStringLiteral(".mp3"),
                           id + QStringLiteral(".mp3"), volume};
}

// The expected list, with the input guard before every "-i" (its own check is in
// tst_ffmpeg_input_guard.cpp).
QStringList meaSplit(const char* text)
{
    QStringList arguments;
    for (const QString& token : QString::fromUtf8(text).split(u' ')) {
        if (token == QLatin1String("-i")) {
            arguments << FfmpegArgs::inputGuard();
        }
        arguments << token;
    }
    return arguments;
}

} // namespace

// The parameter sets of video and audio edits, the exact ffmpeg argument lists made of them, and
// the composition recipe saved beside an edited video.
class TestMediaEditArgs final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void videoArguments_data()
    {
        QTest::addColumn<int>("encoder");
        QTest::addColumn<VideoSourceInfo>("info");
        QTest::addColumn<VideoEditParams>("params");
        QTest::addColumn<QStringList>("expected");

        VideoEditParams trimSpeed;
        trimSpeed.trimStartMs = 2000;
        trimSpeed.trimEndMs = 12000;
        trimSpeed.speed = 1.5;
        const VideoSourceInfo hd = meaSource(1280, 720, 20000, true);
        QTest::newRow("1280x720 2-12 s x1.5")
            << int(VideoEncoder::mpeg4) << hd << trimSpeed
            << meaSplit("-y -hide_banner -ss 2.000 -t 10.000 -i IN -filter_complex "
                        "[0:v:0]setpts=PTS/1.5[vout];[0:a:0]volume=1,atempo=1.5[a0] -map [vout] "
                        "-map [a0] -t 6.667 -c:v mpeg4 -b:v 2212k -pix_fmt yuv420p -c:a aac "
                        "-b:a 192k -movflags +faststart -progress pipe:1 -nostats OUT");
        QTest::newRow("the same with libx264")
            << int(VideoEncoder::x264) << hd << trimSpeed
            << meaSplit("-y -hide_banner -ss 2.000 -t 10.000 -i IN -filter_complex "
                        "[0:v:0]setpts=PTS/1.5[vout];[0:a:0]volume=1,atempo=1.5[a0] -map [vout] "
                        "-map [a0] -t 6.667 -c:v libx264 -preset veryfast -crf 20 -pix_fmt "
                        "yuv420p -c:a aac -b:a 192k -movflags +faststart -progress pipe:1 "
                        "-nostats OUT");
        QTest::newRow("identity, even size")
            << int(VideoEncoder::openH264) << meaSource(1920, 1080, 5000, true) << VideoEditParams()
            << meaSplit("-y -hide_banner -t 5.000 -i IN -filter_complex [0:a:0]volume=1[a0] "
                        "-map 0:v:0 -map [a0] -t 5.000 -c:v libopenh264 -b:v 4977k -pix_fmt "
                        "yuv420p -c:a aac -b:a 192k -movflags +faststart -progress pipe:1 "
                        "-nostats OUT");
        QTest::newRow("853x480 is made even, no sound")
            << int(VideoEncoder::mpeg4) << meaSource(853, 480, 1000, false) << VideoEditParams()
            << meaSplit("-y -hide_banner -t 1.000 -i IN -filter_complex "
                        "[0:v:0]scale=852:480[vout] -map [vout] -an -t 1.000 -c:v mpeg4 -b:v "
                        "1000k -pix_fmt yuv420p -movflags +faststart -progress pipe:1 -nostats "
                        "OUT");

        VideoEditParams music;
        music.musicTracks = {meaTrack(QStringLiteral("a"), 0.5),
                             meaTrack(QStringLiteral("b"), 1.0)};
        QTest::newRow("sound and two music tracks")
            << int(VideoEncoder::mpeg4) << meaSource(640, 360, 3000, true) << music
            << meaSplit("-y -hide_banner -t 3.000 -i IN -stream_loop -1 -i /staged/a.mp3 "
                        "-stream_loop -1 -i /staged/b.mp3 -filter_complex "
                        "[0:a:0]volume=1[a0];[1:a:0]volume=0.5[m0];[2:a:0]volume=1[m1];"
                        "[a0][m0][m1]amix=inputs=3:duration=longest:normalize=0[aout] -map 0:v:0 "
                        "-map [aout] -t 3.000 -c:v mpeg4 -b:v 1000k -pix_fmt yuv420p -c:a aac "
                        "-b:a 192k -movflags +faststart -progress pipe:1 -nostats OUT");
        VideoEditParams oneTrack;
        oneTrack.musicTracks = {meaTrack(QStringLiteral("a"), 0.5)};
        QTest::newRow("one music track, no source sound")
            << int(VideoEncoder::mpeg4) << meaSource(640, 360, 3000, false) << oneTrack
            << meaSplit("-y -hide_banner -t 3.000 -i IN -stream_loop -1 -i /staged/a.mp3 "
                        "-filter_complex [1:a:0]volume=0.5[m0] -map 0:v:0 -map [m0] -t 3.000 "
                        "-c:v mpeg4 -b:v 1000k -pix_fmt yuv420p -c:a aac -b:a 192k -movflags "
                        "+faststart -progress pipe:1 -nostats OUT");

        VideoEditParams turned;
        turned.quarterTurns = 1;
        turned.flipH = true;
        turned.cropLeft = 0.25;
        turned.cropRight = 0.75;
        turned.scale = 0.5;
        turned.speed = 3.0;
        QTest::newRow("turn, flip, crop, scale, speed clamped to 2")
            << int(VideoEncoder::mpeg4) << meaSource(1920, 1080, 9000, false) << turned
            << meaSplit("-y -hide_banner -t 9.000 -i IN -filter_complex "
                        "[0:v:0]transpose=1,hflip,crop=540:1920:270:0,scale=270:960,setpts=PTS/2"
                        "[vout] -map [vout] -an -t 3.000 -c:v mpeg4 -b:v 1000k -pix_fmt yuv420p "
                        "-movflags +faststart -progress pipe:1 -nostats OUT");
        VideoEditParams collapsed;
        collapsed.cropLeft = 0.9995;
        collapsed.cropRight = 0.9996;
        collapsed.cropTop = 0.5;
        QTest::newRow("collapsed crop keeps 2 pixels inside the frame")
            << int(VideoEncoder::mpeg4) << meaSource(100, 100, 1000, false) << collapsed
            << meaSplit("-y -hide_banner -t 1.000 -i IN -filter_complex "
                        "[0:v:0]crop=2:50:98:50[vout] -map [vout] -an -t 1.000 -c:v mpeg4 -b:v "
                        "1000k -pix_fmt yuv420p -movflags +faststart -progress pipe:1 -nostats "
                        "OUT");
    }

    void videoArguments()
    {
        QFETCH(int, encoder);
        QFETCH(VideoSourceInfo, info);
        QFETCH(VideoEditParams, params);
        QFETCH(QStringList, expected);
        QCOMPARE(FfmpegArgs::buildVideo(VideoEncoder(encoder), info, QStringLiteral("IN"),
                                        QStringLiteral("OUT"), params),
                 expected);
    }

    void audioArguments_data()
    {
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<AudioEditParams>("params");
        QTest::addColumn<QStringList>("expected");
        const QStringList tail = meaSplit("-vn -map_metadata -1 -c:a aac -b:a 192k OUT");
        QTest::newRow("identity") << qint64(3000) << AudioEditParams()
                                  << meaSplit("-y -hide_banner -i IN") + tail;
        AudioEditParams endAtSource;
        endAtSource.trimEndMs = 3000;
        endAtSource.gainDb = 0.0005;
        QTest::newRow("end at the source, gain below a thousandth")
            << qint64(3000) << endAtSource << meaSplit("-y -hide_banner -i IN") + tail;
        AudioEditParams fadeOut;
        fadeOut.fadeOutMs = 5000;
        QTest::newRow("fade-out longer than the clip")
            << qint64(3000) << fadeOut
            << meaSplit("-y -hide_banner -i IN -af afade=t=out:st=0.000:d=3.000") + tail;
        AudioEditParams all;
        all.trimStartMs = 1000;
        all.trimEndMs = 9000;
        all.reverse = true;
        all.gainDb = -3;
        all.fadeInMs = 500;
        all.fadeOutMs = 2000;
        all.normalize = true;
        QTest::newRow("everything, in order")
            << qint64(10000) << all
            << meaSplit("-y -hide_banner -i IN -af atrim=start=1.000:end=9.000,"
                        "asetpts=PTS-STARTPTS,areverse,volume=-3dB,afade=t=in:st=0:d=0.500,"
                        "afade=t=out:st=6.000:d=2.000,loudnorm=I=-16:TP=-1.5:LRA=11") +
                   tail;
    }

    void audioArguments()
    {
        QFETCH(qint64, durationMs);
        QFETCH(AudioEditParams, params);
        QFETCH(QStringList, expected);
        QCOMPARE(FfmpegArgs::buildAudio(AudioSourceInfo{durationMs}, QStringLiteral("IN"),
                                        QStringLiteral("OUT"), params),
                 expected);
    }

    void numberFormats()
    {
        QCOMPARE(FfmpegArgs::factor(1.0), QStringLiteral("1"));
        QCOMPARE(FfmpegArgs::factor(0.75), QStringLiteral("0.75"));
        QCOMPARE(FfmpegArgs::factor(-6.0), QStringLiteral("-6"));
        QCOMPARE(FfmpegArgs::seconds(12500), QStringLiteral("12.500"));
        QCOMPARE(FfmpegArgs::targetBitrateKbps(320, 240), 1000);
        QCOMPARE(FfmpegArgs::targetBitrateKbps(7680, 4320), 20000);
        QCOMPARE(FfmpegArgs::evenDim(853), 852);
        QCOMPARE(FfmpegArgs::evenDim(1), 2);
    }

    void parameterRules()
    {
        VideoEditParams p;
        p.trimEndMs = 99999;
        QVERIFY(p.isIdentity(10000));
        p.trimEndMs = 10000;
        QVERIFY(p.isIdentity(10000));
        p.cropLeft = 0.0004;
        p.cropBottom = 0.9996;
        p.scale = 0.9995;
        QVERIFY(p.isIdentity(10000));
        p.cropLeft = 0.0011;
        QVERIFY(!p.isIdentity(10000));
        VideoEditParams s;
        s.scale = 0.999;
        QVERIFY(!s.isIdentity(10000));

        VideoEditParams trim;
        trim.trimStartMs = 2000;
        trim.trimEndMs = 12000;
        trim.speed = 1.5;
        QCOMPARE(trim.outputDurationMs(20000), qint64(6667));
        trim.speed = 0.5;
        QCOMPARE(trim.outputDurationMs(20000), qint64(20000));
        trim.trimStartMs = 12000;
        QCOMPARE(trim.trimmedDurationMs(20000), qint64(0));

        VideoEditParams a;
        a.musicTracks = {meaTrack(QStringLiteral("x"), 0.1234)};
        VideoEditParams b;
        b.musicTracks = {meaTrack(QStringLiteral("x"), 0.12344)};
        QCOMPARE(a.canonical(), b.canonical());
        VideoEditParams tiny;
        tiny.speed = 1.0004;
        QVERIFY(tiny.canonical() != VideoEditParams().canonical());
        QCOMPARE(VideoEditParams().canonical(),
                 QStringLiteral("{\"cropBottom\":1.0,\"cropLeft\":0.0,\"cropRight\":1.0,"
                                "\"cropTop\":0.0,\"flipH\":false,\"flipV\":false,"
                                "\"musicTracks\":[],\"originalVolume\":1.0,\"quarterTurns\":0,"
                                "\"scale\":1.0,\"speed\":1.0,\"trimEndMs\":0,\"trimStartMs\":0}"));

        AudioEditParams reverse;
        QVERIFY(!reverse.reverseTooLongFor(600000));
        QVERIFY(reverse.reverseTooLongFor(600001));
        reverse.fadeOutMs = 9000;
        QCOMPARE(reverse.fadeOutStartMs(3000), qint64(0));
    }

    void badEditsAreRefused_data()
    {
        QTest::addColumn<VideoEditParams>("params");
        QTest::addColumn<bool>("refused");
        VideoEditParams zero;
        zero.speed = 0.0;
        VideoEditParams negative;
        negative.speed = -1.0;
        VideoEditParams inverted;
        inverted.trimStartMs = 8000;
        inverted.trimEndMs = 2000;
        VideoEditParams past;
        past.trimStartMs = 20000;
        VideoEditParams crop;
        crop.cropLeft = 0.8;
        crop.cropRight = 0.2;
        QTest::newRow("speed 0") << zero << true;
        QTest::newRow("negative speed") << negative << true;
        QTest::newRow("inverted trim") << inverted << true;
        QTest::newRow("start past the end") << past << true;
        QTest::newRow("inverted crop") << crop << true;
        QTest::newRow("identity") << VideoEditParams() << false;
    }

    void badEditsAreRefused()
    {
        QFETCH(VideoEditParams, params);
        QFETCH(bool, refused);
        QCOMPARE(FfmpegArgs::videoEditProblem(params, 10000).has_value(), refused);
    }

    void recipeRoundTrips()
    {
        VideoEditParams p;
        p.trimStartMs = 1500;
        p.quarterTurns = 3;
        p.flipV = true;
        p.cropLeft = 0.333333;
        p.cropRight = 0.9;
        p.cropTop = 0.1;
        p.cropBottom = 0.8;
        p.scale = 0.5;
        p.speed = 1.25;
        p.originalVolume = 0.0;
        p.musicTracks = {VideoAudioTrack{QStringLiteral("m1"),
                                         QStringLiteral("/tmp/x/quobel_music_1.mp3"),
                                         QStringLiteral("song.mp3"), 0.75}};
        const Json recipe = VideoComposition::toComposition(p, QStringLiteral("doc-1"),
                                                            meaSource(1080, 1920, 60000, true));
        QCOMPARE(meaDump(recipe["canvas"]["preset"]), QString::fromUtf8(R"("portrait")"));
        QCOMPARE(meaDump(recipe["tracks"][0]["clips"][0]["sourceOut"]),
                 QString::fromUtf8(R"(60000)"));
        QCOMPARE(meaDump(recipe["tracks"][0]["clips"][0]["metadata"]["trimEndWasOpen"]),
                 QString::fromUtf8(R"(true)"));
        QCOMPARE(meaDump(recipe["tracks"][0]["clips"][0]["transform"]["rotation"]),
                 QString::fromUtf8(R"(270)"));
        // Only the staged copy's name travels, never the path of this computer.
        QCOMPARE(meaDump(recipe["tracks"][1]["clips"][0]["metadata"]["localPath"]),
                 QString::fromUtf8(R"("quobel_music_1.mp3")"));
        const std::optional<VideoEditParams> back = VideoComposition::fromComposition(recipe);
        QVERIFY(back);
        VideoEditParams expected = p;
        expected.cropLeft = 0.3333;
        expected.musicTracks[0].localPath = QStringLiteral("quobel_music_1.mp3");
        QCOMPARE(back->canonical(), expected.canonical());
        QCOMPARE(back->trimEndMs, qint64(0));
        QCOMPARE(back->musicTracks[0].localPath, QStringLiteral("quobel_music_1.mp3"));

        VideoEditParams beyond;
        beyond.trimEndMs = 99999;
        const Json written = VideoComposition::toComposition(beyond, QStringLiteral("d"),
                                                             meaSource(1920, 1080, 60000, false));
        QCOMPARE(meaDump(written["canvas"]["preset"]), QString::fromUtf8(R"("landscape")"));
        QCOMPARE(VideoComposition::fromComposition(written)->trimEndMs, qint64(60000));
        QVERIFY(!written["tracks"][0]["clips"][0]["metadata"]["trimEndWasOpen"].get<bool>());
    }

    void recipeReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("other schema") << QByteArray(R"({"schema":"v2","tracks":[]})") << "absent";
        QTest::newRow("no tracks") << QByteArray(R"({"schema":"videoCompositionV1"})") << "absent";
        QTest::newRow("empty video clips")
            << QByteArray(
                   R"({"schema":"videoCompositionV1","tracks":[{"kind":"video","clips":[]}]})")
            << "absent";
        QTest::newRow("rotation -90, text flip, integer scale")
            << QByteArray(R"({"schema":"videoCompositionV1","tracks":[{"kind":"video","clips":[
                {"transform":{"rotation":-90,"flipH":"true","scale":2},"crop":{"left":0}}]}]})")
            << "turns=3 flipH=0 scale=2";
        QTest::newRow("rotation as text")
            << QByteArray(R"({"schema":"videoCompositionV1","tracks":[{"kind":"video","clips":[
                {"transform":{"rotation":"90"}}]}]})")
            << "turns=0 flipH=0 scale=1";
        QTest::newRow("450 degrees, second video track ignored")
            << QByteArray(R"({"schema":"videoCompositionV1","tracks":[
                {"kind":"video","clips":[{"transform":{"rotation":450}}]},
                {"kind":"video","clips":[{"transform":{"rotation":180}}]}]})")
            << "turns=1 flipH=0 scale=1";
    }

    void recipeReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const std::optional<VideoEditParams> params =
            VideoComposition::fromComposition(Json::parse(json.toStdString()));
        const QString got = params ? QStringLiteral("turns=%1 flipH=%2 scale=%3")
                                         .arg(params->quarterTurns)
                                         .arg(int(params->flipH))
                                         .arg(params->scale)
                                   : QStringLiteral("absent");
        QCOMPARE(got, expected);
    }

    void recipeMusicClips()
    {
        const Json recipe = Json::parse(R"({"schema":"videoCompositionV1","tracks":[
            {"kind":"audio","clips":[{"id":"a","gain":0.5,"metadata":{"name":"a.mp3","localPath":"a.mp3"}},
                                     {"id":"b","metadata":{"name":"","localPath":"b.mp3"}}]},
            {"kind":"video","clips":[{"sourceIn":0}]},
            {"kind":"audio","clips":[{"id":"c","gain":"loud","metadata":{"name":"c.mp3","localPath":"c.mp3"}}]}]})");
        const std::optional<VideoEditParams> params = VideoComposition::fromComposition(recipe);
        QVERIFY(params);
        QCOMPARE(params->musicTracks.size(), 2);
        QCOMPARE(params->musicTracks[0].id, QStringLiteral("a"));
        QCOMPARE(params->musicTracks[0].volume, 0.5);
        QCOMPARE(params->musicTracks[1].id, QStringLiteral("c"));
        QCOMPARE(params->musicTracks[1].volume, 1.0);
    }

    void summary_data()
    {
        QTest::addColumn<VideoEditParams>("params");
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<QString>("expected");
        VideoEditParams example;
        example.trimStartMs = 2000;
        example.speed = 1.5;
        example.musicTracks = {meaTrack(QStringLiteral("a"), 1), meaTrack(QStringLiteral("b"), 1)};
        QTest::newRow("example") << example << qint64(12400)
                                 << "Trimmed to 0:10, Speed 1.5×, 2 music tracks";
        VideoEditParams all;
        all.trimEndMs = 30000;
        all.quarterTurns = 2;
        all.flipH = true;
        all.cropTop = 0.2;
        all.scale = 0.5;
        all.speed = 0.5;
        all.originalVolume = 0.0005;
        all.musicTracks = {meaTrack(QStringLiteral("a"), 1)};
        QTest::newRow("every phrase in order")
            << all << qint64(60000)
            << "Trimmed to 0:30, Rotated 180°, Flipped, Cropped, Resized, Speed 0.5×, Original "
               "sound muted, 1 music track";
        VideoEditParams beyond;
        beyond.trimEndMs = 99999;
        beyond.originalVolume = 1.0005;
        QTest::newRow("end beyond the source, tiny volume") << beyond << qint64(60000) << "";
        VideoEditParams volume;
        volume.originalVolume = 0.5;
        volume.speed = 2;
        QTest::newRow("volume and whole speed")
            << volume << qint64(60000) << "Speed 2×, Volume adjusted";
    }

    void summary()
    {
        QFETCH(VideoEditParams, params);
        QFETCH(qint64, durationMs);
        QFETCH(QString, expected);
        QCOMPARE(VideoComposition::summarizeVideoEdit(params, durationMs), expected);
    }

    void durations()
    {
        QCOMPARE(VideoComposition::formatDuration(65500), QStringLiteral("1:06"));
        QCOMPARE(VideoComposition::formatDuration(10400), QStringLiteral("0:10"));
        QCOMPARE(VideoComposition::formatDuration(3600000), QStringLiteral("60:00"));
        QCOMPARE(VideoComposition::formatFactor(0.75), QStringLiteral("0.75"));
        QCOMPARE(VideoComposition::formatFactor(1.25), QStringLiteral("1.25"));
    }
};

KELD_TEST(TestMediaEditArgs);
#include "tst_media_edit_args.moc"
