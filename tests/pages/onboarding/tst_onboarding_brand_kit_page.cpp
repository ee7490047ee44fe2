#include "plan_steps_support.h"

#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "state/onboarding/onboarding_step_controller.h"
#include "pages/onboarding/onboarding_brand_kit_page.h"
#include "services/engines/simulated_onboarding_routes.h"
#include "services/net/dio_client.h"
#include "services/net/onboarding_http_override.h"
#include "services/rest/onboarding/onboarding_brand_kit_ack_api.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/toast_log.h"

#include <QTemporaryDir>
#include <QTest>

#include "support/await_task.h"

#include <memory>

namespace BrandKitStepTest {

using Json = nlohmann::ordered_json;
using Field = OnboardingBrandKitPage::Field;

const QString kAck = QStringLiteral("/onboarding/brand-kit/ack");

struct BrandKitStage : PlanStepStage<OnboardingBrandKitPage> {
    QString picked;

    BrandKitStage()
    {
        host.fake.on("GET", "/onboarding/state",
                     planJson("{'progress':{'completed':8,'total':9}}"));
    }

    void open(const QString& path = QStringLiteral("/onboarding/brand-kit"))
    {
        openAt(path, [this](OnboardingBrandKitPage::Params& params) {
            params.pickLogo = [this](QWidget*) { return picked; };
        });
    }

    [[nodiscard]] QString body(const QByteArray& method, const QString& path, int nth = 0) const
    {
        return planSentBody(host.fake, method, path, nth);
    }
};

} // namespace BrandKitStepTest

using namespace BrandKitStepTest;

class TestOnboardingBrandKitPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ToastLog::clear(); }

    void newKitCreatedOnceThenAcknowledged()
    {
        BrandKitStage stage;
        stage.host.fake.on("GET", "/brand-kits/default", planJson("{'message':'none'}", 404));
        stage.host.fake.on("POST", "/brand-kits", planJson("{'data':{'id':'k9','name':'Acme'}}"));
        stage.host.fake.on("PATCH", "/brand-kits/k9",
                           planJson("{'data':{'id':'k9','name':'Acme'}}"));
        stage.host.fake.on("POST", kAck,
                           QList<FakeService::Reply>{planJson("{}", 502),
                                                     planJson("{'data':{'brandKitId':'k9'}}")});
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingBrandKitPage::View::form);
        QVERIFY(!stage.page->kitId());
        QVERIFY(stage.page->hasBackButton());
        // A blank name sends nothing.
        stage.page->save();
        QCOMPARE(stage.page->errorText(),
                 std::optional<QString>(QStringLiteral("Give it a name first.")));
        QCOMPARE(stage.host.fake.count("POST", "/brand-kits"), 0);
        stage.page->field(Field::name)->setText(QStringLiteral("  Acme "));
        stage.page->field(Field::primary)->setText(QStringLiteral("   "));
        stage.page->save();
        QTRY_VERIFY(!stage.page->isSaving());
        QCOMPARE(stage.page->errorText(),
                 std::optional<QString>(QStringLiteral("Something went wrong. Please try again.")));
        QTRY_VERIFY(
            planShows(stage.page.get(), QStringLiteral("Something went wrong. Please try again.")));
        // Blank colours and voice send no "brandColors" and no "houseTone".
        QCOMPARE(stage.body("POST", QStringLiteral("/brand-kits")),
                 QStringLiteral(R"({"name":"Acme"})"));
        // The retry after the failed acknowledgement updates the kit it made.
        stage.page->field(Field::voice)->setText(QStringLiteral(" Warm "));
        stage.page->save();
        QTRY_COMPARE(stage.page->view(), OnboardingBrandKitPage::View::done);
        QCOMPARE(stage.host.fake.count("POST", "/brand-kits"), 1);
        QCOMPARE(stage.body("PATCH", QStringLiteral("/brand-kits/k9")),
                 QStringLiteral(R"({"name":"Acme","houseTone":"Warm"})"));
        QCOMPARE(stage.body("POST", kAck, 1), QStringLiteral(R"({"brandKitId":"k9"})"));
        QTRY_VERIFY(
            planShows(stage.page.get(), QString::fromUtf8(OnboardingBrandKitPage::kSavedLine)));
        QVERIFY(stage.routes.isEmpty());
        QVERIFY(stage.scheduler.fireFirstOf(OnboardingStepController::kReturnDelay));
        QCOMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
    }

    // During a demonstration the step reads no kit and writes none: its form starts empty and
    // saving acknowledges the step in the demonstration alone, and the walk moves on.
    void demonstrationReadsAndWritesNoKit()
    {
        BrandKitStage stage;
        SimulatedOnboardingDemo::start(QStringLiteral("FOUNDER"), true, 6);
        QTemporaryDir dir;
        QFile logo(dir.filePath(QStringLiteral("logo.png")));
        QVERIFY(logo.open(QIODevice::WriteOnly));
        logo.write(QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(40, 'x'));
        logo.close();
        stage.picked = logo.fileName();
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingBrandKitPage::View::form);
        QVERIFY(!stage.page->kitId());
        QCOMPARE(stage.page->field(Field::name)->text(), QString());
        // The logo is taken on this machine: nothing is sent and no failure shows.
        stage.page->pickLogo();
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Logo uploaded")));
        QVERIFY(!stage.page->isUploading());
        QCOMPARE(planToasts(), QString());
        stage.page->field(Field::name)->setText(QStringLiteral("Tracewell"));
        stage.page->save();
        QTRY_COMPARE(stage.page->view(), OnboardingBrandKitPage::View::done);
        QVERIFY(stage.scheduler.fireFirstOf(OnboardingStepController::kReturnDelay));
        QCOMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QVERIFY(stage.host.fake.requests().isEmpty());
        OnboardingHttpOverride::clear();
    }

    void existingKitFillsAndUpdates()
    {
        BrandKitStage stage;
        stage.host.fake.on(
            "GET", "/brand-kits/default",
            planJson("{'data':{'id':'k1','name':'Harbour','houseTone':'Calm','logoFileId':'f1',"
                     "'brandColors':{'primary':'#112233','secondary':5,'accent':'#445566'}}}"));
        stage.host.fake.on("PATCH", "/brand-kits/k1",
                           planJson("{'data':{'id':'k1','name':'Harbour'}}"));
        stage.host.fake.on("POST", kAck, planJson("{'message':'Kit is archived'}", 400));
        stage.open(QStringLiteral("/_dev/brand-kit"));
        QTRY_COMPARE(stage.page->view(), OnboardingBrandKitPage::View::form);
        QCOMPARE(stage.page->kitId(), std::optional<QString>(QStringLiteral("k1")));
        QCOMPARE(stage.page->field(Field::name)->text(), QStringLiteral("Harbour"));
        QCOMPARE(stage.page->field(Field::voice)->text(), QStringLiteral("Calm"));
        QCOMPARE(stage.page->field(Field::secondary)->text(), QString());
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Logo uploaded")));
        QVERIFY(!stage.page->hasBackButton());
        stage.page->save();
        QTRY_VERIFY(!stage.page->isSaving());
        // The service's refusal is shown as sent; the form stays filled.
        QCOMPARE(stage.page->errorText(),
                 std::optional<QString>(QStringLiteral("Kit is archived")));
        QCOMPARE(stage.page->view(), OnboardingBrandKitPage::View::form);
        QCOMPARE(
            stage.body("PATCH", QStringLiteral("/brand-kits/k1")),
            QStringLiteral(
                R"({"name":"Harbour","logoFileId":"f1","brandColors":{"primary":"#112233","accent":"#445566"},"houseTone":"Calm"})"));
        QCOMPARE(stage.host.fake.count("POST", "/brand-kits"), 0);
        // Skip on the preview path shows the done card and stays.
        stage.host.fake.on("POST", kAck, planJson("{'data':{'skipped':true}}"));
        stage.page->skip();
        QTRY_COMPARE(stage.page->view(), OnboardingBrandKitPage::View::done);
        QCOMPARE(stage.body("POST", kAck, 1), QStringLiteral(R"({"skipped":true})"));
        QTRY_VERIFY(
            planShows(stage.page.get(), QString::fromUtf8(OnboardingBrandKitPage::kSkippedLine)));
        while (stage.scheduler.fireNext()) {
        }
        QVERIFY(stage.routes.isEmpty());
    }

    void readFailureShowsLoadError()
    {
        BrandKitStage stage;
        stage.host.fake.on("GET", "/brand-kits/default", planJson("{'message':'boom'}", 500));
        stage.open();
        QTRY_VERIFY(stage.page->view() != OnboardingBrandKitPage::View::loading);
        QCOMPARE(stage.page->view(), OnboardingBrandKitPage::View::loadFailed);
        QTRY_VERIFY(
            planShows(stage.page.get(), QString::fromUtf8(OnboardingBrandKitPage::kLoadFailed)));
        // Nothing can be saved over a kit the page could not read.
        stage.page->save();
        QCOMPARE(stage.host.fake.count("POST", "/brand-kits"), 0);
        stage.host.fake.on("GET", "/brand-kits/default", planJson("{}", 404));
        stage.page->retryLoad();
        QTRY_COMPARE(stage.page->view(), OnboardingBrandKitPage::View::form);
    }

    void logoUpload()
    {
        QTemporaryDir dir;
        const auto write = [&dir](const QString& name, const QByteArray& bytes) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write(QStringLiteral("logo.JPEG"), QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(40, 'x'));
        write(QStringLiteral("fake.png"), QByteArray("<html>not an image</html>"));
        BrandKitStage stage;
        stage.host.fake.on("GET", "/brand-kits/default", planJson("{}", 404));
        stage.host.fake.on("POST", "/upload/multiple",
                           planJson("{'data':{'successful':[{'id':'file-7'}]}}"));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingBrandKitPage::View::form);
        // Nothing picked: nothing sent.
        stage.page->pickLogo();
        stage.picked = dir.filePath(QStringLiteral("fake.png"));
        stage.page->pickLogo();
        QCOMPARE(planToasts(), QString::fromUtf8(OnboardingBrandKitPage::kNotAnImage));
        stage.picked = dir.filePath(QStringLiteral("logo.JPEG"));
        stage.page->pickLogo();
        QTRY_COMPARE(stage.page->logoFileId(), std::optional<QString>(QStringLiteral("file-7")));
        QCOMPARE(stage.host.fake.count("POST", "/upload/multiple"), 1);
        QVERIFY(stage.host.fake.requestsTo("POST", "/upload/multiple")
                    .first()
                    .body.contains("image/jpeg"));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Logo uploaded")));
        // A failed upload keeps the earlier logo.
        ToastLog::clear();
        stage.host.fake.on("POST", "/upload/multiple", planJson("{'message':'Too big'}", 413));
        stage.page->pickLogo();
        QTRY_VERIFY(!planToasts().isEmpty());
        QTRY_VERIFY(!stage.page->isUploading());
        QCOMPARE(stage.page->logoFileId(), std::optional<QString>(QStringLiteral("file-7")));
    }

    void mimeGuess_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mime");
        QTest::newRow("upper jpeg") << "LOGO.JPEG"
                                    << "image/jpeg";
        QTest::newRow("svg") << "a.b.svg"
                             << "image/svg+xml";
        QTest::newRow("webp") << "x.webp"
                              << "image/webp";
        QTest::newRow("no dot") << "logo"
                                << "image/png";
        QTest::newRow("gif") << "logo.gif"
                             << "image/png";
    }

    void mimeGuess()
    {
        QFETCH(QString, name);
        QFETCH(QString, mime);
        QCOMPARE(OnboardingBrandKitPage::guessImageMime(name), mime);
    }

    void ackClientReplies()
    {
        LoopbackServiceHost host;
        OnboardingBrandKitAckApi api(DioClient::instance());
        const auto run = [&api](std::optional<QString> id, std::optional<bool> skipped) -> QString {
            try {
                auto task = api.ack(std::move(id), skipped);
                (void)TestAwait::awaitTask(std::move(task));
                return QStringLiteral("ok");
            } catch (const BrandKitAckValidationException& error) {
                return QString::fromUtf8(error.what());
            } catch (const std::exception& error) {
                return QString::fromUtf8(error.what());
            }
        };
        host.fake.on("POST", kAck, planJson("{'data':{'submittedAt':'2026-01-01'}}"));
        QCOMPARE(run(std::nullopt, std::nullopt), QStringLiteral("ok"));
        QCOMPARE(QString::fromUtf8(host.fake.requestsTo("POST", kAck).last().body),
                 QStringLiteral("{}"));
        host.fake.on("POST", kAck, planJson("{'ok':true}"));
        QVERIFY(run(QStringLiteral("k"), std::nullopt)
                    .contains(QStringLiteral("Unexpected response from brand-kit ack.")));
        host.fake.on("POST", kAck, planJson("{'error':'x'}", 400));
        QCOMPARE(run(QStringLiteral("k"), true),
                 QStringLiteral("BrandKitAckValidationException: That did not go through."));
        QCOMPARE(QString::fromUtf8(host.fake.requestsTo("POST", kAck).last().body),
                 QStringLiteral(R"({"skipped":true,"brandKitId":"k"})"));
        host.fake.on("POST", kAck, planJson("{'data':{'skipped':'yes'}}"));
        QVERIFY(run(std::nullopt, true) != QStringLiteral("ok"));
    }
};

KELD_TEST(TestOnboardingBrandKitPage);
#include "tst_onboarding_brand_kit_page.moc"
