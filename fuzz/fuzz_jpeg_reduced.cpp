// Any bytes as a JPEG read at a reduced size: the decoder gives none or a picture, reads nothing
// outside the file, and gives the same answer however its stream is split among threads.

#include "fuzz_support.h"

#include "services/studio/jpeg_reduced_decoder.h"

#include <QByteArray>
#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    // The first byte picks the scale and the number of threads; the rest is the file.
    constexpr int kEighths[] = {1, 2, 4};
    const int eighths = kEighths[(data[0] & 3) % 3];
    const int threads = 2 + ((data[0] >> 2) & 3);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::optional<QImage> alone = JpegReducedDecoder::decode(bytes, eighths, 1);
    const std::optional<QImage> split = JpegReducedDecoder::decode(bytes, eighths, threads);
    if (alone.has_value() != split.has_value()) {
        FuzzSupport::fail("the split stream read differently from the whole");
    }
    if (alone && *alone != *split) {
        FuzzSupport::fail("the split stream gave other pixels");
    }
    if (alone && (alone->isNull() || alone->format() != QImage::Format_RGB32)) {
        FuzzSupport::fail("a picture was given that is no 32-bit picture");
    }
    return 0;
}
