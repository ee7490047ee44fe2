#include "services/studio/jpeg_reduced_decoder.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <thread>
#include <vector>

namespace JpegReducedDecoder {

namespace {

// The natural (row-major) place of each coefficient in the order the file stores them.
constexpr std::array<uint8_t, 64> kZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Codes of up to this many bits are found with one look into a table.
constexpr int kLookBits = 9;
// The most bits one block can take (63 coefficients of a 16-bit code and 15 bits each, and the
// DC's), so that a block started before the end of the data never reads past its padding.
constexpr size_t kPadding = 512;
// Larger pictures are left to the ordinary reader, which has its own limit.
constexpr uint64_t kMaxPixels = uint64_t(1) << 28;

struct Huffman {
    // (length << 8) | symbol for every code of up to kLookBits bits, indexed by the next
    // kLookBits bits; 0 where the bits start a longer code or none.
    std::array<uint16_t, 1 << kLookBits> fast{};
    // The largest code of each length, -1 for none; the offset from a code to its symbol.
    std::array<int32_t, 17> maxCode{};
    std::array<int32_t, 17> valueOffset{};
    std::array<uint8_t, 256> symbols{};
    bool defined = false;
};

struct Component {
    int id = 0;
    int h = 1;
    int v = 1;
    int quant = 0;
    int dcTable = 0;
    int acTable = 0;
};

struct Header {
    int width = 0;
    int height = 0;
    std::vector<Component> components;
    std::array<std::array<uint16_t, 64>, 4> quant{};
    std::array<bool, 4> quantDefined{};
    std::array<Huffman, 4> dc;
    std::array<Huffman, 4> ac;
    int restartInterval = 0;
    int adobeTransform = -1;
    size_t scanData = 0;
};

bool buildHuffman(Huffman& table, const uint8_t* counts, const uint8_t* symbols, int total)
{
    table = Huffman{};
    std::copy(symbols, symbols + total, table.symbols.begin());
    int32_t code = 0;
    int index = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = counts[length - 1];
        table.valueOffset[length] = index - code;
        for (int i = 0; i < count; ++i, ++code, ++index) {
            // More codes than the length has room for: not a Huffman table.
            if (code >= (1 << length)) {
                return false;
            }
            if (length <= kLookBits) {
                const int shift = kLookBits - length;
                const uint16_t entry = uint16_t((length << 8) | symbols[index]);
                for (int fill = 0; fill < (1 << shift); ++fill) {
                    table.fast[size_t((code << shift) | fill)] = entry;
                }
            }
        }
        table.maxCode[length] = count ? code - 1 : -1;
        code <<= 1;
    }
    table.defined = true;
    return true;
}

bool parseHuffmanTables(Header& header, const uint8_t* data, size_t size)
{
    size_t at = 0;
    while (at < size) {
        if (size - at < 17) {
            return false;
        }
        const int kind = data[at] >> 4;
        const int slot = data[at] & 15;
        if (kind > 1 || slot > 3) {
            return false;
        }
        const uint8_t* counts = data + at + 1;
        int total = 0;
        for (int i = 0; i < 16; ++i) {
            total += counts[i];
        }
        if (total > 256 || size - at - 17 < size_t(total)) {
            return false;
        }
        Huffman& table = kind == 0 ? header.dc[size_t(slot)] : header.ac[size_t(slot)];
        if (!buildHuffman(table, counts, data + at + 17, total)) {
            return false;
        }
        at += 17 + size_t(total);
    }
    return true;
}

bool parseQuantTables(Header& header, const uint8_t* data, size_t size)
{
    size_t at = 0;
    while (at < size) {
        const int precision = data[at] >> 4;
        const int slot = data[at] & 15;
        const size_t need = 1 + 64 * size_t(precision + 1);
        if (precision > 1 || slot > 3 || size - at < need) {
            return false;
        }
        for (size_t k = 0; k < 64; ++k) {
            header.quant[size_t(slot)][k] =
                precision ? qFromBigEndian<quint16>(data + at + 1 + 2 * k) : data[at + 1 + k];
        }
        header.quantDefined[size_t(slot)] = true;
        at += need;
    }
    return true;
}

bool parseFrame(Header& header, const uint8_t* data, size_t size)
{
    if (!header.components.empty() || size < 6 || data[0] != 8) {
        return false;
    }
    header.height = qFromBigEndian<quint16>(data + 1);
    header.width = qFromBigEndian<quint16>(data + 3);
    const int count = data[5];
    if (header.width == 0 || header.height == 0 || (count != 1 && count != 3) ||
        size < 6 + 3 * size_t(count)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const uint8_t* field = data + 6 + 3 * i;
        Component component;
        component.id = field[0];
        component.h = field[1] >> 4;
        component.v = field[1] & 15;
        component.quant = field[2];
        if (component.h < 1 || component.h > 4 || component.v < 1 || component.v > 4 ||
            component.quant > 3) {
            return false;
        }
        header.components.push_back(component);
    }
    if (count == 3) {
        // Luma at the full sampling and chroma at it or halved, either way; never a file whose
        // components say R, G and B.
        const Component& luma = header.components[0];
        for (int i = 1; i < 3; ++i) {
            const Component& chroma = header.components[size_t(i)];
            if ((luma.h != chroma.h && luma.h != 2 * chroma.h) ||
                (luma.v != chroma.v && luma.v != 2 * chroma.v)) {
                return false;
            }
        }
        int blocks = 0;
        for (const Component& component : header.components) {
            blocks += component.h * component.v;
        }
        if (blocks > 10) {
            return false;
        }
        if (header.components[0].id == 'R' && header.components[1].id == 'G' &&
            header.components[2].id == 'B') {
            return false;
        }
    } else {
        // A single component's blocks follow one another whatever its sampling says.
        header.components[0].h = 1;
        header.components[0].v = 1;
    }
    return true;
}

bool parseScan(Header& header, const uint8_t* data, size_t size)
{
    const size_t count = header.components.size();
    if (count == 0 || size < 1 || data[0] != count || size < 1 + 2 * count + 3) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        Component& component = header.components[i];
        if (data[1 + 2 * i] != component.id) {
            return false;
        }
        component.dcTable = data[2 + 2 * i] >> 4;
        component.acTable = data[2 + 2 * i] & 15;
        if (component.dcTable > 3 || component.acTable > 3 ||
            !header.dc[size_t(component.dcTable)].defined ||
            !header.ac[size_t(component.acTable)].defined ||
            !header.quantDefined[size_t(component.quant)]) {
            return false;
        }
    }
    const uint8_t* spectral = data + 1 + 2 * count;
    return spectral[0] == 0 && spectral[1] == 63 && spectral[2] == 0;
}

// The markers up to the scan's data; false for a file this does not read.
bool parseHeader(Header& header, const uint8_t* bytes, size_t size)
{
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return false;
    }
    size_t at = 2;
    for (;;) {
        if (at >= size || bytes[at] != 0xFF) {
            return false;
        }
        while (at < size && bytes[at] == 0xFF) {
            ++at;
        }
        if (at + 3 > size) {
            return false;
        }
        const uint8_t marker = bytes[at++];
        const size_t length = qFromBigEndian<quint16>(bytes + at);
        if (length < 2 || at + length > size) {
            return false;
        }
        const uint8_t* body = bytes + at + 2;
        const size_t bodySize = length - 2;
        at += length;
        switch (marker) {
        case 0xC0:
        case 0xC1:
            if (!parseFrame(header, body, bodySize)) {
                return false;
            }
            break;
        case 0xC4:
            if (!parseHuffmanTables(header, body, bodySize)) {
                return false;
            }
            break;
        case 0xDB:
            if (!parseQuantTables(header, body, bodySize)) {
                return false;
            }
            break;
        case 0xDD:
            if (bodySize != 2) {
                return false;
            }
            header.restartInterval = qFromBigEndian<quint16>(body);
            break;
        case 0xEE:
            if (bodySize >= 12 && std::memcmp(body, "Adobe", 5) == 0) {
                header.adobeTransform = body[11];
            }
            break;
        case 0xDA:
            if (!parseScan(header, body, bodySize)) {
                return false;
            }
            header.scanData = at;
            // An Adobe file that says its three components are not YCbCr holds RGB.
            return header.components.size() == 1 || header.adobeTransform == -1 ||
                   header.adobeTransform == 1;
        default:
            // Other frame kinds (progressive, lossless, arithmetic, hierarchical), a line count
            // given after the scan, or a marker without a body here: not read.
            if ((marker >= 0xC2 && marker <= 0xCF) || marker == 0xDC || marker < 0xC0 ||
                (marker >= 0xD0 && marker <= 0xD9)) {
                return false;
            }
            break;
        }
    }
}

// The scan's entropy-coded bytes with their stuffing removed, and where each restart interval
// starts in them; false when the restart markers are not where the header says.
bool unstuff(const uint8_t* from, const uint8_t* end, bool restarts, std::vector<uint8_t>& out,
             std::vector<uint64_t>& intervalStarts)
{
    out.clear();
    out.reserve(size_t(end - from) + kPadding);
    intervalStarts.assign(1, 0);
    while (from < end) {
        const auto* mark = static_cast<const uint8_t*>(std::memchr(from, 0xFF, size_t(end - from)));
        if (!mark) {
            out.insert(out.end(), from, end);
            break;
        }
        out.insert(out.end(), from, mark);
        const uint8_t* next = mark + 1;
        while (next < end && *next == 0xFF) {
            ++next;
        }
        if (next >= end) {
            break;
        }
        if (*next == 0) {
            out.push_back(0xFF);
        } else if (*next >= 0xD0 && *next <= 0xD7) {
            if (!restarts || *next != 0xD0 + (intervalStarts.size() - 1) % 8) {
                return false;
            }
            intervalStarts.push_back(uint64_t(out.size()) * 8);
        } else {
            break;
        }
        from = next + 1;
    }
    out.resize(out.size() + kPadding, 0);
    return true;
}

// The code at the top of `bits`: (length << 8) | symbol, or 0 for none.
inline int readSymbol(const Huffman& table, uint64_t bits)
{
    const uint16_t entry = table.fast[size_t(bits >> (64 - kLookBits))];
    if (entry) {
        return entry;
    }
    for (int length = kLookBits + 1; length <= 16; ++length) {
        const auto code = int32_t(bits >> (64 - length));
        if (code <= table.maxCode[size_t(length)]) {
            return (length << 8) |
                   table.symbols[size_t(uint8_t(code + table.valueOffset[size_t(length)]))];
        }
    }
    return 0;
}

inline int extendValue(uint64_t bits, int size)
{
    const auto value = int(bits >> (64 - size));
    return value < (1 << (size - 1)) ? value - (1 << size) + 1 : value;
}

// What one unit of a minimum coded unit is: its component, its Huffman tables, the weights of
// its coefficients in the reduced pixels, its block's reduced pixels across and down, and where
// its block lies within the unit.
struct Unit {
    int component = 0;
    int blockX = 0;
    int blockY = 0;
    const Huffman* dc = nullptr;
    const Huffman* ac = nullptr;
    const float* weights = nullptr;
    int across = 1;
    int down = 1;
};

struct Blocks {
    std::vector<uint32_t> startBit;
    std::vector<uint8_t> unit;
    std::vector<int32_t> dcDiff;
    // Each block's reduced pixels without its DC, in sixteenths, from `acAt` on.
    std::vector<int16_t> ac;
    std::vector<uint32_t> acAt;
    size_t size() const { return dcDiff.size(); }
};

struct Run {
    Blocks own;
    Blocks over;
    uint64_t endBit = 0;
    int endUnit = 0;
    // Where a bad code was met among its own blocks, as the count of blocks before it (the
    // decoding then starts again a bit further on): before the thread is in step, or in
    // damaged data.
    std::vector<size_t> badAt;
    int metRun = -1;
    size_t metAt = 0;
};

class Decoder {
public:
    Decoder(const Header& header, int eighths)
        : m_header(header)
        , m_side(eighths)
    {
        const auto count = int(header.components.size());
        const Component& luma = header.components[0];
        const int maxH = luma.h;
        const int maxV = luma.v;
        m_mcusX = (header.width + 8 * maxH - 1) / (8 * maxH);
        m_mcusY = (header.height + 8 * maxV - 1) / (8 * maxV);
        // The average of each basis function over each of `side` equal parts of the block.
        const auto averages = [](int side) {
            std::array<std::array<double, 8>, 8> average{};
            const int span = 8 / side;
            for (int u = 0; u < 8; ++u) {
                const double scale = u == 0 ? 1.0 / std::sqrt(8.0) : 0.5;
                for (int a = 0; a < side; ++a) {
                    double sum = 0;
                    for (int x = a * span; x < (a + 1) * span; ++x) {
                        sum += std::cos((2 * x + 1) * u * std::numbers::pi / 16);
                    }
                    average[size_t(u)][size_t(a)] = scale * sum / span;
                }
            }
            return average;
        };
        for (int c = 0; c < count; ++c) {
            const Component& component = header.components[size_t(c)];
            // Halved chroma is reduced to twice as many pixels of its block, so that its plane
            // comes at the luma's size, as the system's decoder scales chroma by its transform
            // rather than by spreading it.
            m_across[size_t(c)] = m_side * (maxH / component.h);
            m_down[size_t(c)] = m_side * (maxV / component.v);
            const int across = m_across[size_t(c)];
            const int down = m_down[size_t(c)];
            const auto columns = averages(across);
            const auto rows = averages(down);
            const auto& quant = header.quant[size_t(component.quant)];
            const auto area = size_t(across * down);
            auto& weights = m_weights[size_t(c)];
            weights.assign(64 * area, 0.f);
            // The weight of each coefficient in each reduced pixel: the average of its basis
            // function over the pixel's share of the block, by its quantiser.
            for (size_t k = 1; k < 64; ++k) {
                const int row = kZigzag[k] / 8;
                const int column = kZigzag[k] % 8;
                for (int a = 0; a < down; ++a) {
                    for (int b = 0; b < across; ++b) {
                        weights[k * area + size_t(a * across + b)] =
                            float(quant[k] * rows[size_t(row)][size_t(a)] *
                                  columns[size_t(column)][size_t(b)]);
                    }
                }
            }
            m_dcScale[size_t(c)] = float(quant[0]) / 8.f;
        }
        for (int c = 0; c < count; ++c) {
            const Component& component = header.components[size_t(c)];
            for (int y = 0; y < component.v; ++y) {
                for (int x = 0; x < component.h; ++x) {
                    m_units.push_back(Unit{c, x, y, &header.dc[size_t(component.dcTable)],
                                           &header.ac[size_t(component.acTable)],
                                           m_weights[size_t(c)].data(), m_across[size_t(c)],
                                           m_down[size_t(c)]});
                }
            }
        }
        m_totalBlocks = uint64_t(m_mcusX) * uint64_t(m_mcusY) * m_units.size();
    }

    std::optional<QImage> run(const QByteArray& bytes, int threads)
    {
        const auto* raw = reinterpret_cast<const uint8_t*>(bytes.constData());
        const bool restarts = m_header.restartInterval > 0;
        std::vector<uint64_t> intervalStarts;
        if (!unstuff(raw + m_header.scanData, raw + bytes.size(), restarts, m_data,
                     intervalStarts)) {
            return std::nullopt;
        }
        m_dataBits = uint64_t(m_data.size() - kPadding) * 8;
        // Bit places and value offsets are kept in 32 bits.
        if (m_dataBits >= (uint64_t(1) << 31) || m_totalBlocks * 64 >= (uint64_t(1) << 32)) {
            return std::nullopt;
        }
        threads = std::max(1, threads);
        m_threads = threads;
        // A share too small to find its step in is not worth a thread.
        threads =
            int(std::min<uint64_t>(uint64_t(threads), std::max<uint64_t>(1, m_dataBits / 4096)));
        m_runs.assign(size_t(restarts ? std::min<size_t>(size_t(threads), intervalStarts.size())
                                      : size_t(threads)),
                      Run{});
        std::atomic<bool> failed = false;
        if (restarts) {
            const uint64_t intervalBlocks = uint64_t(m_header.restartInterval) * m_units.size();
            const uint64_t intervals = (m_totalBlocks + intervalBlocks - 1) / intervalBlocks;
            if (intervalStarts.size() < intervals) {
                return std::nullopt;
            }
            const auto count = int(m_runs.size());
            onThreads(count, failed, [&](int i) {
                const uint64_t first = intervals * uint64_t(i) / uint64_t(count);
                const uint64_t last = intervals * uint64_t(i + 1) / uint64_t(count);
                for (uint64_t t = first; t < last; ++t) {
                    const uint64_t blocks =
                        std::min(intervalBlocks, m_totalBlocks - t * intervalBlocks);
                    if (!decodeInterval(m_runs[size_t(i)].own, intervalStarts[t], blocks)) {
                        failed = true;
                        return;
                    }
                }
                m_runs[size_t(i)].metRun = i + 1 < count ? i + 1 : -1;
            });
        } else {
            const auto count = int(m_runs.size());
            onThreads(count, failed, [&](int i) {
                const uint64_t from = m_dataBits / 8 * uint64_t(i) / uint64_t(count) * 8;
                const uint64_t to = i + 1 == count
                                        ? m_dataBits
                                        : m_dataBits / 8 * uint64_t(i + 1) / uint64_t(count) * 8;
                decodeShare(m_runs[size_t(i)], from, to);
            });
            onThreads(count - 1, failed, [&](int i) { continuePast(i); });
        }
        if (failed) {
            return std::nullopt;
        }
        return assemble(failed);
    }

private:
    template <typename Work>
    static void onThreads(int count, std::atomic<bool>& failed, const Work& work)
    {
        const auto guarded = [&failed, &work](int i) {
            try {
                work(i);
            } catch (...) {
                failed = true;
            }
        };
        std::vector<std::jthread> others;
        others.reserve(size_t(std::max(0, count - 1)));
        for (int i = 1; i < count; ++i) {
            others.emplace_back(guarded, i);
        }
        if (count > 0) {
            guarded(0);
        }
    }

    // One block from bit `at`, its coefficients added into `ac`; false for a bad code.
    bool decodeBlock(uint64_t& at, const Unit& unit, int32_t& dcDiff, int16_t* ac) const
    {
        switch (unit.across * unit.down) {
        case 1:
            return decodeBlockOf<1>(at, unit, dcDiff, ac);
        case 2:
            return decodeBlockOf<2>(at, unit, dcDiff, ac);
        case 4:
            return decodeBlockOf<4>(at, unit, dcDiff, ac);
        case 8:
            return decodeBlockOf<8>(at, unit, dcDiff, ac);
        case 16:
            return decodeBlockOf<16>(at, unit, dcDiff, ac);
        case 32:
            return decodeBlockOf<32>(at, unit, dcDiff, ac);
        default:
            return decodeBlockOf<64>(at, unit, dcDiff, ac);
        }
    }

    // The same for reduced pixels of `Area` to a block, so that the adding up is unrolled.
    template <int Area>
    bool decodeBlockOf(uint64_t& at, const Unit& unit, int32_t& dcDiff, int16_t* ac) const
    {
        // The next bits of the stream, `held` of them valid from the top; never fewer than 32
        // before a code is read, which is enough for a code and its value.
        const uint8_t* next = m_data.data() + (at >> 3);
        uint64_t bits = qFromBigEndian<quint64>(next) << (at & 7);
        int held = 64 - int(at & 7);
        next += 8;
        int code = readSymbol(*unit.dc, bits);
        int symbol = code & 0xFF;
        int length = code >> 8;
        if (!code || symbol > 11) {
            return false;
        }
        dcDiff = symbol ? extendValue(bits << length, symbol) : 0;
        bits <<= length + symbol;
        held -= length + symbol;
        const Huffman& acTable = *unit.ac;
        std::array<float, Area> sum{};
        bool good = true;
        for (int k = 1; k < 64;) {
            if (held < 32) {
                bits |= uint64_t(qFromBigEndian<quint32>(next)) << (32 - held);
                next += 4;
                held += 32;
            }
            code = readSymbol(acTable, bits);
            if (!code) {
                good = false;
                break;
            }
            symbol = code & 0xFF;
            length = code >> 8;
            const int zeros = symbol >> 4;
            const int size = symbol & 15;
            if (size == 0) {
                bits <<= length;
                held -= length;
                if (zeros != 15) {
                    break;
                }
                k += 16;
                continue;
            }
            k += zeros;
            if (k > 63) {
                good = false;
                break;
            }
            const int value = extendValue(bits << length, size);
            bits <<= length + size;
            held -= length + size;
            if constexpr (Area > 1) {
                const float* weight = unit.weights + size_t(k) * size_t(Area);
                const auto scaled = float(value);
                for (size_t j = 0; j < size_t(Area); ++j) {
                    sum[j] += scaled * weight[j];
                }
            }
            ++k;
        }
        at = uint64_t(next - m_data.data()) * 8 - uint64_t(held);
        if constexpr (Area > 1) {
            for (size_t j = 0; j < size_t(Area); ++j) {
                ac[j] = int16_t(std::clamp(sum[j] * 16.f, -32767.f, 32767.f));
            }
        }
        return good;
    }

    // Appends one block to `blocks`; false for a bad code (the block is taken back).
    bool appendBlock(Blocks& blocks, uint64_t& at, int unit, bool recordStart) const
    {
        if (recordStart) {
            blocks.startBit.push_back(uint32_t(at));
            blocks.unit.push_back(uint8_t(unit));
        }
        const Unit& of = m_units[size_t(unit)];
        const size_t from = blocks.ac.size();
        blocks.dcDiff.push_back(0);
        blocks.acAt.push_back(uint32_t(from));
        blocks.ac.resize(from + size_t(of.across * of.down), 0);
        if (decodeBlock(at, of, blocks.dcDiff.back(), blocks.ac.data() + from)) {
            return true;
        }
        if (recordStart) {
            blocks.startBit.pop_back();
            blocks.unit.pop_back();
        }
        blocks.dcDiff.pop_back();
        blocks.acAt.pop_back();
        blocks.ac.resize(from);
        return false;
    }

    bool decodeInterval(Blocks& blocks, uint64_t at, uint64_t count) const
    {
        const auto units = int(m_units.size());
        for (uint64_t n = 0; n < count; ++n) {
            if (at >= m_dataBits || !appendBlock(blocks, at, int(n % uint64_t(units)), false)) {
                return false;
            }
        }
        return true;
    }

    // A thread's own share, from an assumed start at the first unit; a bad code (the decoding
    // is not yet in step) starts again a bit further on.
    void decodeShare(Run& run, uint64_t from, uint64_t to) const
    {
        const auto units = int(m_units.size());
        // About as many blocks as the share's part of the stream holds.
        const auto expected = size_t(double(m_totalBlocks) * double(to - from) /
                                     double(std::max<uint64_t>(1, m_dataBits)) * 1.05) +
                              64;
        run.own.startBit.reserve(expected);
        run.own.unit.reserve(expected);
        run.own.dcDiff.reserve(expected);
        run.own.acAt.reserve(expected);
        run.own.ac.reserve(expected * size_t(m_side * m_side) * 2);
        uint64_t at = from;
        int unit = 0;
        while (at < to && run.own.size() <= m_totalBlocks) {
            const uint64_t start = at;
            if (appendBlock(run.own, at, unit, true)) {
                unit = unit + 1 == units ? 0 : unit + 1;
            } else {
                run.badAt.push_back(run.own.size());
                at = start + 1;
                unit = 0;
            }
        }
        run.endBit = at;
        run.endUnit = unit;
    }

    // Thread `i` goes on past its share until it decodes the same block from the same bit as a
    // later thread did; from there on that thread's blocks are its own.
    void continuePast(int i)
    {
        Run& run = m_runs[size_t(i)];
        const auto units = int(m_units.size());
        uint64_t at = run.endBit;
        int unit = run.endUnit;
        size_t later = size_t(i) + 1;
        size_t index = 0;
        for (;;) {
            while (later < m_runs.size()) {
                const Blocks& theirs = m_runs[later].own;
                while (index < theirs.size() && theirs.startBit[index] < at) {
                    ++index;
                }
                if (index < theirs.size()) {
                    break;
                }
                ++later;
                index = 0;
            }
            if (later < m_runs.size()) {
                const Blocks& theirs = m_runs[later].own;
                if (theirs.startBit[index] == at && theirs.unit[index] == unit) {
                    run.metRun = int(later);
                    run.metAt = index;
                    return;
                }
            }
            if (at >= m_dataBits || run.over.size() > m_totalBlocks) {
                return;
            }
            if (!appendBlock(run.over, at, unit, false)) {
                return;
            }
            unit = unit + 1 == units ? 0 : unit + 1;
        }
    }

    std::optional<QImage> assemble(std::atomic<bool>& failed)
    {
        struct Piece {
            Blocks* blocks;
            size_t from;
            size_t to;
            // The picture's count of blocks before the piece's first.
            uint64_t first = 0;
        };
        std::vector<Piece> pieces;
        uint64_t available = 0;
        size_t from = 0;
        for (int r = 0; r >= 0 && available < m_totalBlocks;) {
            Run& run = m_runs[size_t(r)];
            // A bad code among the blocks the picture takes from this thread: damaged data.
            const uint64_t needed = m_totalBlocks - available;
            for (const size_t bad : run.badAt) {
                if (bad > from && bad - from < needed) {
                    return std::nullopt;
                }
            }
            pieces.push_back(Piece{&run.own, from, run.own.size()});
            pieces.push_back(Piece{&run.over, 0, run.over.size()});
            available += run.own.size() - std::min(from, run.own.size()) + run.over.size();
            from = run.metAt;
            r = run.metRun;
        }
        if (available < m_totalBlocks) {
            return std::nullopt;
        }

        const auto count = int(m_header.components.size());
        std::array<std::vector<uint8_t>, 3> planes;
        std::array<int, 3> strides{};
        std::array<int, 3> rows{};
        for (int c = 0; c < count; ++c) {
            const Component& component = m_header.components[size_t(c)];
            strides[size_t(c)] = m_mcusX * component.h * m_across[size_t(c)];
            rows[size_t(c)] = m_mcusY * component.v * m_down[size_t(c)];
            planes[size_t(c)].assign(size_t(strides[size_t(c)]) * size_t(rows[size_t(c)]), 0);
        }
        // Each block's DC from the differences, in the picture's order; then the blocks are
        // placed on all threads.
        std::array<int32_t, 3> predictor{};
        const auto units = uint64_t(m_units.size());
        const uint64_t intervalBlocks = uint64_t(m_header.restartInterval) * units;
        uint64_t n = 0;
        for (Piece& piece : pieces) {
            piece.first = n;
            piece.to = size_t(std::min<uint64_t>(piece.to, piece.from + (m_totalBlocks - n)));
            for (size_t b = piece.from; b < piece.to; ++b, ++n) {
                if (intervalBlocks && n % intervalBlocks == 0) {
                    predictor = {};
                }
                int32_t& dc = piece.blocks->dcDiff[b];
                const auto c = size_t(m_units[size_t(n % units)].component);
                predictor[c] += dc;
                dc = predictor[c];
            }
        }
        onThreads(m_threads, failed, [&](int t) {
            const uint64_t begin = m_totalBlocks * uint64_t(t) / uint64_t(m_threads);
            const uint64_t end = m_totalBlocks * uint64_t(t + 1) / uint64_t(m_threads);
            for (const Piece& piece : pieces) {
                const uint64_t pieceEnd = piece.first + (piece.to - piece.from);
                for (uint64_t at = std::max(begin, piece.first); at < std::min(end, pieceEnd);
                     ++at) {
                    const size_t b = piece.from + size_t(at - piece.first);
                    const Unit& unit = m_units[size_t(at % units)];
                    const auto c = size_t(unit.component);
                    const Component& component = m_header.components[c];
                    const uint64_t mcu = at / units;
                    const int x =
                        (int(mcu % uint64_t(m_mcusX)) * component.h + unit.blockX) * unit.across;
                    const int y =
                        (int(mcu / uint64_t(m_mcusX)) * component.v + unit.blockY) * unit.down;
                    const float base = float(piece.blocks->dcDiff[b]) * m_dcScale[c] + 128.f;
                    const int16_t* ac = piece.blocks->ac.data() + piece.blocks->acAt[b];
                    for (int a = 0; a < unit.down; ++a) {
                        uint8_t* out =
                            planes[c].data() + size_t(y + a) * size_t(strides[c]) + size_t(x);
                        for (int col = 0; col < unit.across; ++col) {
                            const float value = base + float(ac[a * unit.across + col]) / 16.f;
                            out[col] = uint8_t(std::clamp(value, 0.f, 255.f) + 0.5f);
                        }
                    }
                }
            }
        });
        m_data = {};
        m_runs = {};

        const int width = (m_header.width * m_side + 7) / 8;
        const int height = (m_header.height * m_side + 7) / 8;
        QImage image(width, height, QImage::Format_RGB32);
        if (image.isNull()) {
            return std::nullopt;
        }
        uchar* bits = image.bits();
        const qsizetype bytesPerLine = image.bytesPerLine();
        const int threads = std::max(1, int(m_threads));
        onThreads(threads, failed, [&](int t) {
            const int first = height * t / threads;
            const int last = height * (t + 1) / threads;
            const auto channel = [](float v) { return int(std::clamp(v, 0.f, 255.f) + 0.5f); };
            for (int y = first; y < last; ++y) {
                auto* out = reinterpret_cast<QRgb*>(bits + qsizetype(y) * bytesPerLine);
                const uint8_t* luma = planes[0].data() + size_t(y) * size_t(strides[0]);
                if (count == 1) {
                    for (int x = 0; x < width; ++x) {
                        out[x] = qRgb(luma[x], luma[x], luma[x]);
                    }
                    continue;
                }
                // The chroma planes come at the luma's size.
                const uint8_t* blue = planes[1].data() + size_t(y) * size_t(strides[1]);
                const uint8_t* red = planes[2].data() + size_t(y) * size_t(strides[2]);
                for (int x = 0; x < width; ++x) {
                    const auto yValue = float(luma[x]);
                    const float cb = float(blue[x]) - 128.f;
                    const float cr = float(red[x]) - 128.f;
                    out[x] = qRgb(channel(yValue + 1.402f * cr),
                                  channel(yValue - 0.344136f * cb - 0.714136f * cr),
                                  channel(yValue + 1.772f * cb));
                }
            }
        });
        if (failed) {
            return std::nullopt;
        }
        return image;
    }

    const Header& m_header;
    const int m_side;
    // Each component's reduced pixels to a block, across and down.
    std::array<int, 3> m_across{};
    std::array<int, 3> m_down{};
    int m_mcusX = 0;
    int m_mcusY = 0;
    uint64_t m_totalBlocks = 0;
    std::array<std::vector<float>, 3> m_weights;
    std::array<float, 3> m_dcScale{};
    std::vector<Unit> m_units;
    std::vector<uint8_t> m_data;
    uint64_t m_dataBits = 0;
    std::vector<Run> m_runs;
    int m_threads = 1;
};

} // namespace

std::optional<QImage> decode(const QByteArray& bytes, int eighths, int threads)
{
    if (eighths != 1 && eighths != 2 && eighths != 4) {
        return std::nullopt;
    }
    Header header;
    if (!parseHeader(header, reinterpret_cast<const uint8_t*>(bytes.constData()),
                     size_t(bytes.size())) ||
        uint64_t(header.width) * uint64_t(header.height) > kMaxPixels) {
        return std::nullopt;
    }
    Decoder decoder(header, eighths);
    try {
        return decoder.run(bytes, threads);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace JpegReducedDecoder
