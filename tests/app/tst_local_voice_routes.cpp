#include "support/await_task.h"
#include "support/fixtures.h"
#include "support/scripted_voice_audio.h"
#include "support/test_registry.h"

#include "config/env_config.h"
#include "local-service/local_service_routes.h"
#include "services/net/dio_client.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/secure_store.h"
#include "services/stores/session_keys.h"
#include "services/streams/speech_service.h"
#include "services/streams/transcription_service.h"
#include "utils/clock.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// The voice sockets of the local-service table, as the program serves them, walked by the real
// dictation and voice conversation.
class TestLocalVoiceRoutes final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_services = LocalServiceRoutes::load(QDir(Fixtures::dir()));
        for (auto& [key, service] : m_services) {
            QVERIFY(service->listen());
        }
        const QString ai = m_services.at("ai")->baseUrl();
        EnvConfig::setHostOverridesForTesting({m_services.at("api")->baseUrl(),
                                               m_services.at("auth")->baseUrl(), ai,
                                               m_services.at("sm")->baseUrl()});
        DioClient::resetForTesting();
        auto store = std::make_unique<MemorySecureStore>();
        TestAwait::awaitTask(store->write(SessionKeys::accessToken, QStringLiteral("tok-local")));
        TestAwait::awaitTask(store->write(SessionKeys::tokenExpiresAt,
                                          QString::number(Clock::nowMillis() + 3600'000)));
        SecureStore::setInstance(std::move(store));
    }
    void cleanup()
    {
        TestAwait::awaitTask(SpeechService::instance().stopConversation());
        m_services.clear();
        QTRY_VERIFY(!TranscriptionService::instance().isActive());
        TranscriptionService::instance().setRecorderFactory({});
        SpeechService::instance().setAudioFactory({});
        EnvConfig::setHostOverridesForTesting({});
        DioClient::resetForTesting();
    }

    // Dictation: ready, partial text after the first audio, the final text on stop, then the
    // service's close ends it.
    void dictationRoad()
    {
        QPointer<ScriptedPcmRecorder> mic;
        TranscriptionService& dictation = TranscriptionService::instance();
        dictation.setRecorderFactory([&mic] {
            auto made = std::make_unique<ScriptedPcmRecorder>();
            mic = made.get();
            return made;
        });
        TestAwait::awaitTask(dictation.start());
        QTRY_COMPARE(dictation.state(), TranscriptionState::recording);
        QVERIFY(mic->feed(constantPcm(0.2)));
        QTRY_COMPARE_WITH_TIMEOUT(dictation.liveTranscript(),
                                  QStringLiteral("Draft the weekly update"), 5000);
        TestAwait::awaitTask(dictation.stop());
        QTRY_COMPARE_WITH_TIMEOUT(dictation.state(), TranscriptionState::idle, 5000);
        QCOMPARE(dictation.liveTranscript(),
                 QStringLiteral("Draft the weekly update for the team"));
        QVERIFY(!dictation.failureMessage());
    }

    // The conversation: the session starts, the greeting text comes, typed text gets a reply.
    void conversationRoad()
    {
        SpeechService& speech = SpeechService::instance();
        speech.setAudioFactory({[] { return std::make_unique<ScriptedPcmRecorder>(); },
                                [] { return std::make_unique<ScriptedAudioPlayer>(); }});
        QVERIFY(TestAwait::awaitTask(speech.startConversation()));
        QTRY_VERIFY(speech.transcript().contains(QLatin1String("AI: Hello Sam.")));
        speech.sendTextInput(QStringLiteral("Remember the tasting"));
        QTRY_VERIFY_WITH_TIMEOUT(
            speech.transcript().endsWith(QLatin1String("AI: Noted. I will keep that in mind.")),
            5000);
        QVERIFY(speech.state() != SpeechState::error);
    }

private:
    LocalServiceRoutes::Services m_services;
};

KELD_TEST(TestLocalVoiceRoutes);
#include "tst_local_voice_routes.moc"
