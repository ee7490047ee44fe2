#include "support/await_task.h"
#include "support/fixtures.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"
#include "local-service/local_service_routes.h"
#include "services/tst_dio_client_support.h"

#include "pages/inbox/approvals_pages.h"
#include "pages/inbox/pending_action_detail_page.h"
#include "repositories/decision_repository.h"
#include "state/pending_action_detail_controller.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toast_log.h"
#include "widgets/pending_action/decision_draft_detail.h"

#include <QDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

CleanButton* localActionButton(const QWidget* root, const char* name, const QString& text)
{
    for (auto* button : root->findChildren<CleanButton*>(QString::fromLatin1(name))) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

// The pending actions of the local-service table, opened in the detail page against the table's
// own routes: each one shows its content, takes its decision and reads back as approved. The
// decision draft is reached from the approval queue, as a user reaches it.
class TestLocalServicePendingActions final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
        m_services = LocalServiceRoutes::load(QDir(Fixtures::dir()));
        for (auto& [key, service] : m_services) {
            QVERIFY(service->listen());
        }
        EnvConfig::setHostOverridesForTesting(
            {m_services.at("api")->baseUrl(), m_services.at("auth")->baseUrl(),
             m_services.at("ai")->baseUrl(), m_services.at("sm")->baseUrl()});
    }

    void cleanup()
    {
        m_host.reset();
        m_services.clear();
        m_fixture.tearDown();
    }

    void eachActionDecidesAndReadsBack_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("decision");
        QTest::addColumn<QString>("toast");
        QTest::newRow("post marked as posted") << "pa-post"
                                               << "Maya Ortiz is requesting your approval"
                                               << "Mark as posted"
                                               << "Marked as posted";
        QTest::newRow("e-mail reply sent") << "pa-email"
                                           << "Catering for 40 on the 28th?"
                                           << "Send reply"
                                           << "Reply sent";
        QTest::newRow("calendar event created") << "pa-calendar"
                                                << "I drafted a new event"
                                                << "Create this event"
                                                << "Approved";
    }

    void eachActionDecidesAndReadsBack()
    {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, decision);
        QFETCH(QString, toast);
        PendingActionDetailPage* page = openDetail(id);
        QVERIFY(m_host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->controller().isLoading(), 3000);
        QVERIFY(!page->controller().error());
        const auto* heading = page->currentContent()->findChild<StyledTextLabel*>(
            QStringLiteral("pendingActionHeaderTitle"));
        QVERIFY(heading);
        QCOMPARE(heading->text(), title);
        Gallery::save(m_host.get(), QStringLiteral("local_service_") + id, QSize(1200, 1000));
        PrimaryButton* button = nullptr;
        for (auto* candidate : page->currentContent()->findChildren<PrimaryButton*>()) {
            if (candidate->text() == decision) {
                button = candidate;
            }
        }
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(shownToastTitles().contains(toast), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->controller().isLoading() &&
                                     page->currentContent()->findChild<StyledTextLabel*>(
                                         QStringLiteral("pendingActionProcessedText")),
                                 3000);
        QCOMPARE(page->currentContent()
                     ->findChild<StyledTextLabel*>(QStringLiteral("pendingActionProcessedText"))
                     ->text(),
                 QStringLiteral("This action has been approved"));
    }

    // "Awaiting your approval" lists the decision draft with "Choose reply", which opens it; a
    // channel composes the draft, the ambiguity's answer lets Approve through, and the draft
    // then reads as approved and leaves the queue.
    void theDecisionDraftIsReachedFromTheQueue()
    {
        QStringList pushed;
        PendingLensPage::Environment queueEnv;
        queueEnv.push = [&pushed](const QString& location) { pushed.append(location); };
        auto* queue = new ApprovalsPage(std::nullopt, std::move(queueEnv));
        m_host.reset(openOverlayWindow(queue, QSize(1200, 1000)));
        QVERIFY(m_host);
        CleanButton* choose = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((choose = localActionButton(queue, "reviewChooseReply",
                                                             QStringLiteral("Choose reply"))),
                                 3000);
        QTest::mouseClick(choose, Qt::LeftButton);
        QCOMPARE(pushed, QStringList{QStringLiteral("/pending-action/pa-draft")});

        PendingActionDetailPage* page = openDetail(QStringLiteral("pa-draft"));
        QTRY_VERIFY_WITH_TIMEOUT(!page->controller().isLoading(), 3000);
        QVERIFY(!page->controller().error());
        CleanButton* email = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (email = localActionButton(page, "decisionDraftChannel", QStringLiteral("Email"))),
            3000);
        Gallery::save(m_host.get(), QStringLiteral("local_service_pa-draft_options"),
                      QSize(1200, 1000));
        QTest::mouseClick(email, Qt::LeftButton);
        CleanButton* answer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((answer = localActionButton(page, "decisionDraftChoice",
                                                             QStringLiteral("Yes, mention it"))),
                                 3000);
        auto* approve = page->findChild<PrimaryButton*>(QStringLiteral("decisionDraftApprove"));
        QVERIFY(approve);
        QVERIFY(!approve->isEnabled());
        Gallery::save(m_host.get(), QStringLiteral("local_service_pa-draft_drafted"),
                      QSize(1200, 1000));
        QTest::mouseClick(answer, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            (approve = page->findChild<PrimaryButton*>(QStringLiteral("decisionDraftApprove"))) &&
                approve->isEnabled(),
            2000);
        QTest::mouseClick(approve, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(shownToastTitles().contains(QStringLiteral("Approved")), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->controller().isLoading() && page->controller().record() &&
                                     page->controller().record()->value("status", "") == "APPROVED",
                                 3000);

        pushed.clear();
        PendingLensPage::Environment againEnv;
        againEnv.push = [&pushed](const QString& location) { pushed.append(location); };
        auto* again = new ApprovalsPage(std::nullopt, std::move(againEnv));
        m_host.reset(openOverlayWindow(again, QSize(1200, 1000)));
        QTRY_VERIFY_WITH_TIMEOUT(
            !again->findChildren<CleanButton*>(QStringLiteral("reviewApprove")).isEmpty(), 3000);
        QVERIFY(!localActionButton(again, "reviewChooseReply", QStringLiteral("Choose reply")));
    }

    // The rule behind the draft opens as that rule. Decline, before a channel is chosen, asks
    // for a reason and declines the draft: the page then reads it as declined and the queue no
    // longer lists it.
    void theDecisionDraftDeclinesAndLeavesTheQueue()
    {
        QStringList pushed;
        PendingActionDetailPage* page =
            openDetail(QStringLiteral("pa-draft"),
                       [&pushed](const QString& location) { pushed.append(location); });
        QVERIFY(m_host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->controller().isLoading(), 3000);
        QVERIFY(!page->controller().error());
        TextActionButton* rule = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (rule = page->findChild<TextActionButton*>(QStringLiteral("decisionDraftRuleLink"))),
            3000);
        QCOMPARE(rule->accessibleName(), QStringLiteral("Chase invoices 30 days past due"));
        QTest::mouseClick(rule, Qt::LeftButton);
        QCOMPARE(pushed, QStringList{QStringLiteral("/decisions/dec-late-invoices")});
        const DecisionRepository decisions;
        const std::optional<Decision> behind =
            TestAwait::awaitTask(decisions.getDecision(QStringLiteral("dec-late-invoices")));
        QVERIFY(behind);
        QCOMPARE(behind->id(), QStringLiteral("dec-late-invoices"));
        QCOMPARE(behind->condition(), QStringLiteral("An invoice is 30 days past due"));
        QCOMPARE(TestAwait::awaitTask(
                     decisions.getDecisionExecutions(QStringLiteral("dec-late-invoices")))
                     .size(),
                 1);

        TextActionButton* decline =
            page->findChild<TextActionButton*>(QStringLiteral("decisionDraftDecline"));
        QVERIFY(decline);
        QTest::mouseClick(decline, Qt::LeftButton);
        QWidget* confirm = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (confirm = m_host->findChild<QWidget*>(QStringLiteral("dialogConfirm"))), 2000);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(shownToastTitles().contains(QStringLiteral("Declined")), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->controller().isLoading() && page->controller().record() &&
                                     page->controller().record()->value("status", "") == "REJECTED",
                                 3000);
        StyledTextLabel* processed = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((processed = page->currentContent()->findChild<StyledTextLabel*>(
                                      QStringLiteral("pendingActionProcessedText"))),
                                 3000);
        QCOMPARE(processed->text(), QStringLiteral("This action was declined"));
        QVERIFY(!page->findChild<TextActionButton*>(QStringLiteral("decisionDraftDecline")));

        PendingLensPage::Environment queueEnv;
        queueEnv.push = [](const QString&) {};
        auto* queue = new ApprovalsPage(std::nullopt, std::move(queueEnv));
        m_host.reset(openOverlayWindow(queue, QSize(1200, 1000)));
        QTRY_VERIFY_WITH_TIMEOUT(
            !queue->findChildren<CleanButton*>(QStringLiteral("reviewApprove")).isEmpty(), 3000);
        QVERIFY(!localActionButton(queue, "reviewChooseReply", QStringLiteral("Choose reply")));
    }

private:
    // The detail page of action `id`, shown to the workspace's owner in the host window;
    // `push` takes what it opens.
    PendingActionDetailPage* openDetail(const QString& id,
                                        std::function<void(const QString&)> push = {})
    {
        PendingActionDetailPage::Environment env;
        if (push) {
            env.push = std::move(push);
        }
        env.session = [] {
            return std::optional<SessionContext>(
                SessionContext::fromJson({{"userId", "u-local"}, {"hasOwnWorkspace", true}}));
        };
        auto* page = new PendingActionDetailPage(id, QStringLiteral("/pending-action/") + id,
                                                 std::move(env));
        m_host.reset(openOverlayWindow(page, QSize(1200, 1000)));
        return page;
    }

    DioTestSupport::Fixture m_fixture;
    LocalServiceRoutes::Services m_services;
    std::unique_ptr<OverlayHost> m_host;
};

KELD_TEST(TestLocalServicePendingActions);
#include "tst_local_service_pending_actions.moc"
