#include "support/test_registry.h"

#include "services/stores/data_cache.h"
#include "services/stores/preferences_store.h"
#include "utils/clock.h"
#include "utils/shared_result.h"

#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <stdexcept>

using nlohmann::ordered_json;

namespace {

constexpr qint64 kStart = 1'700'000'000;
const QString kAbsent = QStringLiteral("<absent>");

// Collects the debug lines of the store category while alive.
class StoreLogCapture final {
public:
    StoreLogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&handle);
    }
    ~StoreLogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList lines;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (s_current && type == QtDebugMsg && context.category &&
            qstrcmp(context.category, "keld.store") == 0) {
            s_current->lines.append(text);
        }
    }
    static inline StoreLogCapture* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// A fetch that waits for open() and then answers the value or throws the error text.
class GatedFetch final {
public:
    explicit GatedFetch(ordered_json value, QString error = {})
        : m_value(std::move(value))
        , m_error(std::move(error))
    {
    }

    DataCache::Fetch function()
    {
        return [this]() -> QCoro::Task<ordered_json> {
            ++calls;
            const auto gate = m_gate;
            co_await gate.wait();
            finished = true;
            if (!m_error.isEmpty()) {
                throw std::runtime_error(m_error.toStdString());
            }
            co_return ordered_json(m_value);
        };
    }

    void open() { m_gate.complete(); }

    int calls = 0;
    bool finished = false;

private:
    ordered_json m_value;
    QString m_error;
    SharedResult<void> m_gate;
};

ordered_json cachedValue()
{
    return ordered_json{{"name", "cached"}};
}

ordered_json freshValue()
{
    return ordered_json{{"name", "fresh"}};
}

} // namespace

class TestDataCache final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
        PreferencesStore::instance().clear();
        m_now = kStart;
        Clock::setOverride([this] { return m_now * 1'000'000 + 999'999; });
    }

    void cleanup() { Clock::setOverride({}); }

    void readDecidesBetweenCacheAndFetch_data()
    {
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<qint64>("age"); // -1: no "_data_time" value
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("servedFromCache");

        QTest::newRow("first read without entry fetches") << false << qint64(-1) << false << false;
        QTest::newRow("299 s of 300 is fresh") << true << qint64(299) << false << true;
        QTest::newRow("300 s of 300 is stale") << true << qint64(300) << false << false;
        QTest::newRow("forceRefresh ignores a fresh entry") << true << qint64(0) << true << false;
        QTest::newRow("missing _data_time is refetched") << true << qint64(-1) << false << false;
        QTest::newRow("missing _data is refetched") << false << qint64(10) << false << false;
    }

    void readDecidesBetweenCacheAndFetch()
    {
        QFETCH(bool, hasData);
        QFETCH(qint64, age);
        QFETCH(bool, force);
        QFETCH(bool, servedFromCache);

        auto& prefs = PreferencesStore::instance();
        if (hasData) {
            prefs.setString(QStringLiteral("profile_data"),
                            QString::fromStdString(cachedValue().dump()));
        }
        if (age >= 0) {
            prefs.setInt(QStringLiteral("profile_data_time"), kStart - age);
        }

        GatedFetch fetch(freshValue());
        std::optional<ordered_json> result;
        auto reader = [&]() -> QCoro::Task<void> {
            result = co_await DataCache::getOrFetch(
                300, fetch.function(), QStringLiteral("profile"), DataCache::Kind::Object, force);
        };
        reader();

        // A cached answer does not wait for the fetch; a miss does.
        QCOMPARE(result.has_value(), servedFromCache);
        QCOMPARE(fetch.calls, 1);
        m_now += 5;
        fetch.open();
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value() && fetch.finished, 2000);
        QCOMPARE(text(*result), text(servedFromCache ? cachedValue() : freshValue()));

        // Either way the fetched value is stored with the time it arrived.
        QCOMPARE(storedText(QStringLiteral("profile")), text(freshValue()));
        QCOMPARE(storedTime(QStringLiteral("profile")), kStart + 5);
    }

    void cachedNullCountsAsAbsent()
    {
        auto& prefs = PreferencesStore::instance();
        prefs.setString(QStringLiteral("profile_data"), QStringLiteral("null"));
        prefs.setInt(QStringLiteral("profile_data_time"), kStart);
        GatedFetch fetch(freshValue());
        std::optional<ordered_json> result;
        auto reader = [&]() -> QCoro::Task<void> {
            result = co_await DataCache::getOrFetch(
                300, fetch.function(), QStringLiteral("profile"), DataCache::Kind::Object);
        };
        reader();
        QVERIFY(!result);
        fetch.open();
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 2000);
        QCOMPARE(text(*result), text(freshValue()));
    }

    void backgroundRefresh_data()
    {
        QTest::addColumn<int>("kind");        // DataCache::Kind
        QTest::addColumn<QString>("cached");  // JSON text
        QTest::addColumn<QString>("fetched"); // JSON text; empty: the fetch fails
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<qint64>("timeAfter");
        QTest::addColumn<QStringList>("log");

        const int object = int(DataCache::Kind::Object);
        const QString cached = QStringLiteral(R"({"name":"cached"})");
        QTest::newRow("different value is stored")
            << object << cached << QStringLiteral(R"({"name":"fresh"})")
            << QStringLiteral(R"({"name":"fresh"})") << kStart + 5 << QStringList();
        QTest::newRow("equal map is stored again and renews the time")
            << object << cached << cached << cached << kStart + 5 << QStringList();
        QTest::newRow("equal list is stored again and renews the time")
            << int(DataCache::Kind::Array) << QStringLiteral("[1,2]") << QStringLiteral("[1,2]")
            << QStringLiteral("[1,2]") << kStart + 5 << QStringList();
        QTest::newRow("equal text is not rewritten")
            << int(DataCache::Kind::String) << QStringLiteral("\"a\"") << QStringLiteral("\"a\"")
            << QStringLiteral("\"a\"") << kStart - 10 << QStringList();
        QTest::newRow("equal number is not rewritten")
            << int(DataCache::Kind::Number) << QStringLiteral("5") << QStringLiteral("5")
            << QStringLiteral("5") << kStart - 10 << QStringList();
        QTest::newRow("different number is stored")
            << int(DataCache::Kind::Number) << QStringLiteral("5") << QStringLiteral("6")
            << QStringLiteral("6") << kStart + 5 << QStringList();
        QTest::newRow("failure leaves the entry and logs once")
            << object << cached << QString() << cached << kStart - 10
            << QStringList{QStringLiteral("[DataCache] Background fetch failed: offline")};
        QTest::newRow("value of another kind is only logged")
            << object << cached << QStringLiteral("[1,2]") << cached << kStart - 10
            << QStringList{QStringLiteral("[DataCache] Background fetch failed: DataCache: "
                                          "fetched value of \"profile\" is not an object")};
    }

    void backgroundRefresh()
    {
        QFETCH(int, kind);
        QFETCH(QString, cached);
        QFETCH(QString, fetched);
        QFETCH(QString, storedAfter);
        QFETCH(qint64, timeAfter);
        QFETCH(QStringList, log);

        auto& prefs = PreferencesStore::instance();
        prefs.setString(QStringLiteral("profile_data"), cached);
        prefs.setInt(QStringLiteral("profile_data_time"), kStart - 10);

        StoreLogCapture capture;
        GatedFetch fetch(fetched.isEmpty() ? ordered_json()
                                           : ordered_json::parse(fetched.toStdString()),
                         fetched.isEmpty() ? QStringLiteral("offline") : QString());
        std::optional<ordered_json> result;
        auto reader = [&]() -> QCoro::Task<void> {
            result =
                co_await DataCache::getOrFetch(300, fetch.function(), QStringLiteral("profile"),
                                               static_cast<DataCache::Kind>(kind));
        };
        reader();
        QVERIFY(result);
        QCOMPARE(text(*result), cached);
        m_now += 5;
        fetch.open();
        QTRY_VERIFY_WITH_TIMEOUT(fetch.finished, 2000);
        QCOMPARE(storedText(QStringLiteral("profile")), storedAfter);
        QCOMPARE(storedTime(QStringLiteral("profile")), timeAfter);
        QCOMPARE(capture.lines, log);
    }

    void entryReadOftenStaysFresh()
    {
        // Read every 200 s with a time-to-live of 300: each read refreshes the stored time, so
        // the entry never goes stale and no read waits for the service.
        auto& prefs = PreferencesStore::instance();
        prefs.setString(QStringLiteral("team_members_raw_data"),
                        QString::fromStdString(cachedValue().dump()));
        prefs.setInt(QStringLiteral("team_members_raw_data_time"), kStart);
        for (int read = 0; read < 3; ++read) {
            m_now += 200;
            GatedFetch fetch(cachedValue());
            std::optional<ordered_json> result;
            auto reader = [&]() -> QCoro::Task<void> {
                result = co_await DataCache::getOrFetch(300, fetch.function(),
                                                        QStringLiteral("team_members_raw"),
                                                        DataCache::Kind::Object);
            };
            reader();
            QVERIFY2(result, qPrintable(QStringLiteral("read %1 waited").arg(read)));
            fetch.open();
            QTRY_VERIFY_WITH_TIMEOUT(fetch.finished, 2000);
            QCOMPARE(storedTime(QStringLiteral("team_members_raw")), m_now);
        }
    }

    void missFailureReachesCallerAndStoresNothing()
    {
        GatedFetch fetch(ordered_json(), QStringLiteral("HTTP 503"));
        QString error;
        auto reader = [&]() -> QCoro::Task<void> {
            try {
                co_await DataCache::getOrFetch(300, fetch.function(), QStringLiteral("profile"),
                                               DataCache::Kind::Object);
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
        };
        reader();
        fetch.open();
        QTRY_COMPARE_WITH_TIMEOUT(error, QStringLiteral("HTTP 503"), 2000);
        QCOMPARE(PreferencesStore::instance().keys(), QStringList());
    }

    void wrongShapeFails_data()
    {
        QTest::addColumn<QString>("cachedText"); // empty: no entry
        QTest::addColumn<QString>("fetchedText");
        QTest::addColumn<bool>("fetchRuns");

        QTest::newRow("cached text that does not decode")
            << QStringLiteral("{\"name\":") << QStringLiteral("{}") << false;
        QTest::newRow("cached list where an object is asked")
            << QStringLiteral("[1]") << QStringLiteral("{}") << false;
        QTest::newRow("fetched text where an object is asked")
            << QString() << QStringLiteral("\"text\"") << true;
    }

    void wrongShapeFails()
    {
        QFETCH(QString, cachedText);
        QFETCH(QString, fetchedText);
        QFETCH(bool, fetchRuns);

        auto& prefs = PreferencesStore::instance();
        if (!cachedText.isEmpty()) {
            prefs.setString(QStringLiteral("profile_data"), cachedText);
            prefs.setInt(QStringLiteral("profile_data_time"), kStart);
        }
        GatedFetch fetch(ordered_json::parse(fetchedText.toStdString()));
        fetch.open();
        bool failed = false;
        auto reader = [&]() -> QCoro::Task<void> {
            try {
                co_await DataCache::getOrFetch(300, fetch.function(), QStringLiteral("profile"),
                                               DataCache::Kind::Object);
            } catch (const std::exception&) {
                failed = true;
            }
        };
        reader();
        QTRY_VERIFY_WITH_TIMEOUT(failed, 2000);
        QCOMPARE(fetch.calls, fetchRuns ? 1 : 0);
        QCOMPARE(storedText(QStringLiteral("profile")),
                 cachedText.isEmpty() ? kAbsent : cachedText);
    }

    void clearRemovesBothValuesOfOneEntry()
    {
        auto& prefs = PreferencesStore::instance();
        seedEntry(QStringLiteral("profile"));
        seedEntry(QStringLiteral("user_prompts"));
        DataCache::clear(QStringLiteral("profile"));
        QCOMPARE(prefs.keys(), (QStringList{QStringLiteral("user_prompts_data"),
                                            QStringLiteral("user_prompts_data_time")}));
    }

    void clearAllKeepsUserDataAndForeignKeys()
    {
        auto& prefs = PreferencesStore::instance();
        prefs.setString(QStringLiteral("user_data"), QStringLiteral(R"({"id":"u1"})"));
        prefs.setString(QStringLiteral("theme_mode"), QStringLiteral("dark"));
        prefs.setString(QStringLiteral("metadata"), QStringLiteral("kept"));
        seedEntry(QStringLiteral("profile"));
        seedEntry(QStringLiteral("team_tasks_7"));
        StoreLogCapture capture;
        DataCache::clearAll();
        QCOMPARE(prefs.keys(),
                 (QStringList{QStringLiteral("user_data"), QStringLiteral("theme_mode"),
                              QStringLiteral("metadata")}));
        QCOMPARE(capture.lines, QStringList{QStringLiteral("[DataCache] Cleared 4 cache entries")});
    }

    void clearByPrefix_data()
    {
        QTest::addColumn<QStringList>("seeded"); // entry keys; "~K" seeds only K's "_data_time"
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QStringList>("log");

        QTest::newRow("one team-task entry")
            << QStringList{QStringLiteral("team_tasks_7"), QStringLiteral("profile")}
            << QStringLiteral("team_tasks_")
            << QStringList{QStringLiteral("profile_data"), QStringLiteral("profile_data_time")}
            << QStringList{
                   QStringLiteral("[DataCache] Cleared 1 entries with prefix \"team_tasks_\"")};
        QTest::newRow("no matching entry logs nothing")
            << QStringList{QStringLiteral("profile")} << QStringLiteral("all_user_tasks::")
            << QStringList{QStringLiteral("profile_data"), QStringLiteral("profile_data_time")}
            << QStringList();
        QTest::newRow("orphan _data_time is not found")
            << QStringList{QStringLiteral("~team_tasks_9")} << QStringLiteral("team_tasks_")
            << QStringList{QStringLiteral("team_tasks_9_data_time")} << QStringList();
    }

    void clearByPrefix()
    {
        QFETCH(QStringList, seeded);
        QFETCH(QString, prefix);
        QFETCH(QStringList, remaining);
        QFETCH(QStringList, log);

        for (const auto& key : seeded) {
            if (key.startsWith(QLatin1Char('~'))) {
                PreferencesStore::instance().setInt(key.mid(1) + QStringLiteral("_data_time"),
                                                    kStart);
            } else {
                seedEntry(key);
            }
        }
        StoreLogCapture capture;
        DataCache::clearByPrefix(prefix);
        QCOMPARE(PreferencesStore::instance().keys(), remaining);
        QCOMPARE(capture.lines, log);
    }

    void refreshAfterClearDoesNotWriteBack_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("written");

        QTest::newRow("clear of the entry") << QStringLiteral("clear") << false;
        QTest::newRow("clearAll") << QStringLiteral("clearAll") << false;
        QTest::newRow("clearByPrefix of the entry") << QStringLiteral("prefix") << false;
        QTest::newRow("clear of another entry") << QStringLiteral("other") << true;
    }

    void refreshAfterClearDoesNotWriteBack()
    {
        QFETCH(QString, operation);
        QFETCH(bool, written);

        seedEntry(QStringLiteral("team_tasks_7"));
        GatedFetch fetch(freshValue());
        std::optional<ordered_json> result;
        auto reader = [&]() -> QCoro::Task<void> {
            result = co_await DataCache::getOrFetch(
                300, fetch.function(), QStringLiteral("team_tasks_7"), DataCache::Kind::Object);
        };
        reader();
        QVERIFY(result);
        QCOMPARE(text(*result), text(cachedValue()));

        if (operation == QLatin1String("clear")) {
            DataCache::clear(QStringLiteral("team_tasks_7"));
        } else if (operation == QLatin1String("clearAll")) {
            DataCache::clearAll();
        } else if (operation == QLatin1String("prefix")) {
            DataCache::clearByPrefix(QStringLiteral("team_tasks_"));
        } else {
            DataCache::clear(QStringLiteral("profile"));
        }
        fetch.open();
        QTRY_VERIFY_WITH_TIMEOUT(fetch.finished, 2000);
        QCOMPARE(storedText(QStringLiteral("team_tasks_7")),
                 written ? text(freshValue()) : kAbsent);
    }

private:
    static QString text(const ordered_json& value) { return QString::fromStdString(value.dump()); }

    static QString storedText(const QString& key)
    {
        return PreferencesStore::instance()
            .getString(key + QStringLiteral("_data"))
            .value_or(kAbsent);
    }

    static qint64 storedTime(const QString& key)
    {
        return PreferencesStore::instance().getInt(key + QStringLiteral("_data_time")).value_or(-1);
    }

    void seedEntry(const QString& key)
    {
        auto& prefs = PreferencesStore::instance();
        prefs.setString(key + QStringLiteral("_data"),
                        QString::fromStdString(cachedValue().dump()));
        prefs.setInt(key + QStringLiteral("_data_time"), kStart);
    }

    QTemporaryDir m_dir;
    qint64 m_now = kStart;
};

KELD_TEST(TestDataCache);
#include "tst_data_cache.moc"
