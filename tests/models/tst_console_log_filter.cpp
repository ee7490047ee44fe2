#include "support/test_registry.h"

#include "models/console_log_filter.h"

#include <QDateTime>
#include <QTest>

namespace {

Timestamp at(int h, int m, int s, int ms)
{
    return Timestamp::fromQDateTime(QDateTime(QDate(2026, 3, 1), QTime(h, m, s, ms)));
}

QList<ConsoleLogEntry> everyLevel()
{
    return {
        ConsoleLogEntry(QStringLiteral("socket frame"), LogLevel::debug, at(9, 5, 3, 0)),
        ConsoleLogEntry(QStringLiteral("[Messaging] accounts: 2"), LogLevel::info, at(9, 5, 3, 7)),
        ConsoleLogEntry(QStringLiteral("disk low"), LogLevel::warning, at(9, 5, 4, 0)),
        ConsoleLogEntry(QStringLiteral("store broken"), LogLevel::error, at(13, 0, 0, 120)),
        ConsoleLogEntry(QStringLiteral("ws?token=abc"), LogLevel::info, at(23, 59, 59, 999)),
    };
}

QStringList entryTexts(const QList<ConsoleLogEntry>& entries)
{
    QStringList out;
    for (const auto& entry : entries) {
        out.append(entry.message());
    }
    return out;
}

} // namespace

class TestConsoleLogFilter final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filters_data()
    {
        const QString masked = QStringLiteral("ws?token=***");
        QTest::addColumn<std::optional<LogLevel>>("minimum");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("ALL shows every line, credentials masked")
            << std::optional<LogLevel>() << QString()
            << QStringList{"socket frame", "[Messaging] accounts: 2", "disk low", "store broken",
                           masked};
        QTest::newRow("INF hides debug lines")
            << std::optional<LogLevel>(LogLevel::info) << QString()
            << QStringList{"[Messaging] accounts: 2", "disk low", "store broken", masked};
        QTest::newRow("WRN shows warnings and errors")
            << std::optional<LogLevel>(LogLevel::warning) << QString()
            << QStringList{"disk low", "store broken"};
        QTest::newRow("ERR shows errors only")
            << std::optional<LogLevel>(LogLevel::error) << QString() << QStringList{"store broken"};
        QTest::newRow("lower-case text matches the bracketed tag")
            << std::optional<LogLevel>() << QStringLiteral("messaging")
            << QStringList{"[Messaging] accounts: 2"};
        QTest::newRow("text is a plain substring, not a pattern")
            << std::optional<LogLevel>() << QStringLiteral("[m")
            << QStringList{"[Messaging] accounts: 2"};
        QTest::newRow("the hidden token cannot be searched for")
            << std::optional<LogLevel>() << QStringLiteral("abc") << QStringList{};
        QTest::newRow("both filters apply")
            << std::optional<LogLevel>(LogLevel::warning) << QStringLiteral("BROKEN")
            << QStringList{"store broken"};
    }

    void filters()
    {
        QFETCH(std::optional<LogLevel>, minimum);
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        QCOMPARE(entryTexts(ConsoleLogFilter::apply(everyLevel(), minimum, text)), shown);
    }

    void copyTextJoinsTheVisibleLines()
    {
        const auto visible = ConsoleLogFilter::apply(everyLevel(), std::nullopt, QString());
        QCOMPARE(ConsoleLogFilter::copyText(visible),
                 QStringLiteral("09:05:03.000 [DBG] socket frame\n"
                                "09:05:03.007 [INF] [Messaging] accounts: 2\n"
                                "09:05:04.000 [WRN] disk low\n"
                                "13:00:00.120 [ERR] store broken\n"
                                "23:59:59.999 [INF] ws?token=***"));
        QCOMPARE(ConsoleLogFilter::copyText({}), QString());
    }

    void copyHidesEveryCredential_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("secret");
        QTest::newRow("new password") << R"(body {"newPassword":"pw-SECRET-1"})"
                                      << "pw-SECRET-1";
        QTest::newRow("one-time code") << "verify otp=SECRET-604182"
                                       << "SECRET-604182";
        QTest::newRow("verification key") << R"({"verificationKey": "vk-SECRET"})"
                                          << "vk-SECRET";
        QTest::newRow("bearer in prose") << "resent with Bearer SECRET.abc"
                                         << "SECRET.abc";
        QTest::newRow("JWT in prose") << "opened eyJhbGciOiJIUzI1NiJ9.eyJTRUNSRVQiOjF9.U0VDUkVU now"
                                      << "eyJhbGciOiJIUzI1NiJ9.eyJTRUNSRVQiOjF9.U0VDUkVU";
    }

    void copyHidesEveryCredential()
    {
        QFETCH(QString, line);
        QFETCH(QString, secret);
        const QList<ConsoleLogEntry> entries{
            ConsoleLogEntry(line, LogLevel::info, at(10, 0, 0, 0))};
        const auto visible = ConsoleLogFilter::apply(entries, std::nullopt, QString());
        QCOMPARE(visible.size(), 1);
        const QString copied = ConsoleLogFilter::copyText(visible);
        QVERIFY2(!copied.contains(secret), qPrintable(copied));
        QVERIFY(copied.contains(QStringLiteral("***")));
    }

    void levelLooks()
    {
        QCOMPARE(ConsoleLogFilter::levelLabel(LogLevel::warning), QStringLiteral("WRN"));
        QCOMPARE(ConsoleLogFilter::levelLabel(LogLevel::debug), QStringLiteral("DBG"));
    }
};

KELD_TEST(TestConsoleLogFilter);
#include "tst_console_log_filter.moc"
