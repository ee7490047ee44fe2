#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "models/attachment.h"
#include "models/bound_artifact.h"
#include "models/existing_document_match.h"
#include "support/json_test_support.h"
#include "utils/clock.h"
#include "utils/json_read.h"

#include <QRegularExpression>
#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

using JsonTest::parsed;

template <class T> QString attachmentsDumpOf(const T& record)
{
    return QString::fromStdString(record.toJson().dump());
}

template <class T>
void checkAttachmentReadingFails(const QString& input, JsonReadError::Kind kind, const QString& key)
{
    try {
        (void)T::fromJson(parsed(input));
        QFAIL("read without error");
    } catch (const JsonReadError& e) {
        QCOMPARE(e.kind(), kind);
        QCOMPARE(e.key(), key);
    }
}

Attachment withSize(qint64 size)
{
    return Attachment({.size = size});
}

} // namespace

class TestAttachments final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Clock::setOverride({}); }

    void readsAttachment_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        QTest::newRow("name and content type stand in for the missing keys")
            << R"({"name":"a.png","contentType":"image/png","fileType":"IMAGE","size":5})"
            << R"({"id":"","url":null,"fileName":"a.png","fileType":"IMAGE",)"
               R"("mimeType":"image/png","size":5})";
        QTest::newRow("no mime key gives octet-stream")
            << R"({"id":"f1","fileName":"a.bin"})"
            << R"({"id":"f1","url":null,"fileName":"a.bin","fileType":"DOCUMENT",)"
               R"("mimeType":"application/octet-stream","size":0})";
        QTest::newRow("file name and mime type win over their stand-ins")
            << R"({"fileName":"b.txt","name":"x","mimeType":"text/plain","contentType":"y"})"
            << R"({"id":"","url":null,"fileName":"b.txt","fileType":"DOCUMENT",)"
               R"("mimeType":"text/plain","size":0})";
        QTest::newRow("null file name falls back to name")
            << R"({"fileName":null,"name":"c.txt","mimeType":null,"contentType":"text/csv"})"
            << R"({"id":"","url":null,"fileName":"c.txt","fileType":"DOCUMENT",)"
               R"("mimeType":"text/csv","size":0})";
        QTest::newRow("lower-case file type")
            << R"({"fileType":"image","url":"https://files.example.com/1"})"
            << R"({"id":"","url":"https://files.example.com/1","fileName":"","fileType":"IMAGE",)"
               R"("mimeType":"application/octet-stream","size":0})";
        QTest::newRow("unknown file type reads document")
            << R"({"fileType":"poster","size":12})"
            << R"({"id":"","url":null,"fileName":"","fileType":"DOCUMENT",)"
               R"("mimeType":"application/octet-stream","size":12})";
    }

    void readsAttachment()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        const Attachment attachment = Attachment::fromJson(parsed(input));
        QCOMPARE(attachmentsDumpOf(attachment), written);
        QCOMPARE(attachment.uploadStatus(), UploadStatus::Success);
        QCOMPARE(attachment.uploadProgress(), 100);
        QCOMPARE(attachmentsDumpOf(Attachment::fromJson(attachment.toJson())), written);
    }

    void attachmentReadingFails_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<JsonReadError::Kind>("kind");
        QTest::addColumn<QString>("key");
        using K = JsonReadError::Kind;
        QTest::newRow("size as text") << R"({"size":"12"})" << K::Type << "size";
        QTest::newRow("fractional size") << R"({"size":1.5})" << K::Type << "size";
        QTest::newRow("id as number") << R"({"id":3})" << K::Type << "id";
        QTest::newRow("file type as number") << R"({"fileType":1})" << K::Type << "fileType";
        QTest::newRow("content type as number")
            << R"({"contentType":1})" << K::Type << "contentType";
        QTest::newRow("name stand-in as list") << R"({"name":[]})" << K::Type << "name";
        QTest::newRow("not an object") << R"("a.png")" << K::Type << "";
    }

    void attachmentReadingFails()
    {
        QFETCH(QString, input);
        QFETCH(JsonReadError::Kind, kind);
        QFETCH(QString, key);
        checkAttachmentReadingFails<Attachment>(input, kind, key);
    }

    void extension_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("extension");
        QTest::newRow("last part lower-cased") << "Report.Final.PDF"
                                               << "pdf";
        QTest::newRow("no point") << "README"
                                  << "";
        QTest::newRow("ending in a point") << "archive."
                                           << "";
    }

    void extension()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, extension);
        QCOMPARE(Attachment({.fileName = fileName}).extension(), extension);
    }

    void formattedSize_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("bytes") << qint64(512) << "512 B";
        QTest::newRow("last byte size") << qint64(1023) << "1023 B";
        QTest::newRow("one kilobyte") << qint64(1024) << "1.0 KB";
        QTest::newRow("half kilobyte") << qint64(1536) << "1.5 KB";
        QTest::newRow("last kilobyte size rounds up") << qint64(1048575) << "1024.0 KB";
        QTest::newRow("one megabyte") << qint64(1048576) << "1.0 MB";
        QTest::newRow("no unit beyond megabytes") << qint64(5) * 1024 * 1024 * 1024 << "5120.0 MB";
    }

    void formattedSize()
    {
        QFETCH(qint64, size);
        QFETCH(QString, text);
        QCOMPARE(withSize(size).formattedSize(), text);
    }

    void fileTypeFromMimeType_data()
    {
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<AttachmentFileType>("fileType");
        QTest::newRow("prefix test is case-sensitive")
            << "Image/PNG" << AttachmentFileType::Document;
        QTest::newRow("video") << "video/mp4" << AttachmentFileType::Video;
        QTest::newRow("audio") << "audio/mpeg" << AttachmentFileType::Audio;
        QTest::newRow("image") << "image/png" << AttachmentFileType::Image;
        QTest::newRow("prefix without slash") << "imagery" << AttachmentFileType::Document;
    }

    void fileTypeFromMimeType()
    {
        QFETCH(QString, mimeType);
        QFETCH(AttachmentFileType, fileType);
        QCOMPARE(attachmentFileTypeFromMimeType(mimeType), fileType);
    }

    void stagedFileThroughUpload()
    {
        const Attachment staged = Attachment::fromLocalFile(
            QStringLiteral("clip.mp4"), QStringLiteral("clip.mp4-1"),
            QStringLiteral("/home/u/clip.mp4"), QStringLiteral("video/mp4"), 2048);
        QCOMPARE(staged.fileType(), AttachmentFileType::Video);
        QCOMPARE(staged.uploadStatus(), UploadStatus::Pending);
        QCOMPARE(staged.uploadProgress(), 0);
        QVERIFY(!staged.url());
        QCOMPARE(staged.localPath(), QStringLiteral("/home/u/clip.mp4"));

        const Attachment failed = staged.copyWith(
            {.errorMessage = QStringLiteral("too large"), .uploadStatus = UploadStatus::Error});
        const Attachment uploaded =
            failed.copyWith({.id = QStringLiteral("srv-9"),
                             .uploadProgress = 100,
                             .uploadStatus = UploadStatus::Success,
                             .url = QStringLiteral("https://files.example.com/9")});
        // Absent arguments keep the old values: neither url nor errorMessage can be cleared.
        const Attachment again = uploaded.copyWith({});
        QCOMPARE(again.errorMessage(), QStringLiteral("too large"));
        QCOMPARE(again.url(), QStringLiteral("https://files.example.com/9"));
        QCOMPARE(again.fileType(), AttachmentFileType::Video);
        QCOMPARE(again.localPath(), staged.localPath());
        QCOMPARE(attachmentsDumpOf(again),
                 QStringLiteral(R"({"id":"srv-9","url":"https://files.example.com/9",)"
                                R"("fileName":"clip.mp4","fileType":"VIDEO",)"
                                R"("mimeType":"video/mp4","size":2048})"));
        QVERIFY(!staged.errorMessage());
    }

    void copyKeepsFileTypeWhenMimeTypeChanges()
    {
        const Attachment staged =
            Attachment::fromLocalFile(QStringLiteral("a.png"), QStringLiteral("a"),
                                      QStringLiteral("/tmp/a.png"), QStringLiteral("image/png"), 1);
        const Attachment copy = staged.copyWith({.mimeType = QStringLiteral("text/plain")});
        QCOMPARE(copy.fileType(), AttachmentFileType::Image);
        QCOMPARE(copy.mimeType(), QStringLiteral("text/plain"));
    }

    void generatedIdsDifferWithinOneMillisecond()
    {
        Clock::setOverride([] { return qint64(1714558830123456); });
        const QString first = Attachment::generateId(QStringLiteral("photo.jpg"));
        const QString second = Attachment::generateId(QStringLiteral("photo.jpg"));
        QVERIFY(first != second);
        const QRegularExpression form(QStringLiteral(R"(^photo\.jpg-1714558830123-456000-\d+$)"));
        QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
        QVERIFY2(form.match(second).hasMatch(), qPrintable(second));
    }

    void existingDocumentMatch_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("earlierReadFailed");
        QTest::newRow("numeric id reads as text")
            << R"({"id":42,"fetchUrl":"https://files.example.com/42","createdAt":"x"})"
            << "42" << true << false;
        QTest::newRow("no fetch address is not valid") << R"({"id":"d1"})"
                                                       << "d1" << false << false;
        QTest::newRow("empty id is not valid")
            << R"({"id":"","fetchUrl":"https://files.example.com/1"})"
            << "" << false << false;
        QTest::newRow("failed read in capitals")
            << R"({"id":"d1","fetchUrl":"u","processingStatus":"FAILED"})"
            << "d1" << true << true;
        QTest::newRow("processed earlier document")
            << R"({"id":"d1","fetchUrl":"u","processingStatus":"processed"})"
            << "d1" << true << false;
    }

    void existingDocumentMatch()
    {
        QFETCH(QString, input);
        QFETCH(QString, id);
        QFETCH(bool, valid);
        QFETCH(bool, earlierReadFailed);
        const auto match = ExistingDocumentMatch::fromJson(parsed(input));
        QCOMPARE(match.id(), id);
        QCOMPARE(match.isValid(), valid);
        QCOMPARE(match.earlierReadFailed(), earlierReadFailed);
    }

    void readsBoundArtifact_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        QTest::newRow("three texts and the default role")
            << R"({"artifactId":"a1","kind":"markdown","fileName":"Plan.md"})"
            << R"({"artifactId":"a1","kind":"markdown","fileName":"Plan.md","role":"REFERENCED"})";
        QTest::newRow("id and url stand in for the missing keys")
            << R"({"id":"a2","url":"https://files.example.com/a2","role":"derived"})"
            << R"({"artifactId":"a2","kind":"","fileName":"","role":"DERIVED",)"
               R"("downloadUrl":"https://files.example.com/a2"})";
        QTest::newRow("unknown role reads referenced")
            << R"({"artifactId":"a3","role":"owner"})"
            << R"({"artifactId":"a3","kind":"","fileName":"","role":"REFERENCED"})";
        QTest::newRow("unparsable bound time reads as absent")
            << R"({"artifactId":"a4","boundAt":"yesterday","role":"Created"})"
            << R"({"artifactId":"a4","kind":"","fileName":"","role":"CREATED"})";
        QTest::newRow("every field, summary written after the role")
            << R"({"fingerprint":"sha:1","parentArtifactId":"a0","boundAt":"2024-05-01T10:00:00Z",)"
               R"("downloadUrl":"https://d.example.com/a5","url":"ignored","role":"DERIVED",)"
               R"("summary":"Q2 numbers","fileName":"q2.csv","kind":"csv","artifactId":"a5",)"
               R"("id":"ignored"})"
            << R"({"artifactId":"a5","kind":"csv","fileName":"q2.csv","role":"DERIVED",)"
               R"("summary":"Q2 numbers","downloadUrl":"https://d.example.com/a5",)"
               R"("boundAt":"2024-05-01T10:00:00.000Z","parentArtifactId":"a0",)"
               R"("fingerprint":"sha:1"})";
    }

    void readsBoundArtifact()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        const auto artifact = BoundArtifact::fromJson(parsed(input));
        QCOMPARE(attachmentsDumpOf(artifact), written);
        QCOMPARE(attachmentsDumpOf(BoundArtifact::fromJson(artifact.toJson())), written);
    }

    void boundArtifactReadingFails_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<JsonReadError::Kind>("kind");
        QTest::addColumn<QString>("key");
        using K = JsonReadError::Kind;
        QTest::newRow("bound time as number")
            << R"({"boundAt":1714558830})" << K::Type << "boundAt";
        QTest::newRow("artifact id as number") << R"({"artifactId":7})" << K::Type << "artifactId";
        QTest::newRow("id stand-in as number") << R"({"id":7})" << K::Type << "id";
        QTest::newRow("role as flag") << R"({"role":true})" << K::Type << "role";
        QTest::newRow("summary as object") << R"({"summary":{}})" << K::Type << "summary";
    }

    void boundArtifactReadingFails()
    {
        QFETCH(QString, input);
        QFETCH(JsonReadError::Kind, kind);
        QFETCH(QString, key);
        checkAttachmentReadingFails<BoundArtifact>(input, kind, key);
    }

    void boundArtifactsAreEqualByArtifactId()
    {
        const BoundArtifact a({.artifactId = QStringLiteral("a1"), .kind = QStringLiteral("csv")});
        const BoundArtifact b({.artifactId = QStringLiteral("a1"),
                               .fileName = QStringLiteral("other.md"),
                               .role = BoundArtifactRole::Created});
        const BoundArtifact c({.artifactId = QStringLiteral("a2"), .kind = QStringLiteral("csv")});
        QVERIFY(a == b);
        QVERIFY(!(a == c));
    }

    void enumTexts()
    {
        QCOMPARE(enumText(AttachmentFileType::Image), QStringLiteral("AttachmentFileType.IMAGE"));
        QCOMPARE(enumText(UploadStatus::Duplicate), QStringLiteral("UploadStatus.duplicate"));
        QCOMPARE(enumText(BoundArtifactRole::Derived), QStringLiteral("BoundArtifactRole.derived"));
    }
};

KELD_TEST(TestAttachments);
#include "tst_attachments.moc"
