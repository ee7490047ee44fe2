#include "../services/client_waits.h"
#include "support/await_task.h"
#include "support/test_metatypes.h"
#include "support/conversation_pages.h"
#include "support/loopback_service_host.h"
#include "support/message_capture.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "services/app_wide/new_conversation_notifier.h"
#include "services/rest/chat/chat_service.h"
#include "state/app_sidebar_state.h"
#include "state/conversation_source_filter.h"

#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;
using Reply = FakeService::Reply;

namespace {

const QString kList = QStringLiteral("/conversations");

QStringList idsOf(const AppSidebarState& state)
{
    QStringList ids;
    for (const Conversation& conversation : state.conversations()) {
        ids.append(conversation.id());
    }
    return ids;
}

QString lastQuery(const FakeService& fake)
{
    const auto requests = fake.requestsTo("GET", kList);
    return requests.isEmpty() ? QString() : requests.last().query.toString(QUrl::FullyDecoded);
}

} // namespace

class TestAppSidebarState final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_host->isListening());
        m_host->fake.on("GET", kList, ConversationPages::reply({"a", "b"}));
        m_clock = std::make_unique<TestClock>();
    }

    void cleanup()
    {
        m_state.reset();
        m_clock.reset();
        m_host.reset();
    }

    void unforcedLoadsAreSpaced_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<int>("extraLoads");
        QTest::newRow("route change 5 s after the first load") << "route" << 5000 << 0;
        QTest::newRow("route change 11 s after the first load") << "route" << 11000 << 1;
        QTest::newRow("same route again") << "same route" << 11000 << 0;
        QTest::newRow("unreadable route") << "no route" << 11000 << 0;
        QTest::newRow("new conversation is forced") << "new conversation" << 1000 << 1;
        QTest::newRow("refresh button is forced") << "refresh" << 1000 << 1;
        QTest::newRow("resume after 31 s away") << "resume 31" << 11000 << 1;
        QTest::newRow("resume after 30 s away") << "resume 30" << 11000 << 0;
    }

    void unforcedLoadsAreSpaced()
    {
        QFETCH(QString, trigger);
        QFETCH(int, afterMs);
        QFETCH(int, extraLoads);
        AppSidebarState& state = makeState();
        state.onRouteLocation(QStringLiteral("/conversation/a"));
        QTRY_COMPARE_WITH_TIMEOUT(state.isLoading(), false, 5000);
        QCOMPARE(gets(), 1);

        if (trigger.startsWith(QStringLiteral("resume"))) {
            m_clock->advance(afterMs);
            state.onLifecycle(AppLifecycle::hidden);
            // Whole seconds away count: 30.999 s is 30.
            m_clock->advance(trigger.endsWith(QStringLiteral("31")) ? 31'000 : 30'999);
            state.onLifecycle(AppLifecycle::resumed);
        } else {
            m_clock->advance(afterMs);
            if (trigger == QStringLiteral("route")) {
                state.onRouteLocation(QStringLiteral("/conversation/b"));
            } else if (trigger == QStringLiteral("same route")) {
                state.onRouteLocation(QStringLiteral("/conversation/a"));
            } else if (trigger == QStringLiteral("no route")) {
                state.onRouteLocation(std::nullopt);
            } else if (trigger == QStringLiteral("new conversation")) {
                ChatService::newConversationNotifier().setValue(QStringLiteral("c-new"));
            } else {
                TestAwait::awaitTask(state.manualRefresh());
                QCOMPARE(state.isRefreshing(), false);
            }
        }
        // The settling load runs first: it is counted in the figure.
        const int expected = 1 + extraLoads + settle(state);
        QCOMPARE(gets(), expected);
    }

    void sourceFilterAndSearchQuery_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("loads");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("searchShown");
        const QString plain = QStringLiteral("page=1&limit=25");
        QTest::newRow("Reddit then Twitter, in that order")
            << QStringList{"toggle NEW_REDDIT_POST", "toggle NEW_TWEET"} << 3
            << plain + "&source=NEW_REDDIT_POST,NEW_TWEET" << false;
        QTest::newRow("a second toggle removes the source")
            << QStringList{"toggle NEW_REDDIT_POST", "toggle NEW_TWEET", "toggle NEW_REDDIT_POST"}
            << 4 << plain + "&source=NEW_TWEET" << false;
        QTest::newRow("clear all sends no source")
            << QStringList{"toggle NEW_REDDIT_POST", "toggle NEW_TWEET", "clear filters"} << 4
            << plain << false;
        QTest::newRow("search is trimmed")
            << QStringList{"show search", "search   acme  "} << 2 << plain + "&search=acme" << true;
        QTest::newRow("the same search again sends nothing")
            << QStringList{"search acme", "search  acme "} << 2 << plain + "&search=acme" << false;
        QTest::newRow("an empty submit drops the query")
            << QStringList{"search acme", "search "} << 3 << plain << false;
        QTest::newRow("clear with a query reloads without it and hides the field")
            << QStringList{"show search", "search acme", "clear search"} << 3 << plain << false;
        QTest::newRow("clear without a query only hides the field")
            << QStringList{"show search", "clear search"} << 1 << plain << false;
        QTest::newRow("hiding the field keeps the query in force")
            << QStringList{"show search", "search acme", "show search"} << 2
            << plain + "&search=acme" << false;
        QTest::newRow("filter and search together")
            << QStringList{"toggle NEW_EVENT", "search acme"} << 3
            << plain + "&source=NEW_EVENT&search=acme" << false;
    }

    void sourceFilterAndSearchQuery()
    {
        QFETCH(QStringList, actions);
        QFETCH(int, loads);
        QFETCH(QString, query);
        QFETCH(bool, searchShown);
        AppSidebarState& state = makeState();
        QTRY_COMPARE_WITH_TIMEOUT(state.isLoading(), false, 5000);
        for (const QString& action : actions) {
            if (action.startsWith(QStringLiteral("toggle "))) {
                state.toggleSourceFilter(*conversationSourceFromWire(action.mid(7)));
                QVERIFY(state.isLoading());
            } else if (action == QStringLiteral("clear filters")) {
                state.clearFilters();
            } else if (action == QStringLiteral("show search")) {
                state.toggleSearchShown();
            } else if (action == QStringLiteral("clear search")) {
                state.clearSearch();
            } else {
                state.submitSearch(action.mid(7));
            }
        }
        const int expected = loads + settle(state);
        QCOMPARE(gets(), expected);
        QCOMPARE(lastQuery(m_host->fake), query);
        QCOMPARE(state.isSearchShown(), searchShown);
        QCOMPARE(state.isLoading(), false);
    }

    void pagingAsksForTheNextPageOnce_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("asks");
        QTest::newRow("below 80 %") << 79.0 << false;
        QTest::newRow("at 80 %") << 80.0 << true;
        QTest::newRow("at the end") << 100.0 << true;
    }

    void pagingAsksForTheNextPageOnce()
    {
        QFETCH(double, offset);
        QFETCH(bool, asks);
        m_host->fake.on("GET", kList, [](const FakeService::RecordedRequest& request) {
            if (request.query.queryItemValue(QStringLiteral("page")) == QStringLiteral("2")) {
                return ConversationPages::reply({"c"}, 2, false).withDelay(150ms);
            }
            return ConversationPages::reply({"a", "b"}, 1, true);
        });
        AppSidebarState& state = makeState();
        QTRY_COMPARE_WITH_TIMEOUT(state.isLoading(), false, 5000);
        QVERIFY(state.hasMore());

        state.onScroll(offset, 100);
        QCOMPARE(state.isLoadingMore(), asks);
        if (!asks) {
            return;
        }
        // While the page loads, scrolling asks for nothing more.
        state.onScroll(100, 100);
        QTRY_COMPARE_WITH_TIMEOUT(state.isLoadingMore(), false, 5000);
        QCOMPARE(idsOf(state), (QStringList{"a", "b", "c"}));
        QCOMPARE(state.currentPage(), qint64(2));
        QCOMPARE(state.hasMore(), false);
        // No next page: scrolling asks for nothing.
        state.onScroll(100, 100);
        QCOMPARE(state.isLoadingMore(), false);
        const auto pageTwo = [this] {
            int n = 0;
            for (const auto& request : m_host->fake.requestsTo("GET", kList)) {
                n += request.query.queryItemValue(QStringLiteral("page")) == QStringLiteral("2");
            }
            return n;
        };
        QCOMPARE(pageTwo(), 1);
    }

    void badAnswerKeepsTheListAndReportsIt_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("lineStart");
        const QString line = QStringLiteral("[AppSidebar] Failed to load conversations: ");
        QTest::newRow("malformed JSON")
            << Reply::bytes("{\"data\": {\"items\": [", 200, "application/json") << line;
        QTest::newRow("server error") << Reply::json({{"message", "boom"}}, 500) << line;
        QTest::newRow("unauthorised") << Reply::json({{"message", "expired"}}, 401) << line;
        QTest::newRow("item that cannot be read")
            << Reply::json({{"data", {{"items", ConversationPages::Json::array({{{"id", 5}}})}}}})
            << line;
    }

    void badAnswerKeepsTheListAndReportsIt()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, lineStart);
        AppSidebarState& state = makeState();
        QTRY_COMPARE_WITH_TIMEOUT(state.isLoading(), false, 5000);
        QCOMPARE(idsOf(state), (QStringList{"a", "b"}));

        m_host->fake.on("GET", kList, reply);
        MessageCapture capture;
        state.toggleSourceFilter(ConversationSource::NewNews);
        QTRY_COMPARE_WITH_TIMEOUT(state.isLoading(), false, 5000);
        QCOMPARE(idsOf(state), (QStringList{"a", "b"}));
        QVERIFY(state.loadError().has_value());
        bool logged = false;
        for (const QString& text : capture.lines) {
            logged = logged || text.startsWith(lineStart);
        }
        QVERIFY2(logged, qPrintable(capture.lines.join(u'\n')));

        // The next trigger retries and clears the error.
        m_host->fake.on("GET", kList, ConversationPages::reply({"c"}));
        TestAwait::awaitTask(state.manualRefresh());
        QCOMPARE(idsOf(state), QStringList{"c"});
        QVERIFY(!state.loadError().has_value());
    }

    void failingFirstLoadEndsTheLoading()
    {
        m_host->fake.on("GET", kList, Reply::json({{"message", "down"}}, 503));
        AppSidebarState& state = makeState();
        QTRY_COMPARE_WITH_TIMEOUT(state.isLoading(), false, 5000);
        QVERIFY(state.conversations().isEmpty());
        QVERIFY(state.loadError().has_value());
    }

    void deleteRemovesAtOnceAndLateAnswersAreDropped_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("confirmed") << 200 << true << QStringList{"a", "c"};
        QTest::newRow("refused") << 500 << false << QStringList{"a", "b", "c"};
        QTest::newRow("not found") << 404 << false << QStringList{"a", "b", "c"};
    }

    void deleteRemovesAtOnceAndLateAnswersAreDropped()
    {
        QFETCH(int, status);
        QFETCH(bool, deleted);
        QFETCH(QStringList, ids);
        m_host->fake.on("GET", kList, ConversationPages::reply({"a", "b", "c"}));
        m_host->fake.on("DELETE", "/conversations/b", Reply::json({{"success", true}}, status));
        AppSidebarState& state = makeState();
        QTRY_COMPARE_WITH_TIMEOUT(state.isLoading(), false, 5000);

        // A reload under way while the delete is confirmed still carries "b".
        m_host->fake.on("GET", kList, ConversationPages::reply({"a", "b", "c"}).withDelay(300ms));
        state.onNewConversation();
        QCOMPARE(TestAwait::awaitTask(state.deleteConversation(QStringLiteral("b"))), deleted);
        QCOMPARE(idsOf(state), ids);
        QSignalSpy answered(&state, &AppSidebarState::changed);
        QTRY_VERIFY_WITH_TIMEOUT(!answered.isEmpty(), 5000);
        QCOMPARE(idsOf(state), ids);
        // The confirmed delete asked for an unforced load, which the spacing held back.
        QCOMPARE(gets(), 2);
    }

    void olderAnswerCannotReplaceNewer()
    {
        m_host->fake.on("GET", kList, [](const FakeService::RecordedRequest& request) {
            if (request.query.hasQueryItem(QStringLiteral("search"))) {
                return ConversationPages::reply({"new"});
            }
            return ConversationPages::reply({"old"}).withDelay(300ms);
        });
        ClientWaits::FinishedReplies finished;
        AppSidebarState& state = makeState();
        state.submitSearch(QStringLiteral("x"));
        QTRY_COMPARE_WITH_TIMEOUT(state.isLoading(), false, 5000);
        QCOMPARE(idsOf(state), QStringList{"new"});
        QTRY_COMPARE_WITH_TIMEOUT(gets(), 2, 5000);
        // The first answer arrives last and is dropped.
        QVERIFY(finished.waitFor(kList, 2));
        QCOMPARE(idsOf(state), QStringList{"new"});
    }

    void tickReloadsInTheForegroundAndEndsOnDispose()
    {
        AppSidebarState& state = makeState(20ms);
        QTRY_COMPARE_WITH_TIMEOUT(gets(), 1, 5000);
        m_clock->advance(11'000);
        QTRY_COMPARE_WITH_TIMEOUT(gets(), 2, 5000);

        // In the background the tick keeps running but does not reload.
        state.onLifecycle(AppLifecycle::hidden);
        m_clock->advance(11'000);
        const int hiddenTicks = state.ticksFired();
        QVERIFY(EventWaits::waitFor([&] { return state.ticksFired() > hiddenTicks; }));
        QVERIFY(ClientWaits::roundTrip(m_host->fake));
        QCOMPARE(gets(), 2);
        state.onLifecycle(AppLifecycle::inactive);
        state.onLifecycle(AppLifecycle::resumed);
        QTRY_COMPARE_WITH_TIMEOUT(gets(), 3, 5000);

        const int generation = state.refreshGeneration();
        state.dispose();
        QCOMPARE(state.refreshGeneration(), generation + 1);
        m_clock->advance(60'000);
        // The tick scheduled before the dispose still fires, and reloads nothing.
        const int disposedTicks = state.ticksFired();
        QVERIFY(EventWaits::waitFor([&] { return state.ticksFired() > disposedTicks; }));
        QVERIFY(ClientWaits::roundTrip(m_host->fake));
        QCOMPARE(gets(), 3);
    }

    void activeConversationId_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("id");
        QTest::newRow("conversation page") << "/conversation/c1"
                                           << "c1";
        QTest::newRow("with a query") << "/conversation/c1?tab=x"
                                      << "c1";
        QTest::newRow("encoded id") << "/conversation/a%20b"
                                    << "a b";
        QTest::newRow("query parameter wins") << "/conversation/c1?conversationId=c2"
                                              << "c2";
        QTest::newRow("query parameter elsewhere") << "/unified-home?conversationId=c3"
                                                   << "c3";
        QTest::newRow("home") << "/unified-home" << QString();
        QTest::newRow("deeper path") << "/conversation/c1/files" << QString();
        QTest::newRow("no route") << QString() << QString();
    }

    void activeConversationId()
    {
        QFETCH(QString, location);
        QFETCH(QString, id);
        const auto found = AppSidebarState::activeConversationId(
            location.isNull() ? std::nullopt : std::optional<QString>(location));
        QCOMPARE(found.value_or(QString()), id);
        QCOMPARE(found.has_value(), !id.isNull());
    }

    void offeredSources()
    {
        QStringList labels;
        for (const auto& option : ConversationSourceFilter::options()) {
            labels.append(wireText(option.source) + u'=' + option.label);
        }
        QCOMPARE(labels, (QStringList{"USER_INITIATED=Started by you", "NEW_NEWS=News Updates",
                                      "NEW_TWEET=Twitter", "NEW_FACEBOOK_POST=Facebook",
                                      "NEW_YOUTUBE_VIDEO=YouTube", "NEW_INSTAGRAM_POST=Instagram",
                                      "NEW_REDDIT_POST=Reddit", "NEW_EVENT=Events"}));
        QVERIFY(!ConversationSourceFilter::queryValue({}).has_value());
    }

private:
    AppSidebarState& makeState(std::chrono::milliseconds tick = AppSidebarState::kTickInterval)
    {
        m_state = std::make_unique<AppSidebarState>();
        m_state->setTickInterval(tick);
        m_state->start();
        return *m_state;
    }

    [[nodiscard]] int gets() const { return m_host->fake.count("GET", kList); }

    // Runs one forced load to its end, so that every request started before it has arrived;
    // gives the one request it added.
    int settle(AppSidebarState& state)
    {
        TestAwait::awaitTask(state.loadConversations(true));
        return 1;
    }

    std::unique_ptr<LoopbackServiceHost> m_host;
    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<AppSidebarState> m_state;
};

KELD_TEST(TestAppSidebarState);
#include "tst_app_sidebar_state.moc"
