#include "support/test_registry.h"

#include "state/decisions/decision_action_queue.h"
#include "state/decisions/decision_rule_text.h"
#include "state/decisions/decision_scope.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;
using DecisionScope::Mode;
using DecisionScope::PickerModel;

Q_DECLARE_METATYPE(DecisionScope::Mode)

namespace {

DecisionAction scopeTestAction(const char* id, const char* prose, int order,
                               std::optional<bool> approval = true)
{
    return DecisionAction({id ? std::optional<QString>(QString::fromLatin1(id)) : std::nullopt,
                           QString::fromLatin1(prose), 5, order, approval});
}

QStringList scopeTestProse(const QList<DecisionAction>& actions)
{
    QStringList prose;
    for (const DecisionAction& action : actions) {
        prose.append(action.prose() + u'@' + QString::number(action.sortOrder()));
    }
    return prose;
}

} // namespace

// A rule's scope tags read as chips, classified into the picker's mode and written back, the list
// page's scope filters, the standing-rule texts and the queue of response-option saves.
class TestDecisionScope final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chipLabels_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("empty") << QStringList() << QStringList{u"Everywhere"_s};
        QTest::newRow("all channels")
            << QStringList{u"pipeline:messaging"_s} << QStringList{u"Every message channel"_s};
        QTest::newRow("two channels")
            << QStringList{u"pipeline:messaging"_s, u"provider:whatsapp"_s,
                           u"provider:facebook-messenger"_s}
            << QStringList{u"WhatsApp + Messenger"_s};
        QTest::newRow("channel without its pipeline")
            << QStringList{u"provider:whatsapp"_s} << QStringList{u"Everywhere"_s};
        QTest::newRow("kept and filtered pipelines")
            << QStringList{u"twitter.layer2"_s, u"news.layer3"_s}
            << QStringList{u"News"_s, u"Twitter (filtered out)"_s};
        QTest::newRow("everything")
            << QStringList{u"content.layer3"_s} << QStringList{u"Everything I watch"_s};
        QTest::newRow("vendor in capitals")
            << QStringList{u"PROVIDER:HubSpot"_s} << QStringList{u"HubSpot"_s};
        QTest::newRow("three subjects")
            << QStringList{u"subject:a"_s, u"subject:b"_s, u"subject:c"_s}
            << QStringList{u"3 people or topics"_s};
        QTest::newRow("one subject")
            << QStringList{u"subject:Abc"_s} << QStringList{u"1 person or topic"_s};
        QTest::newRow("unknown layer and provider")
            << QStringList{u"weird.layer3"_s, u"provider:acme"_s}
            << QStringList{humanizeScopeTag(u"weird.layer3"_s),
                           humanizeScopeTag(u"provider:acme"_s)};
    }
    void chipLabels()
    {
        QFETCH(QStringList, tags);
        QFETCH(QStringList, labels);
        QCOMPARE(DecisionScope::chipLabels(tags), labels);
    }

    // The picker opened on a scope: its mode, and what Save writes without a change.
    void pickerClassifiesAndWritesBack_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("unchanged");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("empty") << QStringList() << Mode::everywhere << true << QStringList();
        QTest::newRow("messaging opens with all channels")
            << QStringList{u"pipeline:messaging"_s} << Mode::messaging << true
            << QStringList{u"pipeline:messaging"_s};
        QTest::newRow("a channel alone gains its pipeline")
            << QStringList{u"provider:whatsapp"_s} << Mode::messaging << false
            << QStringList{u"pipeline:messaging"_s, u"provider:whatsapp"_s};
        QTest::newRow("layer3 present keeps")
            << QStringList{u"twitter.layer2"_s, u"news.layer3"_s} << Mode::tracking << false
            << QStringList{u"twitter.layer3"_s, u"news.layer3"_s};
        QTest::newRow("capital vendor saves lower case")
            << QStringList{u"PROVIDER:HubSpot"_s} << Mode::business << false
            << QStringList{u"provider:hubspot"_s};
        QTest::newRow("unknown tags follow")
            << QStringList{u"keyword:budget"_s, u"pipeline:engagement"_s} << Mode::engagement
            << true << QStringList{u"pipeline:engagement"_s, u"keyword:budget"_s};
        QTest::newRow("subject ids keep their case")
            << QStringList{u"subject:Abc"_s} << Mode::subject << true
            << QStringList{u"subject:Abc"_s};
    }
    void pickerClassifiesAndWritesBack()
    {
        QFETCH(QStringList, tags);
        QFETCH(Mode, mode);
        QFETCH(bool, unchanged);
        QFETCH(QStringList, written);
        const PickerModel model(tags);
        QCOMPARE(model.mode(), mode);
        QCOMPARE(model.computeBoundTo(), written);
        QCOMPARE(!model.submit().has_value(), unchanged);
    }

    void pickerEdits()
    {
        PickerModel channels(QStringList{u"pipeline:messaging"_s});
        QCOMPARE(channels.messagingChannels().size(), 3);
        channels.toggleMessagingChannel(u"instagram-dm"_s);
        QCOMPARE(*channels.submit(), (QStringList{u"pipeline:messaging"_s, u"provider:whatsapp"_s,
                                                  u"provider:facebook-messenger"_s}));
        channels.toggleMessagingChannel(u"whatsapp"_s);
        channels.toggleMessagingChannel(u"facebook-messenger"_s);
        QVERIFY(!channels.canSave());

        PickerModel everywhere(QStringList{u"keyword:budget"_s, u"pipeline:engagement"_s});
        everywhere.setMode(Mode::everywhere);
        QCOMPARE(*everywhere.submit(), QStringList{u"keyword:budget"_s});

        PickerModel skipped(QStringList{u"twitter.layer2"_s});
        QVERIFY(!skipped.trackingKeep());
        PickerModel content(QStringList{u"content.layer3"_s});
        QVERIFY(content.trackingEverything());
        content.setTrackingEverything(false);
        QVERIFY(!content.canSave());
        content.toggleTrackingPipeline(u"reddit"_s);
        QCOMPARE(content.computeBoundTo(), QStringList{u"reddit.layer3"_s});
    }

    void pickerWarnsWhatSavingDrops()
    {
        PickerModel model(QStringList{u"pipeline:messaging"_s, u"subject:Abc"_s});
        QCOMPARE(model.mode(), Mode::messaging);
        QCOMPARE(model.droppedWarning(), u"Saving will remove: 1 person or topic."_s);
        QCOMPARE(*model.submit(), QStringList{u"pipeline:messaging"_s});
        model.setMode(Mode::subject);
        QCOMPARE(model.droppedWarning(), u"Saving will remove: All message channels."_s);
        QCOMPARE(*model.submit(), QStringList{u"subject:Abc"_s});
        PickerModel plain(QStringList{u"pipeline:messaging"_s});
        QVERIFY(plain.droppedWarning().isEmpty());
    }

    void filterOptions_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<bool>("matches");
        QTest::newRow("reddit layer2")
            << u"watch:reddit"_s << QStringList{u"reddit.layer2"_s} << true;
        QTest::newRow("reddit layer3")
            << u"watch:reddit"_s << QStringList{u"reddit.layer3"_s} << true;
        QTest::newRow("content") << u"watch:reddit"_s << QStringList{u"content.layer2"_s} << true;
        QTest::newRow("other pipeline")
            << u"watch:reddit"_s << QStringList{u"news.layer3"_s} << false;
        QTest::newRow("everywhere") << u"everywhere"_s << QStringList() << true;
        QTest::newRow("business") << u"business"_s << QStringList{u"provider:jira"_s} << true;
    }
    void filterOptions()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, tags);
        QFETCH(bool, matches);
        QCOMPARE(DecisionScope::filterOptions().size(), 21);
        const DecisionScope::FilterOption* option = DecisionScope::filterOption(key);
        QVERIFY(option);
        QCOMPARE(option->matches(tags), matches);
        QCOMPARE(DecisionScope::filterLabel(u"nope"_s), u"All places"_s);
    }

    void times_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("formatted");
        // Now is 2025-04-11T12:00 local time.
        QTest::newRow("seconds") << qint64(30) << u"just now"_s << u"today at 11:59"_s;
        QTest::newRow("90 minutes") << qint64(90 * 60) << u"1h ago"_s << u"today at 10:30"_s;
        QTest::newRow("30 hours") << qint64(30 * 3600) << u"1d ago"_s << u"yesterday at 06:00"_s;
        // Elapsed time for the age, calendar days for the day.
        QTest::newRow("13 hours, last evening")
            << qint64(13 * 3600) << u"13h ago"_s << u"yesterday at 23:00"_s;
        QTest::newRow("3 days") << qint64(3 * 86400) << u"3d ago"_s << u"3 days ago"_s;
        QTest::newRow("8 days") << qint64(8 * 86400) << u"3/4/2025"_s << u"3/4/2025"_s;
    }
    void times()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(QString, relative);
        QFETCH(QString, formatted);
        const QDateTime now(QDate(2025, 4, 11), QTime(12, 0), Qt::LocalTime);
        const QDateTime then = now.addSecs(-ageSeconds);
        QCOMPARE(DecisionRuleText::relativeTime(then, now), relative);
        QCOMPARE(DecisionRuleText::formatDateTime(then, now), formatted);
    }

    void importanceLabels()
    {
        const QStringList expected{u"Routine"_s,  u"Routine"_s, u"Routine"_s,   u"Routine"_s,
                                   u"Routine"_s,  u"Routine"_s, u"Important"_s, u"Important"_s,
                                   u"Critical"_s, u"Critical"_s};
        for (int value = 1; value <= 10; ++value) {
            QCOMPARE(DecisionRuleText::importanceLabel(value), expected.at(value - 1));
        }
    }

    // A later change survives the failure of an earlier one, and only one is sent at a time.
    void actionQueueKeepsLaterChangesThroughAFailure()
    {
        DecisionActionQueue queue({scopeTestAction("a", "A", 0), scopeTestAction("b", "B", 1),
                                   scopeTestAction("c", "C", 2)});
        queue.enqueue({DecisionActionQueue::removingAt(1)});
        queue.enqueue({DecisionActionQueue::removing(scopeTestAction("c", "C", 2))});
        QCOMPARE(scopeTestProse(queue.shown()), QStringList{u"A@0"_s});
        const auto first = queue.startNext();
        QCOMPARE(scopeTestProse(*first), (QStringList{u"A@0"_s, u"C@1"_s}));
        QVERIFY(!queue.startNext());
        queue.settle(std::nullopt);
        // B is back; C stays removed and goes next, from the confirmed list.
        QCOMPARE(scopeTestProse(queue.shown()), (QStringList{u"A@0"_s, u"B@1"_s}));
        QCOMPARE(scopeTestProse(*queue.startNext()), (QStringList{u"A@0"_s, u"B@1"_s}));
    }

    void actionQueueNoticesALostSendChoice()
    {
        DecisionActionQueue queue({scopeTestAction("a", "A", 0), scopeTestAction("b", "B", 1)});
        queue.enqueue({DecisionActionQueue::appending(scopeTestAction(nullptr, "New", 9, false)),
                       DecisionActionQueue::SendChoice{std::nullopt, -1, false}});
        const auto sent = queue.startNext();
        QCOMPARE(sent->at(2).sortOrder(), 2);
        QVERIFY(!sent->at(2).id());
        QVERIFY(queue.settle(QList<DecisionAction>{scopeTestAction("a", "A", 0),
                                                   scopeTestAction("b", "B", 1),
                                                   scopeTestAction("n", "New", 2, true)}));
    }
};

KELD_TEST(TestDecisionScope);
#include "tst_decision_scope.moc"
