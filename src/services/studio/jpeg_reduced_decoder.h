#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

// A baseline JPEG decoded at a half, a quarter or an eighth of its size, with its entropy-coded
// data split among several threads.
//
// A baseline JPEG is one Huffman-coded stream, and its decoding is most of the time a large
// photograph takes to read. The stream has no place where a reader may start, but a Huffman
// decoder started anywhere falls into step with the true decoding after a few codes. So each
// thread decodes its own share of the stream from an assumed start, the thread before it goes on
// past its share's end until the two decode the same block from the same bit, and from there the
// later thread's blocks are the picture's. The blocks are reduced as they are decoded: each
// output pixel is its part of the block averaged, added up from the block's coefficients; a
// halved chroma block is reduced to twice as many pixels, so that the chroma comes at the luma's
// size without being spread.
//
// Only what that covers is read: one interleaved scan of 8-bit Huffman-coded samples (grey, or
// YCbCr whose chroma is at most halved either way), restart markers or none. Anything else
// (progressive, arithmetic coding, 12-bit samples, CMYK or RGB, damaged data) gives none, and
// the caller reads the file the ordinary way. The picture's orientation is not applied.
namespace JpegReducedDecoder {

// The picture in `bytes` at `eighths`/8 of its size (1, 2 or 4), in 32-bit RGB, decoded on up to
// `threads` threads (the calling one among them); none when it is not a picture this reads.
[[nodiscard]] std::optional<QImage> decode(const QByteArray& bytes, int eighths, int threads);

} // namespace JpegReducedDecoder
