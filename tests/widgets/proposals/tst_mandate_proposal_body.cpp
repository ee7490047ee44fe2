#include "support/test_registry.h"

#include "proposal_body_host.h"
#include "proposal_kind_samples.h"
#include "proposal_test_support.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/mandate_proposal_body.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;

namespace {

QWidget* block(QWidget* root, const QString& key)
{
    InteractiveProposalCard* card = shownItemCard(root);
    return card ? card->fieldBlock(key) : nullptr;
}

QStringList chipLabels(QWidget* root)
{
    QStringList labels;
    if (!root) {
        return {QStringLiteral("<none>")};
    }
    for (auto* chip : root->findChildren<ElegantToneChip*>()) {
        labels.append(chip->label());
    }
    return labels;
}

ElegantToneChip* namedChip(QWidget* root, const char* name)
{
    return root->findChild<ElegantToneChip*>(QString::fromLatin1(name));
}

} // namespace

class TestMandateProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void extendSentence_data();
    void extendSentence();
    void boundToLabels_data();
    void boundToLabels();
    void actionLabels_data();
    void actionLabels();
    void readModeShowsChipsAndPlaceholders();
};

void TestMandateProposalBody::extendSentence_data()
{
    QTest::addColumn<Json>("addenda");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QStringList>("chips");
    QTest::newRow("two channels, no name")
        << Json::array({"twitter.layer2", "news"})
        << "I'm extending this rule \u2014 adding Twitter (filter out) and News."
        << QStringList{"Twitter (filter out)", "News"};
    QTest::newRow("three channels")
        << Json::array({"a", "b", "c"}) << "I'm extending this rule \u2014 adding A, B and C."
        << QStringList{"A", "B", "C"};
    QTest::newRow("none") << Json::array() << "I'm extending this rule \u2014 adding a new channel."
                          << QStringList{"<none>"};
    QTest::newRow("blanks add nothing but keep their chip")
        << Json::array({"   ", "reddit"}) << "I'm extending this rule \u2014 adding Reddit."
        << QStringList{"", "Reddit"};
    QTest::newRow("not a list reads as none")
        << Json("news") << "I'm extending this rule \u2014 adding a new channel."
        << QStringList{"<none>"};
}

void TestMandateProposalBody::extendSentence()
{
    QFETCH(Json, addenda);
    QFETCH(QStringList, chips);
    const Json envelope{{"spec", mandateLaunchSpec()},
                        {"disposition", "extend"},
                        {"extendsMandateName", "   "},
                        {"boundToAddenda", addenda}};
    ShownKind shown(mandateProposalKind().entry, envelope, {.size = {560, 1000}});
    auto* badge = shown.body()->findChild<QWidget*>(QStringLiteral("mandateExtendBadge"));
    QVERIFY(badge);
    QTEST(badge->accessibleName(), "sentence");
    QCOMPARE(chipLabels(badge->findChild<QWidget*>(QStringLiteral("mandateAddendaChips"))), chips);
}

void TestMandateProposalBody::boundToLabels_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("label");
    addTextRow("alerts layer", {"youtube.layer3", "YouTube (alerts)"});
    addTextRow("plain pipeline", {"reddit", "Reddit"});
    addTextRow("unknown layer unchanged", {"x.layer9", "X (layer9)"});
    addTextRow("letter case and blanks", {"  LinkedIn.Layer2 ", "LinkedIn (filter out)"});
    addTextRow("later parts ignored", {"news.Topic.extra", "News (topic)"});
    addTextRow("empty pipeline kept as given", {" .layer2", " .layer2"});
    addTextRow("blank", {"   ", ""});
    addTextRow("trailing dot", {"instagram.", "Instagram"});
}

void TestMandateProposalBody::boundToLabels()
{
    QFETCH(QString, entry);
    QTEST(MandateProposalText::humanReadableBoundTo(entry), "label");
}

void TestMandateProposalBody::actionLabels_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("label");
    QTest::newRow("leading and, clause to the comma")
        << "and send me a digest, then archive it" << int(MandateActionType::NOTIFY)
        << "Send me a digest";
    QTest::newRow("full stop needs white space after it")
        << "Post to v2.0 channel. Then wait" << int(MandateActionType::NOTIFY)
        << "Post to v2.0 channel";
    QTest::newRow("a word beginning with or stays")
        << "order stock; tell me" << int(MandateActionType::EXECUTE) << "Order stock";
    QTest::newRow("sixty characters cut back to a word")
        << "Summarise every competitor announcement into one short weekly note"
        << int(MandateActionType::NOTIFY) << "Summarise every competitor announcement";
    QTest::newRow("long word without blanks cut at forty")
        << QString(60, QLatin1Char('x')) << int(MandateActionType::NOTIFY)
        << QString(40, QLatin1Char('X')).left(1) + QString(39, QLatin1Char('x'));
    QTest::newRow("blank action gives the type")
        << "   " << int(MandateActionType::DRAFT) << "Draft a reply";
    QTest::newRow("nothing before the first clause gives the type")
        << ", later" << int(MandateActionType::ESCALATE) << "Escalate to a human";
    QTest::newRow("a joining word alone stays")
        << "but , later" << int(MandateActionType::ESCALATE) << "But";
}

void TestMandateProposalBody::actionLabels()
{
    QFETCH(QString, action);
    QFETCH(int, type);
    QTEST(MandateProposalText::deriveActionLabel(action, MandateActionType(type)), "label");
}

void TestMandateProposalBody::readModeShowsChipsAndPlaceholders()
{
    Json spec = mandateLaunchSpec();
    spec["priority"] = "urgent";
    spec["requiresApproval"] = true;
    spec["boundTo"] = Json::array({"youtube.layer3", "reddit", "x.layer9"});
    ShownKind host(mandateProposalKind().entry, Json{{"spec", spec}}, {.size = {560, 1000}});
    InteractiveProposalCard* card = shownItemCard(host.body());
    QCOMPARE(card->heroTitle(), QStringLiteral("Competitor launches"));
    QCOMPARE(card->fieldKeys(), QStringList({"condition", "action", "boundTo", "priority",
                                             "actionType", "requiresApproval"}));
    QCOMPARE(chipLabels(block(host.body(), QStringLiteral("boundTo"))),
             QStringList({"YouTube (alerts)", "Reddit", "X (layer9)"}));
    ElegantToneChip* priority = namedChip(host.body(), "mandatePriorityChip");
    QCOMPARE(priority->label(), QStringLiteral("urgent"));
    QCOMPARE(priority->tone(), ElegantTone::critical);
    ElegantToneChip* approval = namedChip(host.body(), "mandateApprovalChip");
    QCOMPARE(approval->label(), QStringLiteral("Ask first"));
    QCOMPARE(approval->tone(), ElegantTone::warning);
    QCOMPARE(namedChip(host.body(), "mandateActionTypeChip")->label(),
             QStringLiteral("Notify me with a summary"));

    // No scope, no action, no approval.
    spec["boundTo"] = Json::array();
    spec["action"] = "";
    spec["requiresApproval"] = false;
    spec["actionType"] = "nonsense";
    ShownKind plain(mandateProposalKind().entry, Json{{"spec", spec}}, {.size = {560, 1000}});
    QVERIFY(plain.body()->findChild<QWidget*>(QStringLiteral("mandateAnywhere")));
    auto* observe =
        plain.body()->findChild<ClampedTextLabel*>(QStringLiteral("mandateObserveOnly"));
    QVERIFY(observe);
    QCOMPARE(observe->text(), QStringLiteral("(observe only)"));
    QVERIFY(observe->isItalic());
    QCOMPARE(namedChip(plain.body(), "mandateApprovalChip")->label(), QStringLiteral("Auto"));
    QCOMPARE(namedChip(plain.body(), "mandateApprovalChip")->tone(), ElegantTone::success);
    // An unknown action type reads as NOTIFY.
    QCOMPARE(namedChip(plain.body(), "mandateActionTypeChip")->label(),
             QStringLiteral("Notify me"));
    QCOMPARE(QString::fromStdString(plain.sentItem()["actionType"].get<std::string>()),
             QStringLiteral("NOTIFY"));
}

KELD_TEST(TestMandateProposalBody);
#include "tst_mandate_proposal_body.moc"
