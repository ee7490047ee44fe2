#include "support/test_registry.h"

#include "services/net/dio_exception.h"
#include "services/net/translate_error.h"
#include "services/rest/analytics/translate_ads_mutation_error.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <stdexcept>

using nlohmann::ordered_json;

namespace {

const QString kErrorTranslationAbsent = QStringLiteral("<absent>");
constexpr int kNoResponse = -1;

QByteArray bodyText(const ordered_json& body)
{
    return QByteArray::fromStdString(body.dump());
}

// A failure of the HTTP client as it reaches a screen. status kNoResponse: no reply at all; an
// empty body text: a reply without a body.
DioException httpFailure(DioExceptionType type, int status, const QByteArray& body,
                         const QString& message = QStringLiteral("The service answered"))
{
    std::optional<HttpResponse> response;
    if (status != kNoResponse) {
        ordered_json data =
            body.isEmpty() ? ordered_json() : ordered_json::parse(body.toStdString());
        response.emplace(status, QList<std::pair<QByteArray, QByteArray>>{}, body, std::move(data));
    }
    return DioException(type, HttpRequest::get(QStringLiteral("/goals")), std::move(response),
                        message);
}

std::optional<QString> optionalText(const QString& text)
{
    if (text == kErrorTranslationAbsent) {
        return std::nullopt;
    }
    return text;
}

const QString kReconnectGoogle =
    QStringLiteral("Reconnect Google Ads and I'll pick up right where I left off.");
const QString kOnMyEnd =
    QStringLiteral("Something went wrong on my end. Give it a moment and try again.");
const QString kBusy = QStringLiteral("We've hit a busy patch. Give it a moment and try again.");
const QString kPleaseRetry = QStringLiteral("Something went wrong. Please try again.");

} // namespace

class TestErrorTranslation final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void httpFailures_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("whatFailed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<FriendlyErrorCta>("cta");
        QTest::addColumn<QString>("provider");

        const int bad = int(DioExceptionType::badResponse);
        const QString doc = QStringLiteral("open this document");
        const QString docTitle = QStringLiteral("I had trouble loading open this document");
        const QString plain = QStringLiteral("Something went wrong");
        const QString tooLong =
            QStringLiteral("That took too long to come back. Check your connection and try again.");

        for (const auto type : {DioExceptionType::connectionTimeout, DioExceptionType::sendTimeout,
                                DioExceptionType::receiveTimeout}) {
            QTest::addRow("%s", qPrintable(dioExceptionTypeName(type)))
                << int(type) << kNoResponse << QByteArray() << doc << docTitle << tooLong
                << FriendlyErrorCta::retry << kErrorTranslationAbsent;
        }
        QTest::newRow("bad certificate")
            << int(DioExceptionType::badCertificate) << kNoResponse << QByteArray()
            << kErrorTranslationAbsent << plain
            << QStringLiteral("I couldn't make a safe connection just now. Try again in a moment.")
            << FriendlyErrorCta::retry << kErrorTranslationAbsent;
        QTest::newRow("cancelled wins over its response")
            << int(DioExceptionType::cancel) << 401 << bodyText({{"message", "Token expired"}})
            << kErrorTranslationAbsent << plain
            << QStringLiteral(
                   "That got cancelled before it finished. Try again when you are ready.")
            << FriendlyErrorCta::retry << kErrorTranslationAbsent;
        QTest::newRow("connection error")
            << int(DioExceptionType::connectionError) << kNoResponse << QByteArray()
            << kErrorTranslationAbsent << plain
            << QStringLiteral(
                   "I couldn't get through just now. Check your connection and try again in a "
                   "moment.")
            << FriendlyErrorCta::retry << kErrorTranslationAbsent;

        QTest::newRow("401 message trimmed")
            << bad << 401 << bodyText({{"message", "  Your login ended.  "}}) << doc
            << QStringLiteral("Please sign in again") << QStringLiteral("Your login ended.")
            << FriendlyErrorCta::signIn << kErrorTranslationAbsent;
        QTest::newRow("401 blank message falls back to error")
            << bad << 401 << bodyText({{"message", "   "}, {"error", "Session revoked"}})
            << kErrorTranslationAbsent << QStringLiteral("Please sign in again")
            << QStringLiteral("Session revoked") << FriendlyErrorCta::signIn
            << kErrorTranslationAbsent;
        QTest::newRow("401 without detail")
            << bad << 401 << QByteArray() << kErrorTranslationAbsent
            << QStringLiteral("Please sign in again")
            << QStringLiteral(
                   "Your session has timed out. Sign in again to pick up where you left off.")
            << FriendlyErrorCta::signIn << kErrorTranslationAbsent;
        QTest::newRow("403 fixed title ignores whatFailed")
            << bad << 403 << QByteArray() << doc << QStringLiteral("You don't have access to this")
            << QStringLiteral(
                   "This isn't available on your account. If that seems wrong, let the team know.")
            << FriendlyErrorCta::none << kErrorTranslationAbsent;
        QTest::newRow("404 detail wins")
            << bad << 404 << bodyText({{"message", "That goal was archived."}}) << doc << docTitle
            << QStringLiteral("That goal was archived.") << FriendlyErrorCta::none
            << kErrorTranslationAbsent;
        QTest::newRow("404 without detail")
            << bad << 404 << QByteArray() << kErrorTranslationAbsent << plain
            << QStringLiteral("I couldn't find that. It may have been moved or removed.")
            << FriendlyErrorCta::none << kErrorTranslationAbsent;
        QTest::newRow("409 without body") << bad << 409 << QByteArray() << kErrorTranslationAbsent
                                          << plain << QStringLiteral("That already exists.")
                                          << FriendlyErrorCta::none << kErrorTranslationAbsent;
        QTest::newRow("429 without detail")
            << bad << 429 << QByteArray() << kErrorTranslationAbsent << plain << kBusy
            << FriendlyErrorCta::retry << kErrorTranslationAbsent;
        QTest::newRow("503 ignores the body's message")
            << bad << 503 << bodyText({{"message", "upstream pool exhausted"}})
            << kErrorTranslationAbsent << plain << kOnMyEnd << FriendlyErrorCta::retry
            << kErrorTranslationAbsent;
        QTest::newRow("418 without detail")
            << bad << 418 << QByteArray() << kErrorTranslationAbsent << plain << kPleaseRetry
            << FriendlyErrorCta::retry << kErrorTranslationAbsent;
        QTest::newRow("400 error text")
            << bad << 400 << bodyText({{"error", "Name is required"}}) << kErrorTranslationAbsent
            << plain << QStringLiteral("Name is required") << FriendlyErrorCta::retry
            << kErrorTranslationAbsent;
        QTest::newRow("bad response without status")
            << bad << kNoResponse << QByteArray() << kErrorTranslationAbsent << plain
            << kPleaseRetry << FriendlyErrorCta::retry << kErrorTranslationAbsent;
        QTest::newRow("unknown kind reads the reply like a bad response")
            << int(DioExceptionType::unknown) << 200 << bodyText("not json at all")
            << kErrorTranslationAbsent << plain << kPleaseRetry << FriendlyErrorCta::retry
            << kErrorTranslationAbsent;

        QTest::newRow("token revoked names the provider")
            << bad << 403 << bodyText({{"code", "TOKEN_REVOKED"}, {"provider", "google_ads"}})
            << doc << QStringLiteral("I lost my connection to Google Ads") << kReconnectGoogle
            << FriendlyErrorCta::reconnect << QStringLiteral("google_ads");
        QTest::newRow("oauth expired without provider")
            << bad << 401 << bodyText({{"code", "OAUTH_EXPIRED"}}) << kErrorTranslationAbsent
            << QStringLiteral("I lost my connection to that account")
            << QStringLiteral("Reconnect that account and I'll pick up right where I left off.")
            << FriendlyErrorCta::reconnect << kErrorTranslationAbsent;
        QTest::newRow("provider in camel case keeps its inner capitals")
            << bad << 400
            << bodyText({{"code", "OAUTH_NOT_FOUND"}, {"provider", "linkedinCommunity"}})
            << kErrorTranslationAbsent
            << QStringLiteral("I lost my connection to LinkedinCommunity")
            << QStringLiteral(
                   "Reconnect LinkedinCommunity and I'll pick up right where I left off.")
            << FriendlyErrorCta::reconnect << QStringLiteral("linkedinCommunity");
        QTest::newRow("provider of dashes only stays as it came")
            << bad << 400 << bodyText({{"code", "TOKEN_EXPIRED"}, {"provider", "--"}})
            << kErrorTranslationAbsent << QStringLiteral("I lost my connection to --")
            << QStringLiteral("Reconnect -- and I'll pick up right where I left off.")
            << FriendlyErrorCta::reconnect << QStringLiteral("--");
        QTest::newRow("code compared with case")
            << bad << 409 << bodyText({{"code", "token_revoked"}, {"provider", "google"}})
            << kErrorTranslationAbsent << plain << QStringLiteral("That already exists.")
            << FriendlyErrorCta::none << kErrorTranslationAbsent;
        QTest::newRow("rate limited on a 400")
            << bad << 400 << bodyText({{"code", "RATE_LIMITED"}}) << kErrorTranslationAbsent
            << plain << kBusy << FriendlyErrorCta::retry << kErrorTranslationAbsent;
        QTest::newRow("rate limited detail wins")
            << bad << 503
            << bodyText({{"code", "RATE_LIMITED"}, {"message", "Slow down a little."}})
            << kErrorTranslationAbsent << plain << QStringLiteral("Slow down a little.")
            << FriendlyErrorCta::retry << kErrorTranslationAbsent;
        QTest::newRow("list body reads as nothing")
            << bad << 404 << bodyText(ordered_json::array({"message", "x"}))
            << kErrorTranslationAbsent << plain
            << QStringLiteral("I couldn't find that. It may have been moved or removed.")
            << FriendlyErrorCta::none << kErrorTranslationAbsent;
        QTest::newRow("number where text is expected")
            << bad << 409 << bodyText({{"message", 42}, {"code", 7}}) << kErrorTranslationAbsent
            << plain << QStringLiteral("That already exists.") << FriendlyErrorCta::none
            << kErrorTranslationAbsent;
    }

    void httpFailures()
    {
        QFETCH(int, type);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, whatFailed);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(FriendlyErrorCta, cta);
        QFETCH(QString, provider);

        const DioException error = httpFailure(DioExceptionType(type), status, body);
        const FriendlyError result = translateError(error, optionalText(whatFailed));
        QCOMPARE(result.title(), title);
        QCOMPARE(result.message(), message);
        QCOMPARE(friendlyErrorCtaName(result.cta()), friendlyErrorCtaName(cta));
        QCOMPARE(result.provider().value_or(kErrorTranslationAbsent), provider);

        QCOMPARE(friendlyErrorMessage(error, optionalText(whatFailed)), message);
        // Caught with catch (...): the same answer.
        QCOMPARE(translateError(std::make_exception_ptr(error), optionalText(whatFailed)), result);
    }

    void otherFailures_data()
    {
        QTest::addColumn<QString>("whatFailed");
        QTest::addColumn<QString>("title");
        QTest::newRow("without whatFailed")
            << kErrorTranslationAbsent << QStringLiteral("Something went wrong");
        QTest::newRow("with whatFailed")
            << QStringLiteral("open this document")
            << QStringLiteral("I had trouble loading open this document");
    }

    void otherFailures()
    {
        QFETCH(QString, whatFailed);
        QFETCH(QString, title);
        const QString message =
            QStringLiteral("Something went wrong on my end. Give it another try in a moment.");
        const FriendlyError expected(title, message, FriendlyErrorCta::retry);

        QCOMPARE(
            translateError(std::runtime_error("Bad state: no element"), optionalText(whatFailed)),
            expected);
        QCOMPARE(translateError(std::make_exception_ptr(std::invalid_argument("FormatException")),
                                optionalText(whatFailed)),
                 expected);
        QCOMPARE(translateError(std::make_exception_ptr(42), optionalText(whatFailed)), expected);
        QCOMPARE(translateError(std::exception_ptr(), optionalText(whatFailed)), expected);
    }

    void ctaTextForm()
    {
        QCOMPARE(friendlyErrorCtaName(FriendlyErrorCta::retry),
                 QStringLiteral("FriendlyErrorCta.retry"));
        QCOMPARE(friendlyErrorCtaName(FriendlyErrorCta::reconnect),
                 QStringLiteral("FriendlyErrorCta.reconnect"));
        QCOMPARE(friendlyErrorCtaName(FriendlyErrorCta::signIn),
                 QStringLiteral("FriendlyErrorCta.signIn"));
        QCOMPARE(friendlyErrorCtaName(FriendlyErrorCta::none),
                 QStringLiteral("FriendlyErrorCta.none"));
    }

    // Rows give the platform's text as a reply body "message", unless noted.
    void adsMutationErrors_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sentence");

        const QString metaPermission = QStringLiteral(
            "I don't have edit permission on this Meta ad account. The account owner needs to "
            "grant you Advertiser access from Business Settings → People.");
        const QString metaLoggedOut = QStringLiteral(
            "Meta logged me out. Reconnect Meta in Settings → Connections, then try again.");

        QTest::newRow("meta account disabled")
            << QStringLiteral("meta") << QStringLiteral("Ad account can't be edited (status 2)")
            << QStringLiteral(
                   "Meta isn't accepting edits on this ad account right now — it's been disabled, "
                   "put in review, or the billing on it has lapsed. Older campaigns on a closed "
                   "Meta account will stay in their last-known state until the account is "
                   "restored. Open Business Manager → Account Settings to check what's going on.");
        QTest::newRow("meta expired token")
            << QStringLiteral("meta") << QStringLiteral("(#190) OAuthException: session invalid")
            << metaLoggedOut;
        QTest::newRow("meta code 200 with comma")
            << QStringLiteral("meta") << QStringLiteral("(#200, 1487) not allowed")
            << metaPermission;
        QTest::newRow("meta insufficient permission apart")
            << QStringLiteral("meta")
            << QStringLiteral("Insufficient rights: needs permission ads_management")
            << metaPermission;
        QTest::newRow("meta 200 without comma gives nothing")
            << QStringLiteral("meta") << QStringLiteral("error 200 occurred")
            << kErrorTranslationAbsent;
        QTest::newRow("meta throttled")
            << QStringLiteral("meta") << QStringLiteral("User request limit reached")
            << QStringLiteral(
                   "Meta rate-limited the request. Give it a couple of minutes and try again.");
        QTest::newRow("google upper-case customer not enabled")
            << QStringLiteral("google") << QStringLiteral("CUSTOMER_NOT_ENABLED: account closed")
            << QStringLiteral(
                   "Google has this ad account in a non-editable state — usually suspended for "
                   "policy, billing, or verification. Check Google Ads → Tools → Account Status, "
                   "fix the flagged issue, and try again.");
        QTest::newRow("google logged out")
            << QStringLiteral("google") << QStringLiteral("AUTHENTICATION_ERROR")
            << QStringLiteral("Google logged me out. Reconnect Google Ads in Settings → "
                              "Connections, then try again.");
        QTest::newRow("google permission")
            << QStringLiteral("google") << QStringLiteral("USER_PERMISSION_DENIED")
            << QStringLiteral(
                   "I don't have edit permission on this Google Ads account. Ask the account admin "
                   "to grant your login Admin or Standard access from Tools → Access and "
                   "Security.");
        QTest::newRow("google quota")
            << QStringLiteral("google") << QStringLiteral("RESOURCE_EXHAUSTED")
            << QStringLiteral(
                   "Google rate-limited the request. Give it a couple of minutes and try again.");
        QTest::newRow("google socket failure")
            << QStringLiteral("google") << QStringLiteral("SocketException: Connection refused")
            << QStringLiteral(
                   "I couldn't reach google right now. Check your connection and try again in a "
                   "moment.");
        QTest::newRow("meta network unreachable keeps the lower-case word")
            << QStringLiteral("meta") << QStringLiteral("Network is unreachable")
            << QStringLiteral(
                   "I couldn't reach meta right now. Check your connection and try again in a "
                   "moment.");
        QTest::newRow("linkedin token")
            << QStringLiteral("linkedin") << QStringLiteral("REVOKED_ACCESS_TOKEN")
            << QStringLiteral("LinkedIn logged me out. Reconnect LinkedIn in Settings → "
                              "Connections, then try again.");
        QTest::newRow("linkedin permissions")
            << QStringLiteral("linkedin") << QStringLiteral("ACCOUNT_NOT_ACCESSIBLE")
            << QStringLiteral(
                   "I don't have edit permission on this LinkedIn ad account. Ask the Campaign "
                   "Manager admin to grant your login Account Manager or Creative Manager role.");
        QTest::newRow("linkedin unsupported returned as it came")
            << QStringLiteral("linkedin")
            << QStringLiteral("  Budget Change NOT_SUPPORTED_ON_PLATFORM for Sponsored InMail ")
            << QStringLiteral("  Budget Change NOT_SUPPORTED_ON_PLATFORM for Sponsored InMail ");
        QTest::newRow("platform word compared exactly")
            << QStringLiteral("Google") << QStringLiteral("CUSTOMER_NOT_ENABLED")
            << kErrorTranslationAbsent;
        QTest::newRow("rules of another platform do not apply")
            << QStringLiteral("linkedin") << QStringLiteral("OAuthException")
            << kErrorTranslationAbsent;
        QTest::newRow("no rule applies")
            << QStringLiteral("meta") << QStringLiteral("Something odd") << kErrorTranslationAbsent;
    }

    void adsMutationErrors()
    {
        QFETCH(QString, platform);
        QFETCH(QString, text);
        QFETCH(QString, sentence);
        const DioException error = httpFailure(DioExceptionType::badResponse, 400,
                                               bodyText({{"message", text.toStdString()}}));
        QCOMPARE(translateAdsMutationError(error, platform).value_or(kErrorTranslationAbsent),
                 sentence);
    }

    // Where the platform's text is found: the first non-empty of body "message", body "error",
    // a text body, the client's own message, then the failure's text form.
    void adsMessageSources_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("clientMessage");
        QTest::addColumn<QString>("sentence");

        const QString quota = QStringLiteral(
            "Google rate-limited the request. Give it a couple of minutes and try again.");
        const QString logout = QStringLiteral("Google logged me out. Reconnect Google Ads in "
                                              "Settings → Connections, then try again.");
        QTest::newRow("blank message still wins over error")
            << 400 << bodyText({{"message", "  "}, {"error", "QUOTA_ERROR"}}) << QString()
            << kErrorTranslationAbsent;
        QTest::newRow("error when message is not text")
            << 400 << bodyText({{"message", 3}, {"error", "QUOTA_ERROR"}}) << QString() << quota;
        QTest::newRow("text body")
            << 502 << bodyText("upstream: invalid_credentials") << QString() << logout;
        QTest::newRow("client message without a reply")
            << kNoResponse << QByteArray() << QStringLiteral("Connection refused")
            << QStringLiteral("I couldn't reach google right now. Check your connection and try "
                              "again in a moment.");
        QTest::newRow("client message when the body says nothing")
            << 400 << bodyText({{"detail", "x"}}) << QStringLiteral("quota_error from proxy")
            << quota;
    }

    void adsMessageSources()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, clientMessage);
        QFETCH(QString, sentence);
        const DioException error =
            httpFailure(DioExceptionType::badResponse, status, body, clientMessage);
        QCOMPARE(translateAdsMutationError(error, QStringLiteral("google"))
                     .value_or(kErrorTranslationAbsent),
                 sentence);
        QCOMPARE(translateAdsMutationError(std::make_exception_ptr(error), QStringLiteral("google"))
                     .value_or(kErrorTranslationAbsent),
                 sentence);
    }

    void adsOtherFailures()
    {
        QCOMPARE(translateAdsMutationError(std::runtime_error(""), QStringLiteral("meta")),
                 std::optional<QString>());
        QCOMPARE(translateAdsMutationError(std::make_exception_ptr(42), QStringLiteral("meta")),
                 std::optional<QString>());
        QCOMPARE(
            translateAdsMutationError(std::runtime_error("Token has expired at 10:00"),
                                      QStringLiteral("meta"))
                .value_or(kErrorTranslationAbsent),
            QStringLiteral(
                "Meta logged me out. Reconnect Meta in Settings → Connections, then try again."));
    }
};

KELD_TEST(TestErrorTranslation);
#include "tst_error_translation.moc"
