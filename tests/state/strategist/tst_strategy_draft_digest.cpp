#include "support/test_registry.h"

#include "models/strategy_draft_payload_v1.h"
#include "state/strategist/strategy_draft_digest.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using Account = StrategyDraftDigest::Account;
using Bullet = StrategyDraftDigest::Bullet;

namespace {

Json subject(const char* id, Json identifiers, Json reasoning = nullptr)
{
    Json json{{"proposalId", id}, {"proposedName", id}, {"category", "PERSON"}};
    if (!identifiers.is_null()) {
        json["identifiers"] = std::move(identifiers);
    }
    if (!reasoning.is_null()) {
        json["reasoning"] = std::move(reasoning);
    }
    return json;
}

Json decision(const char* id, qint64 minutes, Json actions = Json::array(), Json boundTo = nullptr,
              Json reasoning = nullptr)
{
    Json json{{"proposalId", id},
              {"name", id},
              {"templateKey", "watch"},
              {"actions", std::move(actions)},
              {"cadence", {{"requested", "hourly"}, {"clampedMinutes", minutes}}}};
    if (!boundTo.is_null()) {
        json["boundTo"] = std::move(boundTo);
    }
    if (!reasoning.is_null()) {
        json["reasoning"] = std::move(reasoning);
    }
    return json;
}

StrategyDraftPayloadV1 draft(Json subjects, Json decisions = Json::array(),
                             Json routines = Json::array(), Json goalSummary = nullptr)
{
    Json json{{"narrative", "Steady growth."},
              {"conversationId", "c-1"},
              {"subjects", std::move(subjects)},
              {"decisions", std::move(decisions)},
              {"routines", std::move(routines)}};
    if (!goalSummary.is_null()) {
        json["goalSummary"] = std::move(goalSummary);
    }
    auto read = StrategyDraftPayloadV1::fromJson(json);
    if (!read) {
        qFatal("fixture draft does not read");
    }
    return *read;
}

QString repeated(const QString& piece, int count)
{
    QString out;
    for (int i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

} // namespace

class TestStrategyDraftDigest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void accountsSkipBlanksAndNonTextAndKeepPlatformOrder()
    {
        const auto d = draft(Json::array(
            {subject("s1", {{"website", "  example.org  "},
                            {"twitter", Json::array({"wren", "   ", 7})},
                            {"instagram", "not read"}}),
             subject("s2", {{"linkedin", "wren"}, {"twitter", "wren"}}), subject("s3", nullptr)}));
        // Within a subject the platforms go twitter, linkedin, youtube, website; repeats stay.
        const QList<Account> expected{{"wren", "twitter"},
                                      {"example.org", "website"},
                                      {"wren", "twitter"},
                                      {"wren", "linkedin"}};
        QCOMPARE(StrategyDraftDigest::allAccounts(d), expected);
        QCOMPARE(StrategyDraftDigest::displayHandle("twitter", "wren"), QStringLiteral("@wren"));
        QCOMPARE(StrategyDraftDigest::displayHandle("linkedin", "wren"), QStringLiteral("@wren"));
        QCOMPARE(StrategyDraftDigest::displayHandle("website", "example.org"),
                 QStringLiteral("example.org"));
    }

    void topicsAreASetInFirstSeenOrder()
    {
        const auto d = draft(
            Json::array({subject("s1", {{"keywords", Json::array({"sourdough", " rye ", ""})}}),
                         subject("s2", {{"keywords", "sourdough"}})}),
            Json::array(
                {decision("d1", 0, Json::array(),
                          Json::array({"keyword: rye", "keyword:levain", "keywords:x", "Keyword:y",
                                       "keyword:  ", "account:z", "no colon"})),
                 decision("d2", 0, Json::array(), Json::array({"keyword:crumb:open"}))}));
        QCOMPARE(StrategyDraftDigest::allTopics(d),
                 (QStringList{"sourdough", "rye", "levain", "crumb:open"}));
    }

    void reasoningIsTheFirstNonBlankOne()
    {
        const auto d = draft(
            Json::array({subject("s1", Json::object(), "   "),
                         subject("s2", Json::object(), "  They post daily. ")}),
            Json::array({decision("d1", 0, Json::array(), nullptr, ""),
                         decision("d2", 0, Json::array(), nullptr, "Topics lead to sales.")}));
        QCOMPARE(StrategyDraftDigest::accountsReasoning(d),
                 std::optional<QString>(QStringLiteral("They post daily.")));
        QCOMPARE(StrategyDraftDigest::topicsReasoning(d),
                 std::optional<QString>(QStringLiteral("Topics lead to sales.")));
        const auto none = draft(Json::array({subject("s1", Json::object())}));
        QCOMPARE(StrategyDraftDigest::accountsReasoning(none), std::nullopt);
        QCOMPARE(StrategyDraftDigest::topicsReasoning(none), std::nullopt);
    }

    void minimumCadenceIgnoresZeros_data()
    {
        QTest::addColumn<QList<qint64>>("minutes");
        QTest::addColumn<qint64>("least");
        QTest::newRow("zeros are unknown, not the minimum")
            << QList<qint64>{0, 30, 1440} << qint64(30);
        QTest::newRow("only zeros") << QList<qint64>{0, 0} << qint64(0);
        QTest::newRow("no decisions") << QList<qint64>{} << qint64(0);
    }

    void minimumCadenceIgnoresZeros()
    {
        QFETCH(QList<qint64>, minutes);
        QFETCH(qint64, least);
        Json decisions = Json::array();
        for (qint64 m : minutes) {
            decisions.push_back(decision("d", m));
        }
        QCOMPARE(StrategyDraftDigest::minCadenceMinutes(draft(Json::array(), decisions)), least);
    }

    void cadenceWords_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("words");
        QTest::newRow("1") << qint64(1) << "in near real-time";
        QTest::newRow("5 is still real-time") << qint64(5) << "in near real-time";
        QTest::newRow("6") << qint64(6) << "every hour";
        QTest::newRow("60") << qint64(60) << "every hour";
        QTest::newRow("61") << qint64(61) << "every few hours";
        QTest::newRow("240") << qint64(240) << "every few hours";
        QTest::newRow("241") << qint64(241) << "every day";
        QTest::newRow("1440") << qint64(1440) << "every day";
        QTest::newRow("1441") << qint64(1441) << "every week";
        QTest::newRow("10080") << qint64(10080) << "every week";
        QTest::newRow("10081") << qint64(10081) << "occasionally";
    }

    void cadenceWords()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, words);
        QCOMPARE(StrategyDraftDigest::cadenceWords(minutes), words);
    }

    void checkedWords_data()
    {
        QTest::addColumn<bool>("accounts");
        QTest::addColumn<bool>("topics");
        QTest::addColumn<QString>("words");
        QTest::newRow("both") << true << true << "these accounts and topics";
        QTest::newRow("accounts only") << true << false << "these accounts";
        QTest::newRow("topics only") << false << true << "these topics";
        QTest::newRow("neither") << false << false << "these for you";
    }

    void checkedWords()
    {
        QFETCH(bool, accounts);
        QFETCH(bool, topics);
        QFETCH(QString, words);
        QCOMPARE(StrategyDraftDigest::checkedWords(accounts, topics), words);
    }

    void actionSummary_data()
    {
        QTest::addColumn<QString>("prose");
        QTest::addColumn<QString>("title");
        const QString first23 = QStringLiteral("Reply to every new post");
        QTest::newRow("full stop at 23 cuts") << first23 + ". Then log it in the sheet." << first23;
        QTest::newRow("dash cuts")
            << QStringLiteral("Draft a reply \u2014 keep it short") << "Draft a reply";
        QTest::newRow("comma at 20 does not cut")
            << QStringLiteral("Reply to new posters, thanking them")
            << "Reply to new posters, thanking them";
        const QString forty = repeated(QStringLiteral("abcd "), 8).trimmed() + u'x';
        QTest::newRow("comma at 40 cuts") << forty + QStringLiteral(", and more words") << forty;
        QTest::newRow("full stop at 0 does not cut")
            << QStringLiteral(". leading stop") << ". leading stop";
        QTest::newRow("surrounding blanks are trimmed")
            << QStringLiteral("  Short one  ") << "Short one";
        const QString ninety = repeated(QStringLiteral("a"), 90);
        QTest::newRow("90 characters stay whole") << ninety << ninety;
        const QString long120 = repeated(QStringLiteral("abcdefghi "), 12);
        QTest::newRow("120 characters become 87 and an ellipsis")
            << long120 << long120.left(87).trimmed() + QStringLiteral("\u2026");
        QTest::newRow("blank") << QStringLiteral("   ") << "";
    }

    void actionSummary()
    {
        QFETCH(QString, prose);
        QFETCH(QString, title);
        QCOMPARE(StrategyDraftDigest::actionSummary(prose), title);
    }

    void bulletsNumberActionsThenRoutines()
    {
        const QString longProse = QStringLiteral("Reply to every new post. Then log it.");
        const auto d = draft(
            Json::array(),
            Json::array({decision("d1", 60,
                                  Json::array({{{"prose", longProse.toStdString()}},
                                               {{"prose", "Send a weekly digest"}}})),
                         decision("d2", 60, Json::array({{{"prose", "Flag complaints"}}}))}),
            Json::array({{{"routineType", "Morning brief"},
                          {"description", "A short summary at 8."},
                          {"cadence", " Daily "}},
                         {{"routineType", "Weekly recap"}, {"description", "  "}, {"cadence", ""}},
                         {{"routineType", "Same"}, {"description", "Same"}, {"cadence", "x"}}}));
        const QList<Bullet> expected{
            {0, "Reply to every new post", longProse, std::nullopt, true},
            {1, "Send a weekly digest", "Send a weekly digest", std::nullopt, false},
            {2, "Flag complaints", "Flag complaints", std::nullopt, false},
            {3, "Morning brief", "A short summary at 8.", QStringLiteral("Daily"), true},
            {4, "Weekly recap", "Weekly recap", std::nullopt, false},
            {5, "Same", "Same", QStringLiteral("x"), false},
        };
        QCOMPARE(StrategyDraftDigest::bullets(d), expected);
    }

    void heroTitle_data()
    {
        QTest::addColumn<QByteArray>("summary");
        QTest::addColumn<QString>("title");
        QTest::newRow("absent") << QByteArray("null") << "A plan I would put in motion";
        QTest::newRow("blank") << QByteArray("\"  \"") << "A plan I would put in motion";
        QTest::newRow("trimmed") << QByteArray("\" Grow the bakery \"") << "Grow the bakery";
    }

    void heroTitle()
    {
        QFETCH(QByteArray, summary);
        QFETCH(QString, title);
        const auto d =
            draft(Json::array(), Json::array(), Json::array(), Json::parse(summary.toStdString()));
        QCOMPARE(StrategyDraftDigest::heroTitle(d), title);
    }
};

KELD_TEST(TestStrategyDraftDigest);
#include "tst_strategy_draft_digest.moc"
