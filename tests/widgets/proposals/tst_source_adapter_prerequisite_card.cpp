#include "support/test_registry.h"

#include "prerequisite_test_support.h"
#include "proposal_test_support.h"

#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/source_adapter_prerequisite_card.h"
#include "widgets/proposals/source_candidate_row.h"

#include <QApplication>
#include <QTest>

#include <memory>

using namespace PrerequisiteTest;
using Json = nlohmann::ordered_json;
using namespace Qt::Literals::StringLiterals;

// What only the source adapter prerequisite does; what it shares with the other kinds is in
// TestPrerequisiteCards.
class TestSourceAdapterPrerequisiteCard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();

    void labelsAndSentences_data();
    void labelsAndSentences();
    void tappingARowSelectsIt();
    void sameIdSelectsBothRows();
    void redrawKeepsTheSelection();
    void choosingFromTheKeyboardKeepsTheFocus();

private:
    PrerequisiteCardWindow<SourceAdapterPrerequisiteCard> m_body{u"source adapter"_s};
};

void TestSourceAdapterPrerequisiteCard::cleanup()
{
    m_body.reset();
}

void TestSourceAdapterPrerequisiteCard::labelsAndSentences_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("result");
    ProposalTest::addTextRow("kind label matched without case",
                             {"kind", "OPERATOR_CSV", "", "CSV upload"});
    ProposalTest::addTextRow("kind label of another word keeps its capitals",
                             {"kind", "crm_API_export", "", "Crm API Export"});
    ProposalTest::addTextRow("empty kind", {"kind", "", "", "Source"});
    ProposalTest::addTextRow("display: the channel label wins",
                             {"display", "Shopify", "operator_csv", "Shopify"});
    ProposalTest::addTextRow("display: an account has no name", {"display", "", "connection", ""});
    ProposalTest::addTextRow("display: the kind's name", {"display", "", "erp_query", "ERP query"});
    ProposalTest::addTextRow("why: one trailing run of marks goes, the intent is lowered",
                             {"why", "  Grow THE list!?. ", "Mailchimp",
                              "To grow the list, I need your Mailchimp account connected."});
    ProposalTest::addTextRow(
        "why: marks inside stay",
        {"why", "Check v1.2 stats", "", "To check v1.2 stats, I need your account connected."});
    ProposalTest::addTextRow(
        "why: no intent, a label",
        {"why", "?!", "Reddit", "I need your Reddit account connected to do this."});
}

void TestSourceAdapterPrerequisiteCard::labelsAndSentences()
{
    QFETCH(QString, function);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, result);
    if (function == u"kind"_s) {
        QCOMPARE(adapterKindLabel(first), result);
    } else if (function == u"display"_s) {
        QCOMPARE(sourceDisplayLabel(first, second), result);
    } else {
        QCOMPARE(sourceWhySentence(first, second), result);
    }
}

void TestSourceAdapterPrerequisiteCard::tappingARowSelectsIt()
{
    SourceAdapterPrerequisiteCard* card = m_body.mount(Json::parse(R"({"adapterKind": "erp_query",
        "candidates": [{"id": "a", "label": "Warehouse A", "confidence": 0.2},
                       {"id": "b", "label": "Warehouse B", "confidence": 0.8}]})"));
    QCOMPARE(shownParts(card), u"list: Warehouse B*+, Warehouse A"_s);
    SourceCandidateRow* second = card->findChildren<SourceCandidateRow*>().at(1);
    QTRY_VERIFY(second->width() > 0);
    ProposalTest::tap(second);
    QTRY_COMPARE(shownParts(card), u"list: Warehouse B+, Warehouse A*"_s);
    // From the keyboard too.
    SourceCandidateRow* first = card->findChildren<SourceCandidateRow*>().at(0);
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Space);
    QTRY_COMPARE(shownParts(card), u"list: Warehouse B*+, Warehouse A"_s);
    QCOMPARE(
        m_body.confirmed(),
        uR"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"adapterKind":"erp_query","selectedCandidateId":"b"}})"_s);
}

void TestSourceAdapterPrerequisiteCard::sameIdSelectsBothRows()
{
    SourceAdapterPrerequisiteCard* card = m_body.mount(Json::parse(R"({"adapterKind": "erp_query",
        "candidates": [{"id": "a", "label": "First"}, {"id": "dup", "label": "Second"},
                       {"id": "dup", "label": "Third"}]})"));
    SourceCandidateRow* third = card->findChildren<SourceCandidateRow*>().at(2);
    QTRY_VERIFY(third->width() > 0);
    ProposalTest::tap(third);
    QTRY_COMPARE(shownParts(card), u"list: First, Second*, Third*"_s);
}

void TestSourceAdapterPrerequisiteCard::redrawKeepsTheSelection()
{
    const Json payload = Json::parse(R"({"adapterKind": "erp_query",
        "candidates": [{"id": "a", "label": "A", "confidence": 0.9}, {"id": "b", "label": "B"}]})");
    SourceAdapterPrerequisiteCard* card = m_body.mount(payload);
    card->state()->select(u"b"_s);
    delete card;
    auto* again = m_body.renderAgain();
    QVERIFY(again);
    QCOMPARE(shownParts(again), u"list: A+, B*"_s);
    delete again;
    // Approving while no card shows the state sends no edited payload.
    QCOMPARE(m_body.confirmed(), uR"({"kind":"confirm-prerequisite-v1","proposalId":"int-1"})"_s);
}

// Choosing redraws the card: the keyboard user stays on the row they chose.
void TestSourceAdapterPrerequisiteCard::choosingFromTheKeyboardKeepsTheFocus()
{
    SourceAdapterPrerequisiteCard* card = m_body.mount(Json::parse(R"({"adapterKind": "erp_query",
        "candidates": [{"id": "a", "label": "Warehouse A", "confidence": 0.8},
                       {"id": "b", "label": "Warehouse B", "confidence": 0.2}]})"));
    QApplication::setActiveWindow(m_body.window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_body.window.get()));
    SourceCandidateRow* second = card->findChildren<SourceCandidateRow*>().at(1);
    second->setFocus(Qt::TabFocusReason);
    QTest::keyClick(second, Qt::Key_Space);
    QTRY_COMPARE(shownParts(card), u"list: Warehouse A+, Warehouse B*"_s);
    const auto* focused = qobject_cast<const SourceCandidateRow*>(QApplication::focusWidget());
    QVERIFY(focused);
    QCOMPARE(focused->label(), u"Warehouse B"_s);
    QVERIFY(card->isAncestorOf(focused));
}

KELD_TEST(TestSourceAdapterPrerequisiteCard);
#include "tst_source_adapter_prerequisite_card.moc"
