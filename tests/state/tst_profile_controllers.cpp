#include "support/await_task.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "controller_close_check.h"
#include "services/tst_dio_client_support.h"

#include "services/net/dio_client.h"
#include "services/rest/knowledge/competitor_service.h"
#include "state/contact/contact_form_controller.h"
#include "state/profile/competitor_detail_controller.h"
#include "state/profile/competitors_section_controller.h"
#include "state/profile/instructions_controller.h"
#include "state/profile/research_context_controller.h"
#include "state/profile/supporter_pdf_controller.h"
#include "state/profile/tracker_form_controller.h"
#include "state/profile/what_i_make_controller.h"
#include "state/settings/calendar_sync_controller.h"
#include "state/settings/connection_settings_controller.h"
#include "state/settings/manage_account_controller.h"
#include "utils/async_errors.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

using nlohmann::ordered_json;
using ResearchPhase = ResearchContextController::Phase;

// The controllers of the profile, contact and connection settings screens: what a read or a
// save reports, and what closing their page mid-request leaves behind.
class TestProfileControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    // A read of the research context: the stored text, an absent one, or a failure reported
    // with its text and no editor.
    void researchRead_data()
    {
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("failures");
        QTest::newRow("stored") << FakeService::Reply::json({{"researchContext", "Baker in Porto"}})
                                << int(ResearchPhase::editing) << QStringLiteral("Baker in Porto")
                                << 0;
        QTest::newRow("absent") << FakeService::Reply::json({{"name", "Ana"}})
                                << int(ResearchPhase::editing) << QString() << 0;
        QTest::newRow("refused") << FakeService::Reply::json({}, 500)
                                 << int(ResearchPhase::notLoaded) << QString() << 1;
        QTest::newRow("not an object") << FakeService::Reply::json(ordered_json::array())
                                       << int(ResearchPhase::notLoaded) << QString() << 1;
    }
    void researchRead()
    {
        QFETCH(FakeService::Reply, reply);
        QFETCH(int, phase);
        QFETCH(QString, text);
        QFETCH(int, failures);
        m_fixture.fake().on("GET", QStringLiteral("/user/profile"), reply);
        ResearchContextController controller;
        QSignalSpy failed(&controller, &ResearchContextController::loadFailed);
        QCOMPARE(controller.phase(), ResearchPhase::loading);
        AsyncErrors::detach(controller.load());
        QTRY_VERIFY(controller.phase() != ResearchPhase::loading);
        QCOMPARE(int(controller.phase()), phase);
        QCOMPARE(controller.savedText(), text);
        QCOMPARE(failed.count(), failures);
        if (failures > 0) {
            QVERIFY(!failed.first().first().toString().isEmpty());
        }
    }

    // A refused save keeps the stored text and says so; a second save while one runs is refused.
    void researchSave()
    {
        m_fixture.fake().on(
            "PUT", QStringLiteral("/user/profile"),
            FakeService::Reply::json({}, 500).withDelay(std::chrono::milliseconds(100)));
        ResearchContextController controller(QStringLiteral("Known"));
        QSignalSpy failed(&controller, &ResearchContextController::saveFailed);
        QSignalSpy succeeded(&controller, &ResearchContextController::saveSucceeded);
        auto first = controller.save(QStringLiteral("Changed"));
        QVERIFY(controller.isSaving());
        QVERIFY(!TestAwait::awaitTask(controller.save(QStringLiteral("Again"))));
        QVERIFY(!TestAwait::awaitTask(std::move(first)));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(succeeded.count(), 0);
        QVERIFY(!controller.isSaving());
        QCOMPARE(controller.savedText(), QStringLiteral("Known"));
        QCOMPARE(m_fixture.fake().count("PUT", QStringLiteral("/user/profile")), 1);
    }

    // Each screen closed while its controller's request is held open: the request is aborted,
    // nothing more is sent and nothing is announced.
    void closingMidRequestAbortsIt_data()
    {
        QTest::addColumn<int>("screen");
        QTest::newRow("research context read") << 0;
        QTest::newRow("research context save") << 1;
        QTest::newRow("instructions read") << 2;
        QTest::newRow("what I can make") << 3;
        QTest::newRow("competitor detail") << 4;
        QTest::newRow("competitors section") << 5;
        QTest::newRow("tracker form") << 6;
        QTest::newRow("contact form") << 7;
        QTest::newRow("connection settings") << 8;
        QTest::newRow("calendar sync") << 9;
        QTest::newRow("invite PDF") << 10;
        QTest::newRow("managed account") << 11;
    }
    void closingMidRequestAbortsIt()
    {
        QFETCH(int, screen);
        FakeService& fake = m_fixture.fake();
        const CompetitorService competitors(DioClient::instance());
        switch (screen) {
        case 0:
            ControllerCloseCheck::closesMidRequest<ResearchContextController>(
                fake, "GET", QStringLiteral("/user/profile"),
                std::make_unique<ResearchContextController>(),
                [](ResearchContextController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 1:
            ControllerCloseCheck::closesMidRequest<ResearchContextController>(
                fake, "PUT", QStringLiteral("/user/profile"),
                std::make_unique<ResearchContextController>(QStringLiteral("Known")),
                [](ResearchContextController& c) {
                    AsyncErrors::detach([](ResearchContextController& saving) -> QCoro::Task<void> {
                        (void)co_await saving.save(QStringLiteral("Changed"));
                    }(c));
                });
            break;
        case 2:
            ControllerCloseCheck::closesMidRequest<InstructionsController>(
                fake, "GET", QStringLiteral("/user/prompts"),
                std::make_unique<InstructionsController>(QStringLiteral("relevancePrompt")),
                [](InstructionsController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 3:
            ControllerCloseCheck::closesMidRequest<WhatIMakeController>(
                fake, "GET", QStringLiteral("/skills"),
                std::make_unique<WhatIMakeController>(DioClient::instance()),
                [](WhatIMakeController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 4:
            ControllerCloseCheck::closesMidRequest<CompetitorDetailController>(
                fake, "GET", QStringLiteral("/competitors/person/c1"),
                std::make_unique<CompetitorDetailController>(competitors, QStringLiteral("c1")),
                [](CompetitorDetailController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 5:
            ControllerCloseCheck::closesMidRequest<CompetitorsSectionController>(
                fake, "GET", QStringLiteral("/competitors"),
                std::make_unique<CompetitorsSectionController>(competitors),
                [](CompetitorsSectionController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 6:
            ControllerCloseCheck::closesMidRequest<TrackerFormController>(
                fake, "POST", QStringLiteral("/tracking/news/feeds"),
                std::make_unique<TrackerFormController>(QStringLiteral("news")),
                [](TrackerFormController& c) {
                    AsyncErrors::detach(c.submit(QStringLiteral("Daily"),
                                                 QStringLiteral("https://example.com/rss.xml"),
                                                 QString()));
                });
            break;
        case 7:
            ControllerCloseCheck::closesMidRequest<ContactFormController>(
                fake, "POST", QStringLiteral("/lead/submit"),
                std::make_unique<ContactFormController>(), [](ContactFormController& c) {
                    AsyncErrors::detach(c.submit(QStringLiteral("ana@example.com"), QString(),
                                                 QString(), QString()));
                });
            break;
        case 8:
            ControllerCloseCheck::closesMidRequest<ConnectionSettingsController>(
                fake, "GET", QStringLiteral("/bios/input-streams/by-connection"),
                std::make_unique<ConnectionSettingsController>(ConnectionSettingsController::Params{
                    QStringLiteral("Work calendar"), QStringLiteral("conn-1")}),
                [](ConnectionSettingsController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 10:
            ControllerCloseCheck::closesMidRequest<SupporterPdfController>(
                fake, "POST", QStringLiteral("/supporters/onboarding-pdf"),
                std::make_unique<SupporterPdfController>(),
                [](SupporterPdfController& c) { AsyncErrors::detach(c.generate()); });
            break;
        case 11:
            ControllerCloseCheck::closesMidRequest<ManageAccountController>(
                fake, "GET", QStringLiteral("/bios/input-streams/by-connection"),
                std::make_unique<ManageAccountController>(QStringLiteral("conn-1")),
                [](ManageAccountController& c) { AsyncErrors::detach(c.loadStatus()); });
            break;
        default:
            ControllerCloseCheck::closesMidRequest<CalendarSyncController>(
                fake, "GET", QStringLiteral("/calendar/connections/g1/calendars"),
                std::make_unique<CalendarSyncController>(QStringLiteral("g1")),
                [](CalendarSyncController& c) { AsyncErrors::detach(c.load()); });
            break;
        }
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestProfileControllers);
#include "tst_profile_controllers.moc"
