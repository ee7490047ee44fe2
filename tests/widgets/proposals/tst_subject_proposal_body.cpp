#include "support/test_registry.h"

#include "proposal_body_host.h"
#include "proposal_kind_samples.h"
#include "proposal_test_support.h"
#include "widgets/proposals/subject_proposal_body.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;

class TestSubjectProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aliasesText_data();
    void aliasesText();
    void pickerOffersElevenKinds();
};

void TestSubjectProposalBody::aliasesText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("aliases");
    QTest::newRow("empty pieces dropped") << ", a,, b"
                                          << R"(["a","b"])";
    QTest::newRow("blanks only") << "   "
                                 << "[]";
    QTest::newRow("empty") << ""
                           << "[]";
    QTest::newRow("order kept, inner blanks kept") << " New York Times , nyt "
                                                   << R"(["New York Times","nyt"])";
}

void TestSubjectProposalBody::aliasesText()
{
    QFETCH(QString, typed);
    QFETCH(QString, aliases);
    const Message message = interruptMessage(specEntry(subjectAcmeSpec()));
    HitlPayloadController controller;
    BodyHost h(subjectProposalKind().entry.render);
    h.show(message, controller);
    tapEditToggle(h.body);
    typeInto(fieldWithHint(h.body, QStringLiteral("e.g. \"@harbourbakes, Harbour Bakery\"")),
             typed);
    const Json sent =
        subjectProposalKind().entry.confirmEvent(nullptr, message, controller)->toJson();
    QCOMPARE(QString::fromStdString(sent["editedPayload"][0]["aliases"].dump()), aliases);
}

void TestSubjectProposalBody::pickerOffersElevenKinds()
{
    HitlPayloadController controller;
    BodyHost h(subjectProposalKind().entry.render);
    h.show(interruptMessage(specEntry(subjectAcmeSpec())), controller);
    tapEditToggle(h.body);
    QWidget* kinds = h.card()->fieldBlock(QStringLiteral("category"));
    QCOMPARE(
        choiceChipLabels(kinds),
        (QStringList{"Person", "Organisation", "Ongoing situation", "Event", "Place / region",
                     "Topic", "Publication", "You / your org", "Workflow", "Cohort", "Other"}));
    QCOMPARE(choiceChipLabels(kinds, true), QStringList{QStringLiteral("Organisation")});
    // Tapping the selected chip keeps it selected. (A new pick shown in read mode is a row of the
    // shared kind tables.)
    tap(chipLabelled(h.body, QStringLiteral("Organisation")));
    QVERIFY(chipLabelled(h.body, QStringLiteral("Organisation"))->isSelected());
}

KELD_TEST(TestSubjectProposalBody);
#include "tst_subject_proposal_body.moc"
