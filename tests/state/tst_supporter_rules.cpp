#include "support/test_registry.h"

#include "models/enriched_supporter.h"
#include "models/json_object.h"
#include "state/supporters/supporter_rules.h"

#include <QTest>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;
using namespace SupporterRules;

namespace {

EnrichedSupporter supporterNamed(const char* name, const char* email)
{
    return EnrichedSupporter::fromJson(
        {{"id", name}, {"supporter", {{"name", name}, {"email", email}}}});
}

Timestamp utcAt(qint64 seconds)
{
    return Timestamp::fromMicrosSinceEpoch(seconds * 1000 * 1000, true);
}

} // namespace

// The wording and small rules of the supporter screens.
class TestSupporterRules final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The slug of a pasted support link or bare slug.
    void slugs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("slug"); // empty: none
        QTest::newRow("support path, more behind") << "https://x.org/support/abc/more"
                                                   << "abc";
        QTest::newRow("supporters path, no scheme") << "supporters/abc"
                                                    << "abc";
        QTest::newRow("support path without a host") << "support/abc"
                                                     << "abc";
        QTest::newRow("only segment is support") << "https://x.org/support/"
                                                 << "support";
        QTest::newRow("one segment on any host") << "https://x.org/abc"
                                                 << "abc";
        QTest::newRow("two segments of another word") << "https://x.org/a/b"
                                                      << "";
        QTest::newRow("bare host name") << "example.com"
                                        << "";
        QTest::newRow("bare slug, blanks around") << "  abc-12  "
                                                  << "abc-12";
        QTest::newRow("encoded segment") << "https://x.org/support/a%20b"
                                         << "a b";
        QTest::newRow("blank") << "   "
                               << "";
    }
    void slugs()
    {
        QFETCH(QString, text);
        QFETCH(QString, slug);
        QCOMPARE(slugOf(text).value_or(QString()), slug);
    }

    // The category a leaders entry carries preselects a level; its label on the edit page.
    void categories_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("label");
        QTest::newRow("i lower case") << "i"
                                      << "FULL"
                                      << "Full (Office)";
        QTest::newRow("full") << "Full"
                              << "FULL"
                              << "Full (Office)";
        QTest::newRow("ii") << "ii"
                            << "REGULAR"
                            << "Regular";
        QTest::newRow("sensitive") << "sensitive"
                                   << "SENSITIVE"
                                   << "Sensitive";
        QTest::newRow("empty") << ""
                               << "REGULAR"
                               << "Regular";
        QTest::newRow("other") << "III"
                               << "REGULAR"
                               << "Regular";
    }
    void categories()
    {
        QFETCH(QString, category);
        QFETCH(QString, level);
        QFETCH(QString, label);
        QCOMPARE(levelForCategory(category), level);
        QCOMPARE(editLevelLabel(level), label);
    }

    // The stat row: from "byLevel" when there is one, else the supporters loaded.
    void counts_data()
    {
        QTest::addColumn<QByteArray>("metadata");    // empty: none
        QTest::addColumn<QList<qint64>>("expected"); // total, sensitive, regular, full
        QTest::newRow("by level") << QByteArray(
                                         R"({"byLevel":{"SENSITIVE":2,"REGULAR":3.7,"FULL":1}})")
                                  << QList<qint64>{6, 2, 3, 1};
        QTest::newRow("missing levels count 0")
            << QByteArray(R"({"byLevel":{"REGULAR":4,"OTHER":1}})") << QList<qint64>{5, 0, 4, 0};
        QTest::newRow("no map: loaded")
            << QByteArray(R"({"total":99})") << QList<qint64>{7, 0, 0, 0};
        QTest::newRow("no metadata: loaded") << QByteArray() << QList<qint64>{7, 0, 0, 0};
    }
    void counts()
    {
        QFETCH(QByteArray, metadata);
        QFETCH(QList<qint64>, expected);
        std::optional<JsonObject> meta;
        if (!metadata.isEmpty()) {
            meta = JsonObject(ordered_json::parse(metadata.toStdString()));
        }
        const LevelCounts c = levelCounts(meta, 7);
        QCOMPARE((QList<qint64>{c.total, c.sensitive, c.regular, c.full}), expected);
    }

    void tagsLabelAndSuggestions()
    {
        QCOMPARE(tagsFilterLabel({}), QStringLiteral("All tags"));
        QCOMPARE(tagsFilterLabel({QStringLiteral("press")}), QStringLiteral("press"));
        QCOMPARE(tagsFilterLabel({QStringLiteral("a"), QStringLiteral("b")}),
                 QStringLiteral("2 tags"));
        const QStringList known{QStringLiteral("Volunteer"), QStringLiteral("volunteer-lead"),
                                QStringLiteral("press")};
        QCOMPARE(tagSuggestions(known, QStringLiteral(" VOL "), {QStringLiteral("Volunteer")}),
                 QStringList{QStringLiteral("volunteer-lead")});
        QVERIFY(tagSuggestions(known, QStringLiteral("   "), {}).isEmpty());
    }

    // The local search: letter case never matters, the text is not trimmed.
    void search_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty keeps all") << "" << QStringList{"Ann Kerr", "Ravi", "Bo"};
        QTest::newRow("case") << "KERR" << QStringList{"Ann Kerr"};
        QTest::newRow("e-mail") << "@press" << QStringList{"Ravi"};
        QTest::newRow("trailing space") << "ann " << QStringList{"Ann Kerr"};
        QTest::newRow("trailing space, no match") << "bo " << QStringList{};
    }
    void search()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        const QList<EnrichedSupporter> all{supporterNamed("Ann Kerr", "ann@x.org"),
                                           supporterNamed("Ravi", "ravi@press.org"),
                                           supporterNamed("Bo", "bo@x.org")};
        QStringList found;
        for (const EnrichedSupporter& s : matchingSupporters(all, search)) {
            found.append(s.supporter().name());
        }
        QCOMPARE(found, names);
    }

    // Relative times and initials of the associates cards; the joined date of the sheet.
    void cardTexts()
    {
        const Timestamp now = utcAt(1'750'000'000);
        QCOMPARE(joinedAgo(utcAt(1'750'000'000 - 30 * 3600), now), QStringLiteral("1 days ago"));
        QCOMPARE(joinedAgo(utcAt(1'750'000'000 - 59 * 60), now), QStringLiteral("Just now"));
        QCOMPARE(joinedAgo(utcAt(1'750'000'000 - 5 * 3600), now), QStringLiteral("5 hours ago"));
        QCOMPARE(initialsOf(QStringLiteral("ann")), QStringLiteral("a"));
        QCOMPARE(initialsOf(QStringLiteral("ann  kerr lee")), QStringLiteral("ak"));
        QCOMPARE(initialsOf(QString()), QString());
        QCOMPARE(initialOf(QString()), QStringLiteral("?"));
        QCOMPARE(joinedDate(*Timestamp::parseIso8601(QStringLiteral("2025-03-05T23:30:00Z"))),
                 QStringLiteral("Mar 5, 2025"));
    }

    // QR bytes from Base64; a data URL is cut after its first comma only where asked.
    void qrDecoding()
    {
        const QString png = QString::fromLatin1(QByteArray("\x89PNG").toBase64());
        QCOMPARE(qrBytes(png, false).value_or(QByteArray()), QByteArray("\x89PNG"));
        QCOMPARE(
            qrBytes(QStringLiteral("data:image/png;base64,") + png, true).value_or(QByteArray()),
            QByteArray("\x89PNG"));
        QVERIFY(!qrBytes(QStringLiteral("data:image/png;base64,") + png, false));
        QVERIFY(!qrBytes(QStringLiteral("not*base64!"), false));
        QVERIFY(!qrBytes(QString(), true));
        QCOMPARE(statusForFilterKey(QStringLiteral("Terminated")),
                 std::optional(SupporterStatus::terminated));
        QVERIFY(!statusForFilterKey(QStringLiteral("all")));
    }

    // An error card shows the error as it came, or a plain sentence when it says nothing.
    void errorMessages_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the error") << "Network down"
                                   << "Network down";
        QTest::newRow("blanks are kept") << "  "
                                         << "  ";
        QTest::newRow("empty") << ""
                               << "Something went wrong";
    }
    void errorMessages()
    {
        QFETCH(QString, error);
        QFETCH(QString, shown);
        QCOMPARE(errorMessage(error), shown);
    }
};

KELD_TEST(TestSupporterRules);
#include "tst_supporter_rules.moc"
