#include "app/start_pages.h"
#include "support/resident_pages.h"
#include "support/test_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cstring>

#include <unistd.h>

namespace {
constexpr std::size_t kPage = 4096;

// The kernel maps the neighbours of a page read from a file with it, within the aligned 64 KiB
// around it: the constants fill such a block of their own, so that no other read of the test
// brings their pages back before they are looked at.
constexpr std::size_t kBlock = 65536;

constexpr std::array<unsigned char, kBlock> patternedPages()
{
    std::array<unsigned char, kBlock> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<unsigned char>((i * 37 + 11) % 241 + 3);
    }
    return bytes;
}
// Constants of this program, page-aligned in its read-only data; and a value it writes.
alignas(kBlock) constexpr std::array<unsigned char, kBlock> kConstants = patternedPages();
int g_written = 0;

std::uintptr_t address(const void* at)
{
    return reinterpret_cast<std::uintptr_t>(at);
}
} // namespace

// The start's pages given back: which loaded objects count as the program's own, and that after
// the release the program's constants read back unchanged, its written data keeps its values and
// the toolkit's libraries keep their pages.
class TestStartPages final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ownObjectsAreTheProgramAndItsFolder()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("bin")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("lib")));
        for (const QString& file :
             {QStringLiteral("bin/libown.so"), QStringLiteral("lib/libother.so")}) {
            QFile out(root.filePath(file));
            QVERIFY(out.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(root.filePath(QStringLiteral("bin")),
                            root.filePath(QStringLiteral("linked"))));
        const QString folder = QDir(root.filePath(QStringLiteral("bin"))).canonicalPath();
        const auto own = [&](const QString& file, const QString& in) {
            const QByteArray path = file.isEmpty() ? QByteArray() : root.filePath(file).toUtf8();
            return StartPages::isOwnObject(std::string_view(path.constData(), size_t(path.size())),
                                           in);
        };
        QVERIFY(own(QString(), folder));
        QVERIFY(own(QStringLiteral("bin/libown.so"), folder));
        QVERIFY(own(QStringLiteral("bin/../bin/libown.so"), folder));
        QVERIFY(own(QStringLiteral("linked/libown.so"), folder));
        QVERIFY(!own(QStringLiteral("lib/libother.so"), folder));
        QVERIFY(!own(QStringLiteral("bin/missing.so"), folder));
        QVERIFY(!own(QStringLiteral("bin/libown.so"), QString()));
    }

    void givesBackTheProgramsPagesAndNothingElse()
    {
        if (sysconf(_SC_PAGESIZE) != long(kPage)) {
            QSKIP("the fixture is laid out for 4 KiB pages");
        }
        unsigned sum = 0;
        for (std::size_t i = 0; i < kConstants.size(); i += 512) {
            sum += *static_cast<const volatile unsigned char*>(kConstants.data() + i);
        }
        QVERIFY(sum > 0);
        g_written = 4711;
        const auto toolkitCode = address(reinterpret_cast<const void*>(&qVersion));
        (void)qVersion();
        QVERIFY(pagePresent(address(kConstants.data() + kPage)));
        QVERIFY(pagePresent(toolkitCode));

        QVERIFY(StartPages::releaseOwnCode() >= kConstants.size());
        for (std::size_t page = 0; page < kBlock / kPage; ++page) {
            QVERIFY(!pagePresent(address(kConstants.data() + page * kPage)));
        }
        QVERIFY(pagePresent(toolkitCode));
        constexpr auto expected = patternedPages();
        QVERIFY(std::memcmp(kConstants.data(), expected.data(), expected.size()) == 0);
        QCOMPARE(g_written, 4711);
    }
};

KELD_TEST(TestStartPages);
#include "tst_start_pages.moc"
