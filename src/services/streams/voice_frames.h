#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The messages that arrive on the voice conversation's and the dictation's sockets, read from
// their bytes with no socket, and the limits both sockets keep. The readers never throw; a
// message nested deeper than JsonRead::kMaxDepth is refused before anything of it is copied or
// written out, and one larger than kMaxJsonBytes before it is parsed.
namespace VoiceFrames {

// The largest message, and frame, either socket takes in: a spoken reply. Set on the socket, so
// that Qt closes it (code 1009, QWebSocketProtocol::CloseCodeTooMuchData) on a larger one instead
// of gathering it.
inline constexpr quint64 kMaxMessageBytes = 16 * 1024 * 1024;
// The largest JSON message, counted in UTF-8 bytes. Qt has one limit for text and binary
// messages, so the readers hold JSON to this one themselves.
inline constexpr qsizetype kMaxJsonBytes = 256 * 1024;
// The most text a conversation or a dictation gathers, in UTF-16 code units: some hours of
// speech.
inline constexpr qsizetype kMaxTranscriptChars = 256 * 1024;

enum class Appended { whole, cut, nothing };
// Appends `piece` to `buffer` as far as `cap` allows; a cut never splits a surrogate pair.
// Answers whether the piece went in whole, cut short, or not at all (the buffer was full, or the
// room left would split a pair).
Appended appendWithin(QString& buffer, QStringView piece, qsizetype cap = kMaxTranscriptChars);

// One message of the voice conversation's socket.
struct SpeechMessage {
    enum class Kind {
        // Not JSON, not an object, nested too deeply, or a value of the wrong type: `text` says
        // why. Dropped; the conversation goes on.
        malformed,
        // Larger than kMaxJsonBytes: ends the conversation.
        tooLarge,
        // "session_started"; `text` is its "data" as compact JSON (empty when absent).
        sessionStarted,
        // A type that is only logged.
        logged,
        // "audio_chunk_received".
        ignored,
        processingStarted,
        // `text` is the heard text (empty when absent), `confidence` 0 when absent.
        transcript,
        // "llm_response"; `text` is the reply (empty when absent).
        reply,
        // "interrupt_acknowledged" or "reconnect_successful".
        listening,
        // `text` is the message ("Unknown error" when absent), `code` the code ("unknown").
        error,
        // Any other type (an absent one reads as empty).
        unknown,
    };
    Kind kind = Kind::malformed;
    QString type;
    QString text;
    QString code;
    double confidence = 0.0;
};

[[nodiscard]] SpeechMessage readSpeechMessage(const QByteArray& utf8);
// As above; a text too long to fit is refused before it is converted.
[[nodiscard]] SpeechMessage readSpeechMessage(const QString& text);

// One message of the dictation's socket (a text frame, or a binary one holding UTF-8 JSON).
struct TranscriptionMessage {
    enum class Kind {
        // Not UTF-8, not JSON, not an object, or nested too deeply: `text` says why. Ignored.
        malformed,
        // Larger than kMaxJsonBytes: fails the dictation.
        tooLarge,
        ready,
        // `text` is the partial text (empty when absent or not a text).
        partial,
        transcribing,
        // `text` is the final text, trimmed.
        final,
        // `code` ("server_error" when absent) and `text`, the message ("Unknown error").
        error,
        // "speech_start", "speech_stop" and any other type.
        ignored,
    };
    Kind kind = Kind::malformed;
    QString text;
    QString code;
};

[[nodiscard]] TranscriptionMessage readTranscriptionMessage(const QByteArray& utf8);
// As above; a text too long to fit is refused before it is converted.
[[nodiscard]] TranscriptionMessage readTranscriptionMessage(const QString& text);

} // namespace VoiceFrames
