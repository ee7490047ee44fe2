#include "support/message_capture.h"
#include "support/test_clock.h"
#include "support/test_registry.h"
#include "support/voice_test_host.h"

#include "services/streams/speech_service.h"
#include "services/streams/voice_frames.h"

#include <QRegularExpression>
#include <QTest>
#include <QUuid>

#include <nlohmann/json.hpp>

namespace {

const QString kSpeechPathPrefix = QStringLiteral("/morvesta/ws/");

SpeechService& speechService()
{
    return SpeechService::instance();
}

// Quick waits for the greeting and the end of speech.
SpeechService::Timings quickSpeechWaits()
{
    return {.connectMs = 10000, .greetingMs = 100, .endOfSpeechMs = 100, .monitorMs = 20};
}

// Starts a conversation and gives its peer once "start_session" has arrived.
FakeWebSocketPeer* speechStarted(VoiceTestHost& host, int index = -1)
{
    const bool started = TestAwait::awaitTask(speechService().startConversation());
    if (!started) {
        return nullptr;
    }
    FakeWebSocketPeer* peer = host.waitPeer(kSpeechPathPrefix, index);
    if (peer && !QTest::qWaitFor([peer] { return !peer->textTypes().isEmpty(); })) {
        return nullptr;
    }
    return peer;
}

// The conversation listens: the session started and no greeting came.
bool speechListening(VoiceTestHost& host, FakeWebSocketPeer* peer)
{
    peer->sendJson({{"type", "session_started"}, {"data", {{"sessionId", "s-1"}}}});
    return QTest::qWaitFor([&] {
        return speechService().state() == SpeechState::listening && host.speechMic &&
               host.speechMic->capturing;
    });
}

int countOf(const QStringList& list, const QString& value)
{
    return int(list.count(value));
}

} // namespace

class TestSpeechService final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // "start_session" goes first on a socket of a new session id, with the token only in the
    // query and the "websocket" subprotocol; no printed line holds the token.
    void sessionStart()
    {
        TestClock clock;
        MessageCapture capture;
        VoiceTestHost host(VoiceTestHost::quickDictation(), quickSpeechWaits());
        FakeWebSocketPeer* peer = speechStarted(host);
        QVERIFY(peer);
        const QString path = peer->request().path;
        const QString id = path.mid(kSpeechPathPrefix.size());
        QCOMPARE(id, speechService().sessionId());
        QCOMPARE(QUuid::fromString(id).version(), QUuid::Random);
        QCOMPARE(peer->request().query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded),
                 VoiceTestHost::kToken);
        QCOMPARE(peer->request().header("Sec-WebSocket-Protocol"), QByteArray("websocket"));
        QCOMPARE(peer->subprotocol(), QStringLiteral("websocket"));
        QCOMPARE(speechService().state(), SpeechState::connecting);
        QVERIFY(speechService().isConnected());

        const auto first = peer->textMessages().first();
        QCOMPARE(peer->textTypes().first(), QStringLiteral("start_session"));
        QCOMPARE(first["data"]["userId"].get<std::string>(),
                 "user-" + std::to_string(clock.nowMicros() / 1000));
        QCOMPARE(first["data"]["config"].dump(),
                 std::string(R"({"sampleRate":16000,"channels":1,"encoding":"LINEAR16",)"
                             R"("chunkSizeMs":100,"languageCode":"en-US"})"));

        bool sawAddress = false;
        for (const QString& line : capture.lines) {
            QVERIFY2(!line.contains(VoiceTestHost::kToken.left(12)), qPrintable(line));
            QVERIFY2(!line.contains(QLatin1String("user-")), qPrintable(line));
            if (line.contains(path)) {
                sawAddress = true;
                QVERIFY2(!line.contains(QLatin1Char('?')), qPrintable(line));
            }
        }
        QVERIFY(sawAddress);
    }

    // The first "session_started" asks for the greeting, later ones do not; without greeting
    // audio the conversation listens after the wait.
    void greetingHandshake()
    {
        VoiceTestHost host(VoiceTestHost::quickDictation(), quickSpeechWaits());
        FakeWebSocketPeer* peer = speechStarted(host);
        QVERIFY(peer);
        peer->sendJson({{"type", "session_started"}});
        peer->sendJson({{"type", "session_started"}});
        QTRY_COMPARE(speechService().state(), SpeechState::listening);
        QCOMPARE(countOf(peer->textTypes(), QStringLiteral("ready_for_greeting")), 1);
        QCOMPARE(peer->textTypes().first(), QStringLiteral("start_session"));
        QVERIFY(host.speechMic && host.speechMic->capturing);
        QCOMPARE(host.speechMic->format, std::optional(PcmCaptureFormat{}));
    }

    // Voice activity: the first loud chunk announces speech and is not sent, later loud chunks
    // are, quiet ones are not; five quiet chunks and the wait end the utterance. Muted, the same
    // messages go with no audio.
    void utterance_data()
    {
        QTest::addColumn<bool>("muted");
        QTest::newRow("speaking") << false;
        QTest::newRow("muted") << true;
    }
    void utterance()
    {
        QFETCH(bool, muted);
        TestClock clock;
        VoiceTestHost host(VoiceTestHost::quickDictation(), quickSpeechWaits());
        FakeWebSocketPeer* peer = speechStarted(host);
        QVERIFY(peer);
        QVERIFY(speechListening(host, peer));
        if (muted) {
            speechService().toggleMute();
        }
        ScriptedPcmRecorder* mic = host.speechMic;
        QVERIFY(mic->feed(constantPcm(0.5)));
        QTRY_COMPARE(peer->textTypes().last(), QStringLiteral("speech_started"));
        QCOMPARE(peer->binaryFrameCount(), 0);
        mic->feed(constantPcm(0.5));
        mic->feed(constantPcm(0.01));
        mic->feed(constantPcm(0.5));
        clock.advance(700);
        for (int i = 0; i < 4; ++i) {
            mic->feed(constantPcm(0.0));
        }
        QTest::qWait(250);
        QVERIFY(!peer->textTypes().contains(QStringLiteral("speech_complete")));
        QCOMPARE(speechService().state(), SpeechState::listening);
        mic->feed(constantPcm(0.0));
        QTRY_COMPARE(speechService().state(), SpeechState::processing);
        QTRY_COMPARE(peer->textTypes().last(), QStringLiteral("speech_complete"));
        const auto complete = peer->textMessages().last();
        QCOMPARE(complete["data"]["speechDuration"].get<int>(), 700);
        QCOMPARE(complete["data"]["audioChunks"].get<int>(), muted ? 0 : 2);
        QCOMPARE(peer->binaryFrameCount(), muted ? 0 : 2);
        QCOMPARE(speechService().inputWaveform().size(), 9);
        // Speaking again while the agent thinks listens again.
        mic->feed(constantPcm(0.5));
        QCOMPARE(speechService().state(), SpeechState::listening);
    }

    void threshold_data()
    {
        QTest::addColumn<QList<double>>("history");
        QTest::addColumn<double>("expected");
        QTest::newRow("too few") << QList<double>{0.9, 0.9} << 0.05;
        QTest::newRow("quiet room") << QList<double>{0.1, 0.1, 0.1, 0.1, 0.1} << 0.05;
        QTest::newRow("loud room") << QList<double>{0.5, 0.5, 0.5} << 0.12;
        QTest::newRow("between") << QList<double>{0.3, 0.3, 0.3, 0.3, 0.3, 0.9, 0.9} << 0.09;
        QTest::newRow("oldest five only")
            << QList<double>{0.2, 0.4, 0.3, 0.3, 0.3, 0.0, 0.0, 0.0, 0.0, 0.0} << 0.09;
    }
    void threshold()
    {
        QFETCH(QList<double>, history);
        QFETCH(double, expected);
        QCOMPARE(SpeechService::adaptiveThreshold(history), expected);
    }

    void chunkVolume_data()
    {
        QTest::addColumn<QByteArray>("pcm");
        QTest::addColumn<double>("expected");
        QTest::newRow("empty") << QByteArray() << 0.0;
        QTest::newRow("half scale") << constantPcm(0.5, 4) << 16384.0 / 32768.0;
        // The odd byte adds nothing to the sum; the length still counts it.
        QTest::newRow("odd byte") << QByteArray("\x00\x40\x7f", 3) << std::sqrt(0.25 / 1.5);
        QTest::newRow("negative") << QByteArray("\x00\x80", 2) << 1.0;
    }
    void chunkVolume()
    {
        QFETCH(QByteArray, pcm);
        QFETCH(double, expected);
        QCOMPARE(SpeechService::chunkVolume(pcm), expected);
    }

    // Errors about speech keep the conversation listening; any other error, and the server
    // closing, end it in the error state with the microphone and the socket released.
    void serverErrors_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("keepsListening");
        QTest::newRow("speech code") << "speech_processing_error"
                                     << "Decoder failed" << true;
        QTest::newRow("speech in message") << "asr"
                                           << "No speech heard" << true;
        QTest::newRow("other") << "quota"
                               << "Out of minutes" << false;
        QTest::newRow("closed") << ""
                                << "" << false;
    }
    void serverErrors()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(bool, keepsListening);
        VoiceTestHost host(VoiceTestHost::quickDictation(), quickSpeechWaits());
        FakeWebSocketPeer* peer = speechStarted(host);
        QVERIFY(peer);
        QVERIFY(speechListening(host, peer));
        host.speechMic->feed(constantPcm(0.5));
        if (code.isEmpty()) {
            peer->close(1011, QStringLiteral("gone"));
        } else {
            peer->sendJson(
                {{"type", "error"},
                 {"data", {{"code", code.toStdString()}, {"message", message.toStdString()}}}});
        }
        if (keepsListening) {
            // Once the error is read, the next loud chunk starts a new utterance.
            peer->sendJson({{"type", "llm_response"}, {"data", {{"text", "after"}}}});
            QTRY_VERIFY(speechService().transcript().endsWith(QLatin1String("after")));
            QCOMPARE(speechService().state(), SpeechState::listening);
            host.speechMic->feed(constantPcm(0.5));
            QTRY_COMPARE(countOf(peer->textTypes(), QStringLiteral("speech_started")), 2);
            QVERIFY(speechService().isConnected());
        } else {
            QTRY_COMPARE(speechService().state(), SpeechState::error);
            QVERIFY(!speechService().isConnected());
            QVERIFY(!host.speechMic->capturing);
            QTRY_VERIFY(!peer->isOpen());
        }
    }

    // The conversation text: the utterance, then the reply; a stop hands it back once.
    void stopHandsBackTheConversation()
    {
        VoiceTestHost host(VoiceTestHost::quickDictation(), quickSpeechWaits());
        FakeWebSocketPeer* peer = speechStarted(host);
        QVERIFY(peer);
        QVERIFY(speechListening(host, peer));
        speechService().toggleMute();
        peer->sendJson({{"type", "processing_started"}});
        peer->sendJson({{"type", "transcript"}, {"data", {{"transcript", "utterance"}}}});
        peer->sendJson({{"type", "transcript"}, {"data", {{"confidence", 0.4}}}});
        peer->sendJson({{"type", "llm_response"}, {"data", {{"text", "reply"}}}});
        peer->sendText("not json");
        QTRY_COMPARE(speechService().transcript(), QStringLiteral("utterance\n\nAI: reply"));
        QCOMPARE(speechService().state(), SpeechState::processing);
        QCOMPARE(TestAwait::awaitTask(speechService().stopConversation()),
                 QStringLiteral("utterance\n\nAI: reply"));
        QCOMPARE(speechService().state(), SpeechState::idle);
        QVERIFY(!speechService().isMuted());
        QCOMPARE(TestAwait::awaitTask(speechService().stopConversation()), QString());
        QTRY_VERIFY(!peer->isOpen());
        QCOMPARE(peer->textTypes().last(), QStringLiteral("end_session"));
        QCOMPARE(peer->clientCloseCode(), 1000);
        QVERIFY(!host.speechMic->capturing);
    }

    // A message over the socket's limits ends the conversation in the error state, the socket
    // and the microphone released, before anything of it is copied, written out or played; a JSON
    // one within the size but nested too deeply is dropped and the conversation goes on. Either way
    // the next conversation works.
    void oversizedAndDeepMessages_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QString>("logged");
        QTest::newRow("reply audio over 16 MiB")
            << QByteArray(17 * 1024 * 1024, 'R') << true << true
            << "SpeechService: The socket closed on a message larger than 16 MiB";
        QTest::newRow("text over 256 KiB, nested 200,000 deep")
            << VoiceTestHost::nestedFrame("session_started", "data", 200000) << false << true
            << "SpeechService: Error processing WebSocket message: larger than 256 KiB, ending "
               "the conversation";
        QTest::newRow("plain text over 256 KiB")
            << QByteArray(R"({"type":"llm_response","data":{"text":")") +
                   QByteArray(300 * 1024, 'a') + QByteArray(R"("}})")
            << false << true
            << "SpeechService: Error processing WebSocket message: larger than 256 KiB, ending "
               "the conversation";
        QTest::newRow("text nested 100,000 deep within the size")
            << VoiceTestHost::nestedFrame("session_started", "data", 100000) << false << false
            << "SpeechService: Error processing WebSocket message: message is nested too deeply";
    }
    void oversizedAndDeepMessages()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, binary);
        QFETCH(bool, ends);
        QFETCH(QString, logged);
        MessageCapture capture;
        VoiceTestHost host(VoiceTestHost::quickDictation(), quickSpeechWaits());
        FakeWebSocketPeer* peer = speechStarted(host);
        QVERIFY(peer);
        QVERIFY(speechListening(host, peer));
        if (binary) {
            peer->sendBinary(frame);
        } else {
            peer->sendText(frame);
        }
        peer->sendJson({{"type", "llm_response"}, {"data", {{"text", "after"}}}});
        if (ends) {
            QTRY_COMPARE(speechService().state(), SpeechState::error);
            QVERIFY(!speechService().isConnected());
            QVERIFY(!host.speechMic->capturing);
            QTRY_VERIFY(!peer->isOpen());
            QVERIFY(speechService().transcript().isEmpty());
        } else {
            QTRY_VERIFY(speechService().transcript().endsWith(QLatin1String("after")));
            QCOMPARE(speechService().state(), SpeechState::listening);
        }
        QVERIFY2(capture.lines.contains(logged), qPrintable(capture.lines.join(u'\n')));
        QVERIFY(host.replyFiles().isEmpty());
        QVERIFY(!host.player || host.player->loaded.isEmpty());

        FakeWebSocketPeer* next = speechStarted(host, 1);
        QVERIFY(next);
        QVERIFY(speechListening(host, next));
        next->sendJson({{"type", "llm_response"}, {"data", {{"text", "hello"}}}});
        QTRY_COMPARE(speechService().transcript(), QStringLiteral("\n\nAI: hello"));
    }

    // The conversation text stops growing at its cap: the reply that reaches it is cut, later
    // ones and typed lines are dropped; the stop hands back what was kept.
    void conversationTextIsCapped()
    {
        VoiceTestHost host(VoiceTestHost::quickDictation(), quickSpeechWaits());
        FakeWebSocketPeer* peer = speechStarted(host);
        QVERIFY(peer);
        QVERIFY(speechListening(host, peer));
        const std::string reply(200 * 1000, 'r');
        for (int i = 0; i < 3; ++i) {
            peer->sendJson({{"type", "llm_response"}, {"data", {{"text", reply}}}});
        }
        peer->sendJson({{"type", "processing_started"}});
        QTRY_COMPARE(speechService().state(), SpeechState::processing);
        speechService().sendTextInput(QStringLiteral("typed"));
        const QString kept = speechService().transcript();
        QCOMPARE(kept.size(), VoiceFrames::kMaxTranscriptChars);
        QVERIFY(kept.startsWith(QLatin1String("\n\nAI: r")));
        QVERIFY(kept.endsWith(u'r'));
        QCOMPARE(TestAwait::awaitTask(speechService().stopConversation()), kept);
    }

    // A start while listening ends the session first and opens a new one.
    void restartWhileListening()
    {
        VoiceTestHost host(VoiceTestHost::quickDictation(), quickSpeechWaits());
        FakeWebSocketPeer* first = speechStarted(host);
        QVERIFY(first);
        QVERIFY(speechListening(host, first));
        const QString firstId = speechService().sessionId();
        FakeWebSocketPeer* second = speechStarted(host, 1);
        QVERIFY(second);
        QCOMPARE(first->textTypes().last(), QStringLiteral("end_session"));
        QTRY_COMPARE(first->clientCloseCode(), 1000);
        QVERIFY(speechService().sessionId() != firstId);
        QCOMPARE(second->request().path, kSpeechPathPrefix + speechService().sessionId());
        QCOMPARE(second->textTypes(), QStringList{QStringLiteral("start_session")});
    }

    // Reply audio plays from a file named by its kind, which is gone once the reply played,
    // failed, was replaced or stopped; listening starts again after it.
    void replies_data()
    {
        QTest::addColumn<QByteArray>("audio");
        QTest::addColumn<bool>("mp3HasDuration");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("loadedKinds");
        const QByteArray mp3("\xFF\xFB\x90\x00 frames", 10);
        const QByteArray wav("RIFF\x24\x00\x00\x00WAVE", 12);
        QTest::newRow("mp3 played") << mp3 << true << "finish" << QStringList{"mp3"};
        QTest::newRow("mp3 without duration")
            << mp3 << false << "finish" << QStringList{"mp3", "wav"};
        QTest::newRow("wav failed") << wav << true << "fail" << QStringList{"wav"};
        QTest::newRow("three bytes") << QByteArray("abc") << true << "finish" << QStringList{"wav"};
        QTest::newRow("replaced") << wav << true << "replace" << QStringList{"wav", "wav"};
        QTest::newRow("stopped") << mp3 << true << "stop" << QStringList{"mp3"};
        QTest::newRow("socket lost") << mp3 << true << "lost" << QStringList{"mp3"};
    }
    void replies()
    {
        QFETCH(QByteArray, audio);
        QFETCH(bool, mp3HasDuration);
        QFETCH(QString, end);
        QFETCH(QStringList, loadedKinds);
        VoiceTestHost host(VoiceTestHost::quickDictation(), quickSpeechWaits());
        FakeWebSocketPeer* peer = speechStarted(host);
        QVERIFY(peer);
        QVERIFY(speechListening(host, peer));
        if (!mp3HasDuration) {
            host.playerMp3Duration = std::nullopt;
        }
        peer->sendBinary(audio);
        QTRY_VERIFY(host.player && host.player->playing);
        QCOMPARE(speechService().state(), SpeechState::speaking);
        QVERIFY(!host.speechMic->capturing);
        QCOMPARE(host.replyFiles().size(), 1);
        QCOMPARE(host.player->volume, 1.0);
        ScriptedAudioPlayer* player = host.player;
        if (end == u"finish") {
            player->finish();
        } else if (end == u"fail") {
            player->breakDown(QStringLiteral("decoder error"));
        } else if (end == u"replace") {
            peer->sendBinary(audio);
            QTRY_COMPARE(player->loaded.size(), 2);
            QCOMPARE(host.replyFiles().size(), 1);
            player->finish();
        } else if (end == u"lost") {
            peer->close(1011, QStringLiteral("gone"));
            QTRY_COMPARE(speechService().state(), SpeechState::error);
            QVERIFY(!player->playing);
        } else {
            TestAwait::awaitTask(speechService().stopConversation());
            QCOMPARE(speechService().state(), SpeechState::idle);
        }
        if (end != u"stop" && end != u"lost") {
            QTRY_COMPARE(speechService().state(), SpeechState::listening);
            QTRY_VERIFY(host.speechMic->capturing);
        }
        QVERIFY(host.replyFiles().isEmpty());
        QStringList kinds;
        for (const QString& path : player->loaded) {
            QVERIFY(QFileInfo(path).fileName().startsWith(QLatin1String("response_")));
            kinds.append(QFileInfo(path).suffix());
        }
        QCOMPARE(kinds, loadedKinds);
        QVERIFY(speechService().outputWaveform().size() <= SpeechService::kKeptLevels);
    }

    // A greeting that arrives ends the wait for it and plays; afterwards the microphone opens.
    void greetingAudio()
    {
        VoiceTestHost host(VoiceTestHost::quickDictation(), quickSpeechWaits());
        FakeWebSocketPeer* peer = speechStarted(host);
        QVERIFY(peer);
        peer->sendJson({{"type", "session_started"}});
        peer->sendBinary(QByteArray("RIFF\x24\x00\x00\x00WAVE", 12));
        QTRY_COMPARE(speechService().state(), SpeechState::speaking);
        QTest::qWait(200);
        QCOMPARE(speechService().state(), SpeechState::speaking);
        QTRY_VERIFY(host.player);
        host.player->finish();
        QTRY_COMPARE(speechService().state(), SpeechState::listening);
        QTRY_VERIFY(host.speechMic && host.speechMic->capturing);
    }

    // A start that cannot open its socket gives false and leaves nothing held.
    void failedStarts_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("no token") << "token";
        QTest::newRow("refused") << "refused";
    }
    void failedStarts()
    {
        QFETCH(QString, cause);
        VoiceTestHost host(VoiceTestHost::quickDictation(), quickSpeechWaits());
        if (cause == u"token") {
            host.setToken(QString());
        } else {
            host.service.close();
        }
        QCOMPARE(TestAwait::awaitTask(speechService().startConversation()), false);
        QCOMPARE(speechService().state(), SpeechState::error);
        QVERIFY(!speechService().isConnected());
        speechService().sendInterrupt();
        speechService().sendTextInput(QStringLiteral("hi"));
        QVERIFY(speechService().transcript().isEmpty());
    }

    void microphonePermission()
    {
        VoiceTestHost host;
        speechService().setAudioFactory({[] {
                                             auto mic = std::make_unique<ScriptedPcmRecorder>();
                                             mic->permission = false;
                                             return mic;
                                         },
                                         {}});
        try {
            TestAwait::awaitTask(speechService().initialize());
            QFAIL("initialize went through without a microphone");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Microphone permission required"));
        }
    }

    void channelAddress_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("local port") << "http://localhost:9996"
                                    << "ws://localhost:9996/morvesta/ws/s1?token=a%2Bb%20c";
        QTest::newRow("secure, no port") << "https://ai.example.com/"
                                         << "wss://ai.example.com/morvesta/ws/s1?token=a%2Bb%20c";
    }
    void channelAddress()
    {
        QFETCH(QString, base);
        QFETCH(QString, expected);
        QCOMPARE(SpeechService::channelUrl(base, QStringLiteral("s1"), QStringLiteral("a+b c")),
                 expected);
        QCOMPARE(SpeechService::loggableUrl(expected),
                 expected.left(expected.indexOf(QLatin1Char('?'))));
    }
};

KELD_TEST(TestSpeechService);
#include "tst_speech_service.moc"
