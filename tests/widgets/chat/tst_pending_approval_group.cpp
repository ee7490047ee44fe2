#include "support/test_registry.h"

#include "support/gallery_support.h"
#include "support/screenshot.h"

#include "models/message.h"
#include "state/pending_approval_group_state.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_select.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/chat_text_label.h"
#include "widgets/chat/hitl_interrupt_card.h"
#include "widgets/chat/payload_kind_registry.h"
#include "widgets/chat/pending_approval_group.h"

#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;

namespace {

// A member: "w" waiting, "d" done (approved), "x" declined, "l" lapsed, "r" refined.
Message member(const QString& id, char state, const QString& headline = {},
               const QString& content = {})
{
    Json metadata = Json::object();
    if (!headline.isNull()) {
        metadata["headline"] = headline.toStdString();
    }
    // What the member's card draws when it is an approval card.
    metadata["payloadKind"] = "routine-proposal-v1";
    metadata["payload"] =
        Json::array({Json{{"proposalIndexId", (id + QStringLiteral("-p")).toStdString()},
                          {"spec",
                           {{"name", headline.isEmpty() ? "Check-in" : headline.toStdString()},
                            {"action", "Summarise overnight mentions"},
                            {"clockCron", "0 8 * * 1-5"},
                            {"cadenceLabel", "Weekdays at 8:00"}}}}});
    switch (state) {
    case 'd':
        metadata["interruptStatus"] = "RESOLVED";
        metadata["resolutionKind"] = "approved";
        break;
    case 'x':
        metadata["interruptStatus"] = "RESOLVED";
        metadata["resolutionKind"] = "Rejected";
        break;
    case 'l':
        metadata["interruptStatus"] = "resolved";
        metadata["resolutionKind"] = "superseded";
        break;
    case 'r':
        metadata["interruptStatus"] = "RESOLVED";
        metadata["resolutionKind"] = "refined";
        break;
    default:
        metadata["interruptStatus"] = "PENDING";
        break;
    }
    Message::Fields fields;
    fields.id = id;
    fields.content = content;
    fields.messageType = QStringLiteral("interrupt");
    fields.metadata = JsonObject(metadata);
    return Message(fields);
}

// Members "m0", "m1", ... in the states of `states`.
QList<Message> run(const char* states)
{
    QList<Message> members;
    for (int i = 0; states[i] != 0; ++i) {
        members.append(member(QStringLiteral("m") + QString::number(i), states[i],
                              QStringLiteral("Routine ") + QString::number(i + 1)));
    }
    return members;
}

QWidget* labelFor(const Message& message, QWidget* parent)
{
    auto* label = new ChatTextLabel(message.id(), &AppTheme::txtPrimary, parent);
    label->setObjectName(message.id());
    return label;
}

QStringList segmentLabels(const PendingApprovalGroup& group)
{
    QStringList labels;
    for (const ElegantSegmentedOption& option : group.segments()->options()) {
        labels.append(option.label);
    }
    return labels;
}

} // namespace

class TestPendingApprovalGroup final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void countLineAndMarks_data();
    void countLineAndMarks();
    void fiveMembersGetADropdown();
    void labels_data();
    void labels();
    void choosingTheActiveMember_data();
    void choosingTheActiveMember();
    void switcherChoiceSurvivesRebuild();
    void onlyTheActiveMemberShows();
    void gallery_data();
    void gallery();
};

void TestPendingApprovalGroup::countLineAndMarks_data()
{
    QTest::addColumn<QString>("states");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("segments");
    QTest::newRow("all waiting") << "www"
                                 << "3 things waiting for you" << QStringList{"1", "2", "3"};
    QTest::newRow("one approved") << "dww"
                                  << "2 of 3 still waiting" << QStringList{"1 ✓", "2", "3"};
    QTest::newRow("every mark") << "dxlw"
                                << "1 of 4 still waiting" << QStringList{"1 ✓", "2 ✕", "3 –", "4"};
    QTest::newRow("none waiting") << "dr"
                                  << "0 of 2 still waiting" << QStringList{"1 ✓", "2 ✓"};
}

void TestPendingApprovalGroup::countLineAndMarks()
{
    QFETCH(QString, states);
    QFETCH(QString, count);
    QFETCH(QStringList, segments);
    PendingApprovalGroup group(run(qPrintable(states)), &labelFor);
    QCOMPARE(group.header(), count);
    QVERIFY(group.segments());
    QVERIFY(!group.select());
    QCOMPARE(segmentLabels(group), segments);
    QCOMPARE(group.segments()->value().toInt(), group.activeIndex());
}

void TestPendingApprovalGroup::fiveMembersGetADropdown()
{
    QList<Message> members = run("dwxlw");
    members[1] = member(QStringLiteral("m1"), 'w', QString(), QStringLiteral("  "));
    PendingApprovalGroup group(members, &labelFor);
    QVERIFY(!group.segments());
    QVERIFY(!group.activeLabel());
    ElegantSelect* select = group.select();
    QVERIFY(select);
    QStringList labels;
    for (const ElegantSelectOption& option : select->options()) {
        labels.append(option.label);
    }
    QCOMPARE(labels, (QStringList{"1. Routine 1 — done", "2. Approval 2", "3. Routine 3 — declined",
                                  "4. Routine 4 — lapsed", "5. Routine 5"}));
    QCOMPARE(select->placeholder(), QStringLiteral("Select"));
    QCOMPARE(select->menuWidth(), 240.0);
    QVERIFY(select->isEnabled());
    QCOMPARE(select->value().toInt(), 1);
    Q_EMIT select->changed(4);
    QCOMPARE(group.activeIndex(), 4);
    QCOMPARE(select->value().toInt(), 4);
}

void TestPendingApprovalGroup::labels_data()
{
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("label");
    QTest::newRow("headline trimmed") << "  Weekly digest  "
                                      << "body"
                                      << "Weekly digest";
    QTest::newRow("blank headline falls back to content") << " "
                                                          << " Post to Instagram "
                                                          << "Post to Instagram";
    QTest::newRow("nothing gives the position") << QString() << "   "
                                                << "Approval 3";
    QTest::newRow("48 characters stay") << QString(48, u'a') << "" << QString(48, u'a');
    QTest::newRow("60 characters are cut at 47")
        << QString(60, u'b') << "" << QString(47, u'b') + QStringLiteral("…");
    QTest::newRow("blanks before the cut go")
        << QString(45, u'c') + QStringLiteral("   tail of the headline") << ""
        << QString(45, u'c') + QStringLiteral("…");
}

void TestPendingApprovalGroup::labels()
{
    QFETCH(QString, headline);
    QFETCH(QString, content);
    QFETCH(QString, label);
    QCOMPARE(PendingApprovalGroup::labelOf(member(QStringLiteral("m"), 'w', headline, content), 2),
             label);
}

void TestPendingApprovalGroup::choosingTheActiveMember_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("active");
    // chosen -1: the group's own first choice.
    QTest::newRow("approving moves to the next waiting") << "www" << -1 << "dww" << 1;
    QTest::newRow("declining moves on too") << "www" << 1 << "wxw" << 2;
    QTest::newRow("wraps around past the end") << "wwdw" << 3 << "wwdd" << 0;
    QTest::newRow("the last waiting stays active") << "dwd" << 1 << "ddd" << 1;
    QTest::newRow("a refined member stays active") << "www" << 0 << "rww" << 0;
    QTest::newRow("first already resolved: first waiting") << "dww" << -1 << "dww" << 1;
    QTest::newRow("a member settled while another shows") << "www" << 2 << "dww" << 2;
}

void TestPendingApprovalGroup::choosingTheActiveMember()
{
    QFETCH(QString, before);
    QFETCH(int, chosen);
    QFETCH(QString, after);
    QFETCH(int, active);
    auto state = std::make_shared<PendingApprovalGroupState>();
    {
        PendingApprovalGroup group(run(qPrintable(before)), &labelFor, state);
        if (chosen >= 0) {
            Q_EMIT group.segments()->changed(chosen);
        }
    }
    // The chat page rebuilds the group with the same state.
    PendingApprovalGroup rebuilt(run(qPrintable(after)), &labelFor, state);
    QCOMPARE(rebuilt.activeIndex(), active);
    QCOMPARE(*state->activeId(), QStringLiteral("m") + QString::number(active));
    QCOMPARE(rebuilt.segments()->value().toInt(), active);
}

void TestPendingApprovalGroup::switcherChoiceSurvivesRebuild()
{
    auto state = std::make_shared<PendingApprovalGroupState>();
    auto group = std::make_unique<PendingApprovalGroup>(run("www"), &labelFor, state);
    Q_EMIT group->segments()->changed(2);
    group = std::make_unique<PendingApprovalGroup>(run("www"), &labelFor, state);
    QCOMPARE(group->activeIndex(), 2);
    QCOMPARE(group->activeLabel()->text(), QStringLiteral("Routine 3"));
    QVERIFY(!group->activeChip()->isVisibleTo(group.get()));
    // A member that left the run: choose again.
    group = std::make_unique<PendingApprovalGroup>(run("dw"), &labelFor, state);
    QCOMPARE(group->activeIndex(), 1);
    Q_EMIT group->segments()->changed(0);
    QCOMPARE(group->activeLabel()->text(), QStringLiteral("Routine 1"));
    QVERIFY(group->activeChip()->isVisibleTo(group.get()));
    QCOMPARE(group->activeChip()->label(), QStringLiteral("Done"));
    QCOMPARE(group->activeChip()->tone(), ElegantTone::success);
}

void TestPendingApprovalGroup::onlyTheActiveMemberShows()
{
    int built = 0;
    PendingApprovalGroup group(run("wwww"), [&built](const Message& message, QWidget* parent) {
        ++built;
        return labelFor(message, parent);
    });
    group.show();
    QCOMPARE(built, 4);
    const QList<QWidget*> views = group.memberWidgets();
    QCOMPARE(views.size(), 4);
    QVERIFY(views.at(0)->isVisible());
    QVERIFY(!views.at(1)->isVisible());
    Q_EMIT group.segments()->changed(3);
    QVERIFY(views.at(3)->isVisible());
    QVERIFY(!views.at(0)->isVisible());
    // Hidden members stay built: the same widgets, none rebuilt.
    QCOMPARE(group.memberWidgets(), views);
    QCOMPARE(built, 4);
}

void TestPendingApprovalGroup::gallery_data()
{
    Gallery::addLookRows();
}

void TestPendingApprovalGroup::gallery()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    registerDefaultPayloadKinds();
    const auto card = [](const Message& message, QWidget* parent) -> QWidget* {
        return new HITLInterruptCard(message, ChatPayloadKind::routineProposalV1, nullptr, parent);
    };
    Gallery::Backdrop root;
    Gallery::applyLook(&root, dark, zoom);
    auto* column = new QVBoxLayout(&root);
    column->setContentsMargins(24, 16, 24, 16);
    QList<Message> three = {
        member(QStringLiteral("a"), 'd', QStringLiteral("Morning mentions round-up"),
               QStringLiteral("Every weekday at 8:00.")),
        member(QStringLiteral("b"), 'w', QStringLiteral("Weekly competitor scan"),
               QStringLiteral("Mondays at 9:00: the three rivals' new posts and prices.")),
        member(QStringLiteral("c"), 'w', QStringLiteral("Month-end numbers"),
               QStringLiteral("The last day of each month.")),
    };
    column->addWidget(new PendingApprovalGroup(three, card));
    QList<Message> five = three;
    five.append(member(QStringLiteral("d"), 'x',
                       QStringLiteral("Reply to every new review on "
                                      "the listing within the hour"),
                       QStringLiteral("Declined earlier.")));
    five.append(member(QStringLiteral("e"), 'l', QString(), QString()));
    column->addWidget(new PendingApprovalGroup(five, card));
    QList<Message> settled = three;
    settled[1] = member(QStringLiteral("b"), 'x', QStringLiteral("Weekly competitor scan"),
                        QStringLiteral("Declined."));
    auto* third = new PendingApprovalGroup(settled, card);
    third->setActiveIndex(1);
    column->addWidget(third);
    column->addStretch(1);
    QVERIFY(!Screenshot::save(&root, QStringLiteral("approval_group_") + Gallery::tag(dark, zoom),
                              QSize(int(640 * zoom), int(720 * zoom)), Gallery::folder())
                 .isEmpty());
}

KELD_TEST(TestPendingApprovalGroup);

#include "tst_pending_approval_group.moc"
