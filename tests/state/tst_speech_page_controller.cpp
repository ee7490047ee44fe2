#include "support/test_registry.h"
#include "support/voice_test_host.h"

#include "state/voice/speech_page_controller.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {

SpeechService::Timings speechPageWaits()
{
    return {.connectMs = 10000, .greetingMs = 100, .endOfSpeechMs = 100, .monitorMs = 20};
}

// A controller over the run's conversation, opened, with its signals recorded.
struct SpeechPageStage {
    SpeechPageController controller{SpeechService::instance(), QStringLiteral("Quobel")};
    QStringList errors;
    int closes = 0;

    SpeechPageStage()
    {
        QObject::connect(&controller, &SpeechPageController::errorRaised, &controller,
                         [this](const QString& message) { errors.append(message); });
        QObject::connect(&controller, &SpeechPageController::closeRequested, &controller,
                         [this] { ++closes; });
    }

    bool open()
    {
        TestAwait::awaitTask(controller.open());
        return controller.view().phase == SpeechPageController::Phase::active;
    }
};

int speechPageCount(const QStringList& list, const char* value)
{
    return int(list.count(QString::fromLatin1(value)));
}

} // namespace

class TestSpeechPageController final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void views_data()
    {
        QTest::addColumn<SpeechState>("state");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("instruction");
        QTest::addColumn<double>("intensity");
        QTest::addColumn<bool>("moving");
        QTest::addColumn<bool>("mute");
        const QString invite = QStringLiteral("Tap anywhere to start speaking with Quobel");
        QTest::newRow("idle") << SpeechState::idle << "Ready" << invite << 0.4 << false << false;
        QTest::newRow("connecting") << SpeechState::connecting << "Connecting..."
                                    << "Establishing connection..." << 0.6 << true << true;
        QTest::newRow("listening") << SpeechState::listening << "Listening..."
                                   << "Ask me anything" << 1.0 << true << true;
        QTest::newRow("processing") << SpeechState::processing << "Thinking..."
                                    << "Processing your request" << 0.7 << true << true;
        QTest::newRow("speaking") << SpeechState::speaking << "Speaking..."
                                  << "I'm responding" << 0.9 << true << true;
        QTest::newRow("error") << SpeechState::error << "Ready" << invite << 0.4 << false << true;
    }
    void views()
    {
        QFETCH(SpeechState, state);
        QFETCH(QString, status);
        QFETCH(QString, instruction);
        QFETCH(double, intensity);
        QFETCH(bool, moving);
        QFETCH(bool, mute);
        const auto view = SpeechPageController::viewOf(state, QStringLiteral("Quobel"));
        QCOMPARE(view.status, status);
        QCOMPARE(view.instruction, instruction);
        QCOMPARE(view.intensity, intensity);
        QCOMPARE(view.waveformActive, moving);
        QCOMPARE(view.showMute, mute);
        QCOMPARE(view.busy, state == SpeechState::processing);
    }

    // A start that cannot connect raises "Connection failed" once and closes; what follows
    // raises nothing more.
    void failedStartRaisesOnce()
    {
        VoiceTestHost host(VoiceTestHost::quickDictation(), speechPageWaits());
        host.setToken(QString());
        SpeechPageStage stage;
        QVERIFY(stage.open());
        stage.controller.tapScreen();
        QTRY_COMPARE(stage.closes, 1);
        QCOMPARE(stage.errors, QStringList{QStringLiteral("Connection failed")});
        stage.controller.tapScreen();
        stage.controller.sendText(QStringLiteral("hello"));
        QTest::qWait(100);
        QCOMPARE(stage.errors.size(), 1);
        QCOMPARE(stage.closes, 1);
    }

    void noMicrophoneRaisesUnableToStart()
    {
        VoiceTestHost host;
        SpeechService::instance().setAudioFactory({[] {
                                                       auto mic =
                                                           std::make_unique<ScriptedPcmRecorder>();
                                                       mic->permission = false;
                                                       return mic;
                                                   },
                                                   {}});
        SpeechPageStage stage;
        QVERIFY(!stage.open());
        QCOMPARE(stage.errors, QStringList{QStringLiteral("Unable to start voice service")});
        QTRY_COMPARE(stage.closes, 1);
    }

    // While the agent speaks each tap interrupts once; while it listens a tap does nothing.
    void tapsInterruptTheAgent()
    {
        VoiceTestHost host(VoiceTestHost::quickDictation(), speechPageWaits());
        SpeechPageStage stage;
        QVERIFY(stage.open());
        stage.controller.tapScreen();
        FakeWebSocketPeer* peer = host.waitPeer(QStringLiteral("/morvesta/ws/"));
        QVERIFY(peer);
        peer->sendJson({{"type", "session_started"}});
        QTRY_COMPARE(SpeechService::instance().state(), SpeechState::listening);
        stage.controller.tapScreen();
        peer->sendBinary(QByteArray("RIFF\x24\x00\x00\x00WAVE", 12));
        QTRY_COMPARE(SpeechService::instance().state(), SpeechState::speaking);
        for (int i = 0; i < 3; ++i) {
            stage.controller.tapScreen();
        }
        QTRY_COMPARE(speechPageCount(peer->textTypes(), "interrupt"), 3);
        QCOMPARE(peer->textMessages().last()["data"]["reason"].get<std::string>(),
                 std::string("user_interrupt"));
        QCOMPARE(speechPageCount(peer->textTypes(), "start_session"), 1);
        QVERIFY(stage.errors.isEmpty());
    }

    // Typed text without a conversation starts one; the text follows "start_session" on the
    // same socket and joins the conversation text.
    void typedTextStartsAConversation()
    {
        VoiceTestHost host(VoiceTestHost::quickDictation(), speechPageWaits());
        SpeechPageStage stage;
        QVERIFY(stage.open());
        stage.controller.sendText(QStringLiteral("Book the room"));
        FakeWebSocketPeer* peer = host.waitPeer(QStringLiteral("/morvesta/ws/"));
        QVERIFY(peer);
        QTRY_COMPARE(peer->textTypes(),
                     (QStringList{QStringLiteral("start_session"), QStringLiteral("text_input")}));
        QCOMPARE(peer->textMessages().last()["data"]["text"].get<std::string>(),
                 std::string("Book the room"));
        QCOMPARE(SpeechService::instance().transcript(), QStringLiteral("\n\nUser: Book the room"));
        // Connected now: the next text goes on the same socket.
        stage.controller.sendText(QStringLiteral("Thanks"));
        QTRY_COMPARE(speechPageCount(peer->textTypes(), "text_input"), 2);
        QCOMPARE(host.service.webSocketPeers().size(), 1);
    }

    // The composer's microphone always starts afresh: the running session ends first.
    void microphoneRestarts()
    {
        VoiceTestHost host(VoiceTestHost::quickDictation(), speechPageWaits());
        SpeechPageStage stage;
        QVERIFY(stage.open());
        stage.controller.microphone();
        FakeWebSocketPeer* first = host.waitPeer(QStringLiteral("/morvesta/ws/"));
        QVERIFY(first);
        first->sendJson({{"type", "session_started"}});
        QTRY_COMPARE(SpeechService::instance().state(), SpeechState::listening);
        stage.controller.microphone();
        QVERIFY(host.waitPeer(QStringLiteral("/morvesta/ws/"), 1));
        QTRY_COMPARE(first->clientCloseCode(), 1000);
        QCOMPARE(first->textTypes().last(), QStringLiteral("end_session"));
    }

    // Closing stops the conversation; a failing conversation is raised once and closes too, with
    // nothing held.
    void closingReleasesTheConversation_data()
    {
        QTest::addColumn<bool>("byError");
        QTest::newRow("close button") << false;
        QTest::newRow("conversation failed") << true;
    }
    void closingReleasesTheConversation()
    {
        QFETCH(bool, byError);
        VoiceTestHost host(VoiceTestHost::quickDictation(), speechPageWaits());
        SpeechPageStage stage;
        QVERIFY(stage.open());
        stage.controller.tapScreen();
        FakeWebSocketPeer* peer = host.waitPeer(QStringLiteral("/morvesta/ws/"));
        QVERIFY(peer);
        peer->sendJson({{"type", "session_started"}});
        QTRY_VERIFY(host.speechMic && host.speechMic->capturing);
        if (byError) {
            peer->sendJson(
                {{"type", "error"}, {"data", {{"code", "quota"}, {"message", "Out of minutes"}}}});
        } else {
            stage.controller.close();
        }
        QTRY_COMPARE(stage.closes, 1);
        QCOMPARE(stage.errors, byError ? QStringList{QStringLiteral("Voice service encountered "
                                                                    "an error")}
                                       : QStringList{});
        QTRY_VERIFY(!peer->isOpen());
        QVERIFY(!host.speechMic->capturing);
        QCOMPARE(SpeechService::instance().state(), SpeechState::idle);
        if (!byError) {
            QCOMPARE(peer->textTypes().last(), QStringLiteral("end_session"));
        }
    }
};

KELD_TEST(TestSpeechPageController);
#include "tst_speech_page_controller.moc"
