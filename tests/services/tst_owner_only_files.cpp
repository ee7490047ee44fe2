#include "support/await_task.h"
#include "support/test_registry.h"

#include "services/stores/hive_bootstrap.h"
#include "services/stores/key_value_box.h"
#include "services/stores/preferences_store.h"
#include "utils/owner_only_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The permission bits as the file system has them; -1 when the path is missing.
int ooMode(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return -1;
    }
    return int(info.st_mode & 07777);
}

void ooWrite(const QString& path, const QByteArray& bytes, int mode)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

} // namespace

// The user's own data is the user's alone, under the common umask 022 too: the preferences
// file (the signed-in user's record, cached replies, drafts) and the key-value boxes are 0600
// in 0700 folders, and what an older version left open is narrowed.
class TestOwnerOnlyFiles final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    mode_t m_umask = 0;
    QString m_preferences;

private Q_SLOTS:
    void initTestCase() { m_preferences = PreferencesStore::instance().filePath(); }

    void init()
    {
        m_umask = ::umask(022);
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void cleanup()
    {
        PreferencesStore::instance().reloadFrom(m_preferences);
        HiveBootstrap::setDocumentsFolderForTesting({});
        HiveBootstrap::resetForTesting();
        m_dir.reset();
        ::umask(m_umask);
    }

    void preferencesAreTheUsersAlone()
    {
        const QString folder = m_dir->filePath(u"data/app"_s);
        const QString path = folder + u"/preferences.json"_s;
        PreferencesStore& store = PreferencesStore::instance();
        store.reloadFrom(path);
        QVERIFY(store.setString(u"draft"_s, u"a private draft"_s));
        QCOMPARE(ooMode(folder), 0700);
        QCOMPARE(ooMode(path), 0600);
        // Every later write keeps it so.
        QVERIFY(store.setString(u"draft"_s, u"another"_s));
        QCOMPARE(ooMode(path), 0600);

        // A file an older version left readable is narrowed as soon as it is read.
        const QString old = m_dir->filePath(u"old.json"_s);
        ooWrite(old, R"({"user":"record"})", 0644);
        store.reloadFrom(old);
        QCOMPARE(store.getString(u"user"_s), std::optional<QString>(u"record"_s));
        QCOMPARE(ooMode(old), 0600);
    }

    void boxesAreTheUsersAlone()
    {
        const QString documents = m_dir->filePath(u"Documents"_s);
        QVERIFY(QDir().mkpath(documents));
        // A legacy box beside the documents, readable by all, as an older version wrote it.
        {
            KeyValueBox legacy;
            QVERIFY(legacy.open(documents, u"widget_cache"_s));
            QVERIFY(legacy.putString(u"k"_s, u"cached reply"_s));
        }
        const QString legacyFile = documents + u'/' + KeyValueBox::fileNameFor(u"widget_cache"_s);
        QCOMPARE(::chmod(QFile::encodeName(legacyFile).constData(), 0644), 0);
        HiveBootstrap::setDocumentsFolderForTesting(documents);
        HiveBootstrap::resetForTesting();
        TestAwait::awaitTask(HiveBootstrap::ensureInitialized());
        const QString home = HiveBootstrap::dataFolder();
        QCOMPARE(ooMode(home), 0700);
        const QString migrated = home + u'/' + KeyValueBox::fileNameFor(u"widget_cache"_s);
        QCOMPARE(ooMode(migrated), 0600);

        KeyValueBox box;
        QVERIFY(box.open(home, u"dismissed_widgets"_s));
        QVERIFY(box.putString(u"card"_s, u"dismissed"_s));
        const QString file = home + u'/' + KeyValueBox::fileNameFor(u"dismissed_widgets"_s);
        QCOMPARE(ooMode(file), 0600);
        // The journal files SQLite makes beside it follow the file.
        QCOMPARE(ooMode(file + u"-wal"_s), 0600);
        QCOMPARE(ooMode(file + u"-shm"_s), 0600);
        box.close();

        // A data folder an older version made open to all is narrowed at the next start.
        QCOMPARE(::chmod(QFile::encodeName(home).constData(), 0755), 0);
        HiveBootstrap::resetForTesting();
        TestAwait::awaitTask(HiveBootstrap::ensureInitialized());
        QCOMPARE(ooMode(home), 0700);
    }

    // A small file that another account may have placed in a shared folder is read only when
    // it is a regular file of this user's, within the cap; a pipe, a link, a folder or another
    // account's file gives nothing at once (a pipe opened for reading would wait for a writer).
    void readsOnlyAPlainFileOfTheUsers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("read");
        QTest::newRow("plain file of the user's") << "plain" << true;
        QTest::newRow("empty file") << "empty" << true;
        QTest::newRow("at the cap") << "cap" << true;
        QTest::newRow("over the cap") << "over" << false;
        QTest::newRow("pipe") << "fifo" << false;
        QTest::newRow("link to a plain file") << "link" << false;
        QTest::newRow("link to a pipe") << "link-fifo" << false;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("another account's file") << "foreign" << false;
    }
    void readsOnlyAPlainFileOfTheUsers()
    {
        QFETCH(QString, kind);
        QFETCH(bool, read);
        constexpr qint64 cap = 16;
        const QString path = m_dir->filePath(u"marker.json"_s);
        const QString plain = m_dir->filePath(u"plain.json"_s);
        const QString fifo = m_dir->filePath(u"pipe"_s);
        ooWrite(plain, "{\"reason\": 1}", 0600);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QByteArray expected = "{\"reason\": 1}";
        if (kind == u"plain"_s) {
            ooWrite(path, expected, 0600);
        } else if (kind == u"empty"_s) {
            expected.clear();
            ooWrite(path, expected, 0600);
        } else if (kind == u"cap"_s) {
            expected = QByteArray(cap, 'x');
            ooWrite(path, expected, 0600);
        } else if (kind == u"over"_s) {
            ooWrite(path, QByteArray(cap + 1, 'x'), 0600);
        } else if (kind == u"fifo"_s) {
            QVERIFY(QFile::rename(fifo, path));
        } else if (kind == u"link"_s) {
            QVERIFY(QFile::link(plain, path));
        } else if (kind == u"link-fifo"_s) {
            QVERIFY(QFile::link(fifo, path));
        } else if (kind == u"folder"_s) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == u"foreign"_s) {
            if (::geteuid() != 0) {
                QSKIP("only the superuser can give a file to another account");
            }
            ooWrite(path, expected, 0644);
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        }
        const std::optional<QByteArray> bytes = OwnerOnlyFiles::readOwnRegularFile(path, cap);
        QCOMPARE(bytes.has_value(), read);
        if (read) {
            QCOMPARE(*bytes, expected);
        }
    }
};

KELD_TEST(TestOwnerOnlyFiles);
#include "tst_owner_only_files.moc"
