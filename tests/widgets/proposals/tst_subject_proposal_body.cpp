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
    void batchRows();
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

void TestSubjectProposalBody::batchRows()
{
    const Json payload = Json::parse(R"([
        {"spec": {"name": "Acme Bakery", "aliases": ["@acme", "Acme"], "category": "ORGANIZATION",
                  "canonicalId": "wd:Q42"},
         "watchOn": [{"platform": "  X  "}, {"platform": ""}, {"platform": "LinkedIn"}, "x",
                     {"platform": 3}]},
        {"spec": {"name": "Leeds", "category": "REGION", "canonicalId": "  "}, "watchOn": "x"}])");
    HitlPayloadController controller;
    BodyHost h(subjectProposalKind().entry.render);
    h.show(interruptMessage(payload), controller);
    BatchProposalTable* table = h.table();
    QVERIFY(table);
    QVERIFY(!controller.unreadable);
    QCOMPARE(table->heading(), QStringLiteral("Who and what I'll watch for you"));
    QCOMPARE(table->rowCount(), 2);
    const BatchProposalRow& first = table->row(0)->row();
    QCOMPARE(first.title, QStringLiteral("Acme Bakery"));
    QCOMPARE(first.tag, std::optional<QString>(QStringLiteral("Organisation")));
    QCOMPARE(first.subtitle, std::optional<QString>(QStringLiteral("@acme \u00B7 Acme")));
    QCOMPARE(first.detailLines, QStringList{QStringLiteral("matched: wd:Q42")});
    QCOMPARE(first.platforms, (QStringList{QStringLiteral("x"), QStringLiteral("linkedin")}));
    const BatchProposalRow& second = table->row(1)->row();
    QCOMPARE(second.tag, std::optional<QString>(QStringLiteral("Place / region")));
    QCOMPARE(second.subtitle, std::optional<QString>());
    QCOMPARE(second.detailLines, QStringList());
    QCOMPARE(second.platforms, QStringList());
    QVERIFY(!table->row(1)->hasDetails());
}

KELD_TEST(TestSubjectProposalBody);
#include "tst_subject_proposal_body.moc"
