#include "support/test_registry.h"

#include "utils/sha256_digest.h"

#include <QTemporaryDir>
#include <QTest>

#include <qcorotask.h>

#include <algorithm>

// The digest of known inputs, whole and in pieces, and of files.
class TestSha256Digest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void knownDigests_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("digest");
        QTest::newRow("nothing")
            << QByteArray() << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
        QTest::newRow("abc") << QByteArray("abc")
                             << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
        QTest::newRow("two blocks")
            << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
            << "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
        QTest::newRow("a million a")
            << QByteArray(1000000, 'a')
            << "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
    }

    void knownDigests()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, digest);
        Sha256Digest whole;
        whole.add(input);
        QCOMPARE(whole.hex(), digest);
        // The same bytes in uneven pieces give the same digest.
        Sha256Digest pieces;
        for (qsizetype at = 0, step = 1; at < input.size(); at += step, step = step * 3 + 1) {
            pieces.add(QByteArrayView(input).sliced(at, std::min(step, input.size() - at)));
        }
        QCOMPARE(pieces.hex(), digest);
    }

    void endsAtTheFirstHex()
    {
        Sha256Digest digest;
        digest.add("abc");
        const QString first = digest.hex();
        digest.add("more");
        QCOMPARE(digest.hex(), first);
    }

    void digestsFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("installer.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // More than one read piece.
        QVERIFY(file.write(QByteArray(3 * 1024 * 1024 + 17, 'a')) > 0);
        file.close();
        Sha256Digest expected;
        expected.add(QByteArray(3 * 1024 * 1024 + 17, 'a'));
        QCOMPARE(QCoro::waitFor(Sha256Digest::ofFile(path)), std::optional(expected.hex()));
        QCOMPARE(QCoro::waitFor(Sha256Digest::ofFile(dir.filePath(QStringLiteral("missing")))),
                 std::optional<QString>());
    }
};

KELD_TEST(TestSha256Digest);
#include "tst_sha256_digest.moc"
