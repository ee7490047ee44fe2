#include "support/await_task.h"
#include "support/test_registry.h"

#include "services/stores/hive_bootstrap.h"
#include "services/stores/key_value_box.h"
#include "services/stores/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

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
};

KELD_TEST(TestOwnerOnlyFiles);
#include "tst_owner_only_files.moc"
