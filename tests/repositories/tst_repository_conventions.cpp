#include "support/test_registry.h"
#include "tst_repository_support.h"

#include "services/net/dio_client.h"
#include "services/net/repository_conventions.h"
#include "services/net/repository_exception.h"
#include "utils/json_read.h"

#include <QTest>

#include <memory>

using namespace RepositoryTest;

namespace {

enum class Rule { status, successFlag, lenient, ok, okOnly, unwrapped };

// "no success", "payload <json>" or "fails".
QString outcomeOf(Rule rule, const Json& body)
{
    using C = RepositoryConventions;
    try {
        std::optional<Json> payload;
        switch (rule) {
        case Rule::status:
            payload = C::statusEnvelope(body);
            break;
        case Rule::successFlag:
            payload = C::successFlag(body);
            break;
        case Rule::lenient:
            payload = C::lenientEnvelope(body);
            break;
        case Rule::ok:
            payload = C::okEnvelope(body);
            break;
        case Rule::okOnly:
            payload = C::okEnvelope(body, C::OkStatuses::okOnly);
            break;
        case Rule::unwrapped:
            payload = C::unwrappedPayload(body);
            break;
        }
        return payload ? QStringLiteral("payload ") + dumpOf(*payload)
                       : QStringLiteral("no success");
    } catch (const JsonReadError&) {
        return QStringLiteral("fails");
    }
}

Json parsedOf(const char* text)
{
    return text ? Json::parse(text) : Json();
}

} // namespace

class TestRepositoryConventions final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsReplyRules_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");

        const auto row = [](const char* name, Rule rule, const char* body, const char* outcome) {
            QTest::newRow(name) << static_cast<int>(rule) << QByteArray(body) << outcome;
        };
        row("status: success gives data", Rule::status, R"({"status":"success","data":{"a":1}})",
            R"(payload {"a":1})");
        row("status: success without data gives null", Rule::status, R"({"status":"success"})",
            "payload null");
        row("status: other status", Rule::status, R"({"status":"ok","data":1})", "no success");
        row("status: success flag is not read", Rule::status, R"({"success":true})", "no success");
        row("status: no body", Rule::status, nullptr, "no success");
        row("status: a list body fails", Rule::status, "[1]", "fails");
        row("status: a text body fails", Rule::status, R"("done")", "fails");
        row("flag: true gives data", Rule::successFlag, R"({"success":true,"data":[1]})",
            "payload [1]");
        row("flag: the text true is not true", Rule::successFlag, R"({"success":"true"})",
            "no success");
        row("flag: a list body fails", Rule::successFlag, "[]", "fails");
        row("lenient: data alone", Rule::lenient, R"({"data":[1]})", "payload [1]");
        row("lenient: success without data gives the body", Rule::lenient, R"({"success":true})",
            R"(payload {"success":true})");
        row("lenient: status success, data null gives the body", Rule::lenient,
            R"({"status":"success","data":null})", R"(payload {"status":"success","data":null})");
        row("lenient: none of the three", Rule::lenient, R"({"success":false})", "no success");
        row("lenient: no body", Rule::lenient, nullptr, "no success");
        row("lenient: a list body fails", Rule::lenient, "[]", "fails");
        row("ok: ok", Rule::ok, R"({"status":"ok","data":{"a":1}})", R"(payload {"a":1})");
        row("ok: success", Rule::ok, R"({"status":"success","data":{}})", "payload {}");
        row("ok: data no object fails", Rule::ok, R"({"status":"ok","data":[1]})", "fails");
        row("ok: a list body is no success", Rule::ok, "[]", "no success");
        row("ok only: success is no success", Rule::okOnly, R"({"status":"success","data":{}})",
            "no success");
        row("unwrapped: data object", Rule::unwrapped, R"({"data":{"a":1},"b":2})",
            R"(payload {"a":1})");
        row("unwrapped: data no object gives the body", Rule::unwrapped, R"({"data":[1]})",
            R"(payload {"data":[1]})");
        row("unwrapped: a list gives an empty object", Rule::unwrapped, "[1]", "payload {}");
        row("unwrapped: no body gives an empty object", Rule::unwrapped, nullptr, "payload {}");
    }
    void readsReplyRules()
    {
        QFETCH(int, rule);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        const Json json = parsedOf(body.isEmpty() ? nullptr : body.constData());

        QCOMPARE(outcomeOf(static_cast<Rule>(rule), json), outcome);
    }

    void makesPathSegments_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("segment");

        QTest::newRow("slash and blank") << "a/b c"
                                         << "a%2Fb%20c";
        QTest::newRow("query and fragment marks") << "x?y#z&w"
                                                  << "x%3Fy%23z%26w";
        QTest::newRow("percent sign") << "50%"
                                      << "50%25";
        QTest::newRow("unreserved kept") << "Ab-9._~"
                                         << "Ab-9._~";
        QTest::newRow("dots inside kept") << "a..b"
                                          << "a..b";
        QTest::newRow("non-ASCII as UTF-8") << QStringLiteral("é") << "%C3%A9";
        QTest::newRow("empty refused") << ""
                                       << "refused";
        QTest::newRow("dot refused") << "."
                                     << "refused";
        QTest::newRow("dot-dot refused") << ".."
                                         << "refused";
    }
    void makesPathSegments()
    {
        QFETCH(QString, id);
        QFETCH(QString, segment);
        QString made;
        try {
            made = RepositoryConventions::pathSegment(id);
        } catch (const RepositoryException& error) {
            QCOMPARE(error.text(), QStringLiteral("Exception: Not a usable id for a request path"));
            made = QStringLiteral("refused");
        }
        QCOMPARE(made, segment);
    }

    void buildsPageQueries_data()
    {
        QTest::addColumn<std::optional<QString>>("search");
        QTest::addColumn<QStringList>("pairs");

        QTest::newRow("no search") << std::optional<QString>() << QStringList{"page=2", "limit=10"};
        QTest::newRow("empty search")
            << std::optional<QString>(QString()) << QStringList{"page=2", "limit=10"};
        QTest::newRow("blanks kept") << std::optional<QString>(QStringLiteral("  a "))
                                     << QStringList{"page=2", "limit=10", "search=  a "};
    }
    void buildsPageQueries()
    {
        QFETCH(std::optional<QString>, search);
        QFETCH(QStringList, pairs);
        QStringList made;
        for (const auto& [key, value] :
             RepositoryConventions::pageQuery(PaginationParams{.page = 2, .limit = 10}, search)) {
            made.append(key + u'=' + value);
        }
        QCOMPARE(made, pairs);
    }

    void makesTheEmptyPage()
    {
        const auto page =
            RepositoryConventions::emptyPage<int>(PaginationParams{.page = 4, .limit = 7});
        QVERIFY(page.isEmpty());
        QVERIFY(!page.metadata());
        QCOMPARE(page.pagination(), PaginationMeta({.page = 4,
                                                    .limit = 7,
                                                    .total = 0,
                                                    .totalPages = 0,
                                                    .hasNext = false,
                                                    .hasPrevious = false}));
    }

    void ignoresBodiesOfSuccesses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("completes");

        QTest::newRow("204 without a body") << 204 << QByteArray() << true;
        QTest::newRow("200 with malformed JSON") << 200 << QByteArray("{\"a\":") << true;
        QTest::newRow("200 with a list") << 200 << QByteArray("[1]") << true;
        QTest::newRow("404 raises") << 404 << QByteArray() << false;
        QTest::newRow("500 with malformed JSON raises") << 500 << QByteArray("{") << false;
    }
    void ignoresBodiesOfSuccesses()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, completes);
        RepositoryTestHost host;
        QVERIFY(host.isListening());
        host.fake.on("DELETE", "/things/1", replyOf(status, body, "application/json"));

        const auto error = errorOf(RepositoryConventions::sendIgnoringBody(
            DioClient::instance(), HttpRequest::del(QStringLiteral("/things/1"))));

        QCOMPARE(!error.has_value(), completes);
    }

    void writesFailureLines()
    {
        QCOMPARE(RepositoryConventions::errorText(
                     RepositoryException(QStringLiteral("Bulk action failed"))),
                 QStringLiteral("Exception: Bulk action failed"));
        QCOMPARE(RepositoryConventions::errorText(
                     JsonReadError(JsonReadError::Kind::Type, QStringLiteral("id"),
                                   QStringLiteral("required text is missing"))),
                 QStringLiteral("JsonReadError: id: required text is missing"));
    }
};

KELD_TEST(TestRepositoryConventions);
#include "tst_repository_conventions.moc"
