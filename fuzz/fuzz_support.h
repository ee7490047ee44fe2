#pragma once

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

// A finding that is no sanitizer report: prints why and aborts, so that the fuzzer saves the
// input.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

} // namespace FuzzSupport
