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
    void pickerOffersElevenKinds();
};

void TestSubjectProposalBody::pickerOffersElevenKinds()
{
    ShownKind kindShown(subjectProposalKind().entry, specEntry(subjectAcmeSpec()));
    tapEditToggle(kindShown.body());
    QWidget* kinds = kindShown.card()->fieldBlock(QStringLiteral("category"));
    QCOMPARE(
        choiceChipLabels(kinds),
        (QStringList{"Person", "Organisation", "Ongoing situation", "Event", "Place / region",
                     "Topic", "Publication", "You / your org", "Workflow", "Cohort", "Other"}));
    QCOMPARE(choiceChipLabels(kinds, true), QStringList{QStringLiteral("Organisation")});
    // Tapping the selected chip keeps it selected. (A new pick shown in read mode is a row of the
    // shared kind tables.)
    tap(chipLabelled(kindShown.body(), QStringLiteral("Organisation")));
    QVERIFY(chipLabelled(kindShown.body(), QStringLiteral("Organisation"))->isSelected());
}

KELD_TEST(TestSubjectProposalBody);
#include "tst_subject_proposal_body.moc"
