// The cost of reading one long chat reply: UTF-8 decoding of the network chunks, cutting them
// into lines and events, and applying every event to the transcript, over a recorded reply of
// 50,000 tokens. The recording is generated here, the same on every run.
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_chat_stream && build-bench/bench/bench_chat_stream

#include "config/env_config.h"
#include "state/chat/chat_controller.h"
#include "services/net/dio_client.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/preferences_store.h"
#include "services/stores/secure_store.h"
#include "services/stores/session_keys.h"
#include "services/streams/chat_stream_framer.h"
#include "utils/clock.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHostAddress>
#include <QList>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <qcorotask.h>

#include <array>
#include <cstdint>
#include <memory>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kTokens = 50000;
constexpr int kReasoningTokens = 20000;
constexpr int kToolSteps = 4;

struct Recording {
    QList<QByteArray> chunks;
    qint64 bytes = 0;
    // Chunks that end inside a UTF-8 sequence.
    int splitSequences = 0;
};

// A fixed linear congruential sequence: the same recording on every run and machine.
class Sequence {
public:
    std::uint32_t next()
    {
        m_state = m_state * 1664525U + 1013904223U;
        return m_state >> 8;
    }

private:
    std::uint32_t m_state = 0x2545F491U;
};

Recording record()
{
    static const std::array<const char*, 16> kWords = {
        "plan", "the",    "quarter", "café",   "naïve", "Zürich", "—",  "growth",
        "team", "résumé", "投资",    "review", "→",     "🚀",      "ok", "budget"};
    Sequence sequence;
    QByteArray text;
    const auto add = [&text, &sequence](const Json& event) {
        // Now and then the way a server-sent-event stream names its events.
        if (sequence.next() % 50 == 0) {
            text += "event: message\n";
        }
        text += "data: " + QByteArray::fromStdString(event.dump()) + "\n\n";
    };
    const auto word = [&sequence] {
        const char* chosen = kWords[sequence.next() % kWords.size()];
        return sequence.next() % 4 == 0 ? std::string(chosen) : std::string(chosen) + " ";
    };
    const Json artifact{{"artifactId", "art-bench"}, {"kind", "pdf"}, {"fileName", "plan.pdf"}};

    add(Json{{"type", "meta"}, {"conversationId", "bench-conv"}, {"userMessageId", "u-bench"}});
    add(Json{{"metadata", {{"type", "status"}, {"message", "Reading your goals"}}}});
    const int perRound = kReasoningTokens / kToolSteps;
    for (int i = 0; i < kReasoningTokens; ++i) {
        if (i > 0 && i % perRound == 0) {
            const std::string call = "tc-" + std::to_string(i / perRound);
            add(Json{{"text", "Searching the web"},
                     {"metadata",
                      {{"type", "tool_execution"},
                       {"toolCallId", call},
                       {"data", {{"toolName", "web_search"}, {"icon", "search"}}}}}});
            add(Json{{"metadata",
                      {{"type", "tool_result"},
                       {"toolCallId", call},
                       {"status", "ok"},
                       {"durationMs", 420},
                       {"resultDigest", "3 results"}}}});
        }
        add(Json{{"text", word()}, {"metadata", {{"type", "reasoning_token"}}}});
    }
    for (int i = kReasoningTokens; i < kTokens; ++i) {
        if (i == kReasoningTokens + (kTokens - kReasoningTokens) / 2) {
            add(Json{{"metadata", {{"type", "artifacts"}}}, {"artifacts", {artifact}}});
        }
        add(Json{{"text", word()}, {"metadata", {{"type", "llm_token"}, {"isSynthesis", true}}}});
    }
    add(Json{{"type", "message"}, {"text", ""}, {"metadata", {{"artifacts", {artifact}}}}});
    text += "data: [DONE]\n\n";

    // Network-sized pieces, cut anywhere: some inside a UTF-8 sequence.
    Recording recording;
    recording.bytes = text.size();
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype size = 512 + qsizetype(sequence.next() % 3585);
        recording.chunks.append(text.mid(at, size));
        at += size;
        if (at < text.size() && (static_cast<unsigned char>(text.at(at)) & 0xC0) == 0x80) {
            ++recording.splitSequences;
        }
    }
    return recording;
}

const Recording& recording()
{
    static const Recording kRecording = record();
    return kRecording;
}

// Answers every turn with the head of an endless stream; the benchmark feeds the body itself.
// Other requests get an empty 404.
class HeldReplyServer final {
public:
    HeldReplyServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    [[nodiscard]] QString baseUrl() const
    {
        return QStringLiteral("http://127.0.0.1:") + QString::number(m_server.serverPort());
    }

private:
    static void answer(QTcpSocket* socket)
    {
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        const qsizetype headEnd = request.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            return;
        }
        qsizetype length = 0;
        for (const QByteArray& line : request.left(headEnd).split('\n')) {
            if (line.toLower().startsWith("content-length:")) {
                length = line.mid(15).trimmed().toLongLong();
            }
        }
        if (request.size() < headEnd + 4 + length) {
            return;
        }
        socket->setProperty("request", QByteArray());
        if (request.startsWith("POST /conversation/respond ")) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n");
        } else {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        }
    }

    QTcpServer m_server;
};

void decodeAndFrame(benchmark::State& state)
{
    const Recording& reply = recording();
    qint64 events = 0;
    for (auto _ : state) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        ChatStreamFramer framer;
        for (const QByteArray& chunk : reply.chunks) {
            events += framer.feed(decoder.decode(chunk)).size();
        }
        benchmark::DoNotOptimize(events);
    }
    state.SetItemsProcessed(state.iterations() * kTokens);
    state.SetBytesProcessed(state.iterations() * reply.bytes);
    state.counters["chunks"] = double(reply.chunks.size());
    state.counters["split_utf8"] = double(reply.splitSequences);
}

void decodeFrameAndDispatch(benchmark::State& state)
{
    const Recording& reply = recording();
    ChatController chat;
    qsizetype replyChars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        chat.initializeNewChat();
        const bool started = QCoro::waitFor(chat.sendMessage(QStringLiteral("Plan my quarter")));
        if (!started || !chat.isStreaming()) {
            state.SkipWithError("the turn did not start");
            break;
        }
        QStringDecoder decoder(QStringDecoder::Utf8);
        state.ResumeTiming();

        for (const QByteArray& chunk : reply.chunks) {
            chat.processStreamChunk(decoder.decode(chunk));
        }

        state.PauseTiming();
        if (chat.isStreaming()) {
            state.SkipWithError("the reply did not end at its end marker");
            break;
        }
        replyChars = chat.messages().last().content().size();
        // The cancelled request and its reply go here, outside the measurement.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTokens);
    state.SetBytesProcessed(state.iterations() * reply.bytes);
    state.counters["reply_chars"] = double(replyChars);
}

BENCHMARK(decodeAndFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeFrameAndDispatch)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    QStandardPaths::setTestModeEnabled(true);
    // The engine's debug lines (one per token) would measure the console instead.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QCoreApplication app(argc, argv);

    QTemporaryDir dir;
    PreferencesStore::instance().reloadFrom(dir.filePath(QStringLiteral("prefs.json")));
    HeldReplyServer server;
    EnvConfig::setHostOverridesForTesting(
        {server.baseUrl(), server.baseUrl(), server.baseUrl(), server.baseUrl()});
    DioClient::resetForTesting();
    auto store = std::make_unique<MemorySecureStore>();
    QCoro::waitFor(store->write(SessionKeys::accessToken, QStringLiteral("bench-token")));
    QCoro::waitFor(store->write(SessionKeys::tokenExpiresAt,
                                QString::number(Clock::nowMillis() + 24LL * 3600 * 1000)));
    SecureStore::setInstance(std::move(store));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
