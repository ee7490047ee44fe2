#include "support/resident_pages.h"
#include "support/test_registry.h"

#include "utils/read_only_pages.h"

#include <QTest>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {
constexpr std::size_t kPage = 4096;

// Five pages of constants in this program's read-only data, at the front of a 64 KiB block of
// their own: the kernel maps the neighbours of a page read from a file with it, within the
// aligned 64 KiB around it, and no other read of the test may bring the given-back pages back
// before they are looked at.
constexpr std::size_t kBlock = 65536;
constexpr std::size_t kFixture = 5 * kPage;

constexpr std::array<unsigned char, kBlock> patternedPages()
{
    std::array<unsigned char, kBlock> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<unsigned char>((i * 131 + 7) % 251 + 1);
    }
    return bytes;
}
alignas(kBlock) constexpr std::array<unsigned char, kBlock> kConstants = patternedPages();

std::uintptr_t address(const void* at)
{
    return reinterpret_cast<std::uintptr_t>(at);
}

// Reads every page, so that all are resident before a release.
unsigned readAll(const unsigned char* bytes, std::size_t size)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; i += 512) {
        sum += *static_cast<const volatile unsigned char*>(bytes + i);
    }
    return sum;
}
} // namespace

// Given-back pages of a program's constants: only whole pages inside the range and only of
// memory that is never written, and the bytes read afterwards are the same.
class TestReadOnlyPages final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void givesBackOnlyTheWholePagesInside()
    {
        if (sysconf(_SC_PAGESIZE) != long(kPage)) {
            QSKIP("the fixture is laid out for 4 KiB pages");
        }
        const unsigned char* base = kConstants.data();
        (void)readAll(base, kFixture);
        // From inside the first page to inside the last: pages 1 to 3 are wholly inside.
        const auto pages = ReadOnlyPages::wholePagesInside(base + 100, kFixture - 200);
        QVERIFY(pages.has_value());
        QCOMPARE(pages->begin, address(base + kPage));
        QCOMPARE(pages->end, address(base + 4 * kPage));
        QVERIFY(pagePresent(address(base + 2 * kPage)));

        QCOMPARE(ReadOnlyPages::release(base + 100, kFixture - 200), 3 * kPage);
        QVERIFY(pagePresent(address(base)));
        for (std::size_t page = 1; page < 4; ++page) {
            QVERIFY(!pagePresent(address(base + page * kPage)));
        }
        QVERIFY(pagePresent(address(base + 4 * kPage)));
        constexpr auto expected = patternedPages();
        QVERIFY(std::memcmp(base, expected.data(), expected.size()) == 0);
    }

    void leavesOtherMemoryAlone_data()
    {
        QTest::addColumn<int>("memory");
        QTest::newRow("the heap") << 0;
        QTest::newRow("the stack") << 1;
        QTest::newRow("less than a page of constants") << 2;
        QTest::newRow("nothing") << 3;
    }

    void leavesOtherMemoryAlone()
    {
        QFETCH(int, memory);
        auto heap = std::make_unique<unsigned char[]>(4 * kPage);
        std::memset(heap.get(), 0x5a, 4 * kPage);
        std::array<unsigned char, 3 * kPage> stack{};
        stack.fill(0x3c);
        const unsigned char* bytes = nullptr;
        std::size_t size = 0;
        switch (memory) {
        case 0:
            bytes = heap.get();
            size = 4 * kPage;
            break;
        case 1:
            bytes = stack.data();
            size = stack.size();
            break;
        case 2:
            bytes = kConstants.data() + 10;
            size = kPage;
            break;
        default:
            break;
        }
        QVERIFY(!ReadOnlyPages::wholePagesInside(bytes, size).has_value());
        QCOMPARE(ReadOnlyPages::release(bytes, size), std::size_t(0));
        QCOMPARE(heap[2 * kPage], static_cast<unsigned char>(0x5a));
        QCOMPARE(stack[2 * kPage], static_cast<unsigned char>(0x3c));
    }
};

KELD_TEST(TestReadOnlyPages);
#include "tst_read_only_pages.moc"
