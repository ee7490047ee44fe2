// The voice conversation page through 10 s of a live conversation, beside a floor measured in
// the same run. The conversation runs over the fake service's voice socket (on a thread of its
// own) with a scripted microphone and player, no sound device: the microphone gives a 100 ms
// chunk every 100 ms (loud for 600 ms from each start of listening, then quiet, so that the
// utterance ends), the service answers every utterance with reply audio, and the reply "plays"
// for 1.5 s, during which the playback levels come every 50 ms. The page goes through listening,
// thinking and speaking again and again, its waveform animating throughout.
// Floor: a window of one label, of the same size, whose text is set from the same 100 ms and
// 50 ms feeds. A frame is one busy stretch of the UI thread (bench_application.h): the time the
// window could not take anything new.
// Prints "RESULT speech_page_frame_p99_ms=...", the floor's, the longest of each and how many
// utterances the page went through.

#include "bench_application.h"
#include "bench_service.h"
#include "support/scripted_voice_audio.h"

#include "pages/voice/speech_page.h"
#include "services/stores/private_temp_folder.h"
#include "services/streams/speech_service.h"
#include "state/voice/speech_page_controller.h"
#include "theme/app_fonts.h"

#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <nlohmann/json.hpp>
#include <qcorotask.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kSpeechBenchWidth = 1280;
constexpr int kSpeechBenchHeight = 800;
constexpr int kSpeechBenchRunMs = 10000;
constexpr int kSpeechBenchChunkMs = 100;
constexpr int kSpeechBenchLevelMs = 50;
constexpr int kSpeechBenchLoudChunks = 6;
constexpr int kSpeechBenchReplyMs = 1500;

struct SpeechBenchRun {
    std::vector<double> frames;
    int utterances = 0;
};

// The same feeds onto one label: its text set every 100 ms and every 50 ms.
SpeechBenchRun speechBenchFloor()
{
    QLabel label;
    label.resize(kSpeechBenchWidth, kSpeechBenchHeight);
    label.setAlignment(Qt::AlignCenter);
    label.show();
    benchRunFor(500);
    int chunks = 0;
    int levels = 0;
    QTimer chunkTick;
    QObject::connect(&chunkTick, &QTimer::timeout,
                     [&] { label.setText(QStringLiteral("Listening... %1").arg(++chunks)); });
    QTimer levelTick;
    QObject::connect(&levelTick, &QTimer::timeout, [&] {
        label.setText(QStringLiteral("Speaking... %1").arg(0.5 + (++levels % 10) / 20.0));
    });
    BenchApplication* app = BenchApplication::instance();
    app->startStretches();
    chunkTick.start(kSpeechBenchChunkMs);
    levelTick.start(kSpeechBenchLevelMs);
    benchRunFor(kSpeechBenchRunMs);
    chunkTick.stop();
    levelTick.stop();
    app->stopStretches();
    return {app->stretchesMs(), 0};
}

// The page through the scripted conversation; no frames when it did not get to listen.
SpeechBenchRun speechBenchPage(BenchService& service, const QString& replyFolder)
{
    // One reply for every utterance: a short WAV, which the scripted player does not read.
    const QByteArray reply = QByteArray("RIFF\x24\x00\x00\x00WAVE", 12) + QByteArray(3200, '\0');
    service.script([reply](FakeService& fake) {
        fake.setWebSocketSubprotocols({QStringLiteral("websocket")});
        fake.onWebSocket(QStringLiteral("/morvesta/ws/*"), [reply](FakeWebSocketPeer& peer) {
            peer.onType(QStringLiteral("start_session"), [](FakeWebSocketPeer& p) {
                p.sendJson({{"type", "session_started"}, {"data", {{"sessionId", "bench"}}}});
            });
            peer.onType(QStringLiteral("speech_complete"), [reply](FakeWebSocketPeer& p) {
                p.sendJson({{"type", "transcript"}, {"data", {{"transcript", "hello there"}}}});
                p.sendJson(
                    {{"type", "llm_response"}, {"data", {{"text", "Hello. How can I help?"}}}});
                p.sendBinary(reply);
            });
        });
    });

    SpeechService& speech = SpeechService::instance();
    speech.setTimings({.connectMs = 10000,
                       .greetingMs = 300,
                       .endOfSpeechMs = 1000,
                       .monitorMs = kSpeechBenchLevelMs});
    speech.setReplyFolder(PrivateTempFolder(QStringLiteral("replies"), replyFolder));
    QPointer<ScriptedPcmRecorder> mic;
    QPointer<ScriptedAudioPlayer> player;
    speech.setAudioFactory({[&mic] {
                                auto made = std::make_unique<ScriptedPcmRecorder>();
                                mic = made.get();
                                return made;
                            },
                            [&player] {
                                auto made = std::make_unique<ScriptedAudioPlayer>();
                                player = made.get();
                                return made;
                            }});
    // The factory refers to this run's locals: gone with them, however the run ends.
    struct SpeechBenchDevices {
        SpeechService& speech;
        ~SpeechBenchDevices() { speech.setAudioFactory({}); }
    } devices{speech};

    SpeechPage page({std::make_unique<SpeechPageController>(speech, QStringLiteral("Quobel"))});
    page.resize(kSpeechBenchWidth, kSpeechBenchHeight);
    page.show();
    SpeechPageController* controller = page.controller();
    SpeechBenchRun run;
    if (!benchWaitUntil(
            [controller] {
                return controller->view().phase == SpeechPageController::Phase::active;
            },
            10000)) {
        std::fprintf(stderr, "bench_speech_page: the page did not open\n");
        return run;
    }
    controller->tapScreen();
    if (!benchWaitUntil([&speech] { return speech.state() == SpeechState::listening; }, 10000)) {
        std::fprintf(stderr, "bench_speech_page: the conversation did not start listening\n");
        return run;
    }
    benchRunFor(500);

    // Loud for the first chunks of each listening, then quiet until the utterance ends; each
    // reply ends after it has played for a while.
    int sinceListening = 0;
    SpeechState last = speech.state();
    QTimer replyEnd;
    replyEnd.setSingleShot(true);
    QObject::connect(&replyEnd, &QTimer::timeout, [&player] {
        if (player) {
            player->finish();
        }
    });
    QObject::connect(&speech, &SpeechService::changed, &page, [&] {
        const SpeechState now = speech.state();
        if (now == last) {
            return;
        }
        if (now == SpeechState::listening) {
            sinceListening = 0;
        } else if (now == SpeechState::processing) {
            ++run.utterances;
        } else if (now == SpeechState::speaking) {
            replyEnd.start(kSpeechBenchReplyMs);
        }
        last = now;
    });
    const QByteArray loud = constantPcm(0.5);
    const QByteArray quiet = constantPcm(0.02);
    QTimer chunkTick;
    QObject::connect(&chunkTick, &QTimer::timeout, [&] {
        if (mic && mic->capturing) {
            mic->feed(sinceListening++ < kSpeechBenchLoudChunks ? loud : quiet);
        }
    });

    BenchApplication* app = BenchApplication::instance();
    app->startStretches();
    chunkTick.start(kSpeechBenchChunkMs);
    benchRunFor(kSpeechBenchRunMs);
    chunkTick.stop();
    app->stopStretches();
    run.frames = app->stretchesMs();
    QObject::disconnect(&speech, &SpeechService::changed, &page, nullptr);
    (void)QCoro::waitFor(speech.stopConversation());
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    BenchService service;
    if (!service.ok()) {
        std::fprintf(stderr, "bench_speech_page: the fake service did not start\n");
        return 1;
    }
    QTemporaryDir folder;
    const SpeechBenchRun floor = speechBenchFloor();
    const SpeechBenchRun page = speechBenchPage(service, folder.path());
    if (floor.frames.empty() || page.frames.empty() || page.utterances == 0) {
        std::fprintf(stderr, "bench_speech_page: the conversation did not run\n");
        return 1;
    }
    benchResult("speech_page_frame_p99_ms", benchQuantile(page.frames, 0.99));
    benchResult("speech_page_frame_longest_ms", benchQuantile(page.frames, 1.0));
    benchResult("speech_page_frame_floor_p99_ms", benchQuantile(floor.frames, 0.99));
    benchResult("speech_page_frame_floor_longest_ms", benchQuantile(floor.frames, 1.0));
    benchResult("speech_page_frames", double(page.frames.size()));
    benchResult("speech_page_utterances", page.utterances);
    return 0;
}
