#include "support/test_registry.h"

#include "models/pampering_hook.h"
#include "models/pending_category_review.h"
#include "models/substep_answer_type.h"
#include "state/onboarding/category_review_display.h"
#include "state/onboarding/onboarding_completion_text.h"
#include "state/onboarding/onboarding_flavor_lines.h"
#include "state/onboarding/walker_flow.h"
#include "utils/json_read.h"

#include <QTest>
#include <QTimeZone>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

Json walkerFlowQ(const char* text)
{
    return Json::parse(QByteArray(text).replace('\'', '"').toStdString());
}

WalkerCurrentSubstep walkerFlowBeat(const char* text)
{
    return WalkerCurrentSubstep::fromJson(walkerFlowQ(text));
}

} // namespace

class TestWalkerFlow final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answerTypesAreExact_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<bool>("known");
        QTest::addColumn<SubstepAnswerType>("type");
        using T = SubstepAnswerType;
        const std::pair<const char*, T> known[] = {{"single-select", T::singleSelect},
                                                   {"multi-select", T::multiSelect},
                                                   {"text", T::text},
                                                   {"oauth", T::oauth},
                                                   {"file-upload", T::fileUpload},
                                                   {"api-key-paste", T::apiKeyPaste},
                                                   {"goal-proposal", T::goalProposal},
                                                   {"strategy-proposal", T::strategyProposal}};
        for (const auto& [wire, type] : known) {
            QTest::newRow(wire) << QString::fromLatin1(wire) << true << type;
        }
        QTest::newRow("capitals") << "Single-Select" << false << T::text;
        QTest::newRow("underscore") << "single_select" << false << T::text;
        QTest::newRow("no hyphen") << "multiselect" << false << T::text;
        QTest::newRow("empty") << "" << false << T::text;
    }

    void answerTypesAreExact()
    {
        QFETCH(QString, wire);
        QFETCH(bool, known);
        QFETCH(SubstepAnswerType, type);
        if (known) {
            QCOMPARE(SubstepAnswerTypes::fromWire(wire), type);
        } else {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                     (void)SubstepAnswerTypes::fromWire(wire));
        }
    }

    void nextAfterRead_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("route");
        using K = WalkerFlow::Next::Kind;
        QTest::newRow("no beat finishes even without persona")
            << QByteArray("{'personaSet':false}") << int(K::finish) << QString();
        QTest::newRow("no persona goes to the pick")
            << QByteArray("{'personaSet':false,'currentSubstep':{'moduleId':'x','substepId':'y',"
                          "'kind':'module'}}")
            << int(K::go) << "/onboarding/persona-pick";
        QTest::newRow("cards") << QByteArray("{'currentSubstep':{'moduleId':'cards','substepId':"
                                             "'pick'}}")
                               << int(K::go) << "/onboarding/area-cards";
        QTest::newRow("goal proposal") << QByteArray("{'currentSubstep':{'moduleId':"
                                                     "'goal-proposal','substepId':'pick'}}")
                                       << int(K::go) << "/onboarding/goals";
        QTest::newRow("research whatever its module")
            << QByteArray("{'currentSubstep':{'moduleId':'subjects','substepId':'bio','kind':"
                          "'research'}}")
            << int(K::go) << "/onboarding/research";
        QTest::newRow("intro stays") << QByteArray("{'currentSubstep':{'moduleId':'intro',"
                                                   "'substepId':'intro'}}")
                                     << int(K::stay) << QString();
        QTest::newRow("module stays") << QByteArray("{'currentSubstep':{'moduleId':'cards',"
                                                    "'substepId':'x','kind':'module'}}")
                                      << int(K::stay) << QString();
    }

    void nextAfterRead()
    {
        QFETCH(QByteArray, state);
        QFETCH(int, kind);
        QFETCH(QString, route);
        const WalkerFlow::Next next =
            WalkerFlow::nextAfterRead(WalkerState::fromJson(walkerFlowQ(state.constData())));
        QCOMPARE(int(next.kind), kind);
        QCOMPARE(next.route, route);
    }

    void innerConfigOverrides()
    {
        const WalkerFlow::Rendering rendering = WalkerFlow::renderingFor(walkerFlowBeat(
            "{'moduleId':'m','substepId':'s','kind':'module','answerType':'text','config':"
            "{'question':'outer','config':{'answerType':'multi-select','options':['a','b']}}}"));
        QCOMPARE(rendering.kind, WalkerFlow::Rendering::Kind::inlineCard);
        QCOMPARE(rendering.answerType, SubstepAnswerType::multiSelect);
        QCOMPARE(QString::fromStdString(rendering.config.dump()),
                 QString::fromStdString(
                     walkerFlowQ("{'answerType':'multi-select','options':['a','b']}").dump()));
    }

    void bannerCases_data()
    {
        QTest::addColumn<QByteArray>("beat");
        QTest::addColumn<QString>("diagnostic");
        QTest::newRow("unknown answer type")
            << QByteArray("{'moduleId':'m','substepId':'s','kind':'module','answerType':'slider'}")
            << "[OnboardingWalker] Unknown answerType slider for m/s";
        QTest::newRow("empty inner type keeps the outer one")
            << QByteArray("{'moduleId':'m','substepId':'s','kind':'module','answerType':'Text',"
                          "'config':{'config':{'answerType':''}}}")
            << "[OnboardingWalker] Unknown answerType Text for m/s";
        QTest::newRow("unrouted meta") << QByteArray("{'moduleId':'mystery','substepId':'s'}")
                                       << "[OnboardingWalker] Unrouted meta substep mystery/s";
    }

    void bannerCases()
    {
        QFETCH(QByteArray, beat);
        QFETCH(QString, diagnostic);
        const WalkerFlow::Rendering rendering =
            WalkerFlow::renderingFor(walkerFlowBeat(beat.constData()));
        QCOMPARE(rendering.kind, WalkerFlow::Rendering::Kind::updateBanner);
        QCOMPARE(rendering.diagnostic, diagnostic);
    }

    void pamperingHooks()
    {
        const QList<PamperingHook> hooks = PamperingHook::listFrom(walkerFlowQ(
            "[{'text':'a','confidence':0.59},{'text':'b','confidence':0.6,'source':'  '},"
            "'not a hook',{'text':'c','confidence':60,'source':'LinkedIn'},{'text':5},"
            "{'text':'d','confidence':85},{'text':'e','confidence':0.9}]"));
        QCOMPARE(hooks.size(), 5);
        QCOMPARE(hooks.at(2).confidence, 0.6);
        QCOMPARE(hooks.at(3).confidence, 0.85);
        const QList<PamperingHook> shown = PamperingHook::filterAndCap(hooks, 0.6);
        QStringList texts;
        for (const PamperingHook& hook : shown) {
            texts.append(hook.text);
        }
        QCOMPARE(texts, (QStringList{"b", "c", "d"}));
        QCOMPARE(PamperingHook::fromJson(walkerFlowQ("{'confidence':1}")).confidence, 1.0);
        QVERIFY(!JsonRead::tryFromJson<PamperingHook>(walkerFlowQ("{'confidence':'high'}")));
    }

    void categoryReviewsFromReply()
    {
        const QList<PendingCategoryReview> reviews =
            PendingCategoryReview::listFromCommitReply(walkerFlowQ(
                "{'categoryInferences':[{'needsConfirmation':true,'goalId':'g1','category':"
                "'growth','goalName':'   ','confidence':0.426},"
                "{'needsConfirmation':false,'goalId':'g2','category':'INTEL'},"
                "{'needsConfirmation':true,'category':'INTEL'},"
                "{'needsConfirmation':'true','goalId':'g4','category':'INTEL'},7,"
                "{'needsConfirmation':true,'goalId':'g5','category':'Intel','goalName':' Ship ',"
                "'reasoning':'Because'}]}"));
        QCOMPARE(reviews.size(), 2);
        QCOMPARE(reviews.at(0).goalId, QStringLiteral("g1"));
        QCOMPARE(reviews.at(0).category, QStringLiteral("GROWTH"));
        QCOMPARE(reviews.at(0).goalName, QStringLiteral("this Goal"));
        QCOMPARE(reviews.at(1).goalName, QStringLiteral("Ship"));
        QVERIFY(PendingCategoryReview::listFromCommitReply(
                    walkerFlowQ("{'categoryInferences':{'a':1}}"))
                    .isEmpty());

        const QuestionCardDisplay first =
            CategoryReviewDisplay::question(reviews.at(0), 0, 1, false);
        QCOMPARE(first.question, QStringLiteral("Got the category right for \"this Goal\"?"));
        QCOMPARE(first.reasoning,
                 QStringLiteral("Confidence on my pick was 43%. Pick the category that matches "
                                "what this Goal is really about."));
        QVERIFY(!first.eyebrow);
        QCOMPARE(first.contextLine, QStringLiteral("I tagged this as GROWTH."));
        QCOMPARE(first.reasoningSource, QStringLiteral("Step 6 category inference"));
        const QuestionCardDisplay second =
            CategoryReviewDisplay::question(reviews.at(1), 1, 3, true);
        QCOMPARE(second.eyebrow, QStringLiteral("Review 2 of 3"));
        QCOMPARE(second.defaultIndex, 4);
        QCOMPARE(second.reasoning, QStringLiteral("Because"));
        PendingCategoryReview outside = reviews.at(1);
        outside.category = QStringLiteral("WELLNESS");
        QCOMPARE(CategoryReviewDisplay::defaultIndex(outside), 0);
    }

    void briefingTimes_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("text");
        const QDateTime now(QDate(2026, 12, 17), QTime(9, 0));
        QTest::newRow("just after midnight today")
            << QDateTime(QDate(2026, 12, 17), QTime(0, 5)) << "today at 12:05 AM";
        QTest::newRow("half past noon tomorrow")
            << QDateTime(QDate(2026, 12, 18), QTime(12, 30)) << "tomorrow at 12:30 PM";
        QTest::newRow("three days ahead, no leading zero")
            << QDateTime(QDate(2026, 12, 20), QTime(7, 0)) << "Sunday at 7:00 AM";
        QTest::newRow("evening") << QDateTime(QDate(2026, 12, 17), QTime(23, 59))
                                 << "today at 11:59 PM";
        Q_UNUSED(now);
    }

    void briefingTimes()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, text);
        const QDateTime now(QDate(2026, 12, 17), QTime(9, 0));
        QCOMPARE(OnboardingCompletionText::briefingTime(when.toUTC().toString(Qt::ISODate), now),
                 text);
    }

    void sublines()
    {
        const QDateTime now(QDate(2026, 12, 17), QTime(9, 0));
        QVERIFY(OnboardingCompletionText::subline(std::nullopt, now).startsWith("Here's what"));
        WalkerCompletion completion;
        completion.firstBriefingAt = QStringLiteral("not a date");
        QCOMPARE(OnboardingCompletionText::subline(completion, now),
                 QStringLiteral("I'll get to work as soon as you connect an account."));
        completion.connectionsCount = 1;
        QCOMPARE(OnboardingCompletionText::subline(completion, now),
                 QStringLiteral("First signals usually land within a day."));
        completion.firstBriefingAt =
            QDateTime(QDate(2026, 12, 17), QTime(0, 5)).toUTC().toString(Qt::ISODate);
        QCOMPARE(OnboardingCompletionText::subline(completion, now),
                 QStringLiteral("Your first morning report is set for today at 12:05 AM."));
    }

    void flavorNeverRepeatsAtOnce_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("next");
        QTest::newRow("two lines alternate") << 0 << 0 << 2 << 1;
        QTest::newRow("wraps after the last") << 2 << 2 << 3 << 0;
        QTest::newRow("another draw is kept") << 0 << 2 << 3 << 2;
        QTest::newRow("one line stays") << 0 << 0 << 1 << 0;
    }

    void flavorNeverRepeatsAtOnce()
    {
        QFETCH(int, current);
        QFETCH(int, drawn);
        QFETCH(int, count);
        QFETCH(int, next);
        QCOMPARE(OnboardingFlavorLines::nextIndex(current, drawn, count), next);
    }
};

KELD_TEST(TestWalkerFlow);
#include "tst_walker_flow.moc"
