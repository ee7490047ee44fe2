#include "support/test_registry.h"

#include "support/resident_pages.h"
#include "support/test_child_run.h"

#include "theme/app_fonts.h"
#include "theme/text_style.h"
#include "utils/read_only_pages.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRawFont>
#include <QResource>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

#include <sys/mman.h>

namespace {

QByteArray appFontsEmbeddedRegular()
{
    const QResource resource(QStringLiteral(":/fonts/Inter-Regular.otf"));
    return resource.uncompressedData();
}

QByteArray appFontsIdentityOf(const QByteArray& bytes)
{
    return AppFonts::fontFileIdentity(
        bytes.size(), [&bytes](qint64 at, qint64 count) { return bytes.mid(at, count); });
}

// The offset of the 'head' table in an OpenType file, or -1.
qint64 appFontsHeadOffset(const QByteArray& bytes)
{
    const int tables = (quint8(bytes[4]) << 8) | quint8(bytes[5]);
    for (int i = 0; i < tables; ++i) {
        const qint64 record = 12 + i * 16;
        if (bytes.mid(record, 4) == "head") {
            const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + record + 8);
            return (qint64(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        }
    }
    return -1;
}

// True when the page of `file` at `offset` is in the system's page cache; nothing when the file
// cannot be mapped.
std::optional<bool> appFontsCached(const QString& file, qint64 offset)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const qint64 page = sysconf(_SC_PAGESIZE);
    uchar* mapped = in.map(offset / page * page, page);
    if (!mapped) {
        return std::nullopt;
    }
    unsigned char state = 0;
    const bool known = mincore(mapped, std::size_t(page), &state) == 0;
    in.unmap(mapped);
    return known ? std::optional<bool>((state & 1) != 0) : std::nullopt;
}

} // namespace

class TestAppFonts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void identityTellsFilesApart_data()
    {
        QTest::addColumn<QByteArray>("other");
        QTest::addColumn<bool>("same");
        const QByteArray font = appFontsEmbeddedRegular();
        QVERIFY(!font.isEmpty());
        const qint64 head = appFontsHeadOffset(font);
        QVERIFY(head > 0);

        QTest::newRow("a copy of the same bytes")
            << QByteArray(font.constData(), font.size()) << true;
        QByteArray revised = font;
        revised[head + 7] = char(revised[head + 7] ^ 0x01); // the font revision
        QTest::newRow("another revision") << revised << false;
        QByteArray rechecked = font;
        rechecked[head + 11] = char(rechecked[head + 11] ^ 0x01); // the whole-file checksum
        QTest::newRow("another whole-file checksum") << rechecked << false;
        QByteArray retabled = font;
        retabled[12 + 4] = char(retabled[12 + 4] ^ 0x01); // the first table's checksum
        QTest::newRow("another table checksum") << retabled << false;
        QTest::newRow("one byte longer") << font + QByteArray(1, '\0') << false;
    }

    void identityTellsFilesApart()
    {
        QFETCH(QByteArray, other);
        QFETCH(bool, same);
        const QByteArray mine = appFontsIdentityOf(appFontsEmbeddedRegular());
        QVERIFY(!mine.isEmpty());
        QCOMPARE(appFontsIdentityOf(other) == mine, same);
    }

    void identityOfWhatIsNoFontIsEmpty_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray font = appFontsEmbeddedRegular();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("shorter than the offset table") << font.left(8);
        QTest::newRow("the directory cut short") << font.left(40);
        QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        QByteArray noHead = font;
        const int tables = (quint8(font[4]) << 8) | quint8(font[5]);
        for (int i = 0; i < tables; ++i) {
            if (noHead.mid(12 + i * 16, 4) == "head") {
                noHead.replace(12 + i * 16, 4, "hea_");
            }
        }
        QTest::newRow("no head table") << noHead;
    }

    void identityOfWhatIsNoFontIsEmpty()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(appFontsIdentityOf(bytes).isEmpty());
    }

    // Every weight of the text face is drawn from Inter once the faces are loaded, whether
    // from the embedded copy or from the same file installed on the system.
    void everyWeightIsInter_data()
    {
        QTest::addColumn<int>("weight");
        QTest::newRow("light") << int(QFont::Light);
        QTest::newRow("regular") << int(QFont::Normal);
        QTest::newRow("medium") << int(QFont::Medium);
        QTest::newRow("semibold") << int(QFont::DemiBold);
        QTest::newRow("bold") << int(QFont::Bold);
    }

    void everyWeightIsInter()
    {
        QFETCH(int, weight);
        QVERIFY(AppFonts::ensureLoaded());
        QFont font(AppFonts::family());
        font.setPixelSize(14);
        font.setWeight(QFont::Weight(weight));
        const QFontInfo info(font);
        QCOMPARE(info.family(), AppFonts::textFamily());
        QCOMPARE(AppFonts::textFamily(), QStringLiteral("Inter"));
        QCOMPARE(info.weight(), weight);
    }

    // What has no font of its own (a plain label, the toolkit's own menus, a line edit while it
    // is being built) is drawn in the text face, at the size the desktop asked for: the system's
    // default face is never loaded beside it.
    void whatHasNoFontOfItsOwnIsInTheTextFace()
    {
        QVERIFY(AppFonts::ensureLoaded());
        const QLabel label(QStringLiteral("Plain"));
        QCOMPARE(QFontInfo(label.font()).family(), AppFonts::textFamily());
        const QLineEdit edit;
        QCOMPARE(QFontInfo(edit.font()).family(), AppFonts::textFamily());
        QVERIFY(QGuiApplication::font().pointSizeF() > 0);
    }

    // A line edit lays its text out in the application's font while it is being built; where
    // that font's size is a style's, the two are drawn from one face at that size (one engine),
    // not from a hinted one beside the styles' unhinted one.
    void theApplicationFontSharesItsFaceWithTheStyleOfItsSize()
    {
        QVERIFY(AppFonts::ensureLoaded());
        const QFont application = QGuiApplication::font();
        QCOMPARE(application.hintingPreference(), QFont::PreferNoHinting);
        const int pixels = QFontInfo(application).pixelSize();
        QVERIFY(pixels > 0);
        const QFont styled = TextStyle{double(pixels), 400}.font();
        const QRawFont applicationFace = QRawFont::fromFont(application);
        QVERIFY(applicationFace.isValid());
        QVERIFY(applicationFace == QRawFont::fromFont(styled));
    }

    // The pages of an embedded face that the comparison with the installed files read are
    // given back when one of those is the same file (the face is drawn from it), and kept when
    // none is (the face is drawn from the embedded copy).
    void theComparedPagesOfAFaceDrawnFromTheInstalledFileAreGivenBack_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("same");
        QTest::newRow("the same file installed")
            << QStringLiteral("/usr/share/fonts/opentype/inter/Inter-Regular.otf") << true;
        QTest::newRow("another face installed")
            << QStringLiteral("/usr/share/fonts/opentype/inter/Inter-Bold.otf") << false;
    }

    void theComparedPagesOfAFaceDrawnFromTheInstalledFileAreGivenBack()
    {
        QFETCH(QString, installed);
        QFETCH(bool, same);
        const QString path = QStringLiteral(":/fonts/Inter-Regular.otf");
        const QResource resource(path);
        QFile file(installed);
        if (!file.open(QIODevice::ReadOnly) ||
            (same && file.readAll() != resource.uncompressedData())) {
            QSKIP("the text face is not installed on this system as the same files");
        }
        const auto pages =
            ReadOnlyPages::wholePagesInside(resource.data(), std::size_t(resource.size()));
        QVERIFY(pages.has_value());
        // The whole embedded copy is resident after this read.
        unsigned sum = 0;
        for (qint64 at = 0; at < resource.size(); at += 512) {
            sum += *static_cast<const volatile uchar*>(resource.data() + at);
        }
        Q_UNUSED(sum);
        QVERIFY(pagePresent(pages->begin));
        QCOMPARE(AppFonts::installedAsSameFile(path, {installed}), same);
        // The page after the one that holds the table directory: read with it, as the system
        // maps the pages around a read.
        QCOMPARE(pagePresent(pages->begin), !same);
    }

    // Where the configuration is read at launch, the faces are planned on its thread: the
    // outcome is the one the interface thread's own check gives (every weight drawn from the same
    // installed file, nothing embedded registered beside it, the compared pages of the embedded
    // copies given back), and the installed files are read ahead of the first layout. Checked in
    // a process of its own, where the faces are not loaded yet, whose font configuration lists
    // copies of the installed files that no other process maps (their pages can be dropped).
    void facesPlannedAtLaunchAreDrawnAsCheckedAndReadAhead()
    {
        const QStringList weights{QStringLiteral("Light"), QStringLiteral("Regular"),
                                  QStringLiteral("Medium"), QStringLiteral("SemiBold"),
                                  QStringLiteral("Bold")};
        if (const QString folder = qEnvironmentVariable("KELD_FONTS_CHILD"); !folder.isEmpty()) {
            AppFonts::readConfigurationInBackground();
            QVERIFY(AppFonts::ensureLoaded());
            // Before any face is drawn: only the read ahead has brought the middles in.
            for (const QString& weight : weights) {
                const QResource resource(QStringLiteral(":/fonts/Inter-%1.otf").arg(weight));
                const auto pages =
                    ReadOnlyPages::wholePagesInside(resource.data(), std::size_t(resource.size()));
                QVERIFY(pages.has_value());
                QVERIFY(!pagePresent(pages->begin));
                const QString copy = folder + QStringLiteral("/Inter-%1.otf").arg(weight);
                QTRY_COMPARE_WITH_TIMEOUT(appFontsCached(copy, QFileInfo(copy).size() / 2),
                                          std::optional<bool>(true), 5000);
            }
            QCOMPARE(QFontDatabase::applicationFontFamilies(0), QStringList());
            for (const int weight : {int(QFont::Light), int(QFont::Normal), int(QFont::Medium),
                                     int(QFont::DemiBold), int(QFont::Bold)}) {
                QFont font(AppFonts::family());
                font.setPixelSize(14);
                font.setWeight(QFont::Weight(weight));
                const QFontInfo info(font);
                QCOMPARE(info.family(), QStringLiteral("Inter"));
                QCOMPARE(info.weight(), weight);
            }
            return;
        }
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const QString& weight : weights) {
            const QString name = QStringLiteral("Inter-%1.otf").arg(weight);
            QFile installed(QStringLiteral("/usr/share/fonts/opentype/inter/") + name);
            const QResource resource(QStringLiteral(":/fonts/") + name);
            if (!installed.open(QIODevice::ReadOnly) ||
                installed.readAll() != resource.uncompressedData()) {
                QSKIP("the text face is not installed on this system as the same files");
            }
            QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("faces"))));
            QVERIFY(installed.copy(folder.filePath(QStringLiteral("faces/") + name)));
        }
        QFile config(folder.filePath(QStringLiteral("fonts.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
                                    "\"urn:fontconfig:fonts.dtd\">\n<fontconfig><dir>%1/faces</dir>"
                                    "<cachedir>%1/cache</cachedir></fontconfig>\n")
                         .arg(folder.path())
                         .toUtf8());
        config.close();
        // The configuration's cache of the folder is built first: reading it at launch reads no
        // face. Then the copies go to the disk and out of the cache: only a read ahead (or a face
        // drawn) brings their middles back.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), config.fileName());
        QProcess cache;
        cache.setProcessEnvironment(environment);
        cache.start(QStringLiteral("fc-cache"), {});
        if (!cache.waitForFinished(60000) || cache.exitCode() != 0) {
            QSKIP("the font configuration's cache cannot be built here");
        }
        for (const QString& weight : weights) {
            const QString copy = folder.filePath(QStringLiteral("faces/Inter-%1.otf").arg(weight));
            const int fd = ::open(QFile::encodeName(copy).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(fd >= 0);
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
            if (appFontsCached(copy, QFileInfo(copy).size() / 2) != std::optional<bool>(false)) {
                QSKIP("the system keeps the copied face's pages cached");
            }
        }
        QProcess child;
        environment.insert(QStringLiteral("KELD_FONTS_CHILD"),
                           folder.filePath(QStringLiteral("faces")));
        startTestInChild(child, QStringLiteral("TestAppFonts"),
                         QStringLiteral("facesPlannedAtLaunchAreDrawnAsCheckedAndReadAhead"),
                         environment);
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, output.right(2000).constData());
        QVERIFY2(child.exitCode() == 0, output.right(2000).constData());
    }
};

KELD_TEST(TestAppFonts);
#include "tst_app_fonts.moc"
