#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Helpers shared by the fuzz targets.
namespace FuzzSupport {

// Splits the input at places chosen by its first byte, so that one input exercises a body that
// arrives whole and the same body cut into pieces (inside a UTF-8 sequence or a "\r\n" too).
// Answers the body and the pieces.
struct Split {
    QByteArrayView body;
    QList<QByteArrayView> pieces;
};

inline Split split(const uint8_t* data, size_t size)
{
    Split out;
    if (size == 0) {
        return out;
    }
    const unsigned seed = data[0];
    out.body = QByteArrayView(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    qsizetype at = 0;
    unsigned step = seed % 7 + 1;
    while (at < out.body.size()) {
        const qsizetype length = std::min<qsizetype>(step, out.body.size() - at);
        out.pieces.append(out.body.sliced(at, length));
        at += length;
        step = (step * 5 + seed) % 13 + 1;
    }
    return out;
}

// The input as a first byte that a target reads as it likes and the messages after it, cut at
// every 0xFF byte (which UTF-8 never holds).
struct Messages {
    unsigned char first = 0;
    QList<QByteArray> messages;
};

inline Messages messages(const uint8_t* data, size_t size)
{
    Messages out;
    if (size == 0) {
        return out;
    }
    out.first = data[0];
    const QByteArrayView rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    qsizetype at = 0;
    while (at <= rest.size()) {
        qsizetype end = rest.indexOf('\xFF', at);
        if (end < 0) {
            end = rest.size();
        }
        out.messages.append(rest.sliced(at, end - at).toByteArray());
        at = end + 1;
    }
    return out;
}

// A finding that is no sanitizer report: prints why and aborts, so that the fuzzer saves the
// input.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

} // namespace FuzzSupport
