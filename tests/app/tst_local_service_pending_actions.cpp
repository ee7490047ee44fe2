#include "support/fixtures.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"
#include "local-service/local_service_routes.h"
#include "services/tst_dio_client_support.h"

#include "pages/inbox/pending_action_detail_page.h"
#include "state/pending_action_detail_controller.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"

#include <QDir>
#include <QTest>

#include <memory>

// The pending actions of the local-service table, opened in the detail page against the table's
// own routes: each one shows its content, takes its decision and reads back as approved.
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
        PendingActionDetailPage::Environment env;
        env.session = [] {
            return std::optional<SessionContext>(
                SessionContext::fromJson({{"userId", "u-local"}, {"hasOwnWorkspace", true}}));
        };
        auto* page = new PendingActionDetailPage(id, QStringLiteral("/pending-action/") + id,
                                                 std::move(env));
        m_host.reset(openOverlayWindow(page, QSize(1200, 1000)));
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

private:
    DioTestSupport::Fixture m_fixture;
    LocalServiceRoutes::Services m_services;
    std::unique_ptr<OverlayHost> m_host;
};

KELD_TEST(TestLocalServicePendingActions);
#include "tst_local_service_pending_actions.moc"
