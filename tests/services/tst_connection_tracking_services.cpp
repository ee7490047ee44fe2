#include "support/await_task.h"
#include "support/fake_service.h"
#include "support/json_metatype.h"
#include "support/message_capture.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "config/env_config.h"
#include "services/net/dio_client.h"
#include "services/rest/connections/cloud_connector_service.h"
#include "services/rest/connections/connection_settings_service.h"
#include "services/rest/connections/tracking_health_api.h"
#include "services/rest/knowledge/scope_service.h"
#include "services/rest/knowledge/tracking_service.h"
#include "utils/async_errors.h"

#include <QTest>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

using SideJson = nlohmann::ordered_json;
using SideReply = FakeService::Reply;

// Two loopback services: one behind the API host (and the AI and social-media hosts), one
// behind the authentication host, so that a call shows which host it went to.
class SideServicesHosts final {
public:
    SideServicesHosts()
    {
        m_listening = api.listen() && auth.listen();
        EnvConfig::setHostOverridesForTesting(
            {api.baseUrl(), auth.baseUrl(), api.baseUrl(), api.baseUrl()});
        DioClient::resetForTesting();
    }
    ~SideServicesHosts()
    {
        EnvConfig::setHostOverridesForTesting({});
        DioClient::resetForTesting();
    }
    SideServicesHosts(const SideServicesHosts&) = delete;
    SideServicesHosts& operator=(const SideServicesHosts&) = delete;

    [[nodiscard]] bool ready() const { return m_listening; }

    FakeService api;
    FakeService auth;

private:
    bool m_listening = false;
};

// The call's text, or "raised: " and the error.
QString sideOutcome(std::function<QCoro::Task<QString>()> call)
{
    auto wrapped = [call = std::move(call)]() -> QCoro::Task<QString> {
        try {
            co_return co_await call();
        } catch (...) {
            co_return QStringLiteral("raised: ") + AsyncErrors::describe(std::current_exception());
        }
    };
    return TestAwait::awaitTask(wrapped());
}

QString sideQuery(const FakeService::RecordedRequest& request)
{
    return request.query.toString(QUrl::FullyDecoded);
}

QStringList sideLines(const QStringList& lines, const QString& prefix)
{
    QStringList found;
    for (const QString& line : lines) {
        if (line.startsWith(prefix)) {
            found.append(line);
        }
    }
    return found;
}

QString sideIds(const PaginatedResponse<JsonObject>& page)
{
    QStringList ids;
    for (const JsonObject& item : page.items()) {
        const SideJson* id = item.find("id");
        ids.append(id && id->is_string() ? QString::fromStdString(id->get<std::string>())
                                         : QStringLiteral("?"));
    }
    return ids.join(QLatin1Char(','));
}

SideReply sideReplyOf(const SideJson& body, int status = 200)
{
    return SideReply::json(body, status);
}

} // namespace

// The connection settings, tracking, cloud connector and scope clients against the fake service:
// the requests they send, what they read from the replies and what each failure gives.
class TestConnectionTrackingServices final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsReadQueries_data()
    {
        QTest::addColumn<bool>("byConnection");
        QTest::addColumn<std::optional<QString>>("product");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::newRow("no product")
            << false << std::optional<QString>() << "/bios/input-streams/by-product"
            << "provider=zoho & co";
        QTest::newRow("empty product")
            << false << std::optional<QString>(QString()) << "/bios/input-streams/by-product"
            << "provider=zoho & co";
        QTest::newRow("product") << false << std::optional<QString>(QStringLiteral("zoho_crm"))
                                 << "/bios/input-streams/by-product"
                                 << "provider=zoho & co&product=zoho_crm";
        QTest::newRow("connection")
            << true << std::optional<QString>() << "/bios/input-streams/by-connection"
            << "connectionId=c/1 ?";
    }
    void settingsReadQueries()
    {
        QFETCH(bool, byConnection);
        QFETCH(std::optional<QString>, product);
        QFETCH(QString, path);
        QFETCH(QString, query);
        SideServicesHosts hosts;
        QVERIFY(hosts.ready());
        hosts.api.on("GET", path, sideReplyOf({{"id", "s1"}, {"cadenceMinutes", 15}}));
        const QString outcome = sideOutcome([=]() -> QCoro::Task<QString> {
            std::optional<ConnectionStreamSettings> settings;
            if (byConnection) {
                const QString connectionId = QStringLiteral("c/1 ?");
                settings = co_await ConnectionSettingsService::fetchByConnectionId(connectionId);
            } else {
                const QString provider = QStringLiteral("zoho & co");
                settings = co_await ConnectionSettingsService::fetchByProduct(product, provider);
            }
            co_return settings ? QString::number(settings->cadenceMinutes())
                               : QStringLiteral("none");
        });
        QCOMPARE(outcome, QStringLiteral("15"));
        const auto requests = hosts.api.requestsTo("GET", path);
        QCOMPARE(requests.size(), 1);
        // Encoded on the wire, so that "&" and "?" stay inside their values.
        QCOMPARE(sideQuery(requests.first()), query);
    }

    // Not found is told by the status alone and stays silent; every other failure is logged
    // (without the body) and raised.
    void settingsReadOutcomes_data()
    {
        QTest::addColumn<SideReply>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("logged");
        QTest::newRow("object") << sideReplyOf({{"id", "s1"}}) << "s1" << false;
        QTest::newRow("a list gives none") << sideReplyOf(SideJson::array({1})) << "none" << false;
        QTest::newRow("404 is silent")
            << sideReplyOf({{"message", "No stream for ann@example.com"}}, 404) << "none" << false;
        QTest::newRow("500 naming 404 in its text is raised")
            << sideReplyOf({{"message", "upstream said 404 for ann@example.com"}}, 500)
            << "raised: DioException [badResponse] status 500" << true;
    }
    void settingsReadOutcomes()
    {
        QFETCH(SideReply, reply);
        QFETCH(QString, outcome);
        QFETCH(bool, logged);
        SideServicesHosts hosts;
        QVERIFY(hosts.ready());
        hosts.api.on("GET", QStringLiteral("/bios/input-streams/by-product"), reply);
        MessageCapture capture;
        const QString got = sideOutcome([]() -> QCoro::Task<QString> {
            const auto settings = co_await ConnectionSettingsService::fetchByProduct(
                std::nullopt, QStringLiteral("zoho"));
            co_return settings ? settings->id().value_or(QStringLiteral("?"))
                               : QStringLiteral("none");
        });
        QVERIFY2(got.startsWith(outcome), qPrintable(got));
        const QStringList lines =
            sideLines(capture.lines, QStringLiteral("[ConnectionSettingsService]"));
        QCOMPARE(lines.size(), logged ? 1 : 0);
        for (const QString& line : capture.lines) {
            QVERIFY2(!line.contains(QStringLiteral("ann@example.com")), qPrintable(line));
        }
    }

    void placesAndHealthIssues()
    {
        SideServicesHosts hosts;
        QVERIFY(hosts.ready());
        hosts.api.on(
            "GET", QStringLiteral("/bios/input-streams/places"),
            sideReplyOf({{"places", SideJson::array({{{"subjectId", "s1"}, {"name", "Main"}},
                                                     {{"subjectId", ""}, {"name", "B"}},
                                                     {{"subjectId", "s3"}},
                                                     5,
                                                     {{"subjectId", "s4"}, {"name", "Hub"}}})}}));
        hosts.api.on("GET", QStringLiteral("/bios/connections/health-issues"),
                     sideReplyOf({{"issues", SideJson::array({{{"connectionId", "c1"},
                                                               {"provider", "zoho"},
                                                               {"action", "reconnect"}},
                                                              {{"connectionId", "c2"}}})}}));
        const QString outcome = sideOutcome([]() -> QCoro::Task<QString> {
            QStringList parts;
            const QList<OperatorPlace> places =
                co_await ConnectionSettingsService::fetchOperatorPlaces();
            for (const OperatorPlace& place : places) {
                parts.append(place.subjectId());
            }
            const QList<ConnectionHealthIssue> issues =
                co_await ConnectionSettingsService::fetchHealthIssues();
            for (const auto& issue : issues) {
                parts.append(issue.connectionId + QLatin1Char(issue.needsReconnect ? '+' : '-'));
            }
            co_return parts.join(QLatin1Char(','));
        });
        QCOMPARE(outcome, QStringLiteral("s1,s4,c1+,c2-"));
    }

    void listReadsGiveEmptyListsOnFailure_data()
    {
        QTest::addColumn<SideReply>("reply");
        QTest::newRow("issues not a list") << sideReplyOf({{"issues", {{"a", 1}}}, {"places", 3}});
        QTest::newRow("server error") << sideReplyOf({{"message", "down"}}, 500);
        QTest::newRow("a place name of the wrong type")
            << sideReplyOf({{"places", SideJson::array({{{"subjectId", "s"}, {"name", 3}}})},
                            {"issues", SideJson::array({{{"provider", 3}}})}});
    }
    void listReadsGiveEmptyListsOnFailure()
    {
        QFETCH(SideReply, reply);
        SideServicesHosts hosts;
        QVERIFY(hosts.ready());
        hosts.api.on("GET", QStringLiteral("/bios/input-streams/places"), reply);
        hosts.api.on("GET", QStringLiteral("/bios/connections/health-issues"), reply);
        const QString outcome = sideOutcome([]() -> QCoro::Task<QString> {
            const auto places = co_await ConnectionSettingsService::fetchOperatorPlaces();
            const auto issues = co_await ConnectionSettingsService::fetchHealthIssues();
            co_return QStringLiteral("%1 %2").arg(places.size()).arg(issues.size());
        });
        QCOMPARE(outcome, QStringLiteral("0 0"));
    }

    void patchBodies_data()
    {
        QTest::addColumn<QString>("places");
        QTest::addColumn<QByteArray>("body");
        const QByteArray head =
            R"({"webhookMode":"AGGREGATED","aggregationWindowMinutes":10,)"
            R"("cadenceMinutes":30,"status":"PAUSED","watchedSurfaces":["invoices"])";
        QTest::newRow("no place ids") << "none" << head + "}";
        QTest::newRow("empty place ids") << "" << head + R"(,"placeSubjectIds":[]})";
        QTest::newRow("place ids") << "p1" << head + R"(,"placeSubjectIds":["p1"]})";
    }
    void patchBodies()
    {
        QFETCH(QString, places);
        QFETCH(QByteArray, body);
        SideServicesHosts hosts;
        QVERIFY(hosts.ready());
        hosts.api.on(
            "PATCH", QStringLiteral("/bios/input-streams/s%2F1"),
            sideReplyOf({{"cadenceMinutes", 60},
                         {"cadenceAdjustment",
                          {{"requested", 30}, {"applied", 60}, {"message", "Raised to hourly"}}}}));
        const QString outcome = sideOutcome([places]() -> QCoro::Task<QString> {
            ConnectionSettingsService::Patch patch;
            patch.webhookMode = QStringLiteral("AGGREGATED");
            patch.aggregationWindowMinutes = 10;
            patch.cadenceMinutes = 30;
            patch.status = QStringLiteral("PAUSED");
            patch.watchedSurfaces = {QStringLiteral("invoices")};
            if (places != u"none") {
                patch.placeSubjectIds = places.isEmpty() ? QStringList() : QStringList{places};
            }
            const auto result =
                co_await ConnectionSettingsService::patch(QStringLiteral("s/1"), patch);
            co_return QString::number(result.settings.cadenceMinutes()) + QLatin1Char(' ') +
                (result.cadenceAdjustment ? result.cadenceAdjustment->message() : QString());
        });
        QCOMPARE(outcome, QStringLiteral("60 Raised to hourly"));
        const auto requests =
            hosts.api.requestsTo("PATCH", QStringLiteral("/bios/input-streams/s%2F1"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().body, body);
    }

    void attachWidgetReplies_data()
    {
        QTest::addColumn<SideReply>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("no outcome is new") << sideReplyOf({{"subjectId", "sub1"}}) << "created new";
        QTest::newRow("updated is not new")
            << sideReplyOf({{"outcome", "updated"}}) << "updated old";
        QTest::newRow("a list") << sideReplyOf(SideJson::array())
                                << "raised: Unexpected attach-widget response shape";
        QTest::newRow("an outcome of the wrong type")
            << sideReplyOf({{"outcome", 1}})
            << "raised: outcome: expected text, found a whole number";
    }
    void attachWidgetReplies()
    {
        QFETCH(SideReply, reply);
        QFETCH(QString, outcome);
        SideServicesHosts hosts;
        QVERIFY(hosts.ready());
        hosts.api.on("POST", QStringLiteral("/bios/input-streams/s1/attach-widget"), reply);
        const QString got = sideOutcome([]() -> QCoro::Task<QString> {
            const AttachedWidget widget = co_await ConnectionSettingsService::attachWidget(
                QStringLiteral("s1"), QStringLiteral("Main St"));
            co_return widget.outcome + (widget.isNew() ? u" new"_s : u" old"_s);
        });
        QCOMPARE(got, outcome);
        QCOMPARE(
            hosts.api.requestsTo("POST", QStringLiteral("/bios/input-streams/s1/attach-widget"))
                .first()
                .body,
            QByteArray(R"({"subjectName":"Main St"})"));
    }

    void trackedItemShapes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<SideReply>("reply");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("page");
        const SideJson twoItems = SideJson::array({{{"id", "a"}}, {{"id", "b"}}});
        QTest::newRow("twitter legacy data")
            << "twitter" << sideReplyOf({{"data", twoItems}}) << "/tracking/twitter"
            << "a,b total 2 pages 1 page 2";
        QTest::newRow("youtube legacy object has no items")
            << "youtube" << sideReplyOf({{"data", twoItems}}) << "/tracking/youtube"
            << " total 0 pages 1 page 2";
        QTest::newRow("news feeds")
            << "news" << sideReplyOf({{"feeds", SideJson::array({{{"id", "f"}}})}})
            << "/tracking/news/feeds"
            << "f total 1 pages 1 page 2";
        QTest::newRow("bare list") << "reddit" << sideReplyOf(twoItems) << "/tracking/reddit"
                                   << "a,b total 2 pages 1 page 2";
        QTest::newRow("empty body") << "facebook" << SideReply::empty(200) << "/tracking/facebook"
                                    << " total 0 pages 0 page 2";
        QTest::newRow("paginated envelope")
            << "instagram"
            << sideReplyOf({{"data",
                             {{"items", SideJson::array({{{"id", "p"}}})},
                              {"pagination",
                               {{"page", 2}, {"limit", 5}, {"total", 9}, {"totalPages", 2}}}}}})
            << "/tracking/instagram"
            << "p total 9 pages 2 page 2";
    }
    void trackedItemShapes()
    {
        QFETCH(QString, type);
        QFETCH(SideReply, reply);
        QFETCH(QString, endpoint);
        QFETCH(QString, page);
        SideServicesHosts hosts;
        QVERIFY(hosts.ready());
        hosts.api.on("GET", endpoint, reply);
        const QString got = sideOutcome([type]() -> QCoro::Task<QString> {
            PaginationParams params;
            params.page = 2;
            params.limit = 5;
            const auto items = co_await TrackingService::getTrackedItems(params, type);
            co_return sideIds(items) + QStringLiteral(" total %1 pages %2 page %3")
                                           .arg(items.pagination().total())
                                           .arg(items.pagination().totalPages())
                                           .arg(items.pagination().page());
        });
        QCOMPARE(got, page);
        const auto requests = hosts.api.requestsTo("GET", endpoint);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(sideQuery(requests.first()), QStringLiteral("page=2&limit=5"));
    }

    // A failure is logged and raised; the lines name types and counts, never the items.
    void trackedItemFailures_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<SideReply>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("requests");
        QTest::newRow("unknown type") << "linkedin" << sideReplyOf(SideJson::array())
                                      << "raised: Unknown tracker type: linkedin" << 0;
        QTest::newRow("an item that is not an object")
            << "reddit" << sideReplyOf(SideJson::array({{{"name", "Ann Example"}}, 3}))
            << "raised: items: an item is not an object" << 1;
        QTest::newRow("feeds not a list") << "news" << sideReplyOf({{"feeds", "Ann Example"}})
                                          << "raised: feeds: expected a list" << 1;
    }
    void trackedItemFailures()
    {
        QFETCH(QString, type);
        QFETCH(SideReply, reply);
        QFETCH(QString, outcome);
        QFETCH(int, requests);
        SideServicesHosts hosts;
        QVERIFY(hosts.ready());
        hosts.api.on("GET", QStringLiteral("/tracking/*"), reply);
        MessageCapture capture;
        const QString got = sideOutcome([type]() -> QCoro::Task<QString> {
            const PaginationParams params;
            const auto items = co_await TrackingService::getTrackedItems(params, type);
            co_return QString::number(items.items().size());
        });
        QCOMPARE(got, outcome);
        QCOMPARE(hosts.api.requests().size(), requests);
        QCOMPARE(sideLines(capture.lines,
                           QStringLiteral("[TrackingService] Failed to fetch tracked items: "))
                     .size(),
                 1);
        for (const QString& line : capture.lines) {
            QVERIFY2(!line.contains(QStringLiteral("Ann Example")), qPrintable(line));
        }
    }

    void trackedItemDeletes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("news") << "news"
                              << "/tracking/news/feeds" << QByteArray(R"({"id":"i/1 ?"})");
        QTest::newRow("youtube") << "youtube"
                                 << "/tracking/youtube/i%2F1%20%3F"
                                 << QByteArray(R"({"id":"i/1 ?"})");
        for (const char* type : {"twitter", "facebook", "instagram", "reddit"}) {
            QTest::newRow(type)
                << QString::fromLatin1(type)
                << QStringLiteral("/tracking/%1/i%2F1%20%3F").arg(QLatin1String(type))
                << QByteArray();
        }
    }
    void trackedItemDeletes()
    {
        QFETCH(QString, type);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        SideServicesHosts hosts;
        QVERIFY(hosts.ready());
        hosts.api.on("DELETE", QStringLiteral("/tracking/*"), SideReply::empty(204));
        const QString got = sideOutcome([type]() -> QCoro::Task<QString> {
            co_await TrackingService::deleteTrackedItem(QStringLiteral("i/1 ?"), type);
            co_return QStringLiteral("done");
        });
        QCOMPARE(got, QStringLiteral("done"));
        const auto requests = hosts.api.requestsTo("DELETE", path);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().body, body);
    }

    void deletingAnUnknownTypeSendsNothing()
    {
        SideServicesHosts hosts;
        QVERIFY(hosts.ready());
        const QString got = sideOutcome([]() -> QCoro::Task<QString> {
            co_await TrackingService::deleteTrackedItem(QStringLiteral("i1"),
                                                        QStringLiteral("linkedin"));
            co_return QStringLiteral("done");
        });
        QCOMPARE(got, QStringLiteral("raised: Unknown tracker type: linkedin"));
        QVERIFY(hosts.api.requests().isEmpty());
    }

    void trackingHealthActions()
    {
        SideServicesHosts hosts;
        QVERIFY(hosts.ready());
        hosts.api.on("PATCH", QStringLiteral("/bios/input-streams/s%2F1"), SideReply::empty(204));
        hosts.api.on("POST", QStringLiteral("/bios/input-streams/s%2F1/report-broken"),
                     sideReplyOf({{"status", "ok"}}));
        const QString got = sideOutcome([]() -> QCoro::Task<QString> {
            const TrackingHealthApi api;
            co_await api.pause(QStringLiteral("s/1"));
            co_await api.reportBroken(QStringLiteral("s/1"));
            co_return QStringLiteral("done");
        });
        QCOMPARE(got, QStringLiteral("done"));
        QCOMPARE(
            hosts.api.requestsTo("PATCH", QStringLiteral("/bios/input-streams/s%2F1")).first().body,
            QByteArray(R"({"status":"PAUSED"})"));
        QCOMPARE(
            hosts.api.requestsTo("POST", QStringLiteral("/bios/input-streams/s%2F1/report-broken"))
                .first()
                .body,
            QByteArray());
    }

    void cloudSurfacesOnTheAuthenticationHost_data()
    {
        QTest::addColumn<SideReply>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("surfaces")
            << sideReplyOf(
                   {{"status", "success"},
                    {"surfaces",
                     SideJson::array({{{"key", "billing"},
                                       {"cadenceMinutes", 7.9},
                                       {"defaultEnabled", true},
                                       {"caveats", SideJson::array({{{"chip", "Delayed"}}, 2})}},
                                      {{"key", "iam"}},
                                      "x"})}})
            << "billing/7/on/Delayed,iam/60/off/";
        QTest::newRow("success without surfaces") << sideReplyOf({{"status", "success"}}) << "";
        QTest::newRow("error status with surfaces")
            << sideReplyOf({{"status", "error"}, {"surfaces", SideJson::array({{{"key", "a"}}})}})
            << "raised: cloud_surfaces_failed";
        QTest::newRow("a surface key of the wrong type")
            << sideReplyOf({{"status", "success"}, {"surfaces", SideJson::array({{{"key", 1}}})}})
            << "raised: surfaces[0].key: expected text, found a whole number";
    }
    void cloudSurfacesOnTheAuthenticationHost()
    {
        QFETCH(SideReply, reply);
        QFETCH(QString, outcome);
        SideServicesHosts hosts;
        QVERIFY(hosts.ready());
        hosts.auth.on("GET", QStringLiteral("/oauth/cloud/aws/surfaces"), reply);
        const QString got = sideOutcome([]() -> QCoro::Task<QString> {
            QStringList parts;
            const QList<CloudTrackingSurface> surfaces =
                co_await CloudConnectorService::fetchSurfaces(QStringLiteral("aws"));
            for (const auto& s : surfaces) {
                QStringList chips;
                for (const auto& caveat : s.caveats) {
                    chips.append(caveat.chip);
                }
                parts.append(s.key + u'/' + QString::number(s.cadenceMinutes) + u'/' +
                             (s.defaultEnabled ? u"on"_s : u"off"_s) + u'/' + chips.join(u'+'));
            }
            co_return parts.join(QLatin1Char(','));
        });
        QCOMPARE(got, outcome);
        QCOMPARE(hosts.auth.count("GET", QStringLiteral("/oauth/cloud/aws/surfaces")), 1);
        QVERIFY(hosts.api.requests().isEmpty());
    }

    void cloudGrantRecipe_data()
    {
        QTest::addColumn<SideReply>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("recipe") << sideReplyOf({{"status", "success"},
                                                {"recipe",
                                                 {{"cloud", "aws"},
                                                  {"content", "{ACCOUNT_ID}"},
                                                  {"placeholders",
                                                   SideJson::array({{{"token", "{ACCOUNT_ID}"}}})},
                                                  {"notes", SideJson::array({1, "Read only"})},
                                                  {"surfaceKeys", SideJson::array({"billing"})}}}})
                                << "aws|{ACCOUNT_ID}|{ACCOUNT_ID}|Read only|billing";
        QTest::newRow("recipe is a list")
            << sideReplyOf({{"status", "success"}, {"recipe", SideJson::array()}})
            << "raised: cloud_grant_recipe_failed";
        QTest::newRow("failed status")
            << sideReplyOf({{"status", "error"}, {"recipe", {{"content", "x"}}}})
            << "raised: cloud_grant_recipe_failed";
    }
    void cloudGrantRecipe()
    {
        QFETCH(SideReply, reply);
        QFETCH(QString, outcome);
        SideServicesHosts hosts;
        QVERIFY(hosts.ready());
        hosts.auth.on("POST", QStringLiteral("/oauth/cloud/g%2Fcp/grant-recipe"), reply);
        const QString got = sideOutcome([]() -> QCoro::Task<QString> {
            const QString provider = QStringLiteral("g/cp");
            const QStringList keys{QStringLiteral("billing"), QStringLiteral("iam")};
            const CloudGrantRecipe recipe =
                co_await CloudConnectorService::fetchGrantRecipe(provider, keys);
            QStringList tokens;
            for (const auto& placeholder : recipe.placeholders) {
                tokens.append(placeholder.token);
            }
            co_return QStringList{recipe.cloud.value_or(QString()), recipe.content,
                                  tokens.join(u'+'), recipe.notes.join(u'+'),
                                  recipe.surfaceKeys.join(u'+')}
                .join(u'|');
        });
        QCOMPARE(got, outcome);
        const auto requests =
            hosts.auth.requestsTo("POST", QStringLiteral("/oauth/cloud/g%2Fcp/grant-recipe"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().body, QByteArray(R"({"surfaces":["billing","iam"]})"));
        QVERIFY(hosts.api.requests().isEmpty());
    }

    void cloudVerdicts_data()
    {
        QTest::addColumn<SideJson>("json");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("without ok") << SideJson{{"surface", "billing"}} << "billing not ok";
        QTest::newRow("ok with a code")
            << SideJson{{"surface", "iam"}, {"ok", true}, {"code", "fine"}} << "iam ok fine";
    }
    void cloudVerdicts()
    {
        QFETCH(SideJson, json);
        QFETCH(QString, verdict);
        const CloudSurfaceVerdict read = CloudSurfaceVerdict::fromJson(json);
        QCOMPARE(read.surface + (read.ok ? u" ok"_s : u" not ok"_s) +
                     (read.code ? u' ' + *read.code : QString()),
                 verdict);
    }

    void constituencySearchQueries_data()
    {
        QTest::addColumn<std::optional<QString>>("level");
        QTest::addColumn<std::optional<QString>>("q");
        QTest::addColumn<std::optional<QString>>("state");
        QTest::addColumn<QString>("query");
        QTest::newRow("country only") << std::optional<QString>() << std::optional<QString>()
                                      << std::optional<QString>() << "country=IN&limit=50";
        QTest::newRow("every filter") << std::optional<QString>(QStringLiteral("AC"))
                                      << std::optional<QString>(QStringLiteral("Heb & bal"))
                                      << std::optional<QString>(QStringLiteral("KA"))
                                      << "country=IN&state=KA&level=AC&q=Heb & bal&limit=50";
    }
    void constituencySearchQueries()
    {
        QFETCH(std::optional<QString>, level);
        QFETCH(std::optional<QString>, q);
        QFETCH(std::optional<QString>, state);
        QFETCH(QString, query);
        SideServicesHosts hosts;
        QVERIFY(hosts.ready());
        hosts.api.on(
            "GET", QStringLiteral("/catalog/constituencies"),
            sideReplyOf({{"data", SideJson::array({{{"id", 42}, {"name", "Hebbal"}},
                                                   {{"id", "c2"},
                                                    {"district", "Bengaluru"},
                                                    {"aliases", SideJson::array({"H", 7})}},
                                                   "skip"})}}));
        const QString got = sideOutcome([=]() -> QCoro::Task<QString> {
            ScopeService service;
            const auto search =
                co_await service.searchConstituencies(QStringLiteral("IN"), level, q, state);
            QStringList parts;
            for (const CanonicalConstituency& c : search.constituencies) {
                parts.append(c.id + u'/' + c.district.value_or(u"none"_s) + u'/' +
                             (c.aliases ? c.aliases->join(u'+') : u"none"_s));
            }
            co_return parts.join(u',') + (search.failed ? u" failed"_s : QString());
        });
        QCOMPARE(got, QStringLiteral("42/none/none,c2/Bengaluru/H+7"));
        const auto requests =
            hosts.api.requestsTo("GET", QStringLiteral("/catalog/constituencies"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(sideQuery(requests.first()), query);
    }

    void constituencySearchFailureIsTold()
    {
        SideServicesHosts hosts;
        QVERIFY(hosts.ready());
        hosts.api.on("GET", QStringLiteral("/catalog/constituencies"),
                     sideReplyOf({{"message", "down"}}, 500));
        MessageCapture capture;
        const QString got = sideOutcome([]() -> QCoro::Task<QString> {
            ScopeService service;
            const auto search = co_await service.searchConstituencies(QStringLiteral("IN"));
            co_return QString::number(search.constituencies.size()) +
                (search.failed ? u" failed"_s : QString());
        });
        QCOMPARE(got, QStringLiteral("0 failed"));
        QCOMPARE(
            sideLines(capture.lines, QStringLiteral("[ScopeService] searchConstituencies failed: "))
                .size(),
            1);
    }

    void subjectIdsAreEncodedInPaths()
    {
        SideServicesHosts hosts;
        QVERIFY(hosts.ready());
        hosts.api.on("PATCH", QStringLiteral("/user/operates-subjects/s%2F1%3Fx"),
                     sideReplyOf({{"data", {{"id", "s/1?x"}, {"name", "North"}}}}));
        hosts.api.on("DELETE", QStringLiteral("/user/operates-subjects/s%2F1%3Fx"),
                     SideReply::empty(204));
        const QString got = sideOutcome([]() -> QCoro::Task<QString> {
            ScopeService service;
            const Subject renamed =
                co_await service.renameOperates(QStringLiteral("s/1?x"), QStringLiteral("North"));
            co_await service.removeOperates(QStringLiteral("s/1?x"));
            co_return renamed.name();
        });
        QCOMPARE(got, QStringLiteral("North"));
        QCOMPARE(hosts.api.requestsTo("PATCH", QStringLiteral("/user/operates-subjects/s%2F1%3Fx"))
                     .first()
                     .body,
                 QByteArray(R"({"name":"North"})"));
        QCOMPARE(hosts.api.count("DELETE", QStringLiteral("/user/operates-subjects/s%2F1%3Fx")), 1);
    }
};

KELD_TEST(TestConnectionTrackingServices);

#include "tst_connection_tracking_services.moc"
