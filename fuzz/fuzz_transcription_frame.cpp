// The messages of the dictation's socket as the service reads them, the input cut into messages
// at its 0xFF bytes: whatever the bytes, reading never throws or exhausts the stack; a message
// that is UTF-8 reads alike as bytes and as text; the size limit judges each message by its
// bytes; a final text comes trimmed, an error with a code and a message; and the final text
// gathered from the messages (its cap chosen by the first byte, so that cuts happen) stays
// within the cap and keeps what it held.

#include "fuzz_support.h"

#include "services/streams/voice_frames.h"

#include <QString>

namespace {

using VoiceFrames::TranscriptionMessage;

bool same(const TranscriptionMessage& a, const TranscriptionMessage& b)
{
    return a.kind == b.kind && a.text == b.text && a.code == b.code;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzSupport::Messages input = FuzzSupport::messages(data, size);
    const qsizetype cap = qsizetype(input.first) * 8;
    QString finalText;
    for (const QByteArray& bytes : input.messages) {
        const TranscriptionMessage message = VoiceFrames::readTranscriptionMessage(bytes);
        if ((message.kind == TranscriptionMessage::Kind::tooLarge) !=
            (bytes.size() > VoiceFrames::kMaxJsonBytes)) {
            FuzzSupport::fail("the size limit judged a message wrongly");
        }
        if (message.kind == TranscriptionMessage::Kind::malformed && message.text.isEmpty()) {
            FuzzSupport::fail("a malformed message does not say why");
        }
        if (message.kind == TranscriptionMessage::Kind::error &&
            (message.code.isEmpty() || message.text.isEmpty())) {
            FuzzSupport::fail("a server error lacks its code or its message");
        }
        const QString text = QString::fromUtf8(bytes);
        if (text.toUtf8() == bytes && !same(VoiceFrames::readTranscriptionMessage(text), message)) {
            FuzzSupport::fail("a message reads differently as text and as bytes");
        }
        if (message.kind == TranscriptionMessage::Kind::final && !message.text.isEmpty()) {
            if (message.text.trimmed() != message.text) {
                FuzzSupport::fail("a final text is not trimmed");
            }
            const QString before = finalText;
            (void)VoiceFrames::appendWithin(
                finalText, finalText.isEmpty() ? message.text : QLatin1Char(' ') + message.text,
                cap);
            if (finalText.size() > cap || !finalText.startsWith(before)) {
                FuzzSupport::fail("the final text grew past its cap or lost what it held");
            }
        }
    }
    return 0;
}
