#include "support/await_task.h"
#include "support/fixtures.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "local-service/local_service_routes.h"
#include "services/tst_dio_client_support.h"

#include "models/home_widget_preview.h"
#include "services/rest/analytics/reports_service.h"
#include "services/rest/knowledge/memory_api.h"
#include "state/dashboard/home_card_requests.h"
#include "theme/ui/toast_log.h"
#include "widgets/home_v2/action_queue_card.h"

#include <QDir>
#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {
namespace LocalBriefingTest {

constexpr int kWaitMs = 5000;

// The queue of the briefing stream's card of `module`, as the stream sends it.
ActionQueue streamedQueue(const char* module)
{
    const QByteArray stream =
        Fixtures::bytes(QStringLiteral("local-service/dashboard_briefing_stream.txt"));
    for (const QByteArray& block : stream.split('\n')) {
        if (!block.startsWith("data: ")) {
            continue;
        }
        const Json event = Json::parse(block.mid(6).toStdString(), nullptr, false);
        if (event.is_object() && event.value("module", "") == module) {
            return ActionQueue::fromJson(event.at("data").at("actionQueue"));
        }
    }
    return {};
}

std::optional<ActionItem> itemOf(const ActionQueueCard* card, const QString& id)
{
    for (const ActionItem& item : card->visibleItems()) {
        if (item.id() == id) {
            return item;
        }
    }
    return std::nullopt;
}

} // namespace LocalBriefingTest
} // namespace

// The briefing road of the local service: the queue of drafted replies and the approval rows of
// its stream, acted on through the card against the program's own route table.
class TestLocalBriefingRoutes final : public QObject {
    Q_OBJECT

    DioTestSupport::Fixture m_fixture;
    LocalServiceRoutes::Services m_services;
    std::unique_ptr<OverlayHost> m_host;

    void run(QCoro::Task<void> task)
    {
        bool done = false;
        auto wrapper = [](QCoro::Task<void> inner, bool& flag) -> QCoro::Task<void> {
            co_await std::move(inner);
            flag = true;
        }(std::move(task), done);
        QTRY_VERIFY_WITH_TIMEOUT(done, LocalBriefingTest::kWaitMs);
    }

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
        ToastLog::clear();
    }

    void cleanup()
    {
        m_host.reset();
        m_services.clear();
        m_fixture.tearDown();
    }

    // WhatsApp is refused with email proposed; email composes; the missing address is saved and
    // the draft composed again; the drafted reply is sent.
    void theQueueOfDraftedReplies()
    {
        using namespace LocalBriefingTest;
        const ActionQueue queue = streamedQueue("messaging_queue");
        QCOMPARE(queue.items.size(), 4);
        auto* card = new ActionQueueCard(queue, QColor(0xD9, 0x75, 0x48), {},
                                         HomeCardRequests::overServices());
        m_host.reset(openOverlayWindow(card, QSize(520, 700)));
        const ActionItem first = *itemOf(card, QStringLiteral("hq-1"));
        const QList<ActionOption> options = *first.fields().options;
        run(card->pickOption(first, options.at(1)));
        QCOMPARE(card->composeIssue(QStringLiteral("hq-1"))->fallbackChannel.value_or(QString()),
                 QStringLiteral("email"));
        run(card->pickOption(first, options.at(0)));
        QCOMPARE(itemOf(card, QStringLiteral("hq-1"))->fields().phase.value_or(QString()),
                 QStringLiteral("drafted"));

        const ActionItem leena = *itemOf(card, QStringLiteral("hq-3"));
        QCOMPARE(leena.effectiveMissingInfo().value_or(QString()), QStringLiteral("email"));
        run(card->supplyRecipient(leena, QStringLiteral("leena@raodesigns.in"), std::nullopt,
                                  QStringLiteral("microsoft")));
        QVERIFY(!itemOf(card, QStringLiteral("hq-3"))->effectiveMissingInfo());
        QVERIFY(!card->recipientNotice(QStringLiteral("hq-3")));

        run(card->sendDrafted(*itemOf(card, QStringLiteral("hq-2"))));
        QCOMPARE(card->phaseOf(QStringLiteral("hq-2")), ActionQueueCard::Phase::sent);
    }

    // The approval rows: all three approved at once, the service takes two.
    void theApprovalRowsInBulk()
    {
        using namespace LocalBriefingTest;
        const ActionQueue queue = streamedQueue("engagement_queue");
        auto* card = new ActionQueueCard(queue, QColor(0xD9, 0x75, 0x48), {},
                                         HomeCardRequests::overServices());
        m_host.reset(openOverlayWindow(card, QSize(520, 700)));
        QCOMPARE(card->bulkLinks(),
                 (QStringList{QStringLiteral("Send all replies|3"),
                              QStringLiteral("Send replies with full context|2")}));
        run(card->bulkApprove(card->visibleItems()));
        QCOMPARE(ToastLog::entries().last().title,
                 QStringLiteral("2 replies sent, 1 could not be sent"));
        QVERIFY(card->sendError(QStringLiteral("hq-l3")));
    }

    // The reports behind the goals band and the tabs of an expanded row.
    void theReportsOfTheBriefing()
    {
        QCoro::Task<std::optional<QString>> latest =
            ReportsService().getLatestReportIdForSubject(QStringLiteral("s-copper"));
        QCOMPARE(TestAwait::awaitTask(std::move(latest)).value_or(QString()),
                 QStringLiteral("rep-copper-week"));
        const PeriodActivityReport yesterday =
            TestAwait::awaitTask(MemoryApi::instance().getActivityReport(
                QStringLiteral("yesterday"), std::nullopt, QStringLiteral("s-copper")));
        QVERIFY(yesterday.isBulletedContent());
        const PeriodActivityReport month =
            TestAwait::awaitTask(MemoryApi::instance().getActivityReport(
                QStringLiteral("last_month"), QStringLiteral("x")));
        QCOMPARE(month.status(), PeriodReportStatus::empty);
    }
};

KELD_TEST(TestLocalBriefingRoutes);
#include "tst_local_briefing_routes.moc"
