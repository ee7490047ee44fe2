#include "support/await_task.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

#include "services/platform/clipboard_paste_service.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

constexpr QFileDevice::Permissions kGroupOrOther =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

void putOnClipboard(const QStringList& paths, const QImage& image = {}, const QString& text = {})
{
    auto* data = new QMimeData;
    if (!paths.isEmpty()) {
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls.append(QUrl::fromLocalFile(path));
        }
        data->setUrls(urls);
    }
    if (!image.isNull()) {
        data->setImageData(image);
    }
    if (!text.isEmpty()) {
        data->setText(text);
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

QImage sampleImage()
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    return image;
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

void ageFile(const QString& path, qint64 seconds)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                          QFileDevice::FileModificationTime)) {
        qFatal("cannot age %s", qPrintable(path));
    }
}

QStringList namesOf(const QList<PastedFile>& files)
{
    QStringList names;
    for (const PastedFile& file : files) {
        names.append(file.name);
    }
    return names;
}

} // namespace

class TestClipboardPasteService final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void mimeTable_data();
    void mimeTable();
    void filesInOrderUpToTheMaximum();
    void fileNameAndType_data();
    void fileNameAndType();
    void filesWinOverAnImage();
    void nothingToAttach_data();
    void nothingToAttach();
    void imageIsStoredPrivately();
    void oldImagesPrunedOnlyByTheNextImage();
    void unsafeFolderIsRefused_data();
    void unsafeFolderIsRefused();
    void linkInTheWayIsNotFollowed();
    void defaultFolderIsTheUsersOwn();

private:
    std::unique_ptr<QTemporaryDir> m_temp;
    std::unique_ptr<QTemporaryDir> m_sources;
};

void TestClipboardPasteService::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    m_sources = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid() && m_sources->isValid());
}

void TestClipboardPasteService::cleanup()
{
    QGuiApplication::clipboard()->clear();
    m_temp.reset();
    m_sources.reset();
}

void TestClipboardPasteService::mimeTable_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("mime");
    QTest::newRow("pdf") << "pdf"
                         << "application/pdf";
    QTest::newRow("docx") << "docx"
                          << "application/vnd.openxmlformats-officedocument.wordprocessingml."
                             "document";
    QTest::newRow("pptx") << "pptx"
                          << "application/vnd.openxmlformats-officedocument.presentationml."
                             "presentation";
    QTest::newRow("upper-case JPG") << "JPG"
                                    << "image/jpeg";
    QTest::newRow("jpeg") << "jpeg"
                          << "image/jpeg";
    QTest::newRow("heic") << "heic"
                          << "image/heic";
    QTest::newRow("mov") << "mov"
                         << "video/quicktime";
    QTest::newRow("csv") << "csv"
                         << "text/csv";
    QTest::newRow("not listed") << "zip"
                                << "application/octet-stream";
    QTest::newRow("empty") << ""
                           << "application/octet-stream";
    QTest::newRow("with its dot") << ".pdf"
                                  << "application/octet-stream";
}

void TestClipboardPasteService::mimeTable()
{
    QFETCH(QString, extension);
    QFETCH(QString, mime);
    QCOMPARE(ClipboardPasteService::mimeFromExtension(extension), mime);
}

void TestClipboardPasteService::filesInOrderUpToTheMaximum()
{
    const QDir dir(m_sources->path());
    QStringList paths;
    for (int i = 0; i < 12; ++i) {
        const QString name = QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0'));
        paths.append(writeFile(dir.filePath(name), QByteArray(100 + i, 'x')));
    }
    QVERIFY(QFile::remove(paths.at(1))); // deleted since it was copied
    QVERIFY(dir.mkdir(QStringLiteral("folder")));
    paths.insert(3, dir.filePath(QStringLiteral("folder"))); // a folder is not a file
    putOnClipboard(paths, sampleImage());

    const ClipboardPasteService service(m_temp->path());
    const QList<PastedFile> files = TestAwait::awaitTask(service.read(3));
    QCOMPARE(namesOf(files), (QStringList{"f00.txt", "f02.txt", "f03.txt"}));
    QCOMPARE(files.at(1).path, dir.filePath(QStringLiteral("f02.txt")));
    QCOMPARE(files.at(1).mimeType, QStringLiteral("text/plain"));
    QCOMPARE(files.at(1).size, qint64(102));
    QCOMPARE(files.at(2).size, qint64(103));
    QVERIFY(!QFileInfo::exists(service.pasteFolder()));
}

void TestClipboardPasteService::fileNameAndType_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("mime");
    QTest::newRow("upper-case extension") << "Photo.JPG"
                                          << "image/jpeg";
    QTest::newRow("no dot") << "README"
                            << "application/octet-stream";
    QTest::newRow("only dot first") << ".pdf"
                                    << "application/pdf";
    QTest::newRow("ends in a dot") << "archive."
                                   << "application/octet-stream";
    QTest::newRow("last dot counts") << "report.final.DOCX"
                                     << "application/vnd.openxmlformats-officedocument."
                                        "wordprocessingml.document";
#ifdef Q_OS_UNIX
    // A backslash is an ordinary character of a file name here, not a separator.
    QTest::newRow("backslash in the name") << "q3\\summary.pdf"
                                           << "application/pdf";
#endif
}

void TestClipboardPasteService::fileNameAndType()
{
    QFETCH(QString, fileName);
    QFETCH(QString, mime);
    const QString path = writeFile(QDir(m_sources->path()).filePath(fileName), "abc");
    putOnClipboard({path});
    const QList<PastedFile> files =
        TestAwait::awaitTask(ClipboardPasteService(m_temp->path()).read(5));
    QCOMPARE(files.size(), 1);
    QCOMPARE(files.first().name, fileName);
    QCOMPARE(files.first().path, path);
    QCOMPARE(files.first().mimeType, mime);
    QCOMPARE(files.first().size, qint64(3));
}

void TestClipboardPasteService::filesWinOverAnImage()
{
    const QString kept = writeFile(QDir(m_sources->path()).filePath("notes.txt"), "hello");
    const QString gone = QDir(m_sources->path()).filePath("gone.pdf");
    const ClipboardPasteService service(m_temp->path());

    putOnClipboard({kept}, sampleImage(), QStringLiteral("text too"));
    QList<PastedFile> files = TestAwait::awaitTask(service.read(10));
    QCOMPARE(namesOf(files), QStringList{"notes.txt"});
    QVERIFY(!QFileInfo::exists(service.pasteFolder()));

    // Copied files that no longer exist leave the image to be pasted.
    putOnClipboard({gone}, sampleImage());
    files = TestAwait::awaitTask(service.read(10));
    QCOMPARE(files.size(), 1);
    QCOMPARE(files.first().mimeType, QStringLiteral("image/png"));
}

void TestClipboardPasteService::nothingToAttach_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("withFileAndImage");
    QTest::newRow("maximum 0") << 0 << true;
    QTest::newRow("maximum -1") << -1 << true;
    QTest::newRow("text only") << 10 << false;
}

void TestClipboardPasteService::nothingToAttach()
{
    QFETCH(int, maximum);
    QFETCH(bool, withFileAndImage);
    if (withFileAndImage) {
        putOnClipboard({writeFile(QDir(m_sources->path()).filePath("a.txt"), "a")}, sampleImage());
    } else {
        putOnClipboard({}, {}, QStringLiteral("just words"));
    }
    const ClipboardPasteService service(m_temp->path());
    QVERIFY(TestAwait::awaitTask(service.read(maximum)).isEmpty());
    QVERIFY(!QFileInfo::exists(service.pasteFolder()));
}

void TestClipboardPasteService::imageIsStoredPrivately()
{
    // The temporary folder's missing parents are created too.
    const QString tempFolder = QDir(m_temp->path()).filePath(QStringLiteral("a/b"));
    const ClipboardPasteService service(tempFolder);
    putOnClipboard({}, sampleImage());
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QList<PastedFile> first = TestAwait::awaitTask(service.read(3));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    QCOMPARE(first.size(), 1);
    const PastedFile& image = first.first();

    const QRegularExpression pattern(QStringLiteral("^pasted-image-(\\d+)\\.png$"));
    const QRegularExpressionMatch match = pattern.match(image.name);
    QVERIFY2(match.hasMatch(), qPrintable(image.name));
    const qint64 stamp = match.captured(1).toLongLong();
    QVERIFY(stamp >= before && stamp <= after);
    QCOMPARE(image.path, QDir(service.pasteFolder()).filePath(image.name));
    QCOMPARE(service.pasteFolder(), QDir(tempFolder).filePath(QStringLiteral("quobel_paste")));
    QCOMPARE(image.mimeType, QStringLiteral("image/png"));
    QCOMPARE(image.size, QFileInfo(image.path).size());
    QCOMPARE(QImage(image.path).size(), QSize(40, 30));

    QCOMPARE(QFileInfo(service.pasteFolder()).permissions() & kGroupOrOther,
             QFileDevice::Permissions());
    QCOMPARE(QFileInfo(image.path).permissions() & kGroupOrOther, QFileDevice::Permissions());

    // A second paste at once never overwrites the first file, even within one millisecond.
    const QList<PastedFile> second = TestAwait::awaitTask(service.read(3));
    QCOMPARE(second.size(), 1);
    QVERIFY(second.first().path != image.path);
    QVERIFY(QFileInfo::exists(image.path));

#ifdef Q_OS_UNIX
    // A folder left open to others is closed again before it is used.
    QVERIFY(QFile::setPermissions(service.pasteFolder(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                      QFileDevice::WriteOther | QFileDevice::ExeOther));
    QCOMPARE(TestAwait::awaitTask(service.read(3)).size(), 1);
    QCOMPARE(QFileInfo(service.pasteFolder()).permissions() & kGroupOrOther,
             QFileDevice::Permissions());
#endif
}

void TestClipboardPasteService::oldImagesPrunedOnlyByTheNextImage()
{
    const ClipboardPasteService service(m_temp->path());
    putOnClipboard({}, sampleImage());
    const QList<PastedFile> first = TestAwait::awaitTask(service.read(1));
    QCOMPARE(first.size(), 1);
    const QDir folder(service.pasteFolder());
    // The old image goes under an older stamp: a next paste in the same millisecond as the
    // first would otherwise take its name once it is pruned, and look as if it had survived.
    const QString old = folder.filePath(QStringLiteral("pasted-image-1.png"));
    QVERIFY(QFile::rename(first.first().path, old));
    ageFile(old, ClipboardPasteService::kPruneAgeSeconds + 60);
    const QString fresh = writeFile(folder.filePath("recent.png"), "r");
    ageFile(fresh, ClipboardPasteService::kPruneAgeSeconds - 600);
    QVERIFY(folder.mkdir(QStringLiteral("sub")));
    const QString nested = writeFile(folder.filePath("sub/old.png"), "n");
    ageFile(nested, ClipboardPasteService::kPruneAgeSeconds * 3);
#ifdef Q_OS_UNIX
    const QString outside = writeFile(QDir(m_sources->path()).filePath("outside.png"), "o");
    ageFile(outside, ClipboardPasteService::kPruneAgeSeconds * 3);
    QVERIFY(QFile::link(outside, folder.filePath("link.png")));
#endif

    // Pasting files leaves the folder alone.
    putOnClipboard({writeFile(QDir(m_sources->path()).filePath("doc.pdf"), "d")});
    QCOMPARE(TestAwait::awaitTask(service.read(1)).size(), 1);
    QVERIFY(QFileInfo::exists(old));

    putOnClipboard({}, sampleImage());
    const QList<PastedFile> next = TestAwait::awaitTask(service.read(1));
    QCOMPARE(next.size(), 1);
    QVERIFY(!QFileInfo::exists(old));
    QVERIFY(QFileInfo::exists(next.first().path));
    QVERIFY(QFileInfo::exists(fresh));
    QVERIFY(QFileInfo::exists(nested));
#ifdef Q_OS_UNIX
    QVERIFY(QFileInfo::exists(outside));
    QVERIFY(QFileInfo(folder.filePath("link.png")).isSymLink());
#endif
}

void TestClipboardPasteService::unsafeFolderIsRefused_data()
{
    QTest::addColumn<QString>("kind");
#ifdef Q_OS_UNIX
    QTest::newRow("link to a folder") << "link";
#endif
    QTest::newRow("a plain file") << "file";
}

void TestClipboardPasteService::unsafeFolderIsRefused()
{
    QFETCH(QString, kind);
    const ClipboardPasteService service(m_temp->path());
    const QString elsewhere = m_sources->path();
    if (kind == QLatin1String("link")) {
        QVERIFY(QFile::link(elsewhere, service.pasteFolder()));
    } else {
        writeFile(service.pasteFolder(), "not a folder");
    }
    putOnClipboard({}, sampleImage());
    MessageCapture capture;
    QVERIFY(TestAwait::awaitTask(service.read(3)).isEmpty());
    QVERIFY(QDir(elsewhere).isEmpty());
    QVERIFY2(capture.lines.filter(QStringLiteral("[ClipboardPasteService] temp write failed: "))
                     .size() == 1,
             qPrintable(capture.lines.join(QLatin1Char('\n'))));
}

void TestClipboardPasteService::linkInTheWayIsNotFollowed()
{
#ifndef Q_OS_UNIX
    QSKIP("symbolic links are a Unix fixture");
#else
    const ClipboardPasteService service(m_temp->path());
    QVERIFY(QDir().mkpath(service.pasteFolder()));
    QVERIFY(QFile::setPermissions(service.pasteFolder(), QFileDevice::ReadOwner |
                                                             QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner));
    const QString target = writeFile(QDir(m_sources->path()).filePath("victim"), "keep me");
    // Links under every name the next few seconds could give.
    const QDir folder(service.pasteFolder());
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (qint64 ms = now; ms < now + 3000; ++ms) {
        const QString name = QStringLiteral("pasted-image-%1.png").arg(ms);
        QVERIFY(QFile::link(target, folder.filePath(name)));
    }
    putOnClipboard({}, sampleImage());
    const QList<PastedFile> files = TestAwait::awaitTask(service.read(3));
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.first().name.endsWith(QStringLiteral("-1.png")), qPrintable(files.first().name));
    QVERIFY(!QFileInfo(files.first().path).isSymLink());
    QFile victim(target);
    QVERIFY(victim.open(QIODevice::ReadOnly));
    QCOMPARE(victim.readAll(), QByteArray("keep me"));
#endif
}

void TestClipboardPasteService::defaultFolderIsTheUsersOwn()
{
    // Without a folder of its own the service keeps pasted images in the user's private runtime
    // folder, never directly in the shared temporary folder.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QVERIFY(!runtime.isEmpty());
    const ClipboardPasteService service;
    QCOMPARE(service.pasteFolder(), QDir(runtime).filePath(QStringLiteral("quobel_paste")));
    QVERIFY(service.pasteFolder() !=
            QDir(QDir::tempPath()).filePath(QStringLiteral("quobel_paste")));
}

KELD_TEST(TestClipboardPasteService);

#include "tst_clipboard_paste_service.moc"
