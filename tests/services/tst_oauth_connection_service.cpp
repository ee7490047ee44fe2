#include "support/await_task.h"
#include "support/fake_service.h"
#include "support/test_registry.h"

#include "config/brand_config.h"
#include "config/env_config.h"
#include "models/session_context.h"
#include "services/net/dio_client.h"
#include "services/platform/web_authenticator.h"
#include "services/rest/connections/oauth_asset_picker.h"
#include "services/rest/connections/oauth_connect_launcher.h"
#include "services/rest/connections/oauth_connection_service.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/secure_store.h"
#include "support/scripted_web_authenticator.h"
#include "services/rest/auth/x_link_hijack_guard.h"

#include <QLoggingCategory>
#include <QTest>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <stdexcept>

using nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace {

const QString kToken = QStringLiteral("tok-SECRET-connection-7731");
const QString kCode = QStringLiteral("code-SECRET-4410");

QStringList& capturedLines()
{
    static QStringList lines;
    return lines;
}

void captureMessages(QtMsgType, const QMessageLogContext&, const QString& text)
{
    capturedLines().append(text);
}

// Every run answers `callback` with the state it was sent added, as the service does, or fails
// as the user closing the window.
void script(ScriptedWebAuthenticator& auth, const QUrl& callback, bool closeWindow = false)
{
    if (closeWindow) {
        auth.failWith(WebAuthenticationError::Reason::cancelled);
    } else {
        auth.setScript([callback](const QUrl& address, const WebAuthOptions&) {
            QUrl answer(callback);
            QUrlQuery query(answer);
            query.addQueryItem(QStringLiteral("state"),
                               QUrlQuery(address).queryItemValue(QStringLiteral("state")));
            answer.setQuery(query);
            return answer;
        });
    }
}

ordered_json initiateReply(const QString& redirect)
{
    ordered_json reply = ordered_json::object();
    reply["connectionToken"] = kToken.toStdString();
    reply["redirectUrl"] = redirect.toStdString();
    return reply;
}

QString callbackOf(const QString& query)
{
    return BrandConfig::callbackUrlScheme() + QStringLiteral("://oauth?") + query;
}

} // namespace

class TestOAuthConnectionService final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("keld.main.debug=true"));
    }

    void init()
    {
        capturedLines().clear();
        m_previousHandler = qInstallMessageHandler(captureMessages);
        SecureStore::setInstance(std::make_unique<MemorySecureStore>());
        m_fake = std::make_unique<FakeService>();
        QVERIFY(m_fake->listen());
        const QString base = m_fake->baseUrl();
        EnvConfig::setHostOverridesForTesting({base, base, base, base});
        DioClient::resetForTesting();
        DioClient::setSessionSeamsForTesting(
            {[](QString) -> QCoro::Task<void> { co_return; },
             []() -> std::optional<SessionContext> { return std::nullopt; }});
        auto authenticator = std::make_unique<ScriptedWebAuthenticator>();
        script(*authenticator, QUrl());
        m_auth = authenticator.get();
        WebAuthenticator::setInstance(std::move(authenticator));
    }

    void cleanup()
    {
        setOAuthAssetPickerPresenter({});
        qInstallMessageHandler(m_previousHandler);
        const QString lines = capturedLines().join(QLatin1Char('\n'));
        QVERIFY2(!lines.contains(kToken) && !lines.contains(kCode), qPrintable(lines));
        m_fake.reset();
        EnvConfig::setHostOverridesForTesting({});
        DioClient::resetForTesting();
        WebAuthenticator::setInstance(nullptr);
    }

    void fetchConnections_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QStringList>("providers");
        QTest::addColumn<bool>("logged");
        const QByteArray json = "application/json";
        const auto text = [](const ordered_json& body) {
            return QByteArray::fromStdString(body.dump());
        };
        const ordered_json two = ordered_json::array(
            {{{"provider", "twitter"}, {"connected", true}}, {{"provider", "linkedin"}}});
        QTest::newRow("connections without data")
            << text({{"connections", two}}) << json << QStringList{"twitter", "linkedin"} << false;
        QTest::newRow("data wins") << text({{"data", two}, {"connections", ordered_json::array()}})
                                   << json << QStringList{"twitter", "linkedin"} << false;
        QTest::newRow("both null") << text({{"data", nullptr}, {"connections", nullptr}}) << json
                                   << QStringList{} << false;
        QTest::newRow("bare list")
            << text(two) << json << QStringList{"twitter", "linkedin"} << false;
        QTest::newRow("text reply")
            << QByteArray("ok") << QByteArray("text/plain") << QStringList{} << false;
        QTest::newRow("data not a list is a logged failure")
            << text({{"data", {{"provider", "x"}}}}) << json << QStringList{} << true;
        QTest::newRow("element not an object is a logged failure")
            << text({{"data", ordered_json::array({1})}}) << json << QStringList{} << true;
    }

    void fetchConnections()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QStringList, providers);
        QFETCH(bool, logged);
        m_fake->on("GET", QStringLiteral("/oauth/connections"),
                   Reply::bytes(body, 200, contentType));
        const QList<OAuthConnection> connections =
            TestAwait::awaitTask(OAuthConnectionService::fetchConnections());
        QStringList read;
        for (const OAuthConnection& connection : connections) {
            read.append(connection.provider());
        }
        QCOMPARE(read, providers);
        QCOMPARE(capturedLines()
                     .join(QLatin1Char('\n'))
                     .contains(QLatin1String("[OAuthConnectionService] fetchConnections error: ")),
                 logged);
    }

    void idsArePercentEncodedPerSegment()
    {
        m_fake->on("POST", QStringLiteral("/oauth/disconnect/*"), Reply::empty(204));
        m_fake->on(
            "GET", QStringLiteral("/oauth/connections/*"),
            Reply::json({{"assets", ordered_json::array({{{"id", 42}, {"name", "   "}},
                                                         {{"id", "p-2"}, {"attached", true}}})}}));
        QVERIFY(TestAwait::awaitTask(
            OAuthConnectionService::disconnectProvider(QStringLiteral("a/../b c"))));
        const OAuthAvailableAssetsResult assets = TestAwait::awaitTask(
            OAuthConnectionService::fetchAvailableAssets(QStringLiteral("c?1#x")));
        QCOMPARE(m_fake->requests().size(), 2);
        QCOMPARE(m_fake->requests().at(0).path, QStringLiteral("/oauth/disconnect/a%2F..%2Fb%20c"));
        QCOMPARE(m_fake->requests().at(1).path,
                 QStringLiteral("/oauth/connections/c%3F1%23x/available-assets"));
        QCOMPARE(assets.assets().size(), 2);
        QCOMPARE(assets.assets().at(0).id(), QStringLiteral("42"));
        QCOMPARE(assets.assets().at(0).name(), QStringLiteral("Untitled page"));
    }

    // A segment of dots cannot stay encoded in a URL, so such ids never reach the service.
    void dotAndEmptyIdsAreRefused_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("one dot") << ".";
        QTest::newRow("two dots") << "..";
        QTest::newRow("empty") << "";
    }

    void dotAndEmptyIdsAreRefused()
    {
        QFETCH(QString, id);
        m_fake->on("POST", QStringLiteral("/oauth/*"), Reply::empty(204));
        m_fake->on("GET", QStringLiteral("/oauth/*"), Reply::json(ordered_json::object()));
        QVERIFY(!TestAwait::awaitTask(OAuthConnectionService::disconnectProvider(id)));
        QVERIFY(!TestAwait::awaitTask(OAuthConnectionService::disconnectProduct(id)));
        QVERIFY(!TestAwait::awaitTask(OAuthConnectionService::disconnectConnection(id)));
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            TestAwait::awaitTask(OAuthConnectionService::fetchAvailableAssets(id)));
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            TestAwait::awaitTask(OAuthConnectionService::attachAssets(id, {QStringLiteral("p")})));
        QVERIFY(m_fake->requests().isEmpty());
    }

    void attachAssetsSendsTheIds()
    {
        m_fake->on("POST", QStringLiteral("/oauth/connections/c-1/attach-assets"),
                   Reply::json({{"attached", 2}, {"attachedWithoutToken", 1}}));
        TestAwait::awaitTask(OAuthConnectionService::attachAssets(
            QStringLiteral("c-1"), {QStringLiteral("p-1"), QStringLiteral("p-2")}));
        const auto sent =
            m_fake->requestsTo("POST", QStringLiteral("/oauth/connections/c-1/attach-assets"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).json().dump(), (ordered_json{{"assetIds", {"p-1", "p-2"}}}).dump());
    }

    void disconnectFailureIsFalseAndLogged()
    {
        m_fake->on("POST", QStringLiteral("/oauth/disconnect-connection/c-9"), Reply::empty(500));
        QVERIFY(!TestAwait::awaitTask(
            OAuthConnectionService::disconnectConnection(QStringLiteral("c-9"))));
        QVERIFY(
            capturedLines()
                .join(QLatin1Char('\n'))
                .contains(QLatin1String("[OAuthConnectionService] disconnectConnection error: ")));
    }

    void consentAddress_data()
    {
        QTest::addColumn<QString>("redirect");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("path with a query gets an ampersand")
            << "/oauth/consent?ticket=1"
            << "/oauth/consent?ticket=1&origin=APP&brand=";
        QTest::newRow("path without a query gets a question mark")
            << "/oauth/consent"
            << "/oauth/consent?origin=APP&brand=";
    }

    void consentAddress()
    {
        QFETCH(QString, redirect);
        QFETCH(QString, suffix);
        m_fake->on("POST", QStringLiteral("/oauth/initiate-connection"),
                   Reply::json(initiateReply(redirect)));
        script(*m_auth, QUrl(callbackOf(QStringLiteral("status=success&code=") + kCode +
                                        QStringLiteral("&pendingSelection=true"))));
        const QMap<QString, QString> result = TestAwait::awaitTask(OAuthConnectionService::connect(
            QStringLiteral("facebook"), QStringLiteral("meta_facebook")));

        QCOMPARE(m_auth->runs().size(), 1);
        const auto& run = m_auth->runs().at(0);
        QCOMPARE(m_auth->lastSentState().size(), 32);
        QCOMPARE(run.address.toString(), m_fake->baseUrl() + suffix + BrandConfig::brand() +
                                             QStringLiteral("&state=") + m_auth->lastSentState());
        QCOMPARE(run.options.callbackScheme, BrandConfig::callbackUrlScheme());
        QVERIFY(run.options.preferEphemeral);
        QCOMPARE(run.options.timeout, std::chrono::milliseconds(300000));

        const auto sent = m_fake->requestsTo("POST", QStringLiteral("/oauth/initiate-connection"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).json().dump(),
                 (ordered_json{{"provider", "facebook"},
                               {"origin", "APP"},
                               {"brand", BrandConfig::brand().toStdString()},
                               {"supportsPageSelection", true},
                               {"product", "meta_facebook"}})
                     .dump());
        QCOMPARE(result.value(QStringLiteral("status")), QStringLiteral("success"));
        QCOMPARE(result.value(QStringLiteral("pendingSelection")), QStringLiteral("true"));
        QCOMPARE(result.value(QStringLiteral("message")), QStringLiteral("Unknown result"));
        QCOMPARE(result.value(QStringLiteral("provider")), QStringLiteral("facebook"));
    }

    void callbackWithoutTheSentStateIsRefused_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("present");
        QTest::newRow("no state") << QString() << false;
        QTest::newRow("another state") << QStringLiteral("forged-by-another-page") << true;
        QTest::newRow("empty state") << QString() << true;
    }

    void callbackWithoutTheSentStateIsRefused()
    {
        QFETCH(QString, state);
        QFETCH(bool, present);
        m_fake->on("POST", QStringLiteral("/oauth/initiate-connection"),
                   Reply::json(initiateReply(QStringLiteral("/oauth/consent"))));
        m_auth->setScript([state, present](const QUrl&, const WebAuthOptions&) {
            QString query = QStringLiteral("status=success&code=") + kCode;
            if (present) {
                query += QStringLiteral("&state=") + state;
            }
            return QUrl(callbackOf(query));
        });
        QString failure;
        try {
            TestAwait::awaitTask(OAuthConnectionService::connect(QStringLiteral("linkedin")));
        } catch (const std::runtime_error& e) {
            failure = QString::fromUtf8(e.what());
        }
        QCOMPARE(failure, QStringLiteral("The connection could not be confirmed"));
        QCOMPARE(m_auth->runs().size(), 1);
        QVERIFY(!m_auth->lastSentState().isEmpty());
        QVERIFY(capturedLines().contains(QStringLiteral(
            "[OAuthConnectionService] connect refused: state missing or mismatched")));
    }

    void refusedInitiateReplies_data()
    {
        QTest::addColumn<QByteArray>("body");
        const auto text = [](const ordered_json& body) {
            return QByteArray::fromStdString(body.dump());
        };
        QTest::newRow("missing redirect") << text({{"connectionToken", kToken.toStdString()}});
        QTest::newRow("null token")
            << text({{"connectionToken", nullptr}, {"redirectUrl", "/oauth/consent"}});
        QTest::newRow("not an object") << text(ordered_json::array({1}));
        QTest::newRow("protocol-relative redirect to another host")
            << text(initiateReply(QStringLiteral("//evil.example/consent")));
        QTest::newRow("backslash redirect to another host")
            << text(initiateReply(QStringLiteral("/\\evil.example/consent")));
        QTest::newRow("absolute redirect")
            << text(initiateReply(QStringLiteral("https://evil.example/consent")));
        QTest::newRow("redirect without a leading slash")
            << text(initiateReply(QStringLiteral("@evil.example/consent")));
    }

    void refusedInitiateReplies()
    {
        QFETCH(QByteArray, body);
        m_fake->on("POST", QStringLiteral("/oauth/initiate-connection"),
                   Reply::bytes(body, 200, "application/json"));
        QString failure;
        try {
            TestAwait::awaitTask(OAuthConnectionService::connect(QStringLiteral("twitter")));
        } catch (const std::runtime_error& e) {
            failure = QString::fromUtf8(e.what());
        }
        QCOMPARE(failure, QStringLiteral("Failed to get connection token"));
        QVERIFY(m_auth->runs().isEmpty());
    }

    void runInPlaceConnect_data()
    {
        QTest::addColumn<QString>("callbackQuery");
        QTest::addColumn<bool>("closeWindow");
        QTest::addColumn<bool>("serviceFails");
        QTest::addColumn<bool>("contextGone");
        QTest::addColumn<InPlaceConnectResult>("outcome");
        QTest::addColumn<bool>("pickerShown");
        QTest::addColumn<bool>("pendingReported");
        QTest::addColumn<bool>("logged");
        QTest::newRow("pending pages open the picker")
            << "status=success&pendingSelection=true" << false << false << false
            << InPlaceConnectResult::success << true << true << false;
        QTest::newRow("no pending pages, no picker")
            << "status=success" << false << false << false << InPlaceConnectResult::success << false
            << false << false;
        QTest::newRow("closed context skips the picker")
            << "status=success&pendingSelection=true" << false << false << true
            << InPlaceConnectResult::success << false << true << false;
        QTest::newRow("callback without status fails")
            << "code=x" << false << false << false << InPlaceConnectResult::failed << false << false
            << false;
        QTest::newRow("closed consent window is cancelled without a line")
            << "" << true << false << false << InPlaceConnectResult::cancelled << false << false
            << false;
        QTest::newRow("service failure is failed with a line")
            << "" << false << true << false << InPlaceConnectResult::failed << false << false
            << true;
    }

    void runInPlaceConnect()
    {
        QFETCH(QString, callbackQuery);
        QFETCH(bool, closeWindow);
        QFETCH(bool, serviceFails);
        QFETCH(bool, contextGone);
        QFETCH(InPlaceConnectResult, outcome);
        QFETCH(bool, pickerShown);
        QFETCH(bool, pendingReported);
        QFETCH(bool, logged);
        m_fake->on("POST", QStringLiteral("/oauth/initiate-connection"),
                   serviceFails ? Reply::empty(500)
                                : Reply::json(initiateReply(QStringLiteral("/oauth/consent"))));
        script(*m_auth, QUrl(callbackOf(callbackQuery)), closeWindow);
        QStringList pickedFor;
        setOAuthAssetPickerPresenter(
            [&pickedFor](QObject*, QString provider) -> QCoro::Task<OAuthAssetPickerResult> {
                pickedFor.append(provider);
                co_return OAuthAssetPickerResult{OAuthAssetPickerOutcome::skipped, 0, 0};
            });
        auto context = std::make_unique<QObject>();
        QPointer<QObject> card(context.get());
        if (contextGone) {
            context.reset();
        }
        bool pending = false;
        const auto target = resolveOAuthConnectTarget(QStringLiteral(" Meta "));
        QVERIFY(target);
        const InPlaceConnectResult result = TestAwait::awaitTask(
            ::runInPlaceConnect(card.data(), *target, [&pending] { pending = true; }));
        QCOMPARE(result, outcome);
        QCOMPARE(pickedFor, pickerShown ? QStringList{"facebook"} : QStringList{});
        QCOMPARE(pending, pendingReported);
        QCOMPARE(capturedLines()
                     .join(QLatin1Char('\n'))
                     .contains(QLatin1String("[oauth_connect_launcher] connect failed: ")),
                 logged);
    }

    void resolveTarget_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("product");
        QTest::newRow("instagram trimmed") << " Instagram "
                                           << "facebook"
                                           << "meta_facebook";
        QTest::newRow("x") << "X"
                           << "twitter"
                           << "";
        QTest::newRow("youtube") << "youtube"
                                 << "google"
                                 << "google_youtube";
        QTest::newRow("whatsapp") << "WhatsApp"
                                  << "facebook"
                                  << "meta_whatsapp";
        QTest::newRow("linkedin community") << "LinkedIn Community"
                                            << "linkedinCommunity"
                                            << "";
        QTest::newRow("unknown tiktok") << "tiktok"
                                        << "-"
                                        << "";
        QTest::newRow("empty") << "  "
                               << "-"
                               << "";
    }

    void resolveTarget()
    {
        QFETCH(QString, word);
        QFETCH(QString, provider);
        QFETCH(QString, product);
        const auto target = resolveOAuthConnectTarget(word);
        QCOMPARE(target ? target->provider : QStringLiteral("-"), provider);
        QCOMPARE(target ? target->product.value_or(QString()) : QString(), product);
    }

    void providerKey_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("twitter / x") << "Twitter / X"
                                     << "twitter";
        QTest::newRow("youtube") << "YouTube"
                                 << "google";
        QTest::newRow("linkedin community") << "LinkedIn Community"
                                            << "linkedinCommunity";
        QTest::newRow("bare x stays") << "X"
                                      << "x";
        QTest::newRow("other name lower-cased") << "Mastodon"
                                                << "mastodon";
    }

    void providerKey()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QCOMPARE(OAuthConnectionService::providerKey(name), key);
    }

    void guardLetsXFlowsProceed()
    {
        QVERIFY(TestAwait::awaitTask(
            XLinkHijackGuard::guardOrProceed(nullptr, QStringLiteral("Twitter"))));
        QVERIFY(TestAwait::awaitTask(
            XLinkHijackGuard::guardOrProceed(nullptr, QStringLiteral("linkedin"))));
    }

private:
    std::unique_ptr<FakeService> m_fake;
    ScriptedWebAuthenticator* m_auth = nullptr;
    QtMessageHandler m_previousHandler = nullptr;
};

KELD_TEST(TestOAuthConnectionService);
#include "tst_oauth_connection_service.moc"
