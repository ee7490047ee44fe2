#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "services/tst_dio_client_support.h"

#include "services/rest/connections/oauth_asset_picker.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_sheet_surface.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "widgets/oauth/oauth_asset_picker_sheet.h"

#include <QAbstractButton>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;

namespace PickerSheetTest {

const QString kLinkedInAssets = QStringLiteral("/oauth/connections/linkedin/available-assets");
const QString kLinkedInAttach = QStringLiteral("/oauth/connections/linkedin/attach-assets");

ordered_json asset(const char* id, const char* name, bool attached = false)
{
    return {{"id", id}, {"name", name}, {"attached", attached}};
}

FakeService::Reply fourPages()
{
    return FakeService::Reply::json({{"assets",
                                      {asset("a1", "Acme Corp", true), asset("b2", "Acme Labs"),
                                       asset("c3", "Acme Retail"), asset("d4", "  ")}},
                                     {"provider", "linkedin"}});
}

OAuthAssetPickerBody* waitForBody(OverlayHost* host)
{
    OAuthAssetPickerBody* body = nullptr;
    (void)QTest::qWaitFor([&] { return (body = host->findChild<OAuthAssetPickerBody*>()); }, 3000);
    return body;
}

QString shownText(QWidget* root, const QString& name)
{
    auto* label = root->findChild<StyledTextLabel*>(name);
    return label ? label->text() : QString();
}

void tap(QWidget* root, const QString& name)
{
    auto* surface = root->findChild<InkTapSurface*>(name);
    QVERIFY2(surface, qPrintable(name));
    // From the keyboard: a row scrolled out of the sheet still takes it.
    surface->setFocus(Qt::TabFocusReason);
    QTest::keyClick(surface, Qt::Key_Space);
}

QAbstractButton* button(QWidget* root, const QString& name)
{
    return root->findChild<QAbstractButton*>(name);
}

} // namespace PickerSheetTest

class TestOAuthAssetPickerSheet final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        installOAuthAssetPickerPresenter();
    }

    void cleanup()
    {
        setOAuthAssetPickerPresenter({});
        m_fixture.tearDown();
    }

    // Only a pending selection of the text "true" for the three page providers opens the sheet,
    // through the presenter installed at start-up.
    void offeredOnlyForPendingPages_data()
    {
        QTest::addColumn<QString>("pending");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("asks");
        QTest::newRow("linkedin pending") << "true"
                                          << "linkedin" << true;
        QTest::newRow("capital True is not pending") << "True"
                                                     << "linkedin" << false;
        QTest::newRow("twitter has no pages") << "true"
                                              << "twitter" << false;
        QTest::newRow("no pending key") << ""
                                        << "facebook" << false;
    }

    void offeredOnlyForPendingPages()
    {
        using namespace PickerSheetTest;
        QFETCH(QString, pending);
        QFETCH(QString, provider);
        QFETCH(bool, asks);
        m_fixture.fake().on("GET", kLinkedInAssets, fourPages());
        auto* page = new QWidget;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 800)));
        QVERIFY(host);
        QMap<QString, QString> result{{QStringLiteral("provider"), provider},
                                      {QStringLiteral("status"), QStringLiteral("success")}};
        if (!pending.isEmpty()) {
            result.insert(QStringLiteral("pendingSelection"), pending);
        }
        auto shown = maybePresentOAuthAssetPickerForResult(page, result);
        if (asks) {
            OAuthAssetPickerBody* body = waitForBody(host.get());
            QVERIFY(body);
            QTRY_COMPARE_WITH_TIMEOUT(body->state(), OAuthAssetPickerBody::State::listed, 3000);
            button(body, QStringLiteral("oauth-asset-skip"))->click();
        }
        const OAuthAssetPickerResult outcome = TestAwait::awaitTask(std::move(shown));
        QCOMPARE(outcome.outcome,
                 asks ? OAuthAssetPickerOutcome::skipped : OAuthAssetPickerOutcome::notShown);
        QCOMPARE(m_fixture.fake().count("GET", kLinkedInAssets), asks ? 1 : 0);
    }

    void loadFailuresNameTheProvider_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("404 asks to reconnect LinkedIn")
            << "linkedin" << 404 << QByteArray("{}")
            << "I couldn't find that account. Reconnect LinkedIn from Settings, then try again.";
        QTest::newRow("500 could not reach LinkedIn")
            << "linkedin" << 500 << QByteArray("{}")
            << "I couldn't reach LinkedIn to list your pages. Try again.";
        QTest::newRow("unreadable reply")
            << "linkedin" << 200 << QByteArray(R"({"assets":[{"id":"1","name":5}]})")
            << "Something went wrong loading your pages. Try again.";
        QTest::newRow("another provider reads this account")
            << "acme" << 404 << QByteArray("{}")
            << "I couldn't find that account. Reconnect this account from Settings, then try "
               "again.";
    }

    // Each failure is shown inline with Retry, which loads again.
    void loadFailuresNameTheProvider()
    {
        using namespace PickerSheetTest;
        QFETCH(QString, provider);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        const QString path =
            QStringLiteral("/oauth/connections/") + provider + QStringLiteral("/available-assets");
        m_fixture.fake().on(
            "GET", path,
            QList<FakeService::Reply>{FakeService::Reply::bytes(body, status, "application/json"),
                                      fourPages()});
        auto* page = new QWidget;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 800)));
        QVERIFY(host);
        auto shown = presentOAuthAssetPicker(page, provider);
        OAuthAssetPickerBody* sheet = waitForBody(host.get());
        QVERIFY(sheet);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->state(), OAuthAssetPickerBody::State::loadFailed, 3000);
        QCOMPARE(shownText(sheet, QStringLiteral("oauth-asset-load-error")), text);
        button(sheet, QStringLiteral("oauth-asset-retry"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(sheet->state(), OAuthAssetPickerBody::State::listed, 3000);
        QCOMPARE(sheet->assets().size(), qsizetype(4));
        button(sheet, QStringLiteral("oauth-asset-skip"))->click();
        QCOMPARE(TestAwait::awaitTask(std::move(shown)).outcome, OAuthAssetPickerOutcome::skipped);
    }

    // Attached rows are ticked and locked; the ids go out in the order they were ticked and the
    // reply's counts come back as they were sent.
    void attachSendsIdsInClickOrder()
    {
        using namespace PickerSheetTest;
        m_fixture.fake().on("GET", kLinkedInAssets, fourPages());
        m_fixture.fake().on(
            "POST", kLinkedInAttach,
            FakeService::Reply::json({{"attached", 2}, {"attachedWithoutToken", 1}}));
        auto* page = new QWidget;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 800)));
        QVERIFY(host);
        auto shown = presentOAuthAssetPicker(page, QStringLiteral("linkedin"));
        OAuthAssetPickerBody* sheet = waitForBody(host.get());
        QVERIFY(sheet);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->state(), OAuthAssetPickerBody::State::listed, 3000);
        QCOMPARE(sheet->assets().at(3).name(), QStringLiteral("Untitled page"));
        QVERIFY(!button(sheet, QStringLiteral("oauth-asset-add"))->isEnabled());
        tap(sheet, QStringLiteral("oauth-asset-row-a1"));
        QVERIFY(sheet->selection().isEmpty());
        QVERIFY(sheet->isTicked(sheet->assets().at(0)));
        QVERIFY(
            !sheet->findChild<InkTapSurface*>(QStringLiteral("oauth-asset-row-a1"))->isTappable());
        tap(sheet, QStringLiteral("oauth-asset-row-d4"));
        tap(sheet, QStringLiteral("oauth-asset-row-b2"));
        tap(sheet, QStringLiteral("oauth-asset-row-c3"));
        tap(sheet, QStringLiteral("oauth-asset-row-c3"));
        QCOMPARE(sheet->selection(), (QStringList{QStringLiteral("d4"), QStringLiteral("b2")}));
        button(sheet, QStringLiteral("oauth-asset-add"))->click();
        const OAuthAssetPickerResult result = TestAwait::awaitTask(std::move(shown));
        QCOMPARE(result.outcome, OAuthAssetPickerOutcome::attached);
        QCOMPARE(result.attachedCount, 2);
        QCOMPARE(result.attachedWithoutTokenCount, 1);
        const auto posts = m_fixture.fake().requestsTo("POST", kLinkedInAttach);
        QCOMPARE(posts.size(), qsizetype(1));
        QCOMPARE(QString::fromStdString(posts.first().json().dump()),
                 QStringLiteral(R"({"assetIds":["d4","b2"]})"));
    }

    void allAttachedCanOnlySkip()
    {
        using namespace PickerSheetTest;
        m_fixture.fake().on(
            "GET", kLinkedInAssets,
            FakeService::Reply::json(
                {{"assets", {asset("a1", "One", true), asset("a2", "Two", true)}}}));
        auto* page = new QWidget;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 800)));
        QVERIFY(host);
        auto shown = presentOAuthAssetPicker(page, QStringLiteral("linkedin"));
        OAuthAssetPickerBody* sheet = waitForBody(host.get());
        QVERIFY(sheet);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->state(), OAuthAssetPickerBody::State::listed, 3000);
        tap(sheet, QStringLiteral("oauth-asset-row-a2"));
        QVERIFY(!button(sheet, QStringLiteral("oauth-asset-add"))->isEnabled());
        ElegantRoute::of(sheet)->requestDismiss();
        QCOMPARE(TestAwait::awaitTask(std::move(shown)).outcome, OAuthAssetPickerOutcome::skipped);
    }

    void emptyOrOddRepliesShowOnlyDone_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no assets key") << QByteArray("{}");
        QTest::newRow("not a map") << QByteArray("[1,2]");
        QTest::newRow("empty list") << QByteArray(R"({"assets":[]})");
    }

    void emptyOrOddRepliesShowOnlyDone()
    {
        using namespace PickerSheetTest;
        QFETCH(QByteArray, body);
        m_fixture.fake().on("GET", QStringLiteral("/oauth/connections/facebook/available-assets"),
                            FakeService::Reply::bytes(body, 200, "application/json"));
        auto* page = new QWidget;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 800)));
        QVERIFY(host);
        auto shown = presentOAuthAssetPicker(page, QStringLiteral("facebook"));
        OAuthAssetPickerBody* sheet = waitForBody(host.get());
        QVERIFY(sheet);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->state(), OAuthAssetPickerBody::State::listed, 3000);
        QCOMPARE(shownText(sheet, QStringLiteral("oauth-asset-empty")),
                 QStringLiteral("I didn't find any Facebook Pages you manage on this account. You "
                                "can connect again later if that changes."));
        QVERIFY(!button(sheet, QStringLiteral("oauth-asset-skip")));
        QVERIFY(!button(sheet, QStringLiteral("oauth-asset-add")));
        button(sheet, QStringLiteral("oauth-asset-done"))->click();
        QCOMPARE(TestAwait::awaitTask(std::move(shown)).outcome, OAuthAssetPickerOutcome::skipped);
    }

    // While the attach runs, neither a dismissal nor "Skip for now" closes the sheet; a failure
    // keeps the selection so the user can try again.
    void attachingCannotBeSkippedAndFailureKeepsSelection()
    {
        using namespace PickerSheetTest;
        m_fixture.fake().on("GET", kLinkedInAssets, fourPages());
        m_fixture.fake().on(
            "POST", kLinkedInAttach,
            FakeService::Reply::json({}, 500).withDelay(std::chrono::milliseconds(400)));
        auto* page = new QWidget;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 800)));
        QVERIFY(host);
        auto shown = presentOAuthAssetPicker(page, QStringLiteral("linkedin"));
        OAuthAssetPickerBody* sheet = waitForBody(host.get());
        QVERIFY(sheet);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->state(), OAuthAssetPickerBody::State::listed, 3000);
        tap(sheet, QStringLiteral("oauth-asset-row-b2"));
        button(sheet, QStringLiteral("oauth-asset-add"))->click();
        QVERIFY(sheet->isAttaching());
        QCOMPARE(button(sheet, QStringLiteral("oauth-asset-add"))->text(),
                 QStringLiteral("Adding\u2026"));
        QVERIFY(!button(sheet, QStringLiteral("oauth-asset-skip"))->isEnabled());
        ElegantRoute* route = ElegantRoute::of(sheet);
        route->requestDismiss();
        sheet->skip();
        QVERIFY(!route->isFinished());
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->isAttaching(), 5000);
        QCOMPARE(shownText(sheet, QStringLiteral("oauth-asset-attach-error")),
                 QStringLiteral("I couldn't add those pages. Try again."));
        QCOMPARE(sheet->selection(), QStringList{QStringLiteral("b2")});
        QVERIFY(button(sheet, QStringLiteral("oauth-asset-add"))->isEnabled());
        button(sheet, QStringLiteral("oauth-asset-skip"))->click();
        const OAuthAssetPickerResult result = TestAwait::awaitTask(std::move(shown));
        QCOMPARE(result.outcome, OAuthAssetPickerOutcome::skipped);
        QCOMPARE(result.attachedCount, 0);
    }

    void gallery_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("dark");
        for (const char* state : {"loading", "error", "empty", "list"}) {
            QTest::addRow("%s light", state) << QString::fromLatin1(state) << false;
            QTest::addRow("%s dark", state) << QString::fromLatin1(state) << true;
        }
    }

    void gallery()
    {
        using namespace PickerSheetTest;
        QFETCH(QString, state);
        QFETCH(bool, dark);
        FakeService::Reply reply = fourPages();
        if (state == QLatin1String("loading")) {
            reply = FakeService::Reply::hanging();
        } else if (state == QLatin1String("error")) {
            reply = FakeService::Reply::json({}, 500);
        } else if (state == QLatin1String("empty")) {
            reply = FakeService::Reply::json({{"assets", ordered_json::array()}});
        }
        m_fixture.fake().on("GET", kLinkedInAssets, reply);
        auto* page = new Gallery::Backdrop;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 700)));
        QVERIFY(host);
        Gallery::applyLook(host.get(), dark, 1.0);
        auto shown = presentOAuthAssetPicker(page, QStringLiteral("linkedin"));
        OAuthAssetPickerBody* sheet = waitForBody(host.get());
        QVERIFY(sheet);
        if (state != QLatin1String("loading")) {
            QTRY_VERIFY_WITH_TIMEOUT(sheet->state() != OAuthAssetPickerBody::State::loading, 3000);
        }
        if (state == QLatin1String("list")) {
            tap(sheet, QStringLiteral("oauth-asset-row-b2"));
        }
        auto* surface = qobject_cast<ElegantSheetSurface*>(
            host->topEntry(OverlayHost::Layer::sheet)->content());
        QVERIFY(surface);
        QVERIFY(SettleWait::finished(host.get()));
        QVERIFY(surface->isSettled());
        QVERIFY(!Gallery::save(host.get(),
                               QStringLiteral("oauth_asset_picker_") + state + QLatin1Char('_') +
                                   Gallery::tag(dark, 1.0),
                               QSize(900, 700))
                     .isEmpty());
        ElegantRoute::of(sheet)->pop();
        TestAwait::awaitTask(std::move(shown));
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestOAuthAssetPickerSheet);
#include "tst_oauth_asset_picker_sheet.moc"
