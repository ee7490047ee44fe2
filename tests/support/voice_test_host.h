#pragma once

#include "support/await_task.h"
#include "support/fake_service.h"
#include "support/scripted_voice_audio.h"

#include "config/env_config.h"
#include "services/net/dio_client.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/private_temp_folder.h"
#include "services/stores/secure_store.h"
#include "services/stores/session_keys.h"
#include "services/streams/speech_service.h"
#include "services/streams/transcription_service.h"
#include "utils/clock.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

// The voice conversation and dictation over a fake AI host: both socket endpoints, a stored
// access token that is not near its expiry, scripted microphones and player, reply files in a
// folder of the test's own, and short waits. Construct in init(), destroy in cleanup().
class VoiceTestHost final {
public:
    static inline const QString kToken = QStringLiteral("tok-SECRET-voice-5e1d+/=");

    explicit VoiceTestHost(TranscriptionService::Timings dictationTimings = quickDictation(),
                           SpeechService::Timings speechTimings = quickSpeech())
        : VoiceTestHost(nullptr, dictationTimings, speechTimings)
    {
    }
    // On `shared`, a fake service already listening as the AI host; null: a service of its own.
    // Either way a secure store in memory holds the token.
    explicit VoiceTestHost(FakeService* shared,
                           TranscriptionService::Timings dictationTimings = quickDictation(),
                           SpeechService::Timings speechTimings = quickSpeech())
        : service(shared ? *shared : m_ownService)
        , m_shared(shared != nullptr)
    {
        QVERIFY(dir.isValid());
        if (!m_shared) {
            QVERIFY(service.listen());
            const QString base = service.baseUrl();
            EnvConfig::setHostOverridesForTesting({base, base, base, base});
            DioClient::resetForTesting();
        }
        SecureStore::setInstance(std::make_unique<MemorySecureStore>());
        setToken(kToken);
        service.setWebSocketSubprotocols({QStringLiteral("websocket")});
        service.onWebSocket(QStringLiteral("/morvesta/ws/transcribe"), [](FakeWebSocketPeer&) {});
        service.onWebSocket(QStringLiteral("/morvesta/ws/*"), [](FakeWebSocketPeer&) {});

        TranscriptionService& dictation = TranscriptionService::instance();
        dictation.setTimings(dictationTimings);
        dictation.setRecorderFactory([this] {
            auto made = std::make_unique<ScriptedPcmRecorder>();
            dictationMic = made.get();
            return made;
        });
        SpeechService& speech = SpeechService::instance();
        speech.setTimings(speechTimings);
        speech.setReplyFolder(PrivateTempFolder(QStringLiteral("replies"), dir.path()));
        speech.setAudioFactory({[this] {
                                    auto made = std::make_unique<ScriptedPcmRecorder>();
                                    speechMic = made.get();
                                    return made;
                                },
                                [this] {
                                    auto made = std::make_unique<ScriptedAudioPlayer>();
                                    made->mp3Duration = playerMp3Duration;
                                    player = made.get();
                                    return made;
                                }});
    }

    ~VoiceTestHost()
    {
        (void)TestAwait::awaitTask(SpeechService::instance().stopConversation());
        TranscriptionService& dictation = TranscriptionService::instance();
        for (FakeWebSocketPeer* peer : service.webSocketPeers()) {
            peer->close(1001, QStringLiteral("test over"));
        }
        (void)QTest::qWaitFor([&] { return !dictation.isActive(); });
        SpeechService::instance().setAudioFactory({});
        dictation.setRecorderFactory({});
        dictation.setTimings({});
        SpeechService::instance().setTimings({});
        if (!m_shared) {
            service.close();
            EnvConfig::setHostOverridesForTesting({});
            DioClient::resetForTesting();
        }
    }
    VoiceTestHost(const VoiceTestHost&) = delete;
    VoiceTestHost& operator=(const VoiceTestHost&) = delete;

    static TranscriptionService::Timings quickDictation()
    {
        return {.tokenMs = 3000, .readyMs = 6000, .silenceMs = 2000, .stopLimitMs = 10000};
    }
    static SpeechService::Timings quickSpeech()
    {
        return {.connectMs = 10000, .greetingMs = 3000, .endOfSpeechMs = 1000, .monitorMs = 50};
    }

    void setToken(const QString& token)
    {
        SecureStore& store = SecureStore::instance();
        TestAwait::awaitTask(store.write(SessionKeys::accessToken, token));
        TestAwait::awaitTask(store.write(SessionKeys::tokenExpiresAt,
                                         QString::number(Clock::nowMillis() + 3600 * 1000)));
    }

    // The newest peer on `path` once one has connected; null after the wait.
    FakeWebSocketPeer* waitPeer(const QString& pathPrefix, int index = -1)
    {
        const auto matching = [this, &pathPrefix] {
            QList<FakeWebSocketPeer*> out;
            for (FakeWebSocketPeer* peer : service.webSocketPeers()) {
                if (peer->request().path.startsWith(pathPrefix)) {
                    out.append(peer);
                }
            }
            return out;
        };
        const int wanted = index < 0 ? 1 : index + 1;
        if (!QTest::qWaitFor([&] { return matching().size() >= wanted; }, 5000)) {
            return nullptr;
        }
        const auto peers = matching();
        return index < 0 ? peers.last() : peers.at(index);
    }

    // Brings the run's dictation to recording (started by `owner`); false when it did not get
    // there.
    bool dictateUntilRecording(const QObject* owner = nullptr)
    {
        TranscriptionService& dictation = TranscriptionService::instance();
        const int before = int(service.webSocketPeers().size());
        TestAwait::awaitTask(dictation.start(owner));
        if (!QTest::qWaitFor([&] { return service.webSocketPeers().size() > before; })) {
            return false;
        }
        service.webSocketPeers().last()->sendJson({{"type", "ready"}});
        return QTest::qWaitFor([&] { return dictation.state() == TranscriptionState::recording; });
    }
    // Ends the run's dictation with the server's error `message`, starting one when none runs.
    bool failDictation(const QString& message)
    {
        TranscriptionService& dictation = TranscriptionService::instance();
        if (!dictation.isActive() && !dictateUntilRecording()) {
            return false;
        }
        service.webSocketPeers().last()->sendJson(
            {{"type", "error"}, {"code", "test"}, {"message", message.toStdString()}});
        return QTest::qWaitFor([&] { return dictation.state() == TranscriptionState::error; });
    }
    // The server ends the running dictation normally.
    bool endDictation()
    {
        TranscriptionService& dictation = TranscriptionService::instance();
        if (dictation.isActive() && !service.webSocketPeers().isEmpty()) {
            service.webSocketPeers().last()->close(1000);
        }
        return QTest::qWaitFor([&] { return !dictation.isActive(); });
    }

    // A JSON object of `type` with `extra` as its last member: `depth` lists, one in another.
    [[nodiscard]] static QByteArray nestedFrame(const QByteArray& type, const QByteArray& extra,
                                                int depth)
    {
        return "{\"type\":\"" + type + "\",\"" + extra + "\":" + QByteArray(depth, '[') +
               QByteArray(depth, ']') + '}';
    }

    // The reply files left in the reply folder.
    [[nodiscard]] QStringList replyFiles() const
    {
        return QDir(dir.filePath(QStringLiteral("replies")))
            .entryList({QStringLiteral("response_*")}, QDir::Files);
    }

private:
    FakeService m_ownService;

public:
    QTemporaryDir dir;
    FakeService& service;
    QPointer<ScriptedPcmRecorder> dictationMic;
    QPointer<ScriptedPcmRecorder> speechMic;
    QPointer<ScriptedAudioPlayer> player;
    // What the player tells of an MP3 file's duration.
    std::optional<qint64> playerMp3Duration = 1200;

private:
    bool m_shared = false;
};
