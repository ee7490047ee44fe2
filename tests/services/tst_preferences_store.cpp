#include "support/test_registry.h"

#include "tst_auth_service_env.h"

#include "services/rest/auth/auth_service.h"
#include "utils/clock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <memory>

#include <sys/stat.h>

using namespace AuthTest;

namespace {

void writePreferencesFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readPreferencesFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every write replaces the file with a new one, so an unchanged inode means no write happened.
ino_t inodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

class TestPreferencesStore final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        const QDateTime local(QDate(2024, 5, 1), QTime(10, 20, 30), Qt::LocalTime);
        const qint64 now = local.toMSecsSinceEpoch() * 1000;
        Clock::setOverride([now] { return now; });
        m_env = std::make_unique<AuthEnv>();
        m_path = m_env->dir.filePath(QStringLiteral("prefs.json"));
    }

    void cleanup()
    {
        m_env.reset();
        Clock::setOverride({});
    }

    void damagedFileIsKeptAsideAndDefaultsGoOn_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::newRow("cut off mid-write")
            << QByteArray("{\"theme_mode\":\"dark\",\"fss_v10_migrated\":tr");
        QTest::newRow("not an object") << QByteArray("[1, 2, 3]");
        QTest::newRow("bytes that are no text") << QByteArray::fromHex("00fffe7b01");
    }

    void damagedFileIsKeptAsideAndDefaultsGoOn()
    {
        QFETCH(QByteArray, damaged);
        writePreferencesFile(m_path, damaged);

        PreferencesStore::instance().reloadFrom(m_path);

        const QString aside = m_path + QStringLiteral(".corrupt-20240501-102030");
        QCOMPARE(readPreferencesFile(aside), damaged);
        QVERIFY(!PreferencesStore::instance().getString(QStringLiteral("theme_mode")));
        QCOMPARE(PreferencesStore::instance().getBool(QStringLiteral("fss_v10_migrated")),
                 std::optional(true));
        // The defaults reached the disk: the next start finds a sound file.
        PreferencesStore::instance().reloadFrom(m_path);
        QCOMPARE(PreferencesStore::instance().getBool(QStringLiteral("fss_v10_migrated")),
                 std::optional(true));
        QVERIFY(QFileInfo::exists(aside));
        QVERIFY(m_env->everything().contains(
            QStringLiteral("[Preferences] damaged preferences file kept as "
                           "prefs.json.corrupt-20240501-102030; going on with defaults")));
    }

    void secondDamageOnTheSameSecondKeepsBoth()
    {
        writePreferencesFile(m_path, "first{");
        PreferencesStore::instance().reloadFrom(m_path);
        writePreferencesFile(m_path, "second{");
        PreferencesStore::instance().reloadFrom(m_path);
        QCOMPARE(readPreferencesFile(m_path + QStringLiteral(".corrupt-20240501-102030")),
                 QByteArray("first{"));
        QCOMPARE(readPreferencesFile(m_path + QStringLiteral(".corrupt-20240501-102030-2")),
                 QByteArray("second{"));
    }

    void damagedFileKeepsTheStoredSignIn()
    {
        m_env->putSecure(QStringLiteral("access_token"), kAccess);
        m_env->putSecure(QStringLiteral("refresh_token"), kRefresh);
        m_env->putSecure(QStringLiteral("token_expires_at"), QStringLiteral("99999999999999"));
        writePreferencesFile(m_path, "{\"user_data\":\"{\\\"id\\\":\\\"u-1\\\"}");
        PreferencesStore::instance().reloadFrom(m_path);
        m_env->service.on("GET", "/user/profile", FakeService::Reply::json(userJson("u-7")));
        AuthService auth;

        AUTH_AWAIT(settle(auth.initialize()));

        // Signed in again from the kept token, without asking the user.
        QVERIFY(auth.currentUser());
        QCOMPARE(auth.currentUser()->id(), QStringLiteral("u-7"));
        QCOMPARE(m_env->secure(QStringLiteral("access_token")), std::optional(kAccess));
        QCOMPARE(m_env->secure(QStringLiteral("refresh_token")), std::optional(kRefresh));
        QVERIFY(!m_env->logFile().contains(
            QStringLiteral("One-time secure store migration: starting")));
        QVERIFY2(m_env->leakedSecrets().isEmpty(), qPrintable(m_env->leakedSecrets().join(',')));
    }

    // A staged value rides on the next write and costs no write of its own; saveStaged() writes
    // it only when nothing else has.
    void stagedValueReachesTheDiskWithTheNextWrite()
    {
        auto& prefs = PreferencesStore::instance();
        prefs.reloadFrom(m_path);
        QVERIFY(prefs.setString(QStringLiteral("theme_mode"), QStringLiteral("dark")));

        prefs.stageBool(QStringLiteral("fss_v10_migrated"), true);
        QCOMPARE(prefs.getBool(QStringLiteral("fss_v10_migrated")), std::optional(true));
        QVERIFY(!readPreferencesFile(m_path).contains("fss_v10_migrated"));

        QVERIFY(prefs.setStringList(QStringLiteral("pending"), {QStringLiteral("access_token")}));
        const ino_t written = inodeOf(m_path);
        QVERIFY(written != 0);
        QVERIFY(prefs.saveStaged());
        QCOMPARE(inodeOf(m_path), written);
        prefs.reloadFrom(m_path);
        QCOMPARE(prefs.getBool(QStringLiteral("fss_v10_migrated")), std::optional(true));
        QCOMPARE(prefs.getStringList(QStringLiteral("pending")),
                 std::optional(QStringList{QStringLiteral("access_token")}));

        // Nothing else written: saveStaged() writes it.
        prefs.stageBool(QStringLiteral("intro_seen"), true);
        QVERIFY(prefs.saveStaged());
        QVERIFY(inodeOf(m_path) != written);
        prefs.reloadFrom(m_path);
        QCOMPARE(prefs.getBool(QStringLiteral("intro_seen")), std::optional(true));
        QCOMPARE(prefs.getString(QStringLiteral("theme_mode")),
                 std::optional(QStringLiteral("dark")));
    }

    // A change written soon is in memory at once and on the disk a moment later, without a
    // flush; a run of them leaves the last one, also when a plain write comes in between, and a
    // plain write carries the waiting one with it.
    void changeWrittenSoonReachesTheDisk()
    {
        auto& prefs = PreferencesStore::instance();
        prefs.reloadFrom(m_path);
        QVERIFY(prefs.setString(QStringLiteral("theme_mode"), QStringLiteral("dark")));

        prefs.setStringSoon(QStringLiteral("view"), QStringLiteral("provider"));
        QCOMPARE(prefs.getString(QStringLiteral("view")),
                 std::optional(QStringLiteral("provider")));
        QVERIFY(!readPreferencesFile(m_path).contains("provider"));
        QTRY_VERIFY_WITH_TIMEOUT(readPreferencesFile(m_path).contains("\"view\":\"provider\""),
                                 5000);
        prefs.reloadFrom(m_path);
        QCOMPARE(prefs.getString(QStringLiteral("view")),
                 std::optional(QStringLiteral("provider")));

        prefs.setStringSoon(QStringLiteral("view"), QStringLiteral("function"));
        QVERIFY(prefs.setBool(QStringLiteral("intro_seen"), true));
        // The plain write took the waiting change along.
        QVERIFY(readPreferencesFile(m_path).contains("\"view\":\"function\""));
        prefs.setStringSoon(QStringLiteral("view"), QStringLiteral("provider"));
        prefs.setStringSoon(QStringLiteral("view"), QStringLiteral("function"));
        prefs.setStringSoon(QStringLiteral("view"), QStringLiteral("provider"));
        QVERIFY(prefs.flush());
        QVERIFY(readPreferencesFile(m_path).contains("\"view\":\"provider\""));
        prefs.reloadFrom(m_path);
        QCOMPARE(prefs.getString(QStringLiteral("view")),
                 std::optional(QStringLiteral("provider")));
        QCOMPARE(prefs.getString(QStringLiteral("theme_mode")),
                 std::optional(QStringLiteral("dark")));
        QCOMPARE(prefs.getBool(QStringLiteral("intro_seen")), std::optional(true));
    }

    // A change still waiting when the application quits is on the disk once its event loop has
    // ended, and one waiting when the store reads another file goes to the file it was made in.
    void changeWaitingAtQuitOrReloadIsWritten()
    {
        auto& prefs = PreferencesStore::instance();
        prefs.reloadFrom(m_path);
        prefs.setStringSoon(QStringLiteral("view"), QStringLiteral("provider"));
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        QVERIFY(readPreferencesFile(m_path).contains("\"view\":\"provider\""));

        prefs.setStringSoon(QStringLiteral("view"), QStringLiteral("function"));
        const QString other = m_env->dir.filePath(QStringLiteral("other.json"));
        prefs.reloadFrom(other);
        QVERIFY(readPreferencesFile(m_path).contains("\"view\":\"function\""));
        QVERIFY(!prefs.contains(QStringLiteral("view")));
        QVERIFY(!QFileInfo::exists(other));
    }

private:
    std::unique_ptr<AuthEnv> m_env;
    QString m_path;
};

KELD_TEST(TestPreferencesStore);
#include "tst_preferences_store.moc"
