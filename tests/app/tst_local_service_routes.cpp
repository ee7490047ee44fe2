#include "support/fixtures.h"
#include "support/test_registry.h"

#include "local-service/local_service_routes.h"
#include "services/tst_dio_client_support.h"

#include "state/goals/goal_library_controller.h"
#include "state/goals/goals_list_controller.h"
#include "state/goals/input_streams_controller.h"
#include "state/goals/watched_subjects_controller.h"
#include "state/chat/chat_controller.h"
#include "services/app_wide/service_locator.h"
#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/stores/widget_cache_service.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/dashboard_config_view_model.h"
#include "state/dashboard_widget_ordering.h"
#include "state/generic_list_widget_provider.h"
#include "state/widget_providers/module_widget_provider.h"
#include "support/await_task.h"
#include "services/rest/chat/conversation_service.h"
#include "services/rest/knowledge/mentions_dossier_service.h"
#include "services/rest/messaging/reviews_inbox_service.h"
#include "services/rest/messaging/whatsapp_messaging_service.h"
#include "services/rest/pending_actions/pending_actions_for_thread_service.h"
#include "services/rest/pending_actions/pending_queue_api.h"
#include "state/approval_lenses.h"
#include "state/email_inbox_controller.h"
#include "state/messaging_inbox_controller.h"
#include "state/messaging_thread_conversation_data_source.h"
#include "state/pending_queue_controller.h"
#include "utils/async_errors.h"
#include "widgets/chat/chat_message_bubble_builder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;
using Kind = ChatMessageBubbleBuilder::BubbleKind;

namespace {

const QString kConversation = QStringLiteral("c-201");
const QString kInterrupt = QStringLiteral("int-201");
const QString kQuestion = QStringLiteral("Find two hours for deep work this week");

const Message* lastInterrupt(const QList<Message>& messages)
{
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if (it->interruptId() == kInterrupt) {
            return &*it;
        }
    }
    return nullptr;
}

QStringList bodyFilesOf(const Json& object)
{
    QStringList files;
    if (object.contains("bodyFile")) {
        files.append(QString::fromStdString(object.at("bodyFile").get<std::string>()));
    }
    if (object.contains("replies")) {
        for (const auto& reply : object.at("replies")) {
            files.append(bodyFilesOf(reply));
        }
    }
    return files;
}

// Posts the body and waits for the whole answer: "<status> <body>".
QString postTo(QNetworkAccessManager& network, const QUrl& url, const QByteArray& body)
{
    std::unique_ptr<QNetworkReply> reply(network.post(QNetworkRequest(url), body));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 3000)) {
        return QStringLiteral("timeout");
    }
    return QString::number(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()) +
           u' ' + QString::fromUtf8(reply->readAll());
}

} // namespace

// The route table of the local-service program, loaded the way the program loads it, walked by the
// real chat engine: a turn streams reasoning into an approval card, the answer resumes the run into
// a final message with suggestions, and the conversation reads back in the same state.
class TestLocalServiceRoutes final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_fixture.storeTokens(QStringLiteral("tok-local"), QStringLiteral("tok-refresh"), 3600'000);
        m_services = LocalServiceRoutes::load(QDir(Fixtures::dir()));
        for (auto& [key, service] : m_services) {
            QVERIFY(service->listen());
        }
        EnvConfig::setHostOverridesForTesting(
            {m_services.at("api")->baseUrl(), m_services.at("auth")->baseUrl(),
             m_services.at("ai")->baseUrl(), m_services.at("sm")->baseUrl()});
        m_chat = std::make_unique<ChatController>();
    }

    void cleanup()
    {
        m_chat.reset();
        m_services.clear();
        m_fixture.tearDown();
    }

    void everyBodyFileExistsAndReads()
    {
        const Json table = Fixtures::json(QStringLiteral("local-service/routes.json"));
        QStringList files;
        for (const auto& [host, routes] : table.items()) {
            for (const auto& route : routes) {
                files.append(bodyFilesOf(route));
            }
        }
        QVERIFY(!files.isEmpty());
        for (const QString& name : files) {
            QVERIFY2(QFileInfo::exists(Fixtures::path(name)), qPrintable(name));
            if (name.endsWith(QLatin1String(".json"))) {
                // Aborts the run with the name when the file is not JSON.
                (void)Fixtures::json(name);
            }
        }
    }

    // Routes that look at the body come before the plain route of their path, the latest first,
    // and hand a request they refuse on; scripting the plain route again leaves them in place.
    void conditionalRoutesComeFirstAndFallThrough()
    {
        FakeService service;
        QVERIFY(service.listen());
        const auto bodyHas = [](QByteArray part) {
            return [part](const FakeService::RecordedRequest& request) {
                return request.body.contains(part);
            };
        };
        const auto answer = [](QByteArray text) {
            return [text](const FakeService::RecordedRequest&) {
                return FakeService::Reply::bytes(text);
            };
        };
        service.on("POST", QStringLiteral("/respond"), FakeService::Reply::bytes("first plain"));
        service.onWhen("POST", QStringLiteral("/respond"), bodyHas("yes"), answer("yes"));
        service.onWhen("POST", QStringLiteral("/respond"), bodyHas("yes, twice"), answer("twice"));
        service.onWhen("POST", QStringLiteral("/res*"), bodyHas("prefix"), answer("by prefix"));
        service.on("POST", QStringLiteral("/respond"), FakeService::Reply::bytes("plain"));

        QNetworkAccessManager network;
        const QUrl url = service.url(QStringLiteral("/respond"));
        QCOMPARE(postTo(network, url, "no"), QStringLiteral("200 plain"));
        QCOMPARE(postTo(network, url, "yes"), QStringLiteral("200 yes"));
        QCOMPARE(postTo(network, url, "yes, twice"), QStringLiteral("200 twice"));
        QCOMPARE(postTo(network, url, "prefix"), QStringLiteral("200 by prefix"));
        QCOMPARE(postTo(network, service.url(QStringLiteral("/other")), "yes"),
                 QStringLiteral("404 {\"status\":\"error\",\"statusCode\":404,"
                                "\"message\":\"No route for POST /other\"}"));
    }

    // What the home page reads from the table: its configuration, the stream of twelve cards
    // (every one of them shown under that configuration), a card's resync and refresh, and the
    // digest's audio address, which the table serves as generated media.
    void theHomePageFindsWhatItReads()
    {
        const QStringList modules{
            "news_watch",           "marketing_signal",     "cloud_spend",
            "restaurant_revenue",   "restaurant_inventory", "restaurant_reservations",
            "party_press_coverage", "salon_daily_book",     "retail_floor_pulse",
            "retail_attendance",    "poultry_production",   "workflow_progress_pulse"};
        auto orchestrator = std::make_unique<WidgetOrchestrator>(
            std::make_unique<WidgetCacheService>(WidgetCacheService::Storage::memoryOnly));
        for (const QString& module : modules) {
            orchestrator->registerProvider(std::make_shared<GenericListWidgetProvider>(
                module, module, 10, WidgetGlyphs::star, QStringLiteral("items")));
        }
        WidgetOrchestrator& cards = *orchestrator;
        ServiceLocator::instance().resetForTesting();
        ServiceLocator::instance().setWidgetOrchestrator(std::move(orchestrator));
        DashboardConfigViewModel config;
        TestAwait::awaitTask(config.load());
        QVERIFY(config.isLoaded());

        (void)TestAwait::awaitTask(cards.getAllWidgets());
        QTRY_VERIFY_WITH_TIMEOUT(!cards.isStreaming(), 5000);
        QCOMPARE(cards.lastFetchError(), std::optional<QString>());
        const QList<HomeWidget> shown =
            TestAwait::awaitTask(cards.getAllWidgets({.skipBackgroundFetch = true}));
        QStringList visible;
        const ModuleShapeLookup shapes = [&cards](const QString& module) {
            return cards.getShapeIdForModule(module);
        };
        for (const HomeWidget& card : shown) {
            if (shouldRenderHomeWidget(card, &config, shapes)) {
                QVERIFY2(shapeIdForHomeWidget(card, shapes) &&
                             config.findByShapeId(*shapeIdForHomeWidget(card, shapes)),
                         qPrintable(card.id()));
                visible.append(card.id());
            }
        }
        visible.sort();
        QStringList expected = modules;
        expected.sort();
        QCOMPARE(visible, expected);

        FakeService& api = *m_services.at("api");
        const qsizetype before = api.requests().size();
        const auto resync = TestAwait::awaitTask(DioClient::instance().request(
            HttpRequest::post(QStringLiteral("/dashboard/widgets/shape-cloud/resync"))));
        QVERIFY(resync.isSuccess());
        TestAwait::awaitTask(cards.refreshModule(QStringLiteral("cloud_spend")));
        QVERIFY(cards.getModuleData(QStringLiteral("cloud_spend")));
        QStringList paths;
        for (qsizetype i = before; i < api.requests().size(); ++i) {
            paths.append(api.requests().at(i).path);
        }
        QCOMPARE(paths, (QStringList{"/dashboard/widgets/shape-cloud/resync",
                                     "/dashboard/refresh/cloud_spend"}));

        const auto audio = TestAwait::awaitTask(DioClient::instance().request(
            HttpRequest::post(QStringLiteral("/digest/digest-morning/audio"))));
        QVERIFY(audio.isSuccess());
        const QUrl address(
            QString::fromStdString(audio.data().at("data").at("audioUrl").get<std::string>()));
        QCOMPARE(address.host(), QStringLiteral("localhost"));
        QCOMPARE(address.port(), 9999);
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> media(network.get(QNetworkRequest(api.url(address.path()))));
        QVERIFY(QTest::qWaitFor([&] { return media->isFinished(); }, 3000));
        // Without a media folder the route says how to make the file: the route itself is there.
        QVERIFY2(QString::fromUtf8(media->readAll()).contains(QStringLiteral("digest_morning.wav")),
                 qPrintable(address.path()));
        ServiceLocator::instance().resetForTesting();
    }

    // The home page's edit sheets, the layout detail and the memory and tracking actions go to the
    // app's own service host, where the table must answer them.
    void theHomeActionsAnswerOnTheAppHost_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("catalogue") << "GET"
                                   << "/dashboard/widget-catalog" << 200;
        QTest::newRow("reset") << "DELETE"
                               << "/dashboard/config/customizations" << 200;
        QTest::newRow("layout detail") << "GET"
                                       << "/dashboard/layout/northwind-money" << 200;
        QTest::newRow("memory kept") << "POST"
                                     << "/pending-actions/pa-mem-1/approve" << 200;
        QTest::newRow("memory store busy") << "POST"
                                           << "/pending-actions/pa-mem-2/approve" << 500;
        QTest::newRow("tracking paused") << "PATCH"
                                         << "/bios/input-streams/s-reviews" << 200;
    }

    void theHomeActionsAnswerOnTheAppHost()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        HttpRequest request = method == u"GET"      ? HttpRequest::get(path)
                              : method == u"DELETE" ? HttpRequest::del(path)
                              : method == u"PATCH"  ? HttpRequest::patch(path, Json::object())
                                                    : HttpRequest::post(path, Json::object());
        int answered = 0;
        try {
            answered = TestAwait::awaitTask(DioClient::instance().request(std::move(request)))
                           .statusCode();
        } catch (const DioException& error) {
            answered = error.statusCode().value_or(-1);
        }
        QCOMPARE(answered, status);
        const QList<FakeService::RecordedRequest> seen = m_services.at("api")->requests();
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last().path, path);
    }

    // Generated media is served from the folder given at start, typed by its name; without the
    // folder or the file, the route answers 404 with a message saying how to make it.
    void mediaFilesComeFromTheMediaFolder()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("fixtures/local-service")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("media")));
        const QDir fixtures(root.filePath(QStringLiteral("fixtures")));
        QFile table(LocalServiceRoutes::tablePath(fixtures));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write(R"({"api": [{"path": "/clip", "mediaFile": "clip.mp4"},
                                {"path": "/missing", "mediaFile": "none.mp4"}]})");
        table.close();
        QFile clip(root.filePath(QStringLiteral("media/clip.mp4")));
        QVERIFY(clip.open(QIODevice::WriteOnly));
        clip.write("not really a clip");
        clip.close();

        QNetworkAccessManager network;
        const auto get = [&](FakeService& service, const QString& path) {
            std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(service.url(path))));
            if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 3000)) {
                return QStringLiteral("timeout");
            }
            return QString::number(
                       reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()) +
                   u' ' + reply->header(QNetworkRequest::ContentTypeHeader).toString() + u' ' +
                   QString::fromUtf8(reply->readAll());
        };
        auto withMedia = LocalServiceRoutes::load(fixtures, root.filePath(QStringLiteral("media")));
        QVERIFY(withMedia.at("api")->listen());
        QCOMPARE(get(*withMedia.at("api"), QStringLiteral("/clip")),
                 QStringLiteral("200 video/mp4 not really a clip"));
        QVERIFY(get(*withMedia.at("api"), QStringLiteral("/missing"))
                    .startsWith(QStringLiteral("404 application/json")));
        auto without = LocalServiceRoutes::load(fixtures);
        QVERIFY(without.at("api")->listen());
        QVERIFY(get(*without.at("api"), QStringLiteral("/clip"))
                    .contains(QStringLiteral("No local media file clip.mp4")));
    }

    void faultyTablesAreRefusedByName_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("fault");
        QTest::newRow("unknown host")
            << QByteArray(R"({"web": []})") << "unknown host in routes: web";
        QTest::newRow("misspelt key")
            << QByteArray(R"({"api": [{"path": "/a", "bodyfile": "x.json"}]})")
            << "api route 1 (/a): unknown key \"bodyfile\"";
        QTest::newRow("two bodies")
            << QByteArray(R"({"api": [{"path": "/a", "body": {}, "events": []}]})")
            << "api route 1 (/a): more than one of body, bodyFile, mediaFile, chunks and events";
        QTest::newRow("a media file with a folder")
            << QByteArray(R"({"api": [{"path": "/a", "mediaFile": "../clip.mp4"}]})")
            << "api route 1 (/a): mediaFile takes a plain file name";
        QTest::newRow("missing body file")
            << QByteArray(R"({"api": [{"path": "/a", "bodyFile": "local-service/none.json"}]})")
            << "body file outside the fixtures folder or missing: local-service/none.json";
        QTest::newRow("body file outside the folder")
            << QByteArray(R"({"api": [{"path": "/a", "bodyFile": "../secret.json"}]})")
            << "body file outside the fixtures folder or missing: ../secret.json";
        QTest::newRow("after names no id")
            << QByteArray(R"({"api": [{"path": "/a", "after": "turn"}]})")
            << "\"after\" names no route id: turn";
        QTest::newRow("an id twice")
            << QByteArray(
                   R"({"api": [{"path": "/a", "id": "x"}], "ai": [{"path": "/b", "id": "x"}]})")
            << "route id given twice: x";
        QTest::newRow("an event without data")
            << QByteArray(R"({"ai": [{"path": "/a", "events": [{"delayMs": 5}]}]})")
            << "ai route 1 (/a): an event needs a \"data\" object";
        QTest::newRow("a query condition that is no object")
            << QByteArray(R"({"api": [{"path": "/a", "queryContains": "threadId"}]})")
            << "api route 1 (/a): queryContains takes an object of query keys and texts";
        QTest::newRow("a reply key beside replies")
            << QByteArray(R"({"ai": [{"path": "/a", "status": 201, "replies": [{}]}]})")
            << "ai route 1 (/a): \"status\" beside \"replies\": give it in each reply";
    }

    void faultyTablesAreRefusedByName()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, fault);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("fixtures/local-service")));
        QFile secret(root.filePath(QStringLiteral("secret.json")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("{}");
        secret.close();
        const QDir fixtures(root.filePath(QStringLiteral("fixtures")));
        QFile file(LocalServiceRoutes::tablePath(fixtures));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(table);
        file.close();
        QString message;
        try {
            (void)LocalServiceRoutes::load(fixtures);
        } catch (const std::runtime_error& error) {
            message = QString::fromUtf8(error.what());
        }
        QCOMPARE(message, fault);
    }

    void theRoadStreamsIntoAnApprovalAndResumes_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("suggestions");
        QTest::newRow("approved") << QStringLiteral("APPROVE")
                                  << QStringLiteral("Done: Thursday 9:00–11:00 is now blocked")
                                  << 3;
        QTest::newRow("declined") << QStringLiteral("REJECT")
                                  << QStringLiteral("All right, I left your calendar as it is.")
                                  << 2;
    }

    void theRoadStreamsIntoAnApprovalAndResumes()
    {
        QFETCH(QString, action);
        QFETCH(QString, reply);
        QFETCH(int, suggestions);
        auto& chat = *m_chat;

        QElapsedTimer clock;
        clock.start();
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(kQuestion)));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 10000);
        // Paced so that the reasoning is seen coming in by hand.
        QVERIFY2(clock.elapsed() >= 3000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(chat.error(), std::optional<QString>());
        QCOMPARE(chat.conversationId(), std::optional(kConversation));
        QCOMPARE(chat.messages().first().content(), kQuestion);
        const Message* card = lastInterrupt(chat.messages());
        QVERIFY(card);
        QCOMPARE(ChatMessageBubbleBuilder::kindOf(*card), Kind::interruptCard);
        // The reasoning and the tool step went into the card's rounds.
        const QString rounds = QString::fromStdString(
            card->metadata()->json().value("thinkingSegments", Json::array()).dump());
        QVERIFY2(rounds.contains(QStringLiteral("look at the calendar")), qPrintable(rounds));
        QVERIFY2(rounds.contains(QStringLiteral("list_calendar_events")), qPrintable(rounds));

        // Read back while the approval waits: still a card to answer, not an expired one.
        TestAwait::awaitTask(chat.initializeConversation(kConversation));
        QVERIFY(chat.error() == std::nullopt);
        QCOMPARE(chat.messages().size(), 2);
        QVERIFY(lastInterrupt(chat.messages()));
        QCOMPARE(ChatMessageBubbleBuilder::kindOf(*lastInterrupt(chat.messages())),
                 Kind::interruptCard);

        clock.restart();
        QVERIFY(TestAwait::awaitTask(chat.sendInterruptResponse(kInterrupt, action)));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 10000);
        QVERIFY(clock.elapsed() >= 2000);
        QCOMPARE(chat.error(), std::optional<QString>());
        QVERIFY2(chat.messages().last().content().startsWith(reply),
                 qPrintable(chat.messages().last().content()));
        QCOMPARE(chat.messages().last().suggestedPrompts().size(), suggestions);
        QCOMPARE(ChatMessageBubbleBuilder::kindOf(*lastInterrupt(chat.messages())),
                 Kind::resolvedInterrupt);

        // The conversation reads back as it ended: the answer resolved the card.
        TestAwait::awaitTask(chat.initializeConversation(kConversation));
        QCOMPARE(chat.messages().size(), 3);
        QCOMPARE(ChatMessageBubbleBuilder::kindOf(*lastInterrupt(chat.messages())),
                 Kind::resolvedInterrupt);
        QVERIFY(chat.messages().last().content().startsWith(reply));
        QCOMPARE(chat.messages().last().suggestedPrompts().size(), suggestions);
    }

    // The inbox screens' road: the messaging inbox lists both channels, a WhatsApp thread shows
    // its draft, a sent reply lands on the next read and the draft is decided; the approval queue
    // answers each view and loses the decided e-mail; the mail, conversation and mentions lists
    // read.
    void theInboxRoadAnswersEveryScreen()
    {
        MessagingInboxController inbox;
        AsyncErrors::detach(inbox.loadAccounts());
        QTRY_COMPARE(inbox.conversations().size(), 2);
        QStringList names;
        for (const SocialConversation& conversation : inbox.conversations()) {
            names << conversation.displayName();
        }
        QCOMPARE(names, (QStringList{QStringLiteral("Ana Ribeiro"), QStringLiteral("Sam Patel")}));
        QCOMPARE(inbox.accountOptions().size(), 3);

        PendingActionsForThreadService drafts(QStringLiteral("WHATSAPP"),
                                              QStringLiteral("15550001"));
        MessagingThreadConversationDataSource thread(QStringLiteral("15550001"), std::nullopt,
                                                     QStringLiteral("self"), &drafts,
                                                     QStringLiteral("whatsapp"));
        AsyncErrors::detach(thread.initialLoad());
        QTRY_VERIFY(thread.isLoaded());
        QCOMPARE(thread.messages().size(), 2);
        QTRY_COMPARE(thread.hitlCells().size(), 1);
        QCOMPARE(thread.hitlCells().first().metadata.snapshot->status(), QStringLiteral("PENDING"));
        TestAwait::awaitTask(WhatsAppMessagingService::sendReply(
            QStringLiteral("15550001"), QStringLiteral("See you on Sunday!")));
        TestAwait::awaitTask(thread.refresh());
        QCOMPARE(thread.messages().size(), 3);
        QCOMPARE(thread.messages().last().text, QStringLiteral("See you on Sunday!"));
        QCOMPARE(thread.messages().last().metadata.json().value("outgoing", false), true);
        TestAwait::awaitTask(thread.handleHitlAction(QStringLiteral("pa-dm"), HitlAction::approve));
        QTRY_COMPARE(thread.hitlCells().first().metadata.snapshot->status(),
                     QStringLiteral("APPROVED"));

        const auto countOf = [](const PendingQueueScope& scope) {
            PendingQueueController queue(scope);
            TestAwait::awaitTask(queue.fetch(true));
            return int(queue.items().size());
        };
        QMap<QString, int> counts;
        for (const PendingLens& lens : approvalsLenses() + amplifyLenses()) {
            counts.insert(lens.id, countOf(lens.scope));
        }
        QCOMPARE(counts, (QMap<QString, int>{{QStringLiteral("all"), 4},
                                             {QStringLiteral("comments"), 0},
                                             {QStringLiteral("messages"), 1},
                                             {QStringLiteral("calendar"), 1},
                                             {QStringLiteral("email"), 1},
                                             {QStringLiteral("done"), 0},
                                             {QStringLiteral("open"), 1},
                                             {QStringLiteral("handled"), 0}}));
        TestAwait::awaitTask(PendingQueueApi::decideRow(QStringLiteral("pa-email"), false, true));
        QCOMPARE(countOf(approvalsLenses().first().scope), 3);

        EmailInboxController mail;
        TestAwait::awaitTask(mail.load(true));
        QCOMPARE(mail.threads().size(), 2);
        const auto detail = TestAwait::awaitTask(InboxService::getThread(QStringLiteral("t-401")));
        QVERIFY(detail);
        QCOMPARE(detail->messages.size(), 3);

        const auto conversations =
            TestAwait::awaitTask(ConversationService::getConversations(PaginationParams{1, 20}));
        QVERIFY(!conversations.items().isEmpty());
        MentionsDossierService mentions(DioClient::instance());
        QVERIFY(!TestAwait::awaitTask(mentions.getCurrentMentions()).json().empty());
        QVERIFY(!TestAwait::awaitTask(mentions.getReport(QStringLiteral("r-301"))).json().empty());
    }

    // Every conversation of the recents list opens, with its messages: none reads as deleted.
    void everyListedConversationOpens()
    {
        const auto conversations =
            TestAwait::awaitTask(ConversationService::getConversations(PaginationParams{1, 50}));
        QVERIFY(conversations.items().size() >= 8);
        for (const Conversation& listed : conversations.items()) {
            std::optional<Conversation> opened;
            try {
                opened =
                    TestAwait::awaitTask(ConversationService::getConversationById(listed.id()));
            } catch (const std::exception& failure) {
                QFAIL(qPrintable(listed.id() + u": "_s + QString::fromUtf8(failure.what())));
            }
            QVERIFY2(opened.has_value(), qPrintable(listed.id()));
            QCOMPARE(opened->id(), listed.id());
            QVERIFY2(opened->messages() && !opened->messages()->isEmpty(), qPrintable(listed.id()));
        }
    }

    // The goals road: the goals list with the strategies of each goal, the goal library, the
    // watched subjects and both views of the input streams, and a stream change.
    void theGoalsRoadAnswersEveryScreen()
    {
        GoalsListController goals({});
        const PaginatedResponse<Goal> page =
            TestAwait::awaitTask(goals.fetchPage(PaginationParams{1, 25}));
        QCOMPARE(page.items().size(), 3);
        TestAwait::awaitTask(goals.loadStrategies());
        QCOMPARE(goals.runningOf(QStringLiteral("goals-g1")).size(), 1);
        QCOMPARE(goals.proposalsOf(QStringLiteral("goals-g1")).size(), 1);

        GoalLibraryController library({});
        TestAwait::awaitTask(library.load());
        QCOMPARE(library.entries().size(), 3);

        WatchedSubjectsController subjects({});
        TestAwait::awaitTask(subjects.load());
        QCOMPARE(subjects.phase(), WatchedSubjectsController::Phase::content);

        InputStreamsController streams({});
        TestAwait::awaitTask(streams.load());
        QCOMPARE(streams.streams().size(), 3);
        QVERIFY(streams.rulesLinkVisible());
        InputStreamsController alerts({.health = QStringLiteral("needs-attention")});
        TestAwait::awaitTask(alerts.load());
        QCOMPARE(alerts.streams().size(), 2);
        QSignalSpy feedback(&streams, &InputStreamsController::feedback);
        TestAwait::awaitTask(streams.pause(QStringLiteral("goals-i1")));
        QCOMPARE(feedback.count(), 1);
        QCOMPARE(feedback.first().at(1).toBool(), true);
    }

private:
    DioTestSupport::Fixture m_fixture;
    LocalServiceRoutes::Services m_services;
    std::unique_ptr<ChatController> m_chat;
};

KELD_TEST(TestLocalServiceRoutes);
#include "tst_local_service_routes.moc"
