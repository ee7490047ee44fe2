#include "support/json_cell.h"
#include "support/test_registry.h"

#include "models/decision_draft_payload.h"
#include "models/home_widget.h"
#include "models/widget_action_queue.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

class TestActionQueue final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyQueueAndRenderableContent_data()
    {
        QTest::addColumn<JsonCell>("json");
        QTest::addColumn<bool>("renderable");
        QTest::newRow("empty map") << JsonCell{ordered_json::object()} << false;
        QTest::newRow("synthesis only")
            << JsonCell{ordered_json{{"synthesisOnEmpty", "All clear"}}} << true;
        QTest::newRow("suppressed only")
            << JsonCell{ordered_json{{"suppressed", ordered_json::object()}}} << true;
        QTest::newRow("items not a list") << JsonCell{ordered_json{{"items", "x"}}} << false;
    }

    void emptyQueueAndRenderableContent()
    {
        QFETCH_JSON(json);
        QFETCH(bool, renderable);
        QCOMPARE(ActionQueue::fromJson(json).hasRenderableContent(), renderable);
    }

    void defaults()
    {
        const ActionQueue queue = ActionQueue::fromJson(
            {{"items", {ordered_json::object(), 3}},
             {"suppressed", ordered_json::object()},
             {"bulkOperators", {{{"count", 2.7}, {"appliesTo", "ALL"}}, {{"appliesTo", "all"}}}}});
        QCOMPARE(queue.items.size(), 1);
        const ActionItem::Fields& f = queue.items.first().fields();
        QVERIFY(f.id.isEmpty());
        QVERIFY(!f.sourceTimestamp);
        QCOMPARE(f.contextStatus, ActionItemContextStatus::sufficient);
        QCOMPARE(f.primaryAction, ActionItemPrimaryAction{});
        QVERIFY(!f.phase && !f.options && !f.recipientSuggestions);
        QVERIFY(!f.callDispatchAvailable);
        QCOMPARE(queue.suppressed->message, QStringLiteral("You passed on this one."));
        QCOMPARE(queue.bulkOperators.at(0).count, 2);
        QCOMPARE(queue.bulkOperators.at(0).appliesTo, BulkOperatorScope::sufficientContext);
        QCOMPARE(queue.bulkOperators.at(1).appliesTo, BulkOperatorScope::all);
        QCOMPARE(
            QString::fromStdString(queue.bulkOperators.at(0).toJson().dump()),
            QStringLiteral(R"({"id":"","label":"","count":2,"appliesTo":"sufficient-context"})"));
        QCOMPARE(ActionQueueNames::textForm(BulkOperatorScope::sufficientContext),
                 QStringLiteral("BulkOperatorScope.sufficientContext"));
    }

    void readingRules()
    {
        const ActionItem item = ActionItem::fromJson({{"contextStatus", "cold-start"},
                                                      {"phase", "later"},
                                                      {"missingInfo", "Phone"},
                                                      {"options", {{"channel", "email"}}},
                                                      {"sourceTimestamp", 12},
                                                      {"recipientSuggestions",
                                                       {{{"label", "1"}},
                                                        {{"label", "2"}},
                                                        7,
                                                        {{"label", "3"}},
                                                        {{"label", "4"}},
                                                        {{"label", "5"}}}}});
        const ActionItem::Fields& f = item.fields();
        QCOMPARE(f.contextStatus, ActionItemContextStatus::coldStart);
        QVERIFY(!f.phase);
        QVERIFY(!f.missingInfo);
        // "options" given as a map reads as absent, not as an empty list.
        QVERIFY(!f.options);
        QVERIFY(!f.sourceTimestamp);
        QCOMPARE(f.recipientSuggestions->size(), 3);
        QCOMPARE(f.recipientSuggestions->last().label, QStringLiteral("3"));
        QCOMPARE(f.recipientSuggestions->first().confidence, QStringLiteral("low"));
        QCOMPARE(item.toJson()["contextStatus"].get<std::string>(), std::string("coldStart"));
        QCOMPARE(ActionItem::fromJson({{"contextStatus", "Insufficient"}}).fields().contextStatus,
                 ActionItemContextStatus::sufficient);
    }

    void strictKeysFailTheQueue_data()
    {
        QTest::addColumn<JsonCell>("item");
        QTest::newRow("rung as text") << JsonCell{ordered_json{{"rung", "2"}}};
        QTest::newRow("flag as text") << JsonCell{ordered_json{{"callDispatchAvailable", "true"}}};
        QTest::newRow("phase as a number") << JsonCell{ordered_json{{"phase", 1}}};
        QTest::newRow("label inside the primary action")
            << JsonCell{ordered_json{{"primaryAction", {{"label", 5}}}}};
    }

    void strictKeysFailTheQueue()
    {
        QFETCH_JSON(item);
        ordered_json queue = ordered_json::object();
        queue["items"] = ordered_json::array({item});
        ordered_json metadata = ordered_json::object();
        metadata["actionQueue"] = queue;
        bool failed = false;
        try {
            (void)ActionQueue::fromJson(queue);
        } catch (const JsonReadError&) {
            failed = true;
        }
        QVERIFY(failed);
        failed = false;
        try {
            (void)HomeWidgetPreview::actionQueue(metadata);
        } catch (const JsonReadError&) {
            failed = true;
        }
        QVERIFY(failed);
    }

    void writingIsStable()
    {
        const ordered_json input = {
            {"id", "i1"},
            {"source", "Ana"},
            {"sourceTimestamp", "2024-03-05T10:00:00.5+02:00"},
            {"draft", "Hi"},
            {"payload", {{"vip", true}, {"messageMode", "freeform"}}},
            {"phase", "drafted"},
            {"rung", 2.9},
            {"options",
             {{{"channel", "email"}, {"label", "E"}}, {{"channel", "email"}, {"label", "F"}}}},
            {"chosenChannel", "email"},
            {"recipientContactId", "c1"},
            {"recipientSuggestions", {{{"source", "vendor"}, {"phone", "+14155550100"}}}}};
        const ActionItem first = ActionItem::fromJson(input);
        const ActionItem second = ActionItem::fromJson(input);
        QCOMPARE(first.toJson().dump(), second.toJson().dump());
        QCOMPARE(ActionItem::fromJson(first.toJson()).toJson().dump(), first.toJson().dump());
        QCOMPARE(QString::fromStdString(first.toJson().dump()),
                 QStringLiteral(
                     R"({"id":"i1","source":"Ana","sourceTimestamp":"2024-03-05T08:00:00.500Z",)"
                     R"("draft":"Hi","contextStatus":"sufficient","primaryAction":{"label":"Send",)"
                     R"("kind":"send","bulkEligible":true},"payload":{"vip":true,"messageMode":)"
                     R"("freeform"},"phase":"drafted","rung":2,"options":[{"channel":"email",)"
                     R"("artifactKind":"","label":"E"},{"channel":"email","artifactKind":"",)"
                     R"("label":"F"}],"chosenChannel":"email","callDispatchAvailable":false,)"
                     R"("recipientContactId":"c1","recipientSuggestions":[{"source":"vendor",)"
                     R"("label":"","confidence":"low","phone":"+14155550100"}]})"));
        QCOMPARE(first.chosenOption()->label, QStringLiteral("E"));
        QVERIFY(first.isVip());
        QCOMPARE(first.messageMode(), QStringLiteral("freeform"));
        QVERIFY(!ActionItem::fromJson({{"payload", {{"vip", "true"}}}}).isVip());
        // An item without a time writes none, whenever it is written.
        QVERIFY(!ActionItem::fromJson(ordered_json::object()).toJson().contains("sourceTimestamp"));
    }

    void effectiveMissingInfo_data()
    {
        QTest::addColumn<JsonCell>("item");
        QTest::addColumn<QString>("missing");
        QTest::newRow("voice, dialable with a blank")
            << JsonCell{ordered_json{{"phase", "drafted"},
                                     {"chosenChannel", "voice"},
                                     {"recipientPhone", "98765 43210"}}}
            << "";
        QTest::newRow("voice, five digits")
            << JsonCell{ordered_json{
                   {"phase", "drafted"}, {"chosenChannel", "voice"}, {"recipientPhone", "12345"}}}
            << "phone";
        QTest::newRow("whatsapp, five digits: not checked")
            << JsonCell{ordered_json{{"phase", "drafted"},
                                     {"chosenChannel", "whatsapp"},
                                     {"recipientPhone", "12345"}}}
            << "";
        QTest::newRow("email in the options phase")
            << JsonCell{ordered_json{{"phase", "options"}, {"chosenChannel", "email"}}} << "";
        QTest::newRow("email drafted without an address")
            << JsonCell{ordered_json{{"phase", "drafted"}, {"chosenChannel", "email"}}} << "email";
        QTest::newRow("the service's word wins")
            << JsonCell{ordered_json{{"phase", "options"}, {"missingInfo", "email"}}} << "email";
    }

    void effectiveMissingInfo()
    {
        QFETCH_JSON(item);
        QFETCH(QString, missing);
        QCOMPARE(ActionItem::fromJson(item).effectiveMissingInfo().value_or(QString()), missing);
    }

    void copyWithClearsOnlyWhatIsGivenAsAbsent()
    {
        const ActionItem item = ActionItem::fromJson({{"id", "i"},
                                                      {"draft", "old"},
                                                      {"recipientContactId", "c1"},
                                                      {"missingInfo", "phone"}});
        ActionItem::Changes changes;
        changes.recipientContactId = std::optional<QString>();
        changes.callDispatchAvailable = true;
        const ActionItem copy = item.copyWith(changes);
        QVERIFY(!copy.fields().recipientContactId);
        QCOMPARE(copy.fields().draft, QStringLiteral("old"));
        QCOMPARE(copy.fields().missingInfo, QStringLiteral("phone"));
        QVERIFY(copy.fields().callDispatchAvailable);
        QCOMPARE(copy.id(), QStringLiteral("i"));
    }

    void decisionDraftReading()
    {
        namespace D = DecisionDraftPayload;
        const ordered_json payload = {
            {"phase", "drafted"},
            {"channel", " voice "},
            {"recipient",
             {{"contactId", "c1"},
              {"phone", "12345"},
              {"suggestions",
               {{{"label", "a"}},
                {{"label", "b"}},
                {{"label", "c"}},
                {{"label", "d"}},
                {{"label", "e"}}}}}},
            {"ambiguity", {{"question", "Which?"}, {"options", {"x", 3, "y"}}}},
            {"decisionId", "abcdefghi"},
            {"contributingDecisionIds", {"abcdefghi", "12345678"}}};
        const D::Draft draft = D::read(payload);
        QCOMPARE(draft.recipient->suggestions.size(), 3);
        QCOMPARE(draft.ambiguity->options, (QStringList{"x", "y"}));
        QCOMPARE(draft.decisionIds(), (QStringList{"abcdefghi", "12345678"}));
        QCOMPARE(D::shortId(QStringLiteral("abcdefghi")), QStringLiteral("abcdefgh…"));
        QCOMPARE(D::shortId(QStringLiteral("12345678")), QStringLiteral("12345678"));
        QCOMPARE(D::deriveMissing(payload), QStringLiteral("phone"));
        ordered_json noPhase = payload;
        noPhase.erase("phase");
        QVERIFY(!D::read(noPhase).isOptionsPhase());
        QVERIFY(!D::deriveMissing(noPhase));
        QCOMPARE(D::decisionLinkLabel(QStringLiteral("abcdefghi"),
                                      {{QStringLiteral("abcdefghi"), QStringLiteral("  ")}}),
                 QStringLiteral("abcdefgh…"));
    }
};

KELD_TEST(TestActionQueue);
#include "tst_action_queue.moc"
