// The event-stream reader fed one body whole and the same body cut into pieces: both must give
// the same events, whatever the bytes, and a reader that finished reads the next body afresh.

#include "fuzz_support.h"

#include "utils/sse_reader.h"

#include <QRegularExpression>

namespace {

QList<SseEvent> readWhole(QByteArrayView body)
{
    SseReader reader;
    QList<SseEvent> events = reader.feed(body);
    reader.finish();
    return events;
}

// Malformed UTF-8 decodes to U+FFFD, one per bad byte or one per broken sequence depending on
// where a chunk ends (the decoder's choice); a run of them counts as one here.
QList<SseEvent> collapsed(QList<SseEvent> events)
{
    static const QRegularExpression run(QStringLiteral("\\x{FFFD}+"));
    for (SseEvent& event : events) {
        event.event.replace(run, QString(QChar::ReplacementCharacter));
        event.data.replace(run, QString(QChar::ReplacementCharacter));
    }
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzSupport::Split input = FuzzSupport::split(data, size);
    const QList<SseEvent> whole = readWhole(input.body);

    SseReader reader;
    QList<SseEvent> pieces;
    for (const QByteArrayView piece : input.pieces) {
        pieces += reader.feed(piece);
    }
    reader.finish();
    if (collapsed(pieces) != collapsed(whole)) {
        FuzzSupport::fail("events differ between a whole body and the same body in pieces");
    }
    for (const SseEvent& event : whole) {
        if (event.event.contains(QLatin1Char('\n')) || event.event.contains(QLatin1Char('\r'))) {
            FuzzSupport::fail("an event name holds a line end");
        }
    }
    // The same reader, finished, reads the body again as new.
    if (reader.feed(input.body) + (reader.finish(), QList<SseEvent>{}) != whole) {
        FuzzSupport::fail("a finished reader remembers the previous body");
    }
    return 0;
}
