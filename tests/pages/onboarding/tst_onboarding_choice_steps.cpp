#include "plan_steps_support.h"

#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "models/research_step_records.h"
#include "pages/onboarding/onboarding_choice_steps.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/toast_log.h"
#include "utils/text_controller.h"

#include <QTest>

#include <memory>

namespace ChoiceStepsTest {

using Json = nlohmann::ordered_json;

template <class Page> struct ChoiceStage : PlanStepStage<Page> {
    // The walker's current step of `module` with `config`; no step for an empty module.
    void state(const QString& module, const QByteArray& config,
               const QString& substep = QStringLiteral("s"))
    {
        const QByteArray step = module.isEmpty()
                                    ? QByteArray("null")
                                    : "{'moduleId':'" + module.toUtf8() + "','substepId':'" +
                                          substep.toUtf8() + "','config':" + config + "}";
        this->host.fake.on(
            "GET", "/onboarding/state",
            planJson("{'currentSubstep':" + step + ",'progress':{'completed':2,'total':9}}"));
    }

    void open() { this->openAt(QStringLiteral("/onboarding/step")); }
};

const QString kCompetitorsCommit = QStringLiteral("/onboarding/substep/competitors/confirm/commit");
const QString kAchievementCommit =
    QStringLiteral("/onboarding/substep/achievement-proposal/pick/commit");
const QString kFootprintCommit = QStringLiteral("/onboarding/substep/footprint/locations/commit");

const QByteArray kCompetitors =
    "{'competitorProposals':[{'id':'a','name':'Acme','angle':'Same town','platforms':[{'platform':"
    "'instagram','handle':'acme'},7],'website':'  '},3,{'id':'b','name':'Bolt','website':"
    "'https://bolt.io/'},{'id':'c','name':'Cog'}]}";

} // namespace ChoiceStepsTest

using namespace ChoiceStepsTest;

class TestOnboardingChoiceSteps final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ToastLog::clear(); }

    void competitorsCommitKeptAndDropped()
    {
        ChoiceStage<OnboardingCompetitorsPage> stage;
        stage.state(QStringLiteral("competitors"), kCompetitors);
        stage.host.fake.on("POST", kCompetitorsCommit, planJson("{}"));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingChoiceStepPage::View::ready);
        QCOMPARE(stage.page->title(), QStringLiteral("Keep an eye on your competitors"));
        // Items that are not objects are passed over; a blank website is none.
        QCOMPARE(stage.page->proposals().size(), 3);
        QVERIFY(!stage.page->proposals().at(0).website);
        QCOMPARE(stage.page->proposals().at(0).platforms.size(), 1);
        QCOMPARE(stage.page->selectedIds(), (QStringList{"a", "b", "c"}));
        // Unpicking and picking again moves the id to the end.
        stage.page->toggleProposal(QStringLiteral("a"));
        stage.page->toggleProposal(QStringLiteral("b"));
        stage.page->toggleProposal(QStringLiteral("a"));
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("bolt.io")));
        stage.page->onContinue();
        QCOMPARE(planShownButton(stage.page.get(), QStringLiteral("competitors-continue"))->text(),
                 QStringLiteral("Saving..."));
        QVERIFY(!planShownButton(stage.page.get(), QStringLiteral("competitors-continue"))
                     ->isEnabled());
        // The cards still toggle while the commit runs; a second Continue sends nothing.
        stage.page->onContinue();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(stage.host.fake.count("POST", kCompetitorsCommit), 1);
        QCOMPARE(stage.sent(kCompetitorsCommit),
                 QStringLiteral(R"({"editedOutputs":{"confirmed":["c","a"],"deselected":["b"]}})"));
    }

    void competitorsEmptyViewSkips()
    {
        ChoiceStage<OnboardingCompetitorsPage> stage;
        // No current step reads an empty configuration.
        stage.state(QString(), "{}");
        stage.host.fake.on("POST", kCompetitorsCommit, planJson("{}"));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingChoiceStepPage::View::empty);
        QTRY_VERIFY(planShows(stage.page.get(),
                              QStringLiteral("We didn't find any competitors to suggest yet.")));
        QTest::mouseClick(
            planShownButton(stage.page.get(), QStringLiteral("competitors-empty-continue")),
            Qt::LeftButton);
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(stage.sent(kCompetitorsCommit),
                 QStringLiteral(R"({"editedOutputs":{"skipped":true}})"));
    }

    void competitorsFailuresAndOtherStep()
    {
        {
            ChoiceStage<OnboardingCompetitorsPage> stage;
            stage.state(QStringLiteral("competitors"), kCompetitors);
            stage.host.fake.on("POST", kCompetitorsCommit, planJson("{}", 500));
            stage.open();
            QTRY_COMPARE(stage.page->view(), OnboardingChoiceStepPage::View::ready);
            stage.page->onSkip();
            QTRY_VERIFY(!stage.page->isCommitting());
            QVERIFY(planToasts().contains(QStringLiteral("Couldn't skip. Try again.")));
            stage.page->onContinue();
            QTRY_VERIFY(
                planToasts().contains(QStringLiteral("Couldn't save your picks. Try again.")));
            QTRY_VERIFY(!stage.page->isCommitting());
            QVERIFY(stage.routes.isEmpty());
        }
        {
            ChoiceStage<OnboardingCompetitorsPage> stage;
            stage.state(QStringLiteral("competitors"), "{'competitorProposals':{'id':'a'}}");
            stage.open();
            QTRY_COMPARE(stage.page->view(), OnboardingChoiceStepPage::View::loadFailed);
            QTRY_VERIFY(planShows(stage.page.get(),
                                  QStringLiteral("We couldn't load your competitors yet.")));
        }
        {
            ChoiceStage<OnboardingCompetitorsPage> stage;
            stage.state(QStringLiteral("goal-proposal"), kCompetitors);
            stage.open();
            QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
            QCOMPARE(stage.page->view(), OnboardingChoiceStepPage::View::loading);
            QCOMPARE(stage.host.fake.count("POST", kCompetitorsCommit), 0);
        }
    }

    void achievementTexts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("intro");
        QTest::addColumn<QString>("allLine");
        QTest::newRow("one") << 1 << "I found the one outcome that matches your business exactly."
                             << "Do this for me.";
        QTest::newRow("three") << 3 << "I found the outcomes that match your business exactly."
                               << "Do these for me.";
        QTest::newRow("four") << 4 << QString() << "Take everything below off my plate.";
    }

    void achievementTexts()
    {
        QFETCH(int, count);
        QFETCH(QString, intro);
        QFETCH(QString, allLine);
        ChoiceStage<OnboardingAchievementPage> stage;
        QByteArray list = "[";
        for (int i = 0; i < count; ++i) {
            list += (i ? "," : "") + QByteArray("{'title':'T") + QByteArray::number(i) +
                    "','type':'t" + QByteArray::number(i) +
                    "','confidence':" + (i ? "0.5" : "0.75") + "}";
        }
        stage.state(QStringLiteral("achievement-proposal"), "{'proposals':" + list + "]}");
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingChoiceStepPage::View::ready);
        QTRY_VERIFY(planShows(stage.page.get(), allLine));
        if (intro.isEmpty()) {
            QVERIFY(!planShows(stage.page.get(), QStringLiteral("I found the")));
        } else {
            QTRY_VERIFY(planShows(stage.page.get(), intro));
        }
        QCOMPARE(
            stage.page->findChildren<QWidget*>(QStringLiteral("achievement-confidence-dot")).size(),
            count);
    }

    void achievementPicksInTickOrder()
    {
        ChoiceStage<OnboardingAchievementPage> stage;
        stage.state(QStringLiteral("achievement-proposal"),
                    "{'proposals':[{'title':'A','type':'x'},{'title':'B','type':'y'},{'title':'C','"
                    "type':'x'},"
                    "{'title':'D','type':''},7]}");
        stage.host.fake.on("POST", kAchievementCommit, planJson("{}"));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingChoiceStepPage::View::ready);
        QCOMPARE(stage.page->proposals().size(), 4);
        QVERIFY(stage.page->allPicked());
        stage.page->toggleProposal(0, false);
        QVERIFY(!stage.page->allPicked());
        stage.page->toggleProposal(0, true);
        QVERIFY(stage.page->allPicked());
        // A type ticked again comes after those that stayed; repeats and empty types are left out.
        QCOMPARE(stage.page->pickedTypes(), (QStringList{"y", "x"}));
        stage.page->toggleAll(false);
        QVERIFY(stage.page->picked().isEmpty());
        QVERIFY(!stage.page->canContinue());
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("Pick at least one to continue.")));
        // Only an empty type picked: Continue does nothing.
        stage.page->toggleProposal(3, true);
        stage.page->onContinue();
        QCOMPARE(stage.page->isSubmitting(), false);
        stage.page->toggleProposal(2, true);
        stage.page->onContinue();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(stage.sent(kAchievementCommit),
                 QStringLiteral(R"({"editedOutputs":{"picks":["x"]}})"));
    }

    void achievementEmptySkipsItself()
    {
        ChoiceStage<OnboardingAchievementPage> stage;
        stage.state(QString(), "{}");
        stage.host.fake.on("POST", kAchievementCommit, planJson("{}"));
        stage.open();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(stage.sent(kAchievementCommit),
                 QStringLiteral(R"({"editedOutputs":{"picks":[],"skipped":true}})"));
    }

    void achievementSubmitFailureShowsLine()
    {
        ChoiceStage<OnboardingAchievementPage> stage;
        stage.state(QStringLiteral("achievement-proposal"),
                    "{'proposals':[{'title':'A','type':'x'}]}");
        stage.host.fake.on("POST", kAchievementCommit, planJson("{}", 500));
        stage.open();
        QTRY_COMPARE(stage.page->view(), OnboardingChoiceStepPage::View::ready);
        stage.page->onContinue();
        QTRY_VERIFY(stage.page->hasSubmitError());
        QVERIFY(!stage.page->isSubmitting());
        QTRY_VERIFY(planShows(stage.page.get(),
                              QString::fromUtf8(OnboardingAchievementPage::kSubmitFailed)));
        QVERIFY(stage.routes.isEmpty());
    }

    void footprintRowsAndCommit()
    {
        ChoiceStage<OnboardingFootprintPage> stage;
        stage.state(
            QStringLiteral("footprint"),
            "{'footprintConfig':{'maxLocations':3,'locations':[{'name':'Leeds','isHq':true},"
            "{'name':'  '},'x'],'singleLocationLikely':true}}");
        stage.host.fake.on("POST", kFootprintCommit, planJson("{}"));
        stage.open();
        // Locations of the user's own: the rows, not the confirmation.
        QTRY_COMPARE(stage.page->mode(), OnboardingFootprintPage::Mode::rows);
        QCOMPARE(stage.page->rows().size(), size_t(2));
        QVERIFY(stage.page->findChild<QWidget*>(QStringLiteral("footprint-add-location")));
        stage.page->addRow();
        QCOMPARE(stage.page->rows().size(), size_t(3));
        QTRY_VERIFY(!planShownButton(stage.page.get(), QStringLiteral("footprint-add-location")));
        stage.page->rows().at(2)->controller()->setText(QStringLiteral(" York "));
        // The head office moves; tapping it again leaves none; then the blank row takes it.
        stage.page->toggleHq(2);
        QVERIFY(!stage.page->rows().at(0)->isHq());
        stage.page->toggleHq(2);
        QVERIFY(!stage.page->rows().at(2)->isHq());
        stage.page->toggleHq(1);
        QCOMPARE(QString::fromStdString(stage.page->buildLocations().dump()),
                 QStringLiteral(R"([{"name":"Leeds"},{"name":"York"}])"));
        stage.page->onContinue();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(stage.sent(kFootprintCommit),
                 QStringLiteral(
                     R"({"editedOutputs":{"locations":[{"name":"Leeds"},{"name":"York"}]}})"));
    }

    void footprintDefaultsAndContinueFollowsTyping()
    {
        ChoiceStage<OnboardingFootprintPage> stage;
        stage.state(QStringLiteral("footprint"), "{'footprintConfig':{'maxLocations':'3'}}");
        stage.open();
        QTRY_COMPARE(stage.page->mode(), OnboardingFootprintPage::Mode::rows);
        QCOMPARE(stage.page->maxLocations(), 8);
        QCOMPARE(stage.page->title(), QStringLiteral("Where do you operate?"));
        QTRY_VERIFY(
            planShows(stage.page.get(), QStringLiteral("Add each location, site, or outlet.")));
        QCOMPARE(stage.page->rows().size(), size_t(1));
        QVERIFY(!stage.page->findChild<QWidget*>(QStringLiteral("research-location-remove")));
        auto* field =
            stage.page->findChild<ElegantTextField*>(QStringLiteral("research-location-0"));
        QVERIFY(field);
        QCOMPARE(field->hintText(), QStringLiteral("Main location name"));
        QVERIFY(
            !planShownButton(stage.page.get(), QStringLiteral("footprint-continue"))->isEnabled());
        stage.page->rows().at(0)->controller()->setText(QStringLiteral("   "));
        QVERIFY(
            !planShownButton(stage.page.get(), QStringLiteral("footprint-continue"))->isEnabled());
        stage.page->rows().at(0)->controller()->setText(QStringLiteral("Leeds"));
        QVERIFY(
            planShownButton(stage.page.get(), QStringLiteral("footprint-continue"))->isEnabled());
    }

    void footprintSingleLocation()
    {
        ChoiceStage<OnboardingFootprintPage> stage;
        stage.state(QStringLiteral("footprint"),
                    "{'footprintConfig':{'prefilled':true,'locations':[{'name':'Leeds'}],"
                    "'singleLocationLikely':true}}");
        stage.host.fake.on("POST", kFootprintCommit,
                           QList<FakeService::Reply>{planJson("{}", 500), planJson("{}")});
        stage.open();
        QTRY_COMPARE(stage.page->mode(), OnboardingFootprintPage::Mode::singleLocation);
        QTRY_VERIFY(planShows(stage.page.get(), QStringLiteral("You run from one place, right?")));
        stage.page->onSkip();
        QTRY_VERIFY(planShows(stage.page.get(),
                              QString::fromUtf8(OnboardingFootprintPage::kSingleSaveFailed)));
        QVERIFY(!stage.page->isSubmitting());
        stage.page->onSkip();
        QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
        QCOMPARE(stage.sent(kFootprintCommit, 1),
                 QStringLiteral(R"({"editedOutputs":{"skipped":true}})"));
    }

    void footprintOtherStepAndBadConfig()
    {
        {
            ChoiceStage<OnboardingFootprintPage> stage;
            stage.state(QStringLiteral("competitors"), "{}");
            stage.open();
            QTRY_COMPARE(stage.routes, QStringList{QStringLiteral("/onboarding/walker")});
            QCOMPARE(stage.page->mode(), OnboardingFootprintPage::Mode::loading);
        }
        {
            ChoiceStage<OnboardingFootprintPage> stage;
            stage.state(QStringLiteral("footprint"), "{'footprintConfig':{'description':5}}");
            stage.open();
            QTRY_COMPARE(stage.page->mode(), OnboardingFootprintPage::Mode::loadFailed);
            QTRY_VERIFY(planShows(stage.page.get(),
                                  QStringLiteral("We couldn't load your location details.")));
        }
    }
};

KELD_TEST(TestOnboardingChoiceSteps);
#include "tst_onboarding_choice_steps.moc"
