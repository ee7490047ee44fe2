#include "support/test_registry.h"

#include "proposal_body_host.h"
#include "support/gallery_support.h"
#include "support/screenshot.h"

#include "models/chat_payload_kind.h"
#include "models/message.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/batch_kind_record.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/batch_proposal_table_state.h"
#include "widgets/proposals/batch_table_row.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/proposals/generic_proposal_body.h"

#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;
using ProposalTest::eventJson;

namespace {

QList<BatchProposalRow> fourRows()
{
    return {
        {QStringLiteral("Morning mentions round-up"),
         QStringLiteral("Daily"),
         QStringLiteral("Every weekday at 8:00"),
         {},
         {QStringLiteral("x")}},
        {QStringLiteral("Weekly competitor scan"),
         {},
         QStringLiteral("Mondays at 9:00"),
         {QStringLiteral("cron: 0 9 * * 1"), QStringLiteral("timezone: Europe/Madrid")},
         {}},
        {QStringLiteral("Review replies"), {}, {}, {}, {QStringLiteral("no-such-provider")}},
        {QStringLiteral("Month-end numbers"), {}, {}, {}, {}},
    };
}

Message interrupt(Json payload, const QString& id = QStringLiteral("m1"))
{
    Message::Fields fields;
    fields.id = id;
    fields.messageType = QStringLiteral("interrupt");
    fields.interruptId = QStringLiteral("int-") + id;
    fields.metadata =
        JsonObject(Json{{"payloadKind", "routine-proposal-v1"}, {"payload", std::move(payload)}});
    return Message(fields);
}

Json routineItems(int count)
{
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        items.push_back({{"proposalIndexId", "p" + std::to_string(i)},
                         {"spec", {{"name", "Routine " + std::to_string(i + 1)}}}});
    }
    return items;
}

} // namespace

class TestBatchProposalTable final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshTableKeepsEveryRow();
    void droppedIndicesAscendAndDim();
    void keepChipTogglesThroughTheTable();
    void detailsFoldAndUnfold();
    void platformsWithoutIconShowNoMarks();
    void composeFollowsTheFlags_data();
    void composeFollowsTheFlags();
    void composeWithoutMountedTableIsBare();
    void genericBatchKeepsFlagsAcrossRenders();
    void genericBodyOfSingleItemsAndPrerequisites();
    void unreadablePayloadSaysSo();
    void gallery_data();
    void gallery();
};

void TestBatchProposalTable::freshTableKeepsEveryRow()
{
    BatchProposalTable table(QStringLiteral("Check-ins I'd schedule"), fourRows(), nullptr);
    QCOMPARE(table.rowCount(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(table.row(i)->keepText(), QStringLiteral("Keep"));
        QCOMPARE(table.row(i)->rowOpacity(), 1.0);
        QCOMPARE(table.row(i)->isStriped(), i % 2 == 1);
    }
    QVERIFY(table.droppedIndices().isEmpty());
    QVERIFY(!table.allDropped());
    QVERIFY(BatchProposalTableState(0).allDropped());
}

void TestBatchProposalTable::droppedIndicesAscendAndDim()
{
    BatchProposalTable table(QStringLiteral("h"), fourRows(), nullptr);
    table.toggleKeep(2);
    table.toggleKeep(0);
    QCOMPARE(table.droppedIndices(), (QList<int>{0, 2}));
    QCOMPARE(table.row(0)->keepText(), QStringLiteral("Drop"));
    QCOMPARE(table.row(0)->rowOpacity(), BatchTableRow::kDroppedOpacity);
    QCOMPARE(table.row(1)->rowOpacity(), 1.0);
    QCOMPARE(table.row(2)->rowOpacity(), BatchTableRow::kDroppedOpacity);
    table.toggleKeep(0);
    QCOMPARE(table.droppedIndices(), (QList<int>{2}));
    table.toggleKeep(7);
    QCOMPARE(table.droppedIndices(), (QList<int>{2}));
}

void TestBatchProposalTable::keepChipTogglesThroughTheTable()
{
    BatchProposalTable table(QStringLiteral("h"), fourRows(), nullptr);
    PaintedPressable* chip = table.row(1)->keepButton();
    QTest::mouseClick(chip, Qt::LeftButton);
    QCOMPARE(table.droppedIndices(), (QList<int>{1}));
    QCOMPARE(chip->accessibleName(), QStringLiteral("Drop: Weekly competitor scan"));
    auto* tone = chip->findChild<ElegantToneChip*>();
    QCOMPARE(tone->label(), QStringLiteral("Drop"));
    QCOMPARE(tone->tone(), ElegantTone::neutral);
    QTest::mouseClick(chip, Qt::LeftButton);
    QVERIFY(table.droppedIndices().isEmpty());
    QCOMPARE(tone->tone(), ElegantTone::success);
}

void TestBatchProposalTable::detailsFoldAndUnfold()
{
    auto state = std::make_shared<BatchProposalTableState>(4);
    auto table = std::make_unique<BatchProposalTable>(QStringLiteral("h"), fourRows(), state);
    table->show();
    QVERIFY(!table->row(0)->chevron());
    QVERIFY(!table->row(0)->detailSection());
    BatchTableRow* row = table->row(1);
    QVERIFY(row->chevron());
    QVERIFY(!row->detailSection()->isVisible());
    QTest::mouseClick(row->chevron(), Qt::LeftButton);
    QVERIFY(row->isUnfolded());
    QVERIFY(row->detailSection()->isVisible());
    QCOMPARE(row->chevron()->accessibleName(), QStringLiteral("Hide details"));

    // A redraw on the same state keeps the row unfolded; folding it again hides the lines.
    table = std::make_unique<BatchProposalTable>(QStringLiteral("h"), fourRows(), state);
    table->show();
    QVERIFY(table->row(1)->isUnfolded());
    QTest::mouseClick(table->row(1)->chevron(), Qt::LeftButton);
    QVERIFY(!table->row(1)->detailSection()->isVisible());
}

void TestBatchProposalTable::platformsWithoutIconShowNoMarks()
{
    BatchProposalTable table(QStringLiteral("h"), fourRows(), nullptr);
    QCOMPARE(table.row(0)->platformMarks().size(), 1);
    QVERIFY(table.row(2)->platformMarks().isEmpty());
    QVERIFY(!table.row(2)->findChild<QWidget*>(QStringLiteral("batchRowPlatforms")));
}

void TestBatchProposalTable::composeFollowsTheFlags_data()
{
    QTest::addColumn<QList<int>>("drop");
    QTest::addColumn<QString>("event");
    const QString items = QString::fromStdString(routineItems(3).dump());
    QTest::newRow("all kept") << QList<int>{}
                              << QStringLiteral(R"({"kind":"confirm-proposal-v1",)"
                                                R"("proposalId":"int-m1","editedPayload":)") +
                                     items + u'}';
    QTest::newRow("rows 2 and 0 dropped")
        << QList<int>{2, 0}
        << QStringLiteral(R"({"kind":"confirm-proposal-v1","proposalId":"int-m1",)"
                          R"("editedPayload":)") +
               items + QStringLiteral(R"(,"droppedIndices":[0,2]})");
    QTest::newRow("every row dropped cancels")
        << QList<int>{0, 1, 2}
        << QStringLiteral(R"({"kind":"cancel-proposal-v1","proposalId":"int-m1"})");
}

void TestBatchProposalTable::composeFollowsTheFlags()
{
    QFETCH(QList<int>, drop);
    QFETCH(QString, event);
    const Message message = interrupt(routineItems(3));
    HitlPayloadController controller;
    const PayloadRenderFn render =
        GenericProposalBody::renderFor(ChatPayloadKind::routineProposalV1);
    std::unique_ptr<QWidget> body(render(nullptr, message, controller));
    auto* table = qobject_cast<BatchProposalTable*>(body.get());
    QVERIFY(table);
    for (const int index : drop) {
        table->toggleKeep(index);
    }
    QCOMPARE(eventJson(
                 composeBatchConfirmEvent(message, controller, ChatPayloadKind::routineProposalV1)),
             event);
    QCOMPARE(eventJson(GenericProposalBody::confirmFor(ChatPayloadKind::routineProposalV1)(
                 nullptr, message, controller)),
             event);
}

void TestBatchProposalTable::composeWithoutMountedTableIsBare()
{
    const Message message = interrupt(routineItems(2));
    const QString bare = QStringLiteral(R"({"kind":"confirm-proposal-v1","proposalId":"int-m1"})");
    HitlPayloadController controller;
    QCOMPARE(eventJson(
                 composeBatchConfirmEvent(message, controller, ChatPayloadKind::routineProposalV1)),
             bare);
    // A record whose table went away, and a record of another kind.
    delete GenericProposalBody::render(ChatPayloadKind::routineProposalV1, nullptr, message,
                                       controller);
    QCOMPARE(eventJson(
                 composeBatchConfirmEvent(message, controller, ChatPayloadKind::routineProposalV1)),
             bare);
    std::unique_ptr<QWidget> body(GenericProposalBody::render(ChatPayloadKind::routineProposalV1,
                                                              nullptr, message, controller));
    QCOMPARE(eventJson(
                 composeBatchConfirmEvent(message, controller, ChatPayloadKind::projectProposalV1)),
             bare);
}

void TestBatchProposalTable::genericBatchKeepsFlagsAcrossRenders()
{
    const Message message = interrupt(routineItems(3));
    HitlPayloadController controller;
    const PayloadRenderFn render =
        GenericProposalBody::renderFor(ChatPayloadKind::routineProposalV1);
    std::unique_ptr<QWidget> first(render(nullptr, message, controller));
    qobject_cast<BatchProposalTable*>(first.get())->toggleKeep(1);
    // The card redraws: the new table binds to the same state, even with another payload.
    const Message later = interrupt(routineItems(5));
    std::unique_ptr<QWidget> second(render(nullptr, later, controller));
    first.reset();
    auto* table = qobject_cast<BatchProposalTable*>(second.get());
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->droppedIndices(), (QList<int>{1}));
    QCOMPARE(table->row(1)->keepText(), QStringLiteral("Drop"));
    QCOMPARE(table->heading(), QStringLiteral("Check-ins I'd schedule"));
    QCOMPARE(table->row(0)->row().title, QStringLiteral("Routine 1"));
    // Restoring a draft empties the kind state: a fresh table.
    controller.kindState.reset();
    std::unique_ptr<QWidget> third(render(nullptr, later, controller));
    QCOMPARE(qobject_cast<BatchProposalTable*>(third.get())->rowCount(), 5);
    QVERIFY(qobject_cast<BatchProposalTable*>(third.get())->droppedIndices().isEmpty());
}

void TestBatchProposalTable::genericBodyOfSingleItemsAndPrerequisites()
{
    Json items = Json::parse(R"([{"spec":{"title":"  ","headline":"Spring launch"}},
        "not an item", {"name":"Bare name"}, {"spec":{}}])");
    const Message message = interrupt(items);
    HitlPayloadController controller;
    std::unique_ptr<QWidget> body(
        GenericProposalBody::render(ChatPayloadKind::goalProposalV1, nullptr, message, controller));
    QStringList titles;
    for (auto* label :
         body->findChildren<StyledTextLabel*>(QStringLiteral("genericProposalTitle"))) {
        titles.append(label->text());
    }
    QCOMPARE(titles, (QStringList{QStringLiteral("Spring launch"), QStringLiteral("Bare name"),
                                  QStringLiteral("Item 3")}));
    QVERIFY(!controller.kindState.has_value());
    QVERIFY(!controller.unreadable);
    QCOMPARE(eventJson(GenericProposalBody::confirmFor(ChatPayloadKind::goalProposalV1)(
                 nullptr, message, controller)),
             QStringLiteral(R"({"kind":"confirm-proposal-v1","proposalId":"int-m1"})"));
    QCOMPARE(eventJson(GenericProposalBody::confirmFor(ChatPayloadKind::connectionPrerequisiteV1)(
                 nullptr, message, controller)),
             QStringLiteral(R"({"kind":"confirm-prerequisite-v1","proposalId":"int-m1"})"));
    // One readable item of a batch kind is no table.
    std::unique_ptr<QWidget> single(GenericProposalBody::render(
        ChatPayloadKind::projectProposalV1, nullptr, interrupt(routineItems(1)), controller));
    QVERIFY(!qobject_cast<BatchProposalTable*>(single.get()));
    QVERIFY(!controller.kindState.has_value());
}

void TestBatchProposalTable::unreadablePayloadSaysSo()
{
    HitlPayloadController controller;
    std::unique_ptr<QWidget> body(GenericProposalBody::render(
        ChatPayloadKind::sequenceProposalV1, nullptr, interrupt(Json("text")), controller));
    QVERIFY(controller.unreadable);
    QCOMPARE(body->objectName(), QStringLiteral("genericProposalUnreadable"));
    QVERIFY(!controller.kindState.has_value());
}

void TestBatchProposalTable::gallery_data()
{
    Gallery::addLookRows();
}

void TestBatchProposalTable::gallery()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    Gallery::Backdrop root;
    Gallery::applyLook(&root, dark, zoom);
    auto* column = new QVBoxLayout(&root);
    column->setContentsMargins(24, 24, 24, 24);
    QList<BatchProposalRow> rows = fourRows();
    rows[0].platforms = {QStringLiteral("instagram"), QStringLiteral("linkedin"),
                         QStringLiteral("nothing")};
    rows[2].subtitle = QStringLiteral(
        "Reads every reply to last week's newsletter and drafts short answers for the ones "
        "that ask a question, so you only have to check and send them in one go.");
    rows[2].tag = QStringLiteral("Adjustment");
    auto* table = new BatchProposalTable(QStringLiteral("Check-ins I'd schedule"), rows, nullptr);
    table->toggleKeep(2);
    table->row(1)->setUnfolded(true);
    column->addWidget(table);
    column->addStretch(1);
    QVERIFY(!Screenshot::save(&root, QStringLiteral("batch_table_") + Gallery::tag(dark, zoom),
                              QSize(int(640 * zoom), int(560 * zoom)), Gallery::folder())
                 .isEmpty());
}

KELD_TEST(TestBatchProposalTable);

#include "tst_batch_proposal_table.moc"
