#include "support/finish_animations.h"
#include "support/fixtures.h"
#include "support/gallery_support.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "pages/inbox/pending_action_detail_page.h"
#include "state/pending_action_detail_controller.h"
#include "state/theme_provider.h"
#include "theme/app_fonts.h"
#include "utils/clock.h"
#include "utils/timestamp.h"

#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

ordered_json envelopeForGallery(ordered_json record)
{
    return {{"status", "success"}, {"data", std::move(record)}};
}

// One record of each content, as the service sends them.
QList<std::pair<QString, ordered_json>> galleryRecords()
{
    QList<std::pair<QString, ordered_json>> out;
    out.append({"post", Fixtures::json("local-service/pending_action_post.json")});
    out.append({"email_reply", Fixtures::json("local-service/pending_action_email.json")});
    out.append({"calendar_create", Fixtures::json("local-service/pending_action_calendar.json")});
    // The other contents, one record each; their order is the file's.
    const ordered_json more =
        Fixtures::json(QStringLiteral("pending_actions/gallery_records.json"));
    for (const auto& [name, record] : more.items()) {
        out.append({QString::fromStdString(name), envelopeForGallery(record)});
    }
    return out;
}

} // namespace

class TestGalleryPendingAction final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        AppFonts::ensureLoaded();
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        const qint64 now =
            Timestamp::parseIso8601(QStringLiteral("2026-12-17T08:00:00Z"))->toMicrosSinceEpoch();
        Clock::setOverride([now] { return now; });
    }

    void cleanup()
    {
        Clock::setOverride({});
        m_fixture.tearDown();
    }

    void contents_data() { Gallery::addLookRows(); }

    void contents()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough for these contents");
        }
        ThemeProvider theme;
        theme.setThemeMode(dark ? ThemeMode::dark : ThemeMode::light);
        for (const auto& [name, body] : galleryRecords()) {
            m_fixture.fake().on("GET", QStringLiteral("/broadcast/pending-actions/") + name,
                                FakeService::Reply::json(body));
            Gallery::Backdrop root;
            Gallery::applyLook(&root, dark, zoom);
            auto* layout = new QVBoxLayout(&root);
            layout->setContentsMargins(0, 0, 0, 0);
            PendingActionDetailPage::Environment env;
            env.session = [] {
                return std::optional<SessionContext>(
                    SessionContext::fromJson({{"userId", "u-1"}, {"hasOwnWorkspace", true}}));
            };
            auto* page = new PendingActionDetailPage(
                name, QStringLiteral("/pending-action/") + name, std::move(env));
            layout->addWidget(page);
            root.resize(1100, 1300);
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            QTRY_VERIFY_WITH_TIMEOUT(!page->controller().isLoading(), 3000);
            QVERIFY2(!page->controller().error(), qPrintable(name));
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root,
                                   QStringLiteral("pending_action_") + name + QLatin1Char('_') +
                                       Gallery::tag(dark, zoom),
                                   QSize(1100, 1300))
                         .isEmpty());
        }
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestGalleryPendingAction);
#include "tst_gallery_pending_action.moc"
