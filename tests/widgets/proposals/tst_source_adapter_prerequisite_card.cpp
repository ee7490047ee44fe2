#include "support/test_registry.h"

#include "prerequisite_test_support.h"
#include "proposal_test_support.h"

#include "theme/ui/styled_text_label.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/prerequisite_connect_tile.h"
#include "widgets/proposals/source_adapter_prerequisite_card.h"
#include "widgets/proposals/source_candidate_row.h"

#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace ChatTestSupport;
using namespace PrerequisiteTest;
using namespace Qt::Literals::StringLiterals;

namespace {

// What the card offers to choose: "one: <label>", "list: " and each row as its label with "*"
// when selected and "+" with "Best match", or "tile: <text>".
QString choiceOf(const SourceAdapterPrerequisiteCard* card)
{
    if (card->findChild<QWidget*>(u"sourceSingleCandidate"_s)) {
        // A single candidate has no radio rows.
        const QString radio =
            card->findChild<SourceCandidateRow*>() ? u" (with rows)"_s : QString();
        return u"one: "_s + prerequisiteLabelText(card, u"sourceSingleCandidateLabel"_s) + radio;
    }
    const QList<SourceCandidateRow*> rows = card->findChildren<SourceCandidateRow*>();
    if (!rows.isEmpty()) {
        QStringList shown;
        for (const SourceCandidateRow* row : rows) {
            shown.append(row->label() + (row->isSelected() ? u"*"_s : QString()) +
                         (row->showsBestMatch() ? u"+"_s : QString()));
        }
        return u"list: "_s + shown.join(u", "_s);
    }
    return card->tile() ? u"tile: "_s + card->tile()->text() : u"<nothing>"_s;
}

} // namespace

class TestSourceAdapterPrerequisiteCard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void bodyAndEditedPayload_data();
    void bodyAndEditedPayload();
    void labelsAndSentences_data();
    void labelsAndSentences();
    void tappingARowSelectsIt();
    void sameIdSelectsBothRows();
    void redrawKeepsTheSelection();
    void connectTileWithoutInPlaceConnectionOpensAccounts();
    void connectTileConnectsInPlace();

private:
    SourceAdapterPrerequisiteCard* mount(const Json& payload);

    Env m_env;
    PrerequisiteBodyWindow m_body;
};

void TestSourceAdapterPrerequisiteCard::init()
{
    QVERIFY(m_env.setUp());
    m_body.controller = HitlPayloadController();
}

void TestSourceAdapterPrerequisiteCard::cleanup()
{
    m_body.reset();
    m_env.tearDown();
}

SourceAdapterPrerequisiteCard* TestSourceAdapterPrerequisiteCard::mount(const Json& payload)
{
    return qobject_cast<SourceAdapterPrerequisiteCard*>(
        m_body.mount(&renderSourceAdapterPrerequisiteBody, payload, {520, 520}));
}

void TestSourceAdapterPrerequisiteCard::bodyAndEditedPayload_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("intent");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("event");

    QTest::newRow("ranked by confidence, missing last, best preselected and marked")
        << R"({"adapterKind": "erp_query", "sourceIntent": " Track stock levels. ",
               "candidates": [{"id": "a", "label": "Warehouse A", "confidence": 0.4},
                              {"id": "b", "label": "Warehouse B"},
                              {"id": "c", "label": "Warehouse C", "confidence": 0.9}]})"
        << "ERP query"
        << "I need a source to feed this"
        << "Track stock levels."
        << "list: Warehouse C*+, Warehouse A, Warehouse B"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"adapterKind":"erp_query","sourceIntent":"Track stock levels.","selectedCandidateId":"c"}})";
    QTest::newRow("no confidences: payload order, first selected, no best match")
        << R"({"adapterKind": "subject_metadata",
               "candidates": [{"id": "x", "label": "Acme"}, {"id": "y", "label": "Globex"}]})"
        << "Subject metadata"
        << "I need a source to feed this"
        << "<none>"
        << "list: Acme*, Globex"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"adapterKind":"subject_metadata","selectedCandidateId":"x"}})";
    QTest::newRow("equal confidences keep payload order")
        << R"({"adapterKind": "erp_query",
               "candidates": [{"id": "p", "label": "P", "confidence": 0.5},
                              {"id": "q", "label": "Q", "confidence": 0.5}]})"
        << "ERP query"
        << "I need a source to feed this"
        << "<none>"
        << "list: P*+, Q"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"adapterKind":"erp_query","selectedCandidateId":"p"}})";
    QTest::newRow("one candidate: no list, its id is sent")
        << R"({"adapterKind": "operator_csv", "candidates": [{"id": "f-1", "label": "sales.csv", "confidence": 0.7}]})"
        << "CSV upload"
        << "I need a source to feed this"
        << "<none>"
        << "one: sales.csv"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"adapterKind":"operator_csv","selectedCandidateId":"f-1"}})";
    QTest::newRow("malformed candidates are left out")
        << R"({"adapterKind": "operator_csv", "candidates": ["sales.csv", {"id": "", "label": "x"},
               {"id": "g", "label": ""}, {"label": "no id"}, {"id": "ok", "label": "orders.csv"}]})"
        << "CSV upload"
        << "I need a source to feed this"
        << "<none>"
        << "one: orders.csv"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"adapterKind":"operator_csv","selectedCandidateId":"ok"}})";
    QTest::newRow("no candidates, csv upload: the tile")
        << R"({"adapterKind": "operator_csv", "candidates": "none"})"
        << "CSV upload"
        << "I need a source to feed this"
        << "<none>"
        << "tile: Connect CSV upload to enable this"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"adapterKind":"operator_csv"}})";
    QTest::newRow("an account to connect, with a channel")
        << R"({"adapterKind": "connection", "channelLabel": "LinkedIn", "sourceIntent": "Post your launch updates?!"})"
        << "LinkedIn"
        << "To post your launch updates, I need your LinkedIn account connected."
        << "Post your launch updates?!"
        << "tile: Connect LinkedIn to enable this"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"adapterKind":"connection","sourceIntent":"Post your launch updates?!"}})";
    QTest::newRow("an account to connect, nothing named")
        << R"({"adapterKind": "Connection"})"
        << "Account"
        << "I need a connected account to do this."
        << "<none>"
        << "tile: Connect an account to enable this"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"adapterKind":"Connection"}})";
    QTest::newRow("nothing at all: the empty object is still sent")
        << R"({"adapterKind": "  ", "sourceIntent": ""})"
        << "Source"
        << "I need a source to feed this"
        << "<none>"
        << "tile: Connect Source to enable this"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{}})";
}

void TestSourceAdapterPrerequisiteCard::bodyAndEditedPayload()
{
    QFETCH(QString, payload);
    QFETCH(QString, chip);
    QFETCH(QString, sentence);
    QFETCH(QString, intent);
    QFETCH(QString, choice);
    QFETCH(QString, event);
    SourceAdapterPrerequisiteCard* card = mount(Json::parse(payload.toStdString()));
    QVERIFY(card);
    QCOMPARE(prerequisiteLabelText(card, u"prerequisiteHeaderText"_s), sentence);
    const auto* chipWidget = card->findChild<QWidget*>(u"prerequisiteChip"_s);
    QVERIFY(chipWidget);
    QCOMPARE(chipWidget->accessibleName(), chip);
    QCOMPARE(prerequisiteLabelText(card, u"sourceIntent"_s), intent);
    QCOMPARE(choiceOf(card), choice);
    QCOMPARE(prerequisiteLabelText(card, u"sourceAdapterPrerequisiteUnreadable"_s), u"<none>"_s);
    QCOMPARE(eventText(composeSourceAdapterPrerequisiteConfirmEvent(nullptr, *m_body.message,
                                                                    m_body.controller)),
             event);
}

void TestSourceAdapterPrerequisiteCard::labelsAndSentences_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("result");
    QTest::newRow("kind label matched without case") << "kind"
                                                     << "OPERATOR_CSV"
                                                     << ""
                                                     << "CSV upload";
    QTest::newRow("kind label of another word keeps its capitals") << "kind"
                                                                   << "crm_API_export"
                                                                   << ""
                                                                   << "Crm API Export";
    QTest::newRow("empty kind") << "kind"
                                << ""
                                << ""
                                << "Source";
    QTest::newRow("display: the channel label wins") << "display"
                                                     << "Shopify"
                                                     << "operator_csv"
                                                     << "Shopify";
    QTest::newRow("display: an account has no name") << "display"
                                                     << ""
                                                     << "connection"
                                                     << "";
    QTest::newRow("display: the kind's name") << "display"
                                              << ""
                                              << "erp_query"
                                              << "ERP query";
    QTest::newRow("why: one trailing run of marks goes, the intent is lowered")
        << "why"
        << "  Grow THE list!?. "
        << "Mailchimp"
        << "To grow the list, I need your Mailchimp account connected.";
    QTest::newRow("why: marks inside stay")
        << "why"
        << "Check v1.2 stats"
        << ""
        << "To check v1.2 stats, I need your account connected.";
    QTest::newRow("why: no intent, a label") << "why"
                                             << "?!"
                                             << "Reddit"
                                             << "I need your Reddit account connected to do this.";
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
    SourceAdapterPrerequisiteCard* card = mount(Json::parse(R"({"adapterKind": "erp_query",
        "candidates": [{"id": "a", "label": "Warehouse A", "confidence": 0.2},
                       {"id": "b", "label": "Warehouse B", "confidence": 0.8}]})"));
    QCOMPARE(choiceOf(card), u"list: Warehouse B*+, Warehouse A"_s);
    SourceCandidateRow* second = card->findChildren<SourceCandidateRow*>().at(1);
    QTRY_VERIFY(second->width() > 0);
    ProposalTest::tap(second);
    QTRY_COMPARE(choiceOf(card), u"list: Warehouse B+, Warehouse A*"_s);
    // From the keyboard too.
    SourceCandidateRow* first = card->findChildren<SourceCandidateRow*>().at(0);
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Space);
    QTRY_COMPARE(choiceOf(card), u"list: Warehouse B*+, Warehouse A"_s);
    QCOMPARE(
        eventText(composeSourceAdapterPrerequisiteConfirmEvent(nullptr, *m_body.message,
                                                               m_body.controller)),
        uR"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"adapterKind":"erp_query","selectedCandidateId":"b"}})"_s);
}

void TestSourceAdapterPrerequisiteCard::sameIdSelectsBothRows()
{
    SourceAdapterPrerequisiteCard* card = mount(Json::parse(R"({"adapterKind": "erp_query",
        "candidates": [{"id": "a", "label": "First"}, {"id": "dup", "label": "Second"},
                       {"id": "dup", "label": "Third"}]})"));
    SourceCandidateRow* third = card->findChildren<SourceCandidateRow*>().at(2);
    QTRY_VERIFY(third->width() > 0);
    ProposalTest::tap(third);
    QTRY_COMPARE(choiceOf(card), u"list: First, Second*, Third*"_s);
}

void TestSourceAdapterPrerequisiteCard::redrawKeepsTheSelection()
{
    const Json payload = Json::parse(R"({"adapterKind": "erp_query",
        "candidates": [{"id": "a", "label": "A", "confidence": 0.9}, {"id": "b", "label": "B"}]})");
    SourceAdapterPrerequisiteCard* card = mount(payload);
    card->state()->select(u"b"_s);
    delete card;
    auto* again = qobject_cast<SourceAdapterPrerequisiteCard*>(renderSourceAdapterPrerequisiteBody(
        m_body.window.get(), *m_body.message, m_body.controller));
    QVERIFY(again);
    QCOMPARE(choiceOf(again), u"list: A+, B*"_s);
    delete again;
    // Approving while no card shows the state sends no edited payload.
    QCOMPARE(eventText(composeSourceAdapterPrerequisiteConfirmEvent(nullptr, *m_body.message,
                                                                    m_body.controller)),
             uR"({"kind":"confirm-prerequisite-v1","proposalId":"int-1"})"_s);
}

void TestSourceAdapterPrerequisiteCard::connectTileWithoutInPlaceConnectionOpensAccounts()
{
    LinkRecorder links;
    SourceAdapterPrerequisiteCard* card = mount(Json{{"adapterKind", "operator_csv"}});
    QTRY_VERIFY(card->tile()->width() > 0);
    ProposalTest::tap(card->tile());
    QCOMPARE(links.pushed, QStringList{u"/settings/accounts"_s});
    QVERIFY(links.launched.isEmpty());
    QCOMPARE(m_env.fake().count("POST", u"/oauth/initiate-connection"_s), 0);
}

void TestSourceAdapterPrerequisiteCard::connectTileConnectsInPlace()
{
    LinkRecorder links;
    InPlaceConnectScript script(m_env.fake(), ConnectOutcome::success);
    SourceAdapterPrerequisiteCard* card = mount(Json{
        {"adapterKind", "connection"}, {"channelLabel", "LinkedIn"}, {"sourceIntent", "Post"}});
    QTRY_VERIFY(card->tile()->width() > 0);
    ProposalTest::tap(card->tile());
    QCOMPARE(card->tile()->text(), u"Connecting LinkedIn\u2026"_s);
    QTRY_COMPARE(card->tile()->text(), u"LinkedIn connected"_s);
    QVERIFY(!card->tile()->isTappable());
    QCOMPARE(prerequisiteLabelText(card, u"prerequisiteNote"_s),
             u"You're connected. \"Save for later\" locks this plan in."_s);
    QCOMPARE(m_env.fake().count("POST", u"/oauth/initiate-connection"_s), 1);
    QVERIFY(links.pushed.isEmpty());
}

KELD_TEST(TestSourceAdapterPrerequisiteCard);
#include "tst_source_adapter_prerequisite_card.moc"
