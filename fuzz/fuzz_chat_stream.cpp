// The bytes of a chat reply as the reply stream decodes them (UTF-8, chunk by chunk; a chunk
// that is not UTF-8 ends the stream) and the line framer cuts them into events, which go to the
// record readers the event dispatch uses. Whole and cut into pieces, the reply must frame to the
// same items.

#include "fuzz_support.h"
#include "record_readers.h"

#include "services/streams/chat_stream_framer.h"

#include <QStringDecoder>

namespace {

struct Framed {
    QList<ChatStreamFramer::Item> items;
    bool failed = false;
};

Framed frame(const QList<QByteArrayView>& chunks)
{
    Framed out;
    QStringDecoder decoder(QStringDecoder::Utf8);
    ChatStreamFramer framer;
    for (const QByteArrayView chunk : chunks) {
        const QString text = decoder.decode(chunk);
        if (decoder.hasError()) {
            out.failed = true;
            return out;
        }
        if (text.isEmpty()) {
            continue;
        }
        const auto items = framer.feed(text);
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].kind == ChatStreamFramer::Item::Kind::done && i + 1 != items.size()) {
                FuzzSupport::fail("an item follows the end marker in one chunk");
            }
        }
        out.items += items;
        if (!out.items.isEmpty() && out.items.last().kind == ChatStreamFramer::Item::Kind::done) {
            return out;
        }
    }
    return out;
}

bool sameItems(const QList<ChatStreamFramer::Item>& a, const QList<ChatStreamFramer::Item>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].event != b[i].event || a[i].line != b[i].line) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzSupport::Split input = FuzzSupport::split(data, size);
    const Framed whole = frame({input.body});
    const Framed pieces = frame(input.pieces);
    // Bytes that are not UTF-8 fail both ways; a chunk boundary may only move where.
    if (!whole.failed && !pieces.failed && !sameItems(whole.items, pieces.items)) {
        FuzzSupport::fail("items differ between a whole reply and the same reply in pieces");
    }
    for (const auto& item : whole.items) {
        if (item.kind == ChatStreamFramer::Item::Kind::event) {
            if (!item.event.is_object()) {
                FuzzSupport::fail("an event that is not a JSON object");
            }
            FuzzReaders::readEverywhere(item.event);
        }
    }
    return 0;
}
