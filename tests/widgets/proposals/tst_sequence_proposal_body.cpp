#include "support/test_registry.h"

#include "proposal_body_host.h"
#include "proposal_kind_samples.h"
#include "proposal_test_support.h"
#include "widgets/proposals/sequence_proposal_body.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;

namespace {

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
    void batchRowSubtitle_data();
    void batchRowSubtitle();
};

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
    const Json payload = Json::array(
        {indexedProposal(Json::parse(spec.toStdString())), indexedProposal(sequenceTastingSpec())});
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
