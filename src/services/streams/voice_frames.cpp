#include "services/streams/voice_frames.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace VoiceFrames {

namespace {

using Json = nlohmann::ordered_json;

template <typename Message> Message tooLarge()
{
    Message out;
    out.kind = Message::Kind::tooLarge;
    return out;
}

// The message as a JSON object, or why it is not one.
std::optional<Json> objectOf(const QByteArray& utf8, QString& why)
{
    std::optional<Json> message = JsonRead::parse(utf8);
    if (!message) {
        why = QStringLiteral("not valid JSON");
    } else if (!message->is_object()) {
        why = QStringLiteral("message is not an object");
    } else if (!JsonRead::nestsWithin(*message)) {
        why = QStringLiteral("message is nested too deeply");
    } else {
        return message;
    }
    return std::nullopt;
}

// The text under `key` of an object; the fallback when the value is absent or null, or when
// `object` is no object. Throws when the value is not a text.
QString speechText(const Json& object, const char* key, const QString& fallback = {})
{
    if (!object.is_object()) {
        return fallback;
    }
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return fallback;
    }
    if (!it->is_string()) {
        throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    }
    return QString::fromStdString(it->get_ref<const std::string&>());
}

// The text under `key`, or empty when it is absent or not a text.
QString lenientText(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return {};
    }
    return QString::fromStdString(it->get_ref<const std::string&>());
}

SpeechMessage speechMessageOf(const Json& message)
{
    SpeechMessage out;
    out.type = speechText(message, "type");
    static const Json kNone;
    const auto found = message.find("data");
    const Json& data = found != message.end() ? *found : kNone;
    const QString& type = out.type;
    if (type == QLatin1String("session_started")) {
        out.kind = SpeechMessage::Kind::sessionStarted;
        out.text = data.is_null() ? QString() : QString::fromStdString(data.dump());
    } else if (type == QLatin1String("greeting_ready") || type == QLatin1String("greeting_sent") ||
               type == QLatin1String("speech_started_acknowledged") ||
               type == QLatin1String("speech_complete_acknowledged") ||
               type == QLatin1String("audio_sent") || type == QLatin1String("session_complete")) {
        out.kind = SpeechMessage::Kind::logged;
    } else if (type == QLatin1String("audio_chunk_received")) {
        out.kind = SpeechMessage::Kind::ignored;
    } else if (type == QLatin1String("processing_started")) {
        out.kind = SpeechMessage::Kind::processingStarted;
    } else if (type == QLatin1String("transcript")) {
        out.kind = SpeechMessage::Kind::transcript;
        out.text = speechText(data, "transcript");
        if (data.is_object()) {
            const auto confidence = data.find("confidence");
            if (confidence != data.end() && confidence->is_number()) {
                out.confidence = confidence->get<double>();
            }
        }
    } else if (type == QLatin1String("llm_response")) {
        out.kind = SpeechMessage::Kind::reply;
        out.text = speechText(data, "text");
    } else if (type == QLatin1String("interrupt_acknowledged") ||
               type == QLatin1String("reconnect_successful")) {
        out.kind = SpeechMessage::Kind::listening;
    } else if (type == QLatin1String("error")) {
        out.kind = SpeechMessage::Kind::error;
        out.text = speechText(data, "message", QStringLiteral("Unknown error"));
        out.code = speechText(data, "code", QStringLiteral("unknown"));
    } else {
        out.kind = SpeechMessage::Kind::unknown;
    }
    return out;
}

} // namespace

Appended appendWithin(QString& buffer, QStringView piece, qsizetype cap)
{
    const qsizetype room = cap - buffer.size();
    if (piece.size() <= room) {
        buffer += piece;
        return Appended::whole;
    }
    if (room <= 0) {
        return Appended::nothing;
    }
    qsizetype taken = room;
    if (piece.at(taken - 1).isHighSurrogate()) {
        --taken;
    }
    if (taken == 0) {
        return Appended::nothing;
    }
    buffer += piece.first(taken);
    return Appended::cut;
}

SpeechMessage readSpeechMessage(const QByteArray& utf8)
{
    if (utf8.size() > kMaxJsonBytes) {
        return tooLarge<SpeechMessage>();
    }
    SpeechMessage out;
    const std::optional<Json> message = objectOf(utf8, out.text);
    if (!message) {
        return out;
    }
    try {
        return speechMessageOf(*message);
    } catch (const std::exception& e) {
        out.text = QString::fromUtf8(e.what());
        return out;
    }
}

// A UTF-16 text needs at least one UTF-8 byte per code unit: one longer than the limit is too
// large whatever it holds.
SpeechMessage readSpeechMessage(const QString& text)
{
    return text.size() > kMaxJsonBytes ? tooLarge<SpeechMessage>()
                                       : readSpeechMessage(text.toUtf8());
}

TranscriptionMessage readTranscriptionMessage(const QByteArray& utf8)
{
    using Kind = TranscriptionMessage::Kind;
    if (utf8.size() > kMaxJsonBytes) {
        return tooLarge<TranscriptionMessage>();
    }
    TranscriptionMessage out;
    const std::optional<Json> message = objectOf(utf8, out.text);
    if (!message) {
        return out;
    }
    const QString type = lenientText(*message, "type");
    if (type == QLatin1String("ready")) {
        out.kind = Kind::ready;
    } else if (type == QLatin1String("partial")) {
        out.kind = Kind::partial;
        out.text = lenientText(*message, "text");
    } else if (type == QLatin1String("transcribing")) {
        out.kind = Kind::transcribing;
    } else if (type == QLatin1String("final")) {
        out.kind = Kind::final;
        out.text = lenientText(*message, "text").trimmed();
    } else if (type == QLatin1String("error")) {
        out.kind = Kind::error;
        out.code = lenientText(*message, "code");
        out.text = lenientText(*message, "message");
        if (out.code.isEmpty()) {
            out.code = QStringLiteral("server_error");
        }
        if (out.text.isEmpty()) {
            out.text = QStringLiteral("Unknown error");
        }
    } else {
        out.kind = Kind::ignored;
    }
    return out;
}

TranscriptionMessage readTranscriptionMessage(const QString& text)
{
    return text.size() > kMaxJsonBytes ? tooLarge<TranscriptionMessage>()
                                       : readTranscriptionMessage(text.toUtf8());
}

} // namespace VoiceFrames
