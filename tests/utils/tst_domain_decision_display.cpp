#include "support/test_registry.h"

#include "utils/decision_alert_scope.h"
#include "utils/decision_display_utils.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<DecisionActionFacts>)

// The decision list's matchers, scope labels, action labels and sentences.
class TestDomainDecisionDisplay final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scopeLabels_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << QStringList() << "All activity";
        QTest::newRow("all content")
            << QStringList{"twitter.layer2", "content.layer2"} << "All content";
        QTest::newRow("one pipeline") << QStringList{"twitter.layer3"} << "Twitter";
        QTest::newRow("meta ads key") << QStringList{"Meta_Ads.layer2"} << "Meta ads";
        QTest::newRow("subjects and a connection")
            << QStringList{"subject:a", "subject:b", "vendor:v"} << "2 subjects + 1 connection";
        QTest::newRow("five labels") << QStringList{"twitter.layer2", "goal:g", "keyword:olive oil",
                                                    "kind:CLOCK", "provider:hub-spot"}
                                     << "Twitter + Goal-linked +3 more";
        QTest::newRow("inbox of important people")
            << QStringList{"tag:messaging", "tag:vip", "tag:vip"}
            << "Inbox messages from important people";
        QTest::newRow("pipeline vip") << QStringList{"pipeline:vip"} << "important people";
        QTest::newRow("other pipeline") << QStringList{"pipeline:price_watch"} << "Price Watch";
        QTest::newRow("upper-case provider ignored")
            << QStringList{"PROVIDER:HubSpot"} << "All activity";
        QTest::newRow("schema and keyword") << QStringList{"schema:salesLead_v2", "keyword:ACME"}
                                            << "Sales Lead V2 + \"ACME\" mentions";
        QTest::newRow("duplicate labels once") << QStringList{"goal:a", "goal:b"} << "Goal-linked";
        QTest::newRow("tag with dashes") << QStringList{"tag:new-leads"} << "new leads";
    }

    void scopeLabels()
    {
        QFETCH(QStringList, tags);
        QFETCH(QString, label);
        QCOMPARE(decisionScopeLabel(tags), label);
    }

    void matchers()
    {
        const QStringList none;
        QVERIFY(decisionMatchesEverywhere(none));
        QVERIFY(!decisionMatchesPersonOrTopic(none));
        QVERIFY(!decisionMatchesTrackingEverything(none));
        QVERIFY(!decisionMatchesTrackingPipeline(none, QStringLiteral("twitter")));
        QVERIFY(!decisionMatchesMessagingChannel(none, QStringLiteral("whatsapp")));

        const QStringList content{QStringLiteral("content.layer2")};
        QVERIFY(decisionMatchesTrackingEverything(content));
        QVERIFY(decisionMatchesTrackingPipeline(content, QStringLiteral("news")));
        QVERIFY(decisionOmitsImportanceFloor(content));
        QVERIFY(!decisionAlertSwitchApplies(content));

        const QStringList provider{QStringLiteral("PROVIDER:HubSpot")};
        QVERIFY(decisionMatchesBusinessTools(provider, {QStringLiteral("hubspot")}));
        QVERIFY(!decisionMatchesBusinessTools(provider, {QStringLiteral("HubSpot")}));

        const QStringList narrowed{QStringLiteral("pipeline:messaging"),
                                   QStringLiteral("provider:whatsapp")};
        QVERIFY(decisionMatchesMessagingChannel(narrowed, QStringLiteral("WhatsApp")));
        QVERIFY(!decisionMatchesMessagingChannel(narrowed, QStringLiteral("instagram-dm")));
        QVERIFY(decisionMatchesMessagingChannel({QStringLiteral("pipeline:messaging")},
                                                QStringLiteral("instagram-dm")));
        QVERIFY(!decisionMatchesEngagementPlatform(narrowed, QStringLiteral("whatsapp")));
        QVERIFY(decisionMatchesPersonOrTopic({QStringLiteral("Subject:x")}));
        QVERIFY(decisionMatchesTrackingPipeline({QStringLiteral("Twitter.layer3")},
                                                QStringLiteral("TWITTER")));
        QVERIFY(decisionAlertSwitchApplies({QStringLiteral("twitter.layer3")}));
    }

    void sendsOnItsOwn_data()
    {
        QTest::addColumn<QList<DecisionActionFacts>>("actions");
        QTest::addColumn<bool>("own");
        QTest::newRow("none") << QList<DecisionActionFacts>() << false;
        QTest::newRow("absent") << QList<DecisionActionFacts>{{QStringLiteral("x"), std::nullopt}}
                                << false;
        QTest::newRow("approval needed")
            << QList<DecisionActionFacts>{{QStringLiteral("x"), true}} << false;
        QTest::newRow("one without approval")
            << QList<DecisionActionFacts>{{QStringLiteral("x"), true}, {QStringLiteral("y"), false}}
            << true;
    }

    void sendsOnItsOwn()
    {
        QFETCH(QList<DecisionActionFacts>, actions);
        QFETCH(bool, own);
        QCOMPARE(decisionCanSendOnItsOwn(actions), own);
    }

    void sentences_data()
    {
        QTest::addColumn<QList<DecisionActionFacts>>("actions");
        QTest::addColumn<bool>("alerts");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("sentence");
        const QList<DecisionActionFacts> none;
        const QList<DecisionActionFacts> surface{{QStringLiteral("Surface Immediately"), {}}};
        QTest::newRow("no scope, no actions") << none << true << QStringList() << ""
                                              << "Tell you right away"
                                              << "Tell you right away";
        QTest::newRow("quiet filter")
            << surface << true << QStringList{"content.layer2"} << "spam arrives"
            << "Filter these out quietly"
            << "When spam arrives, I'll filter these out quietly";
        QTest::newRow("surface immediately")
            << surface << true << QStringList{"twitter.layer3"} << "a supplier emails me."
            << "Alert you right away"
            << "When a supplier emails me, I'll alert you right away";
        QTest::newRow("review")
            << QList<DecisionActionFacts>{{QStringLiteral("surface for intel review"), {}}} << true
            << QStringList() << ""
            << "Flag it for your review"
            << "Flag it for your review";
        QTest::newRow("own prose with a proper noun")
            << QList<DecisionActionFacts>{{QStringLiteral("LinkedIn post it"), {}}} << true
            << QStringList() << "whenever I publish;"
            << "LinkedIn post it"
            << "Whenever I publish, I'll LinkedIn post it";
        QTest::newRow("watch quietly") << none << false << QStringList{"twitter.layer3"} << ""
                                       << "Watch quietly"
                                       << "Watch quietly";
        QTest::newRow("alert layer on")
            << none << true << QStringList{"twitter.layer3"} << "If it trends"
            << "Tell you right away"
            << "If it trends, I'll tell you right away";
        QTest::newRow("watch for it") << none << true << QStringList{"subject:a"} << ""
                                      << "Watch for it"
                                      << "Watch for it";
        QTest::newRow("lower-case prose capitalised")
            << QList<DecisionActionFacts>{{QStringLiteral("  draft a reply "), {}}} << true
            << QStringList() << ""
            << "Draft a reply"
            << "Draft a reply";
    }

    void sentences()
    {
        QFETCH(QList<DecisionActionFacts>, actions);
        QFETCH(bool, alerts);
        QFETCH(QStringList, tags);
        QFETCH(QString, condition);
        QFETCH(QString, label);
        QFETCH(QString, sentence);
        QCOMPARE(decisionActionLabel(actions, alerts, tags), label);
        QCOMPARE(decisionSentence(actions, alerts, tags, condition), sentence);
    }

    void emptyActionsCaption()
    {
        QCOMPARE(decisionEmptyActionsCaption(true, {QStringLiteral("subject:a")}),
                 QStringLiteral("Nothing specific yet. I'll watch for it."));
        QCOMPARE(decisionEmptyActionsCaption(true, {}),
                 QStringLiteral("Nothing specific yet. I'll tell you right away."));
    }

    void humanizedTags_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("text");
        QTest::newRow("no colon") << "content.layer2"
                                  << "Content Layer2";
        QTest::newRow("goal without value") << "goal:"
                                            << "Goal-linked";
        QTest::newRow("other prefix without value") << "region:"
                                                    << "Region";
        QTest::newRow("kind clock") << "kind:CLOCK"
                                    << "Clock";
        QTest::newRow("tag") << "tag:VIP"
                             << "important people";
        QTest::newRow("keyword") << "keyword:olive"
                                 << "\"olive\" mentions";
        QTest::newRow("bible") << "bible:brandVoice"
                               << "Brand Voice";
        QTest::newRow("vendor") << "vendor:1"
                                << "A connected account";
        QTest::newRow("stream") << "stream:9"
                                << "A specific feed";
        QTest::newRow("other prefix") << "region:north-east"
                                      << "North East";
    }

    void humanizedTags()
    {
        QFETCH(QString, tag);
        QFETCH(QString, text);
        QCOMPARE(humanizeScopeTag(tag), text);
    }
};

KELD_TEST(TestDomainDecisionDisplay);
#include "tst_domain_decision_display.moc"
