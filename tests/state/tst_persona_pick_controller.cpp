#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "controller_close_check.h"

#include "data/persona_catalogue.h"
#include "services/net/dio_client.h"
#include "state/onboarding/persona_pick_controller.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace PersonaPickControllerTest {

const QString kProfilePath = QStringLiteral("/user/profile");
const QString kIntroductionPath = QStringLiteral("/onboarding/step/introduction");

std::unique_ptr<PersonaPickController> controller()
{
    return std::make_unique<PersonaPickController>(
        PersonaPickController::Inputs{nullptr, &DioClient::instance(), &DioClient::instance()});
}

FakeService::Reply status(int code)
{
    return FakeService::Reply::bytes("{}", code, "application/json");
}

void save(PersonaPickController& pick)
{
    pick.save(&freestyleRole(), PersonaAccountType::self,
              [](PersonaPickRules::Pick& p) { p.businessName = QStringLiteral("Acme"); });
}

} // namespace PersonaPickControllerTest

using namespace PersonaPickControllerTest;

class TestPersonaPickController final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The save is the busy state (and stays on once saved: the page is leaving); a failed
    // introduction shows the line, a failed profile is ignored.
    void saveOutcomes_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<int>("introduction");
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << 200 << 200 << true;
        QTest::newRow("profile refused") << 500 << 200 << true;
        QTest::newRow("introduction refused") << 200 << 500 << false;
    }
    void saveOutcomes()
    {
        QFETCH(int, profile);
        QFETCH(int, introduction);
        QFETCH(bool, saved);
        LoopbackServiceHost host;
        host.fake.on("PUT", kProfilePath, status(profile));
        host.fake.on("PUT", kIntroductionPath, status(introduction));
        auto pick = controller();
        QSignalSpy done(pick.get(), &PersonaPickController::saved);
        QSignalSpy changed(pick.get(), &PersonaPickController::changed);
        save(*pick);
        QVERIFY(pick->isSaving());
        QCOMPARE(changed.count(), 1);
        save(*pick);
        QTRY_COMPARE(host.fake.count("PUT", kIntroductionPath), 1);
        QTRY_COMPARE(done.count() + (pick->errorText() ? 1 : 0), 1);
        QCOMPARE(done.count(), saved ? 1 : 0);
        QCOMPARE(pick->isSaving(), saved);
        QCOMPARE(pick->errorText().value_or(QString()),
                 saved ? QString() : QString::fromUtf8(PersonaPickController::kSaveFailed));
        QCOMPARE(host.fake.count("PUT", kProfilePath), 1);
        for (const FakeService::RecordedRequest& request : host.fake.requests()) {
            if (request.path == kIntroductionPath) {
                QVERIFY(request.body.contains("Acme"));
            }
        }
    }

    // The page closed while the profile is stored: the request is aborted and the introduction
    // is never sent.
    void closedMidSaveCancels()
    {
        LoopbackServiceHost host;
        ControllerCloseCheck::closesMidRequest<PersonaPickController>(
            host.fake, "PUT", kProfilePath, controller(),
            [](PersonaPickController& pick) { save(pick); });
        QCOMPARE(host.fake.count("PUT", kIntroductionPath), 0);
    }
};

KELD_TEST(TestPersonaPickController);
#include "tst_persona_pick_controller.moc"
