// The messages of the voice conversation's socket as the service reads them, the input cut into
// messages at its 0xFF bytes: whatever the bytes, reading never throws or exhausts the stack; a
// message that is UTF-8 reads alike as bytes and as text; the size limit judges each message by
// its bytes; and the conversation text gathered from the messages (its cap chosen by the first
// byte, so that cuts happen) stays within the cap, keeps what it held and never ends in half a
// surrogate pair.

#include "fuzz_support.h"

#include "services/streams/voice_frames.h"

#include <QString>

namespace {

using VoiceFrames::SpeechMessage;

bool same(const SpeechMessage& a, const SpeechMessage& b)
{
    return a.kind == b.kind && a.type == b.type && a.text == b.text && a.code == b.code &&
           a.confidence == b.confidence;
}

void gather(QString& transcript, const QString& piece, qsizetype cap)
{
    const QString before = transcript;
    const VoiceFrames::Appended appended = VoiceFrames::appendWithin(transcript, piece, cap);
    if (transcript.size() > cap) {
        FuzzSupport::fail("the conversation text grew past its cap");
    }
    if (!transcript.startsWith(before)) {
        FuzzSupport::fail("appending changed what the conversation text held");
    }
    switch (appended) {
    case VoiceFrames::Appended::whole:
        if (transcript != before + piece) {
            FuzzSupport::fail("a piece said to go in whole did not");
        }
        break;
    case VoiceFrames::Appended::cut:
        if (transcript.size() == before.size() ||
            !piece.startsWith(transcript.mid(before.size()))) {
            FuzzSupport::fail("a cut piece is not the start of the piece");
        }
        if (transcript.back().isHighSurrogate()) {
            FuzzSupport::fail("a cut left half a surrogate pair");
        }
        break;
    case VoiceFrames::Appended::nothing:
        if (transcript != before) {
            FuzzSupport::fail("a piece said to be dropped went in");
        }
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzSupport::Messages input = FuzzSupport::messages(data, size);
    const qsizetype cap = qsizetype(input.first) * 8;
    QString transcript;
    for (const QByteArray& bytes : input.messages) {
        const SpeechMessage message = VoiceFrames::readSpeechMessage(bytes);
        if ((message.kind == SpeechMessage::Kind::tooLarge) !=
            (bytes.size() > VoiceFrames::kMaxJsonBytes)) {
            FuzzSupport::fail("the size limit judged a message wrongly");
        }
        if (message.kind == SpeechMessage::Kind::malformed && message.text.isEmpty()) {
            FuzzSupport::fail("a malformed message does not say why");
        }
        const QString text = QString::fromUtf8(bytes);
        if (text.toUtf8() == bytes && !same(VoiceFrames::readSpeechMessage(text), message)) {
            FuzzSupport::fail("a message reads differently as text and as bytes");
        }
        if (message.kind == SpeechMessage::Kind::transcript && !message.text.isEmpty()) {
            gather(transcript, QStringLiteral("\n") + message.text, cap);
        } else if (message.kind == SpeechMessage::Kind::reply) {
            gather(transcript, QStringLiteral("\n\nAI: ") + message.text, cap);
        }
    }
    return 0;
}
