#include "app/loader_tables.h"
#include "support/resident_pages.h"
#include "support/test_registry.h"

#include <QFile>
#include <QTest>

#include <cstring>
#include <vector>

#include <unistd.h>

namespace {
// The permissions and file of the mapping that holds `address`, from /proc/self/maps.
QPair<QByteArray, QByteArray> mappingOf(std::uintptr_t address)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return {};
    }
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6) {
            continue;
        }
        const QList<QByteArray> bounds = fields[0].split('-');
        bool okBegin = false;
        bool okEnd = false;
        const auto begin = std::uintptr_t(bounds.value(0).toULongLong(&okBegin, 16));
        const auto end = std::uintptr_t(bounds.value(1).toULongLong(&okEnd, 16));
        if (okBegin && okEnd && address >= begin && address < end) {
            return {fields[1], fields[5].mid(fields[5].lastIndexOf('/') + 1)};
        }
    }
    return {};
}
} // namespace

// The program's relocation tables, given back after the load: which pages are taken, and that a
// page read after it holds what it held before.
class TestLoaderTables final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void takesWholeReadOnlyPagesOfTheProgramOnly()
    {
        const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        const auto ranges = LoaderTables::programRelocationPages();
        // This test program's vtables alone need more than a page of relocations.
        QVERIFY(!ranges.empty());
        const QByteArray program =
            QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).section(u'/', -1).toUtf8();
        for (const auto& range : ranges) {
            QCOMPARE(range.begin % page, std::uintptr_t(0));
            QCOMPARE(range.end % page, std::uintptr_t(0));
            QVERIFY(range.end > range.begin);
            for (const std::uintptr_t at : {range.begin, range.end - 1}) {
                const auto [permissions, file] = mappingOf(at);
                QCOMPARE(file, program);
                QCOMPARE(permissions, QByteArray("r--p"));
            }
        }
    }

    void releasedPagesAreReadBackUnchanged()
    {
        const auto ranges = LoaderTables::programRelocationPages();
        QVERIFY(!ranges.empty());
        std::vector<QByteArray> before;
        std::size_t total = 0;
        for (const auto& range : ranges) {
            before.emplace_back(reinterpret_cast<const char*>(range.begin),
                                qsizetype(range.end - range.begin));
            total += range.end - range.begin;
            QVERIFY(pagePresent(range.begin));
        }
        QCOMPARE(LoaderTables::releaseProgramRelocations(), total);
        for (const auto& range : ranges) {
            QVERIFY(!pagePresent(range.begin));
        }
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            const auto size = qsizetype(ranges[i].end - ranges[i].begin);
            QVERIFY(std::memcmp(reinterpret_cast<const void*>(ranges[i].begin),
                                before[i].constData(), size_t(size)) == 0);
        }
    }
};

KELD_TEST(TestLoaderTables);
#include "tst_loader_tables.moc"
