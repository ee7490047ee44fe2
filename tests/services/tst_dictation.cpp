#include "support/message_capture.h"
#include "support/test_registry.h"
#include "support/voice_test_host.h"

#include "services/streams/transcription_service.h"
#include "services/streams/voice_frames.h"
#include "state/voice_dictation_controller.h"
#include "utils/text_controller.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {

const QString kDictationPath = QStringLiteral("/morvesta/ws/transcribe");

TranscriptionService& dictationService()
{
    return TranscriptionService::instance();
}

// Starts a dictation into `voice` and waits for the server's end of it.
FakeWebSocketPeer* dictationStarted(VoiceTestHost& host, VoiceDictationController& voice)
{
    voice.toggle();
    FakeWebSocketPeer* peer = host.waitPeer(kDictationPath);
    if (peer) {
        (void)QTest::qWaitFor(
            [&] { return dictationService().state() == TranscriptionState::connecting; });
    }
    return peer;
}

// The dictation's peer has said "ready" and the microphone records.
bool dictationRecording(VoiceTestHost& host, FakeWebSocketPeer* peer)
{
    peer->sendJson({{"type", "ready"}});
    return QTest::qWaitFor([&] {
        return dictationService().state() == TranscriptionState::recording && host.dictationMic &&
               host.dictationMic->capturing;
    });
}

} // namespace

class TestDictation final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The socket carries the token in its query only; no line printed holds it, and the address
    // is printed up to the "?".
    void channelAndItsLogLines()
    {
        MessageCapture capture;
        VoiceTestHost host;
        TextController field;
        VoiceDictationController voice(&field);
        FakeWebSocketPeer* peer = dictationStarted(host, voice);
        QVERIFY(peer);
        QCOMPARE(peer->request().path, kDictationPath);
        QCOMPARE(peer->request().query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded),
                 VoiceTestHost::kToken);
        QVERIFY(!peer->request().hasHeader("Sec-WebSocket-Protocol"));
        QVERIFY(dictationRecording(host, peer));
        QCOMPARE(host.dictationMic->format, std::optional(PcmCaptureFormat{}));
        voice.toggle();
        QTRY_COMPARE(peer->textTypes(), QStringList{QStringLiteral("stop")});
        peer->close(1000);
        QTRY_COMPARE(dictationService().state(), TranscriptionState::idle);
        QVERIFY(!host.dictationMic);

        bool sawAddress = false;
        for (const QString& line : capture.lines) {
            QVERIFY2(!line.contains(VoiceTestHost::kToken.left(12)), qPrintable(line));
            if (line.contains(kDictationPath)) {
                sawAddress = true;
                QVERIFY2(!line.contains(QLatin1Char('?')), qPrintable(line));
            }
        }
        QVERIFY(sawAddress);
    }

    // Each failure ends in the error state with its message, the microphone and the socket
    // released.
    void failures_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("message");
        QTest::newRow("no ready") << "silent"
                                  << "Did not receive ready from server within 6000ms";
        QTest::newRow("closed while connecting")
            << "close4401"
            << "WS closed during handshake (code=4401 reason=\"bad token\"). Likely an auth or "
               "backend routing problem.";
        QTest::newRow("bare server error") << "bareError"
                                           << "Unknown error";
        QTest::newRow("server error while recording") << "errorWhileRecording"
                                                      << "Recognizer crashed";
        QTest::newRow("no token") << "noToken"
                                  << "No auth token available";
        QTest::newRow("microphone refused") << "noPermission"
                                            << "Microphone permission denied";
        QTest::newRow("no microphone on this machine")
            << "noDevice"
            << "No microphone found. Connect one and try again.";
    }
    void failures()
    {
        QFETCH(QString, script);
        QFETCH(QString, message);
        VoiceTestHost host;
        if (script == u"noToken") {
            host.setToken(QString());
        }
        TextController field;
        VoiceDictationController voice(&field);
        int errorNotices = 0;
        connect(&voice, &VoiceDictationController::changed, &voice,
                [&] { errorNotices += voice.state() == TranscriptionState::error ? 1 : 0; });
        if (script == u"noPermission" || script == u"noDevice") {
            // A machine without a microphone grants nothing either.
            const bool device = script == u"noPermission";
            dictationService().setRecorderFactory([device] {
                auto mic = std::make_unique<ScriptedPcmRecorder>();
                mic->device = device;
                mic->permission = false;
                return mic;
            });
        }
        voice.toggle();
        FakeWebSocketPeer* peer = nullptr;
        if (script != u"noToken" && script != u"noPermission" && script != u"noDevice") {
            peer = host.waitPeer(kDictationPath);
            QVERIFY(peer);
        }
        if (script == u"close4401") {
            peer->close(4401, QStringLiteral("bad token"));
        } else if (script == u"bareError") {
            peer->sendJson({{"type", "error"}});
        } else if (script == u"errorWhileRecording") {
            QVERIFY(dictationRecording(host, peer));
            peer->sendJson(
                {{"type", "error"}, {"code", "asr_down"}, {"message", "Recognizer crashed"}});
        }
        QTRY_COMPARE_WITH_TIMEOUT(dictationService().state(), TranscriptionState::error, 9000);
        QCOMPARE(voice.error(), std::optional(message));
        QVERIFY(errorNotices >= 1);
        QVERIFY(!host.dictationMic);
        if (peer) {
            QTRY_VERIFY(!peer->isOpen());
        }
        // From the error state a start goes again at once.
        if (peer) {
            voice.toggle();
            QVERIFY(host.waitPeer(kDictationPath, 1));
        }
    }

    // Finals gather with single spaces, the partial follows them, and the field shows its own
    // text before them; a final of blanks only clears the partial.
    void liveTextIntoTheField_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty field") << ""
                                     << "hello world and";
        QTest::newRow("text before") << "Note:"
                                     << "Note: hello world and";
        QTest::newRow("ends in a blank") << "Note: "
                                         << "Note: hello world and";
        QTest::newRow("ends in a line break") << "Note:\n"
                                              << "Note:\nhello world and";
    }
    void liveTextIntoTheField()
    {
        QFETCH(QString, base);
        QFETCH(QString, expected);
        VoiceTestHost host;
        TextController field(base);
        VoiceDictationController voice(&field);
        FakeWebSocketPeer* peer = dictationStarted(host, voice);
        QVERIFY(peer);
        QVERIFY(dictationRecording(host, peer));
        peer->sendJson({{"type", "partial"}, {"text", "hel"}});
        peer->sendJson({{"type", "final"}, {"text", " hello "}});
        peer->sendJson({{"type", "final"}, {"text", "world"}});
        peer->sendJson({{"type", "partial"}, {"text", "and"}});
        QTRY_COMPARE(dictationService().liveTranscript(), QStringLiteral("hello world and"));
        QCOMPARE(field.text(), expected);
        peer->sendJson({{"type", "final"}, {"text", "   "}});
        QTRY_COMPARE(dictationService().liveTranscript(), QStringLiteral("hello world"));
        // The server's close ends the dictation; the field keeps the text.
        peer->close(1000);
        QTRY_COMPARE(dictationService().state(), TranscriptionState::idle);
        QCOMPARE(dictationService().liveTranscript(), QStringLiteral("hello world"));
        QVERIFY(field.text().endsWith(QLatin1String("hello world")));
    }

    // Every chunk is sent while recording, loud or quiet; a 1-byte chunk adds no level, the
    // levels keep the newest 32, and speech keeps the silence stop away until it has been quiet.
    void chunksLevelsAndTheSilenceStop()
    {
        VoiceTestHost host(
            {.tokenMs = 3000, .readyMs = 6000, .silenceMs = 300, .stopLimitMs = 10000});
        TextController field;
        VoiceDictationController voice(&field);
        FakeWebSocketPeer* peer = dictationStarted(host, voice);
        QVERIFY(peer);
        QVERIFY(dictationRecording(host, peer));
        QVERIFY(host.dictationMic->feed(QByteArray(1, '\x7f')));
        QTRY_COMPARE(peer->binaryFrameCount(), 1);
        QVERIFY(dictationService().inputLevels().isEmpty());
        // Quiet chunks only: no automatic stop.
        for (int i = 0; i < 33; ++i) {
            QVERIFY(host.dictationMic->feed(constantPcm(0.001 * (i % 10))));
        }
        QCOMPARE(dictationService().inputLevels().size(), TranscriptionService::kKeptLevels);
        QTest::qWait(400);
        QCOMPARE(dictationService().state(), TranscriptionState::recording);
        // Speech, then quiet: the stop follows by itself.
        QVERIFY(host.dictationMic->feed(constantPcm(0.3)));
        QTRY_COMPARE(peer->textTypes(), QStringList{QStringLiteral("stop")});
        QCOMPARE(dictationService().state(), TranscriptionState::stopping);
        QTRY_COMPARE(peer->binaryFrameCount(), 35);
    }

    // A message over the socket's limits fails the dictation with a message that says so, the
    // microphone and the socket released; a JSON one within the size but nested too deeply is
    // ignored and the dictation goes on. Either way the next dictation works.
    void oversizedAndDeepMessages_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<QString>("message");
        const QByteArray longText = QByteArray(R"({"type":"partial","text":")") +
                                    QByteArray(300 * 1024, 'a') + QByteArray(R"("})");
        QTest::newRow("binary over 16 MiB") << QByteArray(17 * 1024 * 1024, ' ') << true
                                            << "The server sent a message larger than 16 MiB";
        QTest::newRow("text over 256 KiB")
            << longText << false << "The server sent a message larger than 256 KiB";
        QTest::newRow("binary JSON over 256 KiB")
            << longText << true << "The server sent a message larger than 256 KiB";
        QTest::newRow("text over 256 KiB, nested 200,000 deep")
            << VoiceTestHost::nestedFrame("partial", "extra", 200000) << false
            << "The server sent a message larger than 256 KiB";
        QTest::newRow("text nested 100,000 deep within the size")
            << VoiceTestHost::nestedFrame("partial", "extra", 100000) << false << QString();
    }
    void oversizedAndDeepMessages()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, binary);
        QFETCH(QString, message);
        MessageCapture capture;
        VoiceTestHost host;
        TextController field;
        VoiceDictationController voice(&field);
        FakeWebSocketPeer* peer = dictationStarted(host, voice);
        QVERIFY(peer);
        QVERIFY(dictationRecording(host, peer));
        if (binary) {
            peer->sendBinary(frame);
        } else {
            peer->sendText(frame);
        }
        peer->sendJson({{"type", "partial"}, {"text", "after"}});
        if (message.isEmpty()) {
            QTRY_COMPARE(dictationService().partialText(), QStringLiteral("after"));
            QCOMPARE(dictationService().state(), TranscriptionState::recording);
            QVERIFY(capture.lines.contains(QString::fromUtf8("\xF0\x9F\x8E\x99\xEF\xB8\x8F ") +
                                           QStringLiteral("malformed server message: message is "
                                                          "nested too deeply")));
            QVERIFY(host.endDictation());
        } else {
            QTRY_COMPARE(dictationService().state(), TranscriptionState::error);
            QCOMPARE(voice.error(), std::optional(message));
            QVERIFY(!host.dictationMic);
            QTRY_VERIFY(!peer->isOpen());
            QVERIFY(dictationService().partialText().isEmpty());
        }
        QCOMPARE(field.text(), dictationService().liveTranscript());

        voice.toggle();
        FakeWebSocketPeer* next = host.waitPeer(kDictationPath, 1);
        QVERIFY(next);
        QVERIFY(dictationRecording(host, next));
        next->sendJson({{"type", "final"}, {"text", "buy milk"}});
        QTRY_COMPARE(dictationService().liveTranscript(), QStringLiteral("buy milk"));
        QVERIFY(field.text().endsWith(QLatin1String("buy milk")));
    }

    // The final text stops growing at its cap: the final that reaches it is cut, later ones are
    // dropped.
    void finalTextIsCapped()
    {
        VoiceTestHost host;
        TextController field;
        VoiceDictationController voice(&field);
        FakeWebSocketPeer* peer = dictationStarted(host, voice);
        QVERIFY(peer);
        QVERIFY(dictationRecording(host, peer));
        const std::string piece(200 * 1000, 'w');
        for (int i = 0; i < 3; ++i) {
            peer->sendJson({{"type", "final"}, {"text", piece}});
        }
        peer->sendJson({{"type", "partial"}, {"text", "tail"}});
        QTRY_COMPARE(dictationService().partialText(), QStringLiteral("tail"));
        QCOMPARE(dictationService().finalText().size(), VoiceFrames::kMaxTranscriptChars);
        QCOMPARE(dictationService().finalText().at(200 * 1000), u' ');
        QVERIFY(dictationService().finalText().endsWith(u'w'));
        QCOMPARE(field.text(), dictationService().finalText() + QStringLiteral(" tail"));
    }

    // A stop before "ready" is still sent, and the "ready" that follows starts no recording.
    void stopWhileConnecting()
    {
        VoiceTestHost host;
        TextController field;
        VoiceDictationController voice(&field);
        FakeWebSocketPeer* peer = dictationStarted(host, voice);
        QVERIFY(peer);
        voice.toggle();
        QTRY_COMPARE(peer->textTypes(), QStringList{QStringLiteral("stop")});
        QCOMPARE(dictationService().state(), TranscriptionState::stopping);
        peer->sendJson({{"type", "ready"}});
        peer->sendJson({{"type", "transcribing"}});
        QTRY_COMPARE(dictationService().state(), TranscriptionState::transcribing);
        QVERIFY(!host.dictationMic || !host.dictationMic->capturing);
        QCOMPARE(peer->binaryFrameCount(), 0);
        // A start while it winds down is ignored; the server's close ends it.
        TestAwait::awaitTask(dictationService().start(&voice));
        QCOMPARE(host.service.webSocketPeers().size(), 1);
        peer->close(1000);
        QTRY_COMPARE(dictationService().state(), TranscriptionState::idle);
    }

    // Only the field whose controller started the dictation takes its text; a stop the server
    // never answers ends the dictation after the limit, idle, with what was heard.
    void oneFieldAndTheStopLimit()
    {
        VoiceTestHost host(
            {.tokenMs = 3000, .readyMs = 6000, .silenceMs = 2000, .stopLimitMs = 200});
        TextController mine(QStringLiteral("Mine:"));
        TextController other(QStringLiteral("Other"));
        VoiceDictationController myVoice(&mine);
        VoiceDictationController otherVoice(&other);
        FakeWebSocketPeer* peer = dictationStarted(host, myVoice);
        QVERIFY(peer);
        QVERIFY(dictationRecording(host, peer));
        QVERIFY(otherVoice.isActive());
        peer->sendJson({{"type", "final"}, {"text", "buy milk"}});
        QTRY_COMPARE(mine.text(), QStringLiteral("Mine: buy milk"));
        QCOMPARE(other.text(), QStringLiteral("Other"));
        // The other bar's button stops the running dictation.
        otherVoice.toggle();
        QTRY_COMPARE(peer->textTypes(), QStringList{QStringLiteral("stop")});
        QTRY_COMPARE(dictationService().state(), TranscriptionState::idle);
        QVERIFY(!host.dictationMic);
        QTRY_VERIFY(!peer->isOpen());
        QCOMPARE(dictationService().liveTranscript(), QStringLiteral("buy milk"));
        QCOMPARE(mine.text(), QStringLiteral("Mine: buy milk"));
        QCOMPARE(other.text(), QStringLiteral("Other"));
    }

    void joinerRules_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("live");
        QTest::addColumn<QString>("expected");
        QTest::newRow("colon") << "Note:"
                               << "buy milk"
                               << "Note: buy milk";
        QTest::newRow("blank") << "Note: "
                               << "buy milk"
                               << "Note: buy milk";
        QTest::newRow("tab") << "Note:\t"
                             << "buy milk"
                             << "Note:\tbuy milk";
        QTest::newRow("empty base") << ""
                                    << "buy milk"
                                    << "buy milk";
        QTest::newRow("nothing heard") << "Note:"
                                       << ""
                                       << "Note:";
    }
    void joinerRules()
    {
        QFETCH(QString, base);
        QFETCH(QString, live);
        QFETCH(QString, expected);
        QCOMPARE(VoiceDictationController::joined(base, live), expected);
    }

    void channelAddress_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("local") << "http://localhost:9996"
                               << "ws://localhost:9996/morvesta/ws/transcribe?token=a%2Bb%3D";
        QTest::newRow("secure") << "https://ai.example.com"
                                << "wss://ai.example.com/morvesta/ws/transcribe?token=a%2Bb%3D";
    }
    void channelAddress()
    {
        QFETCH(QString, base);
        QFETCH(QString, expected);
        QCOMPARE(TranscriptionService::channelUrl(base, QStringLiteral("a+b=")), expected);
    }
};

KELD_TEST(TestDictation);
#include "tst_dictation.moc"
