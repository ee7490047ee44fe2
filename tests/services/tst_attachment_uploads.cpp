#include "chat_rest_test_host.h"
#include "support/test_registry.h"

#include "services/media/image_compression.h"
#include "services/rest/chat/file_upload_service.h"
#include "state/attachment_intake.h"
#include "state/attachment_staging_controller.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ChatRestTest;

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
    return path;
}

Attachment stagedFile(const QString& path, const QString& mime = QStringLiteral("text/plain"))
{
    return Attachment::fromLocalFile(QFileInfo(path).fileName(), QStringLiteral("own"), path, mime,
                                     QFileInfo(path).size());
}

// A smooth picture (so it encodes small) with a mark in its top-left corner to follow
// rotations.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = qRgb(x * 255 / width, y * 255 / height, 128);
        }
    }
    return image;
}

QByteArray encoded(const QImage& image, const char* format, int quality = 90,
                   QImageIOHandler::Transformations transform = QImageIOHandler::TransformationNone)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setTransformation(transform);
    writer.write(image);
    return bytes;
}

QSize sizeOf(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read().size();
}

// An upload that waits for the event loop and then answers success.
FileUploadService::Upload succeedingUpload(QList<Attachment>* seen = nullptr)
{
    return [seen](Attachment a, FileUploadService::Progress onProgress) {
        return [](Attachment a, FileUploadService::Progress onProgress,
                  QList<Attachment>* seen) -> QCoro::Task<Attachment> {
            if (seen) {
                seen->append(a);
            }
            if (onProgress) {
                onProgress(40);
            }
            co_return a.copyWith({.uploadProgress = 100,
                                  .uploadStatus = UploadStatus::Success,
                                  .url = QStringLiteral("https://f/") + a.fileName()});
        }(std::move(a), std::move(onProgress), seen);
    };
}

} // namespace

class TestAttachmentUploads final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replyShapes_data();
    void replyShapes();
    void stagingSendsThroughTheApiHostsUpload();
    void badServerRepliesFailClearly_data();
    void badServerRepliesFailClearly();
    void formCarriesFileTypeAndMetadata();
    void fileChecksComeBeforeAnyRequest_data();
    void fileChecksComeBeforeAnyRequest();
    void uploadReportsProgress();
    void intakeFileNamesAndTypes_data();
    void intakeFileNamesAndTypes();
    void intakeRefusesFilesOverTheLimit();
    void intakeStopsWritingWhenAsked();
    void intakeKeepsFailedUploadsStaged();
    void idsAreUniqueWithinOneMillisecond();
    void compressionSizes_data();
    void compressionSizes();
    void compressionRunsOffTheUiThreadAndTurnsUpright();
    void compressedCopyIsPrivateAndRemovedAfterUpload();
    void jpegNames_data();
    void jpegNames();
};

void TestAttachmentUploads::replyShapes_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("message");
    const QString none;
    QTest::newRow("1 list") << QByteArray(R"([{"id":"f1","url":"https://f/1"}])")
                            << int(UploadStatus::Success) << "f1"
                            << "https://f/1" << none;
    QTest::newRow("2 files wins over duplicates")
        << QByteArray(
               R"({"files":[{"id":"f2","url":"https://f/2"}],"duplicates":[{"existing":{"id":"d","fetchUrl":"https://f/d"}}]})")
        << int(UploadStatus::Success) << "f2"
        << "https://f/2" << none;
    QTest::newRow("3 duplicates")
        << QByteArray(
               R"({"duplicates":[{"existing":{"id":"d3","fileName":"a.txt","fetchUrl":"https://f/d3"}}]})")
        << int(UploadStatus::Duplicate) << "own" << none << none;
    QTest::newRow("4 data list") << QByteArray(R"({"data":[{"id":"f4","url":"https://f/4"}]})")
                                 << int(UploadStatus::Success) << "f4"
                                 << "https://f/4" << none;
    QTest::newRow("5 data successful")
        << QByteArray(R"({"data":{"successful":[{"id":"f5","url":"https://f/5"}]}})")
        << int(UploadStatus::Success) << "f5"
        << "https://f/5" << none;
    QTest::newRow("6 data duplicates")
        << QByteArray(
               R"({"data":{"duplicates":[{"existing":{"id":"d6","fetchUrl":"https://f/d6"}}]}})")
        << int(UploadStatus::Duplicate) << "own" << none << none;
    QTest::newRow("7 data object, own id")
        << QByteArray(R"({"data":{"url":"https://f/7"}})") << int(UploadStatus::Success) << "own"
        << "https://f/7" << none;
    QTest::newRow("bucket and path give the public address")
        << QByteArray(R"({"data":[{"id":"b","bucketName":"chat","path":"u/1/a.txt"}]})")
        << int(UploadStatus::Success) << "b"
        << "https://storage.quobel.app/chat/u/1/a.txt" << none;
    QTest::newRow("bucket alone is no address")
        << QByteArray(R"({"data":[{"id":"b","bucketName":"chat"}]})") << int(UploadStatus::Error)
        << "own" << none << "Upload failed: No URL returned";
    QTest::newRow("duplicate without fetch url stops the reading")
        << QByteArray(R"({"duplicates":[{"existing":{"id":"d"}}],"data":{"url":"https://f/late"}})")
        << int(UploadStatus::Error) << "own" << none << "Upload failed: No URL returned";
    QTest::newRow("8 anything else") << QByteArray(R"({"ok":true})") << int(UploadStatus::Error)
                                     << "own" << none << "Upload failed: No URL returned";
    QTest::newRow("entry that is not an object")
        << QByteArray(R"({"files":["https://f/1"]})") << int(UploadStatus::Error) << "own" << none
        << "Upload failed: the uploaded file's entry is not an object";
    QTest::newRow("id that is not text")
        << QByteArray(R"([{"id":7,"url":"https://f/1"}])") << int(UploadStatus::Error) << "own"
        << none << "Upload failed: the uploaded file's id is not text";
}

void TestAttachmentUploads::replyShapes()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(QString, id);
    QFETCH(QString, url);
    QFETCH(QString, message);
    ChatRestTestHost host;
    host.fake.on("POST", "/upload/multiple", replyOf(200, reply));
    QTemporaryDir dir;
    const Attachment staged = stagedFile(writeFile(dir, QStringLiteral("a.txt"), "hello"));
    const Attachment result =
        TestAwait::awaitTask(FileUploadService::instance().uploadFile(staged));
    QCOMPARE(int(result.uploadStatus()), status);
    QCOMPARE(result.id(), id);
    QCOMPARE(result.url().value_or(QString()), url);
    QCOMPARE(result.errorMessage().value_or(QString()), message);
    QCOMPARE(result.uploadProgress(), status == int(UploadStatus::Error) ? 0 : 100);
    // The given record is a value: the staged one is never changed.
    QCOMPARE(staged.uploadStatus(), UploadStatus::Pending);
}

// A staging controller's upload is the API host's unless replaced: the composers send through it.
void TestAttachmentUploads::stagingSendsThroughTheApiHostsUpload()
{
    ChatRestTestHost host;
    host.fake.on("POST", "/upload/multiple",
                 replyOf(200, QByteArray(R"([{"id":"f-9","url":"https://f/9"}])")));
    QTemporaryDir dir;
    const Attachment staged = stagedFile(writeFile(dir, QStringLiteral("a.txt"), "hello"));
    AttachmentStagingController staging;
    QVERIFY(staging.upload());
    const Attachment result = TestAwait::awaitTask(staging.upload()(staged, {}));
    QCOMPARE(result.uploadStatus(), UploadStatus::Success);
    QCOMPARE(result.id(), QStringLiteral("f-9"));
    QCOMPARE(host.fake.count("POST", "/upload/multiple"), 1);
    QList<Attachment> seen;
    staging.setUpload(succeedingUpload(&seen));
    (void)TestAwait::awaitTask(staging.upload()(staged, {}));
    QCOMPARE(seen.size(), qsizetype(1));
    QCOMPARE(host.fake.count("POST", "/upload/multiple"), 1);
}

void TestAttachmentUploads::badServerRepliesFailClearly_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("malformed JSON") << 0 << 200 << QByteArray("{\"files\":[");
    QTest::newRow("401") << 0 << 401 << QByteArray(R"({"message":"Session expired"})");
    QTest::newRow("500") << 0 << 500 << QByteArray(R"({"message":"Storage is down"})");
    QTest::newRow("cut mid body") << 1 << 200 << QByteArray(R"({"files":[{"url":"https://f"}]})");
}

void TestAttachmentUploads::badServerRepliesFailClearly()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    ChatRestTestHost host;
    Reply reply = Reply::bytes(body, status, "application/json");
    if (kind == 1) {
        reply.cut = FakeService::Cut::midBody;
    }
    host.fake.on("POST", "/upload/multiple", reply);
    QTemporaryDir dir;
    const Attachment staged = stagedFile(writeFile(dir, QStringLiteral("a.txt"), "hello"));
    const Attachment result =
        TestAwait::awaitTask(FileUploadService::instance().uploadFile(staged));
    QCOMPARE(result.uploadStatus(), UploadStatus::Error);
    const QString message = result.errorMessage().value_or(QString());
    fprintf(stderr, "  %s -> %s\n", QTest::currentDataTag(), qPrintable(message));
    QVERIFY(!message.isEmpty());
    QVERIFY(!message.contains(QStringLiteral("No URL returned")));
    QCOMPARE(result.localPath(), staged.localPath());
}

void TestAttachmentUploads::formCarriesFileTypeAndMetadata()
{
    ChatRestTestHost host;
    host.fake.on("POST", "/upload/multiple",
                 replyOf(200, R"({"files":[{"id":"f","url":"https://f"}]})"));
    QTemporaryDir dir;
    const Attachment staged = stagedFile(writeFile(dir, QStringLiteral("clip.mp4"), "movie"),
                                         QStringLiteral("video/mp4"));
    TestAwait::awaitTask(FileUploadService::instance().uploadFile(staged));
    const QByteArray body = host.fake.requests().first().body;
    const qsizetype files = body.indexOf("name=\"files\"; filename=\"clip.mp4\"");
    const qsizetype type = body.indexOf("name=\"fileType\"");
    const qsizetype metadata = body.indexOf("name=\"metadata\"");
    QVERIFY(files >= 0 && type > files && metadata > type);
    QVERIFY(body.contains("Content-Type: video/mp4"));
    QVERIFY(body.contains("\r\n\r\nVIDEO\r\n"));
    QVERIFY(body.contains("\r\n\r\n{\"tags\":[]}\r\n"));
    QVERIFY(host.fake.requests().first().header("Content-Type").startsWith("multipart/form-data"));
}

void TestAttachmentUploads::fileChecksComeBeforeAnyRequest_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("no path") << 0 << "No local file path provided";
    QTest::newRow("missing") << 1 << "File not found";
    QTest::newRow("one byte over 25 MiB") << 2 << "File exceeds 25MB limit";
    QTest::newRow("header-breaking MIME type") << 3 << "Upload failed: malformed MIME type";
}

void TestAttachmentUploads::fileChecksComeBeforeAnyRequest()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    ChatRestTestHost host;
    host.fake.on("POST", "/upload/multiple", replyOf(200, R"({"data":{"url":"https://f"}})"));
    QTemporaryDir dir;
    Attachment staged = stagedFile(writeFile(dir, QStringLiteral("a.txt"), "x"));
    if (kind == 0) {
        staged = Attachment::fromLocalFile(QStringLiteral("a.txt"), QStringLiteral("own"),
                                           QString(), QStringLiteral("text/plain"), 1);
    } else if (kind == 1) {
        staged = stagedFile(dir.filePath(QStringLiteral("gone.txt")));
    } else if (kind == 2) {
        // The size on disk counts, not the record's.
        QFile big(dir.filePath(QStringLiteral("big.bin")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(26214401));
        big.close();
        staged = stagedFile(big.fileName()).copyWith({.size = 10});
    } else {
        staged = staged.copyWith({.mimeType = QStringLiteral("text/plain\r\nX-Evil: 1")});
    }
    QList<int> progress;
    const Attachment result = TestAwait::awaitTask(FileUploadService::instance().uploadFile(
        staged, [&progress](int percent) { progress.append(percent); }));
    QCOMPARE(result.uploadStatus(), UploadStatus::Error);
    QVERIFY2(result.errorMessage().value_or(QString()).startsWith(message),
             qPrintable(result.errorMessage().value_or(QString())));
    QVERIFY(host.fake.requests().isEmpty());
    QCOMPARE(progress.isEmpty(), kind != 3);
}

void TestAttachmentUploads::uploadReportsProgress()
{
    ChatRestTestHost host;
    host.fake.on("POST", "/upload/multiple",
                 replyOf(200, R"({"files":[{"id":"f","url":"https://f/big"}]})"));
    QTemporaryDir dir;
    QByteArray bytes(6 * 1024 * 1024, 'a');
    const Attachment staged = stagedFile(writeFile(dir, QStringLiteral("big.txt"), bytes));
    QList<int> progress;
    const Attachment result = TestAwait::awaitTask(FileUploadService::instance().uploadFile(
        staged, [&progress](int percent) { progress.append(percent); }));
    QCOMPARE(result.uploadStatus(), UploadStatus::Success);
    QVERIFY(progress.size() >= 2);
    QCOMPARE(progress.first(), 0);
    QCOMPARE(progress.last(), 100);
    QVERIFY(std::is_sorted(progress.begin(), progress.end()));
    // Progress is the client's own bookkeeping: nothing of it goes to the service.
    QVERIFY(!host.fake.requests().first().hasHeader("X-Upload-Ref"));
}

void TestAttachmentUploads::intakeFileNamesAndTypes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pickerType");
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<int>("fileType");
    QTest::newRow("pdf by extension") << "Report.PDF"
                                      << ""
                                      << "application/pdf" << int(AttachmentFileType::Document);
    QTest::newRow("picker type wins") << "notes.bin"
                                      << "text/markdown"
                                      << "text/markdown" << int(AttachmentFileType::Document);
    QTest::newRow("only a leading dot")
        << ".env"
        << ""
        << "application/octet-stream" << int(AttachmentFileType::Document);
    QTest::newRow("trailing dot") << "draft."
                                  << ""
                                  << "application/octet-stream"
                                  << int(AttachmentFileType::Document);
    QTest::newRow("no dot") << "README"
                            << ""
                            << "application/octet-stream" << int(AttachmentFileType::Document);
    QTest::newRow("backslash is part of a name here")
        << "a\\b.mov"
        << ""
        << "video/quicktime" << int(AttachmentFileType::Video);
}

void TestAttachmentUploads::intakeFileNamesAndTypes()
{
    QFETCH(QString, name);
    QFETCH(QString, pickerType);
    QFETCH(QString, mimeType);
    QFETCH(int, fileType);
    QTemporaryDir dir;
    const QString path = writeFile(dir, name, "data");
    AttachmentStagingController staging;
    AttachmentIntake::File file{path};
    if (!pickerType.isEmpty()) {
        file.mimeType = pickerType;
    }
    TestAwait::awaitTask(AttachmentIntake::addFiles({file}, QStringLiteral("Test"), {}, &staging,
                                                    succeedingUpload()));
    QCOMPARE(staging.attachments().size(), 1);
    const Attachment staged = staging.attachments().first();
    QCOMPARE(staged.fileName(), name);
    QCOMPARE(staged.mimeType(), mimeType);
    QCOMPARE(int(staged.fileType()), fileType);
    QCOMPARE(staged.uploadStatus(), UploadStatus::Success);
}

void TestAttachmentUploads::intakeRefusesFilesOverTheLimit()
{
    QTemporaryDir dir;
    const auto sparse = [&dir](const QString& name, qint64 size) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.resize(size);
        return file.fileName();
    };
    AttachmentStagingController staging;
    QStringList warnings;
    QList<Attachment> sent;
    AttachmentIntake::Callbacks callbacks;
    callbacks.onWarning = [&warnings](const QString& title, const QString& message) {
        warnings.append(title + QStringLiteral(" | ") + message);
    };
    TestAwait::awaitTask(AttachmentIntake::addFiles(
        {{sparse(QStringLiteral("over.bin"), 26214401)},
         {sparse(QStringLiteral("exact.bin"), 26214400)}},
        QStringLiteral("Test"), callbacks, &staging, succeedingUpload(&sent)));
    QCOMPARE(warnings, QStringList{QStringLiteral("File too large | Max 25MB.")});
    QCOMPARE(staging.attachments().size(), 1);
    QCOMPARE(staging.attachments().first().fileName(), QStringLiteral("exact.bin"));
    QCOMPARE(sent.size(), 1);
}

void TestAttachmentUploads::intakeStopsWritingWhenAsked()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("dup.txt"), "data");
    AttachmentStagingController staging;
    bool allowed = true;
    QList<Attachment> duplicates;
    AttachmentIntake::Callbacks callbacks;
    callbacks.onDuplicate = [&duplicates](const Attachment& a) { duplicates.append(a); };
    const FileUploadService::Upload upload = [&allowed](Attachment a,
                                                        FileUploadService::Progress onProgress) {
        allowed = false; // the surface went away after the file was staged
        return [](Attachment a, FileUploadService::Progress onProgress) -> QCoro::Task<Attachment> {
            onProgress(50);
            co_return a.copyWith(
                {.duplicateOf = ExistingDocumentMatch({.id = QStringLiteral("d"),
                                                       .fileName = QStringLiteral("dup.txt"),
                                                       .fetchUrl = QStringLiteral("https://f/d")}),
                 .uploadProgress = 100,
                 .uploadStatus = UploadStatus::Duplicate});
        }(std::move(a), std::move(onProgress));
    };
    TestAwait::awaitTask(AttachmentIntake::addFiles({{path}}, QStringLiteral("Test"), callbacks,
                                                    &staging, upload,
                                                    [&allowed] { return allowed; }));
    QCOMPARE(staging.attachments().size(), 1);
    QCOMPARE(staging.attachments().first().uploadStatus(), UploadStatus::Pending);
    QCOMPARE(staging.attachments().first().uploadProgress(), 0);
    QCOMPARE(duplicates.size(), 1);
}

void TestAttachmentUploads::intakeKeepsFailedUploadsStaged()
{
    // A real failing service: the record stays staged with the error, nothing is lost.
    ChatRestTestHost host;
    host.fake.on("POST", "/upload/multiple", replyOf(500, R"({"message":"Storage is down"})"));
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("menu.txt"), "data");
    AttachmentStagingController staging;
    QStringList errors;
    AttachmentIntake::Callbacks callbacks;
    callbacks.onError = [&errors](const QString& m) { errors.append(m); };
    TestAwait::awaitTask(AttachmentIntake::addFiles({{path}}, QStringLiteral("Test"), callbacks,
                                                    &staging, FileUploadService::upload()));
    QCOMPARE(staging.attachments().size(), 1);
    const Attachment staged = staging.attachments().first();
    QCOMPARE(staged.uploadStatus(), UploadStatus::Error);
    QVERIFY(!staged.errorMessage().value_or(QString()).isEmpty());
    QCOMPARE(staged.localPath(), std::optional<QString>(path));
    QVERIFY(errors.isEmpty()); // the record shows the error; no toast on top

    // An upload operation that throws gives the error callback and keeps the record too.
    const FileUploadService::Upload throwing =
        [](Attachment, FileUploadService::Progress) -> QCoro::Task<Attachment> {
        throw std::runtime_error("socket closed");
    };
    TestAwait::awaitTask(AttachmentIntake::addFiles({{path}}, QStringLiteral("Test"), callbacks,
                                                    &staging, throwing));
    QCOMPARE(staging.attachments().size(), 2);
    QCOMPARE(staging.attachments().last().errorMessage(),
             std::optional<QString>(QStringLiteral("socket closed")));
    QCOMPARE(errors, QStringList{QStringLiteral("Failed to upload menu.txt")});
}

void TestAttachmentUploads::idsAreUniqueWithinOneMillisecond()
{
    QSet<QString> ids;
    for (int i = 0; i < 2000; ++i) {
        ids.insert(Attachment::generateId(QStringLiteral("a.png")));
    }
    QCOMPARE(ids.size(), 2000);
}

void TestAttachmentUploads::compressionSizes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("noisy");
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<QSize>("result");
    QTest::newRow("3000x2000 small file is resized")
        << 3000 << 2000 << false << true << QSize(2600, 1733);
    QTest::newRow("2000x1000 large file is re-encoded")
        << 2000 << 1000 << true << true << QSize(2000, 1000);
    QTest::newRow("2000x1000 small file stays")
        << 2000 << 1000 << false << false << QSize(2000, 1000);
}

void TestAttachmentUploads::compressionSizes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, noisy);
    QFETCH(bool, compressed);
    QFETCH(QSize, result);
    QImage image = picture(width, height);
    if (noisy) {
        auto* random = QRandomGenerator::global();
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                line[x] = random->generate() | 0xFF000000u;
            }
        }
    }
    const QByteArray bytes = encoded(image, noisy ? "png" : "jpeg");
    QCOMPARE(bytes.size() > 3670016, noisy);
    const auto out = compressImageForChatAttachment({bytes});
    QCOMPARE(out.has_value(), compressed);
    if (out) {
        QImage decoded = QImage::fromData(out->jpeg, "jpeg");
        QCOMPARE(decoded.size(), result);
    }
}

void TestAttachmentUploads::compressionRunsOffTheUiThreadAndTurnsUpright()
{
    QTemporaryDir dir;
    // Stored 3000 wide, 2000 high, marked to be shown turned a quarter: upright it is 2000x3000.
    const QByteArray bytes =
        encoded(picture(3000, 2000), "jpeg", 90, QImageIOHandler::TransformationRotate90);
    QVERIFY(bytes.size() < 3670016);
    const QString path = writeFile(dir, QStringLiteral("IMG.2041.JPG"), bytes);
    const Attachment staged =
        Attachment::fromLocalFile(QStringLiteral("IMG.2041.JPG"), QStringLiteral("img-1"), path,
                                  QStringLiteral("image/jpeg"), bytes.size());
    int ticks = 0;
    QTimer timer;
    timer.setInterval(0);
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start();
    const Attachment out = TestAwait::awaitTask(compressAttachmentIfImage(staged, dir.path()));
    timer.stop();
    // The interface kept its event loop while the worker encoded.
    QVERIFY(ticks > 0);
    QCOMPARE(out.id(), QStringLiteral("img-1"));
    QCOMPARE(out.fileName(), QStringLiteral("IMG.2041.jpg"));
    QCOMPARE(out.mimeType(), QStringLiteral("image/jpeg"));
    QCOMPARE(out.fileType(), AttachmentFileType::Image);
    QVERIFY(out.localPath() != staged.localPath());
    QCOMPARE(out.size(), QFileInfo(*out.localPath()).size());
    QCOMPARE(sizeOf(*out.localPath()), QSize(1733, 2600));
}

void TestAttachmentUploads::compressedCopyIsPrivateAndRemovedAfterUpload()
{
    QTemporaryDir dir;
    const QByteArray bytes = encoded(picture(3000, 2000), "jpeg");
    const QString path = writeFile(dir, QStringLiteral("wide.png"), bytes);
    AttachmentStagingController staging;
    QList<Attachment> sent;
    TestAwait::awaitTask(AttachmentIntake::addFiles({{path, QStringLiteral("image/png")}},
                                                    QStringLiteral("Test"), {}, &staging,
                                                    succeedingUpload(&sent)));
    QCOMPARE(sent.size(), 1);
    const QString copy = sent.first().localPath().value_or(QString());
    QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(compressedImageFolder()).absoluteFilePath());
    QCOMPARE(sent.first().fileName(), QStringLiteral("wide.jpg"));
    QCOMPARE(QFileInfo(compressedImageFolder()).permissions() &
                 (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());
    // Uploaded: the copy is gone, the original stays.
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(staging.attachments().first().url(),
             std::optional<QString>(QStringLiteral("https://f/wide.jpg")));

    // A link planted where the folder should be is refused: the original is uploaded instead.
    QTemporaryDir base;
    QTemporaryDir elsewhere;
    QVERIFY(QFile::link(elsewhere.path(), QDir(base.path()).filePath("quobel_attachments")));
    const Attachment staged =
        Attachment::fromLocalFile(QStringLiteral("wide.png"), QStringLiteral("x"), path,
                                  QStringLiteral("image/png"), bytes.size());
    const Attachment out = TestAwait::awaitTask(compressAttachmentIfImage(staged, base.path()));
    QCOMPARE(out.localPath(), staged.localPath());
    QVERIFY(QDir(elsewhere.path()).isEmpty());
}

void TestAttachmentUploads::jpegNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("jpeg");
    QTest::newRow("several dots") << "a.b.c.png"
                                  << "a.b.c.jpg";
    QTest::newRow("no dot") << "photo"
                            << "photo.jpg";
    QTest::newRow("leading dot only") << ".hidden"
                                      << ".hidden.jpg";
}

void TestAttachmentUploads::jpegNames()
{
    QFETCH(QString, name);
    QFETCH(QString, jpeg);
    QCOMPARE(jpegNameFor(name), jpeg);
}

KELD_TEST(TestAttachmentUploads);
#include "tst_attachment_uploads.moc"
