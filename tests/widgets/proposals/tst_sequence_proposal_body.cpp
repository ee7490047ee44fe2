#include "support/test_registry.h"

#include "proposal_body_host.h"
#include "proposal_test_support.h"
#include "widgets/proposals/sequence_proposal_body.h"
#include "widgets/proposals/proposal_card_host.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;

namespace {

Json sequenceProposalBodyMeetingSpec()
{
    return Json::parse(R"({"name": "After the tasting", "description": "Thank them and book a call",
        "steps": [
            {"order": 2, "offsetDays": 3, "channel": "email", "brief": " Ask for a call ",
             "cadenceLabel": "  "},
            {"order": 1, "offsetDays": 0, "offsetHours": 2, "channel": "email",
             "brief": "Say thanks", "cadenceLabel": "Same day"}],
        "stopOnReply": true, "maxSteps": 4, "enrollContactIds": ["c-1", "c-2"]})");
}

Json sequenceProposalBodyProposal(Json spec, Json extra = Json::object())
{
    Json item = Json{{"proposalIndexId", "p-1"}, {"spec", std::move(spec)}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        item[it.key()] = it.value();
    }
    return item;
}

BodyHost sequenceProposalBodyHost()
{
    return BodyHost(sequenceProposalKind().entry.render);
}

QString stepsOf(int count)
{
    QStringList steps;
    for (int i = 0; i < count; ++i) {
        steps.append(QStringLiteral(R"({"brief":"b"})"));
    }
    return u'[' + steps.join(u',') + u']';
}

} // namespace

class TestSequenceProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readModeFields();
    void fieldsShownWhen_data();
    void fieldsShownWhen();
    void batchRowSubtitle_data();
    void batchRowSubtitle();
};

void TestSequenceProposalBody::readModeFields()
{
    HitlPayloadController controller;
    BodyHost h = sequenceProposalBodyHost();
    h.show(interruptMessage(sequenceProposalBodyProposal(sequenceProposalBodyMeetingSpec())),
           controller);
    InteractiveProposalCard* card = h.card();
    QCOMPARE(card->heading(), QStringLiteral("Here's a follow-up plan I'd set up for you"));
    QCOMPARE(card->heroTitle(), QStringLiteral("After the tasting"));
    QCOMPARE(card->fieldKeys(), (QStringList{"description", "steps", "stopOnReply"}));
    QCOMPARE(blockTexts(card, QStringLiteral("description")),
             QStringList{QStringLiteral("Thank them and book a call")});
    // List order, not the steps' order numbers; a blank label falls back to the day.
    QCOMPARE(blockTexts(card, QStringLiteral("steps")),
             (QStringList{"Day 3", "Ask for a call", "Same day", "Say thanks"}));
    QCOMPARE(blockTexts(card, QStringLiteral("stopOnReply")),
             QStringList{QStringLiteral("Stops automatically when they reply.")});
    tapEditToggle(h.body);
    QCOMPARE(h.card()->fieldKeys(), (QStringList{"name", "description", "steps", "stopOnReply"}));
    QCOMPARE(h.card()->heroTitle(), QString());
}

void TestSequenceProposalBody::fieldsShownWhen_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("afterReply");
    QTest::newRow("bare plan keeps going") << R"({"name":"Bare"})" << QStringList{"stopOnReply"}
                                           << "Keeps going even after they reply.";
    QTest::newRow("blank description, one step")
        << R"({"name":"N","description":"  ","steps":[{"cadenceLabel":"Week 2","brief":"Nudge"}],"stopOnReply":false})"
        << QStringList{"steps", "stopOnReply"} << "Keeps going even after they reply.";
}

void TestSequenceProposalBody::fieldsShownWhen()
{
    QFETCH(QString, spec);
    QFETCH(QStringList, keys);
    QFETCH(QString, afterReply);
    HitlPayloadController controller;
    BodyHost h = sequenceProposalBodyHost();
    h.show(interruptMessage(sequenceProposalBodyProposal(Json::parse(spec.toStdString()))),
           controller);
    QCOMPARE(h.card()->fieldKeys(), keys);
    QCOMPARE(blockTexts(h.card(), QStringLiteral("stopOnReply")), QStringList{afterReply});
    if (keys.contains(QStringLiteral("steps"))) {
        QCOMPARE(blockTexts(h.card(), QStringLiteral("steps")), (QStringList{"Week 2", "Nudge"}));
    }
}

void TestSequenceProposalBody::batchRowSubtitle_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("subtitle"); // "<none>" for none
    QTest::newRow("one step") << QStringLiteral(R"({"name":"A","steps":)") + stepsOf(1) + u'}'
                              << "1 step";
    QTest::newRow("four steps") << QStringLiteral(R"({"name":"A","description":"d","steps":)") +
                                       stepsOf(4) + u'}'
                                << "4 steps";
    QTest::newRow("no steps: the description") << R"({"name":"A","description":"Say hi"})"
                                               << "Say hi";
    QTest::newRow("no steps, no description") << R"({"name":"A"})"
                                              << "<none>";
}

void TestSequenceProposalBody::batchRowSubtitle()
{
    QFETCH(QString, spec);
    QFETCH(QString, subtitle);
    const Json payload =
        Json::array({sequenceProposalBodyProposal(Json::parse(spec.toStdString())),
                     sequenceProposalBodyProposal(sequenceProposalBodyMeetingSpec())});
    HitlPayloadController controller;
    BodyHost h = sequenceProposalBodyHost();
    h.show(interruptMessage(payload), controller);
    QVERIFY(h.table());
    QCOMPARE(h.table()->heading(), QStringLiteral("Plans I'd set up for you"));
    const BatchProposalRow& row = h.table()->row(0)->row();
    QCOMPARE(row.title, QStringLiteral("A"));
    QCOMPARE(row.tag, std::optional<QString>());
    QCOMPARE(row.subtitle.value_or(QStringLiteral("<none>")), subtitle);
}

KELD_TEST(TestSequenceProposalBody);
#include "tst_sequence_proposal_body.moc"
