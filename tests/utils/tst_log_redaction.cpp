#include "support/test_registry.h"

#include "utils/log_redaction.h"

#include <QTest>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

// Structures `levels` deep, the leaf text counted as the last level:
// {"l1": {"l2": ... {"l<levels - 1>": "leaf"}}} and [[ ... ["leaf"]]].
ordered_json nestedMaps(int levels)
{
    ordered_json value = "leaf";
    for (int level = levels - 1; level >= 1; --level) {
        ordered_json map = ordered_json::object();
        map["l" + std::to_string(level)] = value;
        value = map;
    }
    return value;
}

ordered_json nestedLists(int levels)
{
    ordered_json value = "leaf";
    for (int level = 1; level < levels; ++level) {
        value = ordered_json::array({value});
    }
    return value;
}

} // namespace

class TestLogRedaction final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void redactSensitive_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("token mentioned without a value")
            << QStringLiteral("the token expired, please sign in")
            << QStringLiteral("the token expired, please sign in");
        QTest::newRow("quoted value with comma and brace masked whole")
            << QStringLiteral(R"({"password":"a,b}c","user":"bob"})")
            << QStringLiteral(R"({"password":***,"user":"bob"})");
        QTest::newRow("escaped quote inside the value")
            << QStringLiteral(R"({"client_secret": "x\"y, z", "n": 1})")
            << QStringLiteral(R"({"client_secret": ***, "n": 1})");
        QTest::newRow("single quotes")
            << QStringLiteral("{'api_key': 'k,1'}") << QStringLiteral("{'api_key': ***}");
        QTest::newRow("query string masked to the next comma")
            << QStringLiteral("GET https://x.test/cb?code=abc&state=xyz&next=%2F, done")
            << QStringLiteral("GET https://x.test/cb?code=***, done");
        QTest::newRow("signed storage addresses lose their signature")
            << QStringLiteral(
                   "GET https://files.example/b/x.pdf?X-Amz-Date=20261217&X-Amz-Signature=ab12 - "
                   "403")
            << QStringLiteral(
                   "GET https://files.example/b/x.pdf?X-Amz-Date=20261217&X-Amz-Signature=***");
        QTest::newRow("shared-access signature")
            << QStringLiteral("GET https://acct.example/c/x.mp4?sv=2024&se=2026-12-18&sig=Zm9v%3D")
            << QStringLiteral("GET https://acct.example/c/x.mp4?sv=2024&se=2026-12-18&sig=***");
        QTest::newRow("a word that only contains the letters is left alone")
            << QStringLiteral("signed in; design=flat") << QStringLiteral("signed in; design=flat");
        QTest::newRow("bare value ends at closing bracket")
            << QStringLiteral("[otp=123456]") << QStringLiteral("[otp=***]");
        QTest::newRow("bare value ends at line end")
            << QStringLiteral("refresh_token=abc.def\nnext line")
            << QStringLiteral("refresh_token=***\nnext line");
        QTest::newRow("several pairs")
            << QStringLiteral("password=hunter2, accessToken: t1, keep=1")
            << QStringLiteral("password=***, accessToken: ***, keep=1");
        QTest::newRow("case ignored")
            << QStringLiteral("Authorization: Bearer abc") << QStringLiteral("Authorization: ***");
        QTest::newRow("exact name Code masked")
            << QStringLiteral("Code: 4711") << QStringLiteral("Code: ***");
        QTest::newRow("error_code not masked") << QStringLiteral(R"({"error_code": "E42"})")
                                               << QStringLiteral(R"({"error_code": "E42"})");
        QTest::newRow("exact name inside a word not masked")
            << QStringLiteral("barcode=123, xotp: 5") << QStringLiteral("barcode=123, xotp: 5");
        QTest::newRow("fragment inside a longer name")
            << QStringLiteral("myTokenValue = 9") << QStringLiteral("myTokenValue = ***");
        QTest::newRow("verification key") << QStringLiteral(R"({"verificationKey":"vk"})")
                                          << QStringLiteral(R"({"verificationKey":***})");
        QTest::newRow("state key")
            << QStringLiteral("stateKey=s1&x=2") << QStringLiteral("stateKey=***");
        QTest::newRow("signing and json keys") << QStringLiteral("signing_key: a, jsonKey: b")
                                               << QStringLiteral("signing_key: ***, jsonKey: ***");
        QTest::newRow("api key header")
            << QStringLiteral("headers {X-Api-Key: k-41f9, X-Brand: quobel}")
            << QStringLiteral("headers {X-Api-Key: ***, X-Brand: quobel}");
        QTest::newRow("api key in a query")
            << QStringLiteral("GET https://api.example/v1/items?x-api-key=k-41f9&page=2, 200")
            << QStringLiteral("GET https://api.example/v1/items?x-api-key=***, 200");
        QTest::newRow("api key member") << QStringLiteral(R"({"x-api-key":"k-41f9","n":1})")
                                        << QStringLiteral(R"({"x-api-key":***,"n":1})");
        QTest::newRow("session cookie") << QStringLiteral("Cookie: session=9f8e7d6c; theme=dark")
                                        << QStringLiteral("Cookie: session=***");
        QTest::newRow("session in a query")
            << QStringLiteral("GET /callback?session=9f8e7d6c&next=%2F, 302")
            << QStringLiteral("GET /callback?session=***, 302");
        QTest::newRow("session member") << QStringLiteral(R"({"session": "9f8e7d6c", "n": 1})")
                                        << QStringLiteral(R"({"session": ***, "n": 1})");
        QTest::newRow("session in prose stays")
            << QStringLiteral("the session expired; Session started: {id: s-1}")
            << QStringLiteral("the session expired; Session started: {id: s-1}");
        QTest::newRow("session before a colon in prose stays")
            << QStringLiteral("[AuthService] minimal user payload; hydrating via session: 401")
            << QStringLiteral("[AuthService] minimal user payload; hydrating via session: 401");
        QTest::newRow("names that only begin with session stay")
            << QStringLiteral("sessions=3, sessionCount: 4")
            << QStringLiteral("sessions=3, sessionCount: 4");
        QTest::newRow("api hash member") << QStringLiteral(R"({"apiId":123,"apiHash":"a1b2c3d4"})")
                                         << QStringLiteral(R"({"apiId":123,"apiHash":***})");
        QTest::newRow("api hash in a query")
            << QStringLiteral("POST /auth?api_id=123&api_hash=a1b2c3d4")
            << QStringLiteral("POST /auth?api_id=123&api_hash=***");
        QTest::newRow("AWS access key id in prose")
            << QStringLiteral("using key AKIAIOSFODNN7EXAMPLE for uploads")
            << QStringLiteral("using key *** for uploads");
        QTest::newRow("AWS temporary key id in a member")
            << QStringLiteral(R"({"keyId":"ASIAQWERTYUIOPASDFGH"})")
            << QStringLiteral(R"({"keyId":"***"})");
        QTest::newRow("AWS-like words that are no key id stay")
            << QStringLiteral("AKIAIOSFODNN7EXAMPL, xAKIAIOSFODNN7EXAMPLE, ASIA markets")
            << QStringLiteral("AKIAIOSFODNN7EXAMPL, xAKIAIOSFODNN7EXAMPLE, ASIA markets");
    }

    void redactSensitive()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::redactSensitive(text), expected);
    }

    // Console and log lines as the program writes them, each hiding a credential somewhere.
    void hostileLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("kept");

        const QString jwt = QStringLiteral(
            "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1LTEiLCJleHAiOjE3MDAwMDAwMDB9.c2lnLW5hdHVyZV8x");
        QTest::newRow("new password member")
            << QStringLiteral(R"(PATCH /auth/password {"newPassword":"pw-9","email":"a@b.c"})")
            << QStringLiteral(R"(PATCH /auth/password {"newPassword":***,"email":"a@b.c"})");
        QTest::newRow("one-time code member") << QStringLiteral(R"(verify {"otp":"604182"})")
                                              << QStringLiteral(R"(verify {"otp":***})");
        QTest::newRow("verification key pair")
            << QStringLiteral("[Setup] verificationKey=vk-77, step 2")
            << QStringLiteral("[Setup] verificationKey=***, step 2");
        QTest::newRow("bearer value in prose")
            << QStringLiteral("retrying GET /me with Bearer abc.def-123= after 401")
            << QStringLiteral("retrying GET /me with Bearer *** after 401");
        QTest::newRow("lower-case bearer")
            << QStringLiteral("sent bearer tok_55/x+y") << QStringLiteral("sent bearer ***");
        QTest::newRow("JWT in free text")
            << QStringLiteral("socket opened for ") + jwt + QStringLiteral(" today")
            << QStringLiteral("socket opened for *** today");
        QTest::newRow("JWT as a path segment")
            << QStringLiteral("GET /ws/") + jwt + QStringLiteral("/join")
            << QStringLiteral("GET /ws/***/join");
        QTest::newRow("unsigned JWT")
            << QStringLiteral("token eyJhbGciOiJub25lIn0.eyJzdWIiOiIxIn0. accepted")
            << QStringLiteral("token *** accepted");
        QTest::newRow("raw reply body with a token pair")
            << QStringLiteral(R"([Upload] reply: {"access_token":"a1","refresh_token": "r1",)"
                              R"("expires_in":86400})")
            << QStringLiteral(R"([Upload] reply: {"access_token":***,"refresh_token": ***,)"
                              R"("expires_in":86400})");
        QTest::newRow("token query parameter, rest of the run masked")
            << QStringLiteral("[WS] connect wss://ai.example.com/ws?token=") + jwt +
                   QStringLiteral("&room=7")
            << QStringLiteral("[WS] connect wss://ai.example.com/ws?token=***");
        QTest::newRow("authorization header with its scheme")
            << QStringLiteral("headers {Authorization: Bearer abc.def, X-Brand: quobel}")
            << QStringLiteral("headers {Authorization: ***, X-Brand: quobel}");
        QTest::newRow("code in a callback address")
            << QStringLiteral("callback quobel://oauth?status=success&code=c-41")
            << QStringLiteral("callback quobel://oauth?status=success&code=***");
        QTest::newRow("upper-case name")
            << QStringLiteral("PASSWORD=s3cret") << QStringLiteral("PASSWORD=***");
        // Caseless matching folds the Kelvin sign to k and the long s to s.
        QTest::newRow("a name spelt with letters that fold to its own")
            << QStringLiteral("to\u212Aen: abc, Pa\u017F\u017Fword=xyz")
            << QStringLiteral("to\u212Aen: ***, Pa\u017F\u017Fword=***");
        QTest::newRow("a name holding token is masked, prose about tokens stays")
            << QStringLiteral("tokens left: 3, mytoken=abc")
            << QStringLiteral("tokens left: 3, mytoken=***");
        QTest::newRow("api key, session and AWS key in one request line")
            << QStringLiteral(
                   "[HTTP] GET https://s3.example/b?X-Api-Key=k1 key=AKIAIOSFODNN7EXAMPLE")
            << QStringLiteral("[HTTP] GET https://s3.example/b?X-Api-Key=***");
        QTest::newRow("AWS key id after a plain name")
            << QStringLiteral("[Setup] access key id AKIAIOSFODNN7EXAMPLE saved, session=abc")
            << QStringLiteral("[Setup] access key id *** saved, session=***");
        QTest::newRow("addresses and ids stay")
            << QStringLiteral("[AUTH] signed in as ana@example.com (user u-1), GET /me 200")
            << QStringLiteral("[AUTH] signed in as ana@example.com (user u-1), GET /me 200");
    }

    void hostileLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, kept);
        QCOMPARE(::redactSensitive(line), kept);
        // Lines may be redacted twice (recorded, then shown): the second pass changes nothing.
        QCOMPARE(::redactSensitive(kept), kept);
    }

    void redactData_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");

        QTest::newRow("absent value") << QStringLiteral("null") << QString();
        QTest::newRow("refresh_token member")
            << QStringLiteral(R"({"refresh_token":"r1","user":"bob"})")
            << QStringLiteral("{refresh_token: ***, user: bob}");
        QTest::newRow("error code kept, Code masked")
            << QStringLiteral(R"({"error_code":"E1","Code":"123456","otp":7})")
            << QStringLiteral("{error_code: E1, Code: ***, otp: ***}");
        QTest::newRow("sensitive member with a map value")
            << QStringLiteral(R"({"credentials":{"user":"u","pw":"p"},"ok":true})")
            << QStringLiteral("{credentials: ***, ok: true}");
        QTest::newRow("api key, api hash and session members")
            << QStringLiteral(R"({"X-API-KEY":"k","api_hash":"h","session":"s","sessions":2})")
            << QStringLiteral("{X-API-KEY: ***, api_hash: ***, session: ***, sessions: 2}");
        QTest::newRow("key order kept")
            << QStringLiteral(R"({"b":1,"a":2})") << QStringLiteral("{b: 1, a: 2}");
        QTest::newRow("list of plain values") << QStringLiteral(R"([1, 2.5, 5.0, true, null, "x"])")
                                              << QStringLiteral("[1, 2.5, 5.0, true, null, x]");
        QTest::newRow("texts inside are redacted")
            << QStringLiteral(R"({"note":"retry with token=abc","items":["password: p"]})")
            << QStringLiteral("{note: retry with token=***, items: [password: ***]}");
        QTest::newRow("empty containers")
            << QStringLiteral(R"({"m":{},"l":[]})") << QStringLiteral("{m: {}, l: []}");
        QTest::newRow("top-level text")
            << QStringLiteral(R"("secret=s")") << QStringLiteral("secret=***");
    }

    void redactData()
    {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        QCOMPARE(::redactData(ordered_json::parse(json.toStdString())), expected);
    }

    void deepNestingIsCut_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("levels");
        QTest::addColumn<QString>("expected");
        QTest::newRow("maps 9 levels shown whole")
            << 0 << 9 << QStringLiteral("{l1: {l2: {l3: {l4: {l5: {l6: {l7: {l8: leaf}}}}}}}}");
        QTest::newRow("maps 10 levels: tenth shows ...")
            << 0 << 10
            << QStringLiteral("{l1: {l2: {l3: {l4: {l5: {l6: {l7: {l8: {l9: ...}}}}}}}}}");
        QTest::newRow("lists 10 levels: tenth shows ...")
            << 1 << 10 << QStringLiteral("[[[[[[[[[...]]]]]]]]]");
    }

    void deepNestingIsCut()
    {
        QFETCH(int, kind);
        QFETCH(int, levels);
        QFETCH(QString, expected);
        QCOMPARE(::redactData(kind == 0 ? nestedMaps(levels) : nestedLists(levels)), expected);
    }
};

KELD_TEST(TestLogRedaction);
#include "tst_log_redaction.moc"
