#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/test_clock.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "models/widget_action_queue.h"
#include "state/dashboard/home_card_requests.h"
#include "theme/ui/toast_log.h"
#include "utils/text_controller.h"
#include "widgets/home_v2/action_queue_card.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/clamped_text_label.h"
#include "widgets/home_v2/recipient_ask.h"
#include "widgets/home_v2/widget_tile.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;
using Reply = FakeService::Reply;
using namespace std::chrono_literals;

namespace {
namespace QueueCardTest {

constexpr int kWaitMs = 5000;

ordered_json drafted(const char* id = "pa/1")
{
    return {{"id", id},
            {"source", "Ana"},
            {"phase", "drafted"},
            {"situation", "Invoice 114 is overdue"},
            {"chosenChannel", "email"},
            {"options",
             {{{"channel", "email"}, {"artifactKind", "email"}, {"label", "Email"}},
              {{"channel", "whatsapp"}, {"artifactKind", "message"}, {"label", "WhatsApp"}}}},
            {"draft", "Hi Ana"},
            {"recipientName", "Ana"},
            {"recipientEmail", "ana@example.com"},
            {"recipientContactId", "ct/1"}};
}

ordered_json legacy(const char* id)
{
    return {{"id", id}, {"source", std::string("Guest ") + id}, {"draft", "Thanks!"}};
}

ActionQueue queueOf(std::initializer_list<ordered_json> items,
                    ordered_json extra = ordered_json::object())
{
    ordered_json json = std::move(extra);
    json["items"] = ordered_json::array();
    for (const ordered_json& item : items) {
        json["items"].push_back(item);
    }
    return ActionQueue::fromJson(json);
}

ActionItem itemOf(const ordered_json& json)
{
    return ActionItem::fromJson(json);
}

ordered_json composed(ordered_json payload)
{
    return {{"status", "success"}, {"data", {{"payload", std::move(payload)}}}};
}

QWidget* confirmButton(QWidget* host)
{
    return host->findChild<QWidget*>(QStringLiteral("dialogConfirm"));
}

// Every text drawn inside `root`, in tree order.
QStringList textsIn(const QWidget* root)
{
    QStringList out;
    for (const QWidget* child : root->findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const StyledTextLabel*>(child)) {
            out.append(label->text());
        } else if (const auto* clamped = qobject_cast<const ClampedTextLabel*>(child)) {
            out.append(clamped->text());
        }
    }
    return out;
}

QStringList ids(const QList<ActionItem>& items)
{
    QStringList out;
    for (const ActionItem& item : items) {
        out.append(item.id());
    }
    return out;
}

} // namespace QueueCardTest
} // namespace

class TestActionQueueCard final : public QObject {
    Q_OBJECT

    std::unique_ptr<LoopbackServiceHost> m_service;
    std::unique_ptr<OverlayHost> m_host;
    ActionQueueCard* m_card = nullptr;

    FakeService& fake() { return m_service->fake; }

    ActionQueueCard* open(ActionQueue queue)
    {
        m_card = new ActionQueueCard(std::move(queue), QColor(0xD9, 0x75, 0x48), {},
                                     HomeCardRequests::overServices());
        m_host.reset(openOverlayWindow(m_card, QSize(520, 640)));
        return m_card;
    }

    void run(QCoro::Task<void> task)
    {
        bool done = false;
        auto wrapper = [](QCoro::Task<void> inner, bool& flag) -> QCoro::Task<void> {
            co_await std::move(inner);
            flag = true;
        }(std::move(task), done);
        QTRY_VERIFY_WITH_TIMEOUT(done, QueueCardTest::kWaitMs);
    }

private Q_SLOTS:
    void init()
    {
        m_service = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_service->isListening());
        ToastLog::clear();
    }
    void cleanup()
    {
        m_host.reset();
        m_card = nullptr;
        m_service.reset();
    }

    // "draftText" goes out only when the open editor holds another, non-blank text; the id in
    // the path is encoded.
    void sendCarriesDraftTextOnlyWhenEdited_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("body");
        QTest::newRow("not editing") << false << QString() << R"({"chosenChannel":"email"})";
        QTest::newRow("editing, unchanged") << true << "  Hi Ana "
                                            << R"({"chosenChannel":"email"})";
        QTest::newRow("editing, emptied") << true << "   "
                                          << R"({"chosenChannel":"email"})";
        QTest::newRow("editing, changed") << true << " Hello Ana "
                                          << R"({"chosenChannel":"email","draftText":"Hello Ana"})";
    }
    void sendCarriesDraftTextOnlyWhenEdited()
    {
        QFETCH(bool, edit);
        QFETCH(QString, typed);
        QFETCH(QString, body);
        using namespace QueueCardTest;
        fake().on("POST", QStringLiteral("/pending-actions/pa%2F1/approve"),
                  Reply::json({{"status", "success"}}));
        ActionQueueCard* card = open(queueOf({drafted()}));
        const ActionItem item = itemOf(drafted());
        if (edit) {
            card->toggleEdit(item);
            card->editController(item.id())->setText(typed);
        }
        run(card->sendDrafted(item));
        const auto requests =
            fake().requestsTo("POST", QStringLiteral("/pending-actions/pa%2F1/approve"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(QString::fromUtf8(requests.first().body), body);
        QCOMPARE(card->phaseOf(item.id()), ActionQueueCard::Phase::sent);
    }

    // A sent row leaves after the dismissal delay and stays away while the service sends it
    // unchanged; it returns when its content changes. A row sent from its composed copy does
    // not come back as the card's own, older copy.
    void sentRowLeavesAndReturnsOnlyWhenChanged()
    {
        using namespace QueueCardTest;
        fake().on("POST", QStringLiteral("/pending-actions/pa%2F1/approve"),
                  Reply::json({{"status", "success"}}));
        ActionQueueCard* card = open(queueOf({drafted()}));
        run(card->sendDrafted(itemOf(drafted())));
        QCOMPARE(card->pendingDismissals(), QList<int>{ActionQueueCard::kDismissMs});
        QCOMPARE(ids(card->visibleItems()), QStringList{QStringLiteral("pa/1")});
        QTRY_VERIFY_WITH_TIMEOUT(card->visibleItems().isEmpty(), kWaitMs);
        card->setQueue(queueOf({drafted()}));
        QVERIFY(card->visibleItems().isEmpty());
        ordered_json changed = drafted();
        changed["draft"] = "Hi Ana, a reminder";
        card->setQueue(queueOf({changed}));
        QCOMPARE(ids(card->visibleItems()), QStringList{QStringLiteral("pa/1")});

        // Composed on WhatsApp, then sent: neither copy shows again.
        ordered_json other = drafted("pa-2");
        fake().on("POST", QStringLiteral("/pending-actions/pa-2/compose"),
                  Reply::json(composed(
                      {{"phase", "drafted"},
                       {"chosenChannel", "whatsapp"},
                       {"draftBody", "Hi on WhatsApp"},
                       {"recipient",
                        {{"name", "Bo"}, {"phone", "+919812345678"}, {"contactId", "ct-2"}}}})));
        fake().on("POST", QStringLiteral("/pending-actions/pa-2/approve"),
                  Reply::json({{"status", "success"}}));
        card->setQueue(queueOf({changed, other}));
        run(card->pickOption(itemOf(other),
                             ActionOption{QStringLiteral("whatsapp"), QStringLiteral("message"),
                                          QStringLiteral("WhatsApp")}));
        const ActionItem shown = card->visibleItems().at(1);
        QCOMPARE(shown.fields().draft.value_or(QString()), QStringLiteral("Hi on WhatsApp"));
        run(card->sendDrafted(shown));
        QCOMPARE(QString::fromUtf8(
                     fake()
                         .requestsTo("POST", QStringLiteral("/pending-actions/pa-2/approve"))
                         .first()
                         .body),
                 QStringLiteral(R"({"chosenChannel":"whatsapp"})"));
        QTRY_COMPARE_WITH_TIMEOUT(ids(card->visibleItems()), QStringList{QStringLiteral("pa/1")},
                                  kWaitMs);
        card->setQueue(queueOf({changed, other}));
        QCOMPARE(ids(card->visibleItems()), QStringList{QStringLiteral("pa/1")});
    }

    // A failed send shows the operator's message, or the fallback; the item is idle again.
    void sendFailureShowsUnderTheRow()
    {
        using namespace QueueCardTest;
        fake().on(
            "POST", QStringLiteral("/pending-actions/pa%2F1/approve"),
            QList<Reply>{
                Reply::json({{"message", "x"}, {"operatorMessage", " Mailbox is full "}}, 409),
                Reply::json({{"message", "x"}}, 500)});
        ActionQueueCard* card = open(queueOf({drafted()}));
        run(card->sendDrafted(itemOf(drafted())));
        QCOMPARE(card->sendError(QStringLiteral("pa/1")).value_or(QString()),
                 QStringLiteral("Mailbox is full"));
        QCOMPARE(card->phaseOf(QStringLiteral("pa/1")), ActionQueueCard::Phase::idle);
        run(card->sendDrafted(itemOf(drafted())));
        QCOMPARE(card->sendError(QStringLiteral("pa/1")).value_or(QString()),
                 QStringLiteral("Could not send. Please try again."));
    }

    // "Tomorrow" puts the item off until now + 24 h, written in UTC with "Z"; it is then gone.
    void tomorrowHoldsForADayInUtc()
    {
        using namespace QueueCardTest;
        TestClock clock;
        fake().on("POST", QStringLiteral("/pending-actions/pa-3/hold"),
                  Reply::json({{"status", "success"}}));
        ordered_json options = drafted("pa-3");
        options["phase"] = "options";
        ActionQueueCard* card = open(queueOf({options}));
        const QList<ActionQueueCard::HoldChoice> choices = ActionQueueCard::holdChoices();
        QCOMPARE(choices.at(2).label, QStringLiteral("Tomorrow"));
        QVERIFY(
            card->rowFor(QStringLiteral("pa-3"))->findChild<QWidget*>(QStringLiteral("putOff")));
        run(card->holdItem(itemOf(options), choices.at(2).duration));
        const ordered_json body =
            fake().requestsTo("POST", QStringLiteral("/pending-actions/pa-3/hold")).first().json();
        QCOMPARE(QString::fromStdString(body["until"].get<std::string>()),
                 QStringLiteral("2024-01-02T00:00:00.000Z"));
        QVERIFY(card->visibleItems().isEmpty());
        card->setQueue(queueOf({options}));
        QVERIFY(card->visibleItems().isEmpty());
    }

    // Drop asks first; only a confirmed drop sends the exact reason, and the row goes at once. A
    // refused drop shows the reply's message in a toast.
    void dropConfirmsThenSendsTheReason()
    {
        using namespace QueueCardTest;
        const QString path = QStringLiteral("/pending-actions/pa%2F1/reject");
        fake().on("POST", path,
                  QList<Reply>{Reply::json({{"message", "Already sent"}}, 409),
                               Reply::json({{"status", "success"}})});
        ActionQueueCard* card = open(queueOf({drafted()}));
        bool done = false;
        auto first = [](ActionQueueCard* card, bool& done) -> QCoro::Task<void> {
            QCoro::Task<void> drop =
                card->cancelEffort(ActionItem::fromJson(QueueCardTest::drafted()));
            co_await std::move(drop);
            done = true;
        }(card, done);
        QTRY_VERIFY_WITH_TIMEOUT(confirmButton(m_host.get()), kWaitMs);
        QCOMPARE(fake().count("POST", path), 0);
        QTest::mouseClick(confirmButton(m_host.get()), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(done, kWaitMs);
        QCOMPARE(ToastLog::entries().last().title, QStringLiteral("Couldn't drop this"));
        QCOMPARE(ToastLog::entries().last().message, QStringLiteral("Already sent"));
        QCOMPARE(ids(card->visibleItems()), QStringList{QStringLiteral("pa/1")});
        done = false;
        auto second = [](ActionQueueCard* card, bool& done) -> QCoro::Task<void> {
            QCoro::Task<void> drop =
                card->cancelEffort(ActionItem::fromJson(QueueCardTest::drafted()));
            co_await std::move(drop);
            done = true;
        }(card, done);
        QTRY_VERIFY_WITH_TIMEOUT(
            confirmButton(m_host.get()) && confirmButton(m_host.get())->isVisible(), kWaitMs);
        QTest::mouseClick(confirmButton(m_host.get()), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(done, kWaitMs);
        const auto requests = fake().requestsTo("POST", path);
        QCOMPARE(requests.size(), 2);
        QCOMPARE(QString::fromUtf8(requests.last().body),
                 QStringLiteral(R"({"reason":"Declined from the action card"})"));
        QVERIFY(card->visibleItems().isEmpty());
    }

    // A saved recipient PUTs the contact (id encoded) with what was given, then composes again
    // on the chosen channel; the recomposed item needs no address any more.
    void recipientSavePutsThenRecomposes()
    {
        using namespace QueueCardTest;
        QStringList order;
        fake().on("PUT", QStringLiteral("/contacts/ct%2F1"),
                  [&order](const FakeService::RecordedRequest&) {
                      order.append(QStringLiteral("put"));
                      return Reply::json({{"id", "ct/1"}, {"name", "Ana"}});
                  });
        fake().on("POST", QStringLiteral("/pending-actions/pa%2F1/compose"),
                  [&order](const FakeService::RecordedRequest&) {
                      order.append(QStringLiteral("compose"));
                      return Reply::json(composed(
                          {{"phase", "drafted"},
                           {"chosenChannel", "email"},
                           {"draftBody", "Hi Ana"},
                           {"recipient",
                            {{"name", "Ana"}, {"email", "ana@acme.in"}, {"contactId", "ct/1"}}}}));
                  });
        ordered_json missing = drafted();
        missing.erase("recipientEmail");
        missing["recipientSuggestions"] = {
            {{"source", "microsoft"}, {"label", "Outlook"}, {"email", "ana@acme.in"}},
            {{"source", "vendor"}, {"label", "Bad"}, {"email", "not-an-address"}},
            {{"source", "google_workspace"}, {"label", "Phone only"}, {"phone", "+919812345678"}}};
        ActionQueueCard* card = open(queueOf({missing}));
        card->toggleExpand(QStringLiteral("pa/1"));
        RecipientAsk* ask = card->recipientAskFor(QStringLiteral("pa/1"));
        QVERIFY(ask);
        // Only the suggestion that passes the e-mail check is offered.
        QCOMPARE(ask->suggestionLabels(), QStringList{QStringLiteral("Outlook · ana@acme.in")});
        run(card->supplyRecipient(itemOf(missing), QStringLiteral("ana@acme.in"), std::nullopt,
                                  QStringLiteral("microsoft")));
        QCOMPARE(order, (QStringList{QStringLiteral("put"), QStringLiteral("compose")}));
        QCOMPARE(
            QString::fromUtf8(
                fake().requestsTo("PUT", QStringLiteral("/contacts/ct%2F1")).first().body),
            QStringLiteral(R"({"email":"ana@acme.in","metadata":{"adoptedFrom":"microsoft"}})"));
        QCOMPARE(QString::fromUtf8(
                     fake()
                         .requestsTo("POST", QStringLiteral("/pending-actions/pa%2F1/compose"))
                         .first()
                         .body),
                 QStringLiteral(R"({"channel":"email"})"));
        QVERIFY(!card->isBusy(QStringLiteral("pa/1")));
        QVERIFY(!card->visibleItems().first().effectiveMissingInfo());
        QVERIFY(!card->recipientAskFor(QStringLiteral("pa/1")));
    }

    // What an open row shows, by the item's phase, hint and mode.
    void openRowContents_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("options without options: nothing lined up")
            << R"({"id":"x","source":"S","phase":"options"})"
            << QStringList{"Nothing lined up to act on yet."} << QStringList{"Put off"};
        QTest::newRow("a connect hint whatever the phase")
            << R"({"id":"x","source":"S","phase":"drafted","connectHint":{"channel":"whatsapp","connectRoute":"/connections"}})"
            << QStringList{"Connect an account to act on this.", "Connect WhatsApp"}
            << QStringList{"Send"};
        QTest::newRow("a call note without dispatch: Mark done, no Edit")
            << R"({"id":"x","source":"S","phase":"drafted","chosenChannel":"voice","options":[{"channel":"voice","artifactKind":"call_note","label":"Call"}],"draft":"Points","recipientPhone":"+919812345678"})"
            << QStringList{"Talking points for your call", "Mark done", "Ready to call"}
            << QStringList{"Edit", "Call"};
        QTest::newRow("a drafted email to a known address: the to-line")
            << R"({"id":"x","source":"S","phase":"drafted","chosenChannel":"email","recipientName":"Ana","recipientEmail":"ana@example.com","draft":"Hi"})"
            << QStringList{"To: Ana · ana@example.com", "Edit", "Send", "Ready to send"}
            << QStringList{"Put off"};
        QTest::newRow("a legacy cold start")
            << R"({"id":"x","source":"S","contextStatus":"coldStart","draft":"Hello"})"
            << QStringList{"New contact. Say hello in your own words.", "Hello", "Edit", "Send"}
            << QStringList{"Reply drafted"};
        QTest::newRow("a legacy template item")
            << R"({"id":"x","source":"S","draft":"Hello","payload":{"messageMode":"template-required"}})"
            << QStringList{"Template", "Last inbound was over 24 hours ago. A template is required "
                                       "to reach out."}
            << QStringList{"Reply drafted"};
    }
    void openRowContents()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        using namespace QueueCardTest;
        const ordered_json json = ordered_json::parse(item.toStdString());
        ActionQueueCard* card = open(queueOf({json}));
        card->toggleExpand(QStringLiteral("x"));
        const QStringList texts = textsIn(card->rowFor(QStringLiteral("x")));
        for (const QString& text : shown) {
            QVERIFY2(texts.contains(text),
                     qPrintable(text + QStringLiteral(" in ") + texts.join(u'|')));
        }
        for (const QString& text : absent) {
            QVERIFY2(!texts.contains(text), qPrintable(text));
        }
    }

    // Window-closed items are never shown; bulk links need a legacy item among those shown.
    void hiddenItemsAndBulkLinks()
    {
        using namespace QueueCardTest;
        const ordered_json ops{
            {"bulkOperators", {{{"id", "o"}, {"label", "Send all"}, {"appliesTo", "all"}}}}};
        ActionQueueCard* card = open(queueOf(
            {drafted(),
             {{"id", "w"}, {"source", "W"}, {"payload", {{"messageMode", "window-closed"}}}}},
            ops));
        QCOMPARE(ids(card->visibleItems()), QStringList{QStringLiteral("pa/1")});
        QVERIFY(card->bulkLinks().isEmpty());
        card->setQueue(queueOf({drafted(), legacy("l")}, ops));
        QCOMPARE(card->bulkLinks(), QStringList{QStringLiteral("Send all|1")});
        card->setQueue(ActionQueue::fromJson(
            {{"items", ordered_json::array()}, {"synthesisOnEmpty", "All caught up"}}));
        QCOMPARE(textsIn(card), QStringList{QStringLiteral("All caught up")});
    }

    // A call the service can place asks first ("Call <name>?"); once sent it stays "Calling
    // now" with no dismissal timer.
    void callAsksFirstAndStaysCalling()
    {
        using namespace QueueCardTest;
        fake().on("POST", QStringLiteral("/pending-actions/pa-5/approve"),
                  Reply::json({{"status", "success"}}));
        ordered_json call = drafted("pa-5");
        call["chosenChannel"] = "voice";
        call["options"] = {
            {{"channel", "voice"}, {"artifactKind", "call_note"}, {"label", "Call"}}};
        call["recipientName"] = " Arjun Nair ";
        call["recipientPhone"] = "+919812345678";
        call["callDispatchAvailable"] = true;
        ActionQueueCard* card = open(queueOf({call}));
        bool done = false;
        auto tap = [](ActionQueueCard* card, ActionItem item, bool& done) -> QCoro::Task<void> {
            QCoro::Task<void> send = card->handleSendTap(std::move(item));
            co_await std::move(send);
            done = true;
        }(card, itemOf(call), done);
        QTRY_VERIFY_WITH_TIMEOUT(confirmButton(m_host.get()), kWaitMs);
        bool titled = false;
        for (const StyledTextLabel* label : m_host->findChildren<StyledTextLabel*>()) {
            titled = titled || label->text() == QStringLiteral("Call Arjun Nair?");
        }
        QVERIFY(titled);
        QCOMPARE(fake().count("POST", QStringLiteral("/pending-actions/pa-5/approve")), 0);
        QTest::mouseClick(confirmButton(m_host.get()), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(done, kWaitMs);
        QCOMPARE(card->phaseOf(QStringLiteral("pa-5")), ActionQueueCard::Phase::sent);
        QVERIFY(card->pendingDismissals().isEmpty());
        QCOMPARE(QString::fromUtf8(
                     fake()
                         .requestsTo("POST", QStringLiteral("/pending-actions/pa-5/approve"))
                         .first()
                         .body),
                 QStringLiteral(R"({"chosenChannel":"voice"})"));
    }

    // A non-retryable compose failure greys out its option and tints the fallback.
    void composeFailureMarksTheOptions()
    {
        using namespace QueueCardTest;
        fake().on(
            "POST", QStringLiteral("/pending-actions/pa-4/compose"),
            Reply::json(
                {{"error", "whatsapp_unavailable"}, {"reason", ""}, {"fallbackChannel", "email"}},
                422));
        ordered_json options = drafted("pa-4");
        options["phase"] = "options";
        ActionQueueCard* card = open(queueOf({options}));
        run(card->pickOption(itemOf(options),
                             ActionOption{QStringLiteral("whatsapp"), QStringLiteral("message"),
                                          QStringLiteral("WhatsApp")}));
        const auto issue = card->composeIssue(QStringLiteral("pa-4"));
        QVERIFY(issue);
        QCOMPARE(issue->message, QStringLiteral("Something went wrong. Try again."));
        QVERIFY(!issue->retryable);
        QWidget* row = card->rowFor(QStringLiteral("pa-4"));
        QVERIFY(!row->findChild<QWidget*>(QStringLiteral("channel:whatsapp"))->isEnabled());
        QVERIFY(row->findChild<QWidget*>(QStringLiteral("channel:email"))->isEnabled());
    }

    // Bulk 2 of 3: one request, a warning toast with both parts, the third row marked, the two
    // gone after the bulk delay; a second bulk while one is in flight sends nothing.
    void bulkApprovesTwoOfThree()
    {
        using namespace QueueCardTest;
        fake().on("POST", QStringLiteral("/pending-actions/bulk-approve"),
                  Reply::json({{"data", {{"approvedActionIds", {"a", "b"}}}}}).withDelay(150ms));
        ActionQueueCard* card =
            open(queueOf({legacy("a"), legacy("b"), legacy("c")}, {{"bulkOperators",
                                                                    {{{"id", "all"},
                                                                      {"label", "Send all replies"},
                                                                      {"count", 9},
                                                                      {"appliesTo", "all"}}}}}));
        QCOMPARE(card->bulkLinks(), QStringList{QStringLiteral("Send all replies|3")});
        bool done = false;
        auto bulk = [](ActionQueueCard* card, bool& done) -> QCoro::Task<void> {
            QCoro::Task<void> confirm = card->confirmBulk(card->queue().bulkOperators.first());
            co_await std::move(confirm);
            done = true;
        }(card, done);
        QTRY_VERIFY_WITH_TIMEOUT(confirmButton(m_host.get()), kWaitMs);
        QTest::mouseClick(confirmButton(m_host.get()), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(card->isBulkApproving(), kWaitMs);
        // In flight: a second bulk sends nothing.
        run(card->bulkApprove(card->visibleItems()));
        QTRY_VERIFY_WITH_TIMEOUT(done, kWaitMs);
        const auto requests =
            fake().requestsTo("POST", QStringLiteral("/pending-actions/bulk-approve"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(QString::fromUtf8(requests.first().body),
                 QStringLiteral(R"({"pendingActionIds":["a","b","c"]})"));
        QCOMPARE(ToastLog::entries().last().title,
                 QStringLiteral("2 replies sent, 1 could not be sent"));
        QCOMPARE(ToastLog::entries().last().variant, ToastVariant::warning);
        QCOMPARE(card->sendError(QStringLiteral("c")).value_or(QString()),
                 QStringLiteral("Could not send. Please try again."));
        QCOMPARE(card->pendingDismissals(), QList<int>{ActionQueueCard::kBulkDismissMs});
        // Items sent here are not counted again.
        QCOMPARE(card->bulkLinks(), QStringList{QStringLiteral("Send all replies|1")});
        QTRY_COMPARE_WITH_TIMEOUT(ids(card->visibleItems()), QStringList{QStringLiteral("c")},
                                  kWaitMs);
    }

    // A reply without "data" marks every item and shows the error toast for all of them.
    void bulkReplyOfAnotherShapeFailsAll()
    {
        using namespace QueueCardTest;
        fake().on("POST", QStringLiteral("/pending-actions/bulk-approve"),
                  Reply::json({{"ok", true}}));
        ActionQueueCard* card = open(queueOf({legacy("a"), legacy("b"), legacy("c")}));
        run(card->bulkApprove(card->visibleItems()));
        QCOMPARE(ToastLog::entries().last().title, QStringLiteral("3 could not be sent"));
        QCOMPARE(ToastLog::entries().last().variant, ToastVariant::error);
        QCOMPARE(card->visibleItems().size(), 3);
        QVERIFY(card->pendingDismissals().isEmpty());
    }

    // A legacy approve answered 501 keeps the item with the draft-saved text; a passed-on
    // queue is brought back once.
    void legacyApproveAndReopen()
    {
        using namespace QueueCardTest;
        fake().on("POST", QStringLiteral("/pending-actions/a/approve"),
                  Reply::json({{"message", "later"}}, 501));
        fake().on("POST", QStringLiteral("/pending-actions/pa-9/reopen"),
                  Reply::json({{"status", "success"}}));
        ActionQueueCard* card = open(queueOf({legacy("a")}));
        run(card->approveLegacyItem(itemOf(legacy("a"))));
        QCOMPARE(card->sendError(QStringLiteral("a")).value_or(QString()),
                 QStringLiteral("Not ready to send yet. Your draft is saved."));
        QCOMPARE(card->visibleItems().size(), 1);
        card->setQueue(ActionQueue::fromJson(
            {{"items", ordered_json::array()}, {"suppressed", {{"pendingActionId", "pa-9"}}}}));
        run(card->reopenSuppressed(QStringLiteral("pa-9")));
        run(card->reopenSuppressed(QStringLiteral("pa-9")));
        QVERIFY(card->isReopened());
        QCOMPARE(fake().count("POST", QStringLiteral("/pending-actions/pa-9/reopen")), 1);
        // Another notice resets it.
        card->setQueue(ActionQueue::fromJson(
            {{"items", ordered_json::array()}, {"suppressed", {{"pendingActionId", "pa-10"}}}}));
        QVERIFY(!card->isReopened());
    }

    // The recipient form: no error and no Save while empty, the kind's error for a bad entry,
    // everything disabled while busy, a confirmed suggestion reported with its source.
    void recipientForm()
    {
        QList<std::tuple<std::optional<QString>, std::optional<QString>, std::optional<QString>>>
            saved;
        RecipientAsk::Inputs inputs;
        inputs.kind = QStringLiteral("email");
        inputs.contactName = QStringLiteral("   ");
        for (int i = 0; i < 4; ++i) {
            RecipientSuggestion suggestion;
            suggestion.source = i == 0 ? QStringLiteral("microsoft") : QStringLiteral("other");
            suggestion.label = QStringLiteral("S%1").arg(i);
            suggestion.email = QStringLiteral("s%1@example.com").arg(i);
            inputs.suggestions.append(suggestion);
        }
        inputs.onSave = [&saved](std::optional<QString> phone, std::optional<QString> email,
                                 std::optional<QString> adoptedFrom) {
            saved.append({phone, email, adoptedFrom});
        };
        auto* ask = new RecipientAsk(std::move(inputs));
        m_host.reset(openOverlayWindow(ask, QSize(480, 420)));
        QCOMPARE(ask->suggestionLabels().size(), 3);
        QVERIFY(ask->findChild<StyledTextLabel*>(QStringLiteral("recipientAskPrompt"))
                    ->text()
                    .contains(QStringLiteral("this contact")));
        QVERIFY(!ask->isSaveEnabled());
        QVERIFY(ask->field()->errorText().isEmpty());
        ask->field()->setText(QStringLiteral("ana@"));
        Q_EMIT ask->field()->textEdited(ask->field()->text());
        QCOMPARE(ask->field()->errorText(),
                 QStringLiteral("That doesn't look like an email we can use."));
        QVERIFY(!ask->isSaveEnabled());
        ask->field()->setText(QStringLiteral("ana@acme.in"));
        Q_EMIT ask->field()->textEdited(ask->field()->text());
        QVERIFY(ask->field()->errorText().isEmpty());
        QVERIFY(ask->isSaveEnabled());
        ask->setBusy(true);
        QVERIFY(!ask->isSaveEnabled());
        QVERIFY(!ask->field()->isEnabled());
        QVERIFY(!ask->findChild<QWidget*>(QStringLiteral("recipientAskCancel"))->isEnabled());
        ask->setBusy(false);
        ask->tapSuggestion(0);
        QTRY_VERIFY_WITH_TIMEOUT(QueueCardTest::confirmButton(m_host.get()),
                                 QueueCardTest::kWaitMs);
        QTest::mouseClick(QueueCardTest::confirmButton(m_host.get()), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, QueueCardTest::kWaitMs);
        QCOMPARE(std::get<1>(saved.first()).value_or(QString()), QStringLiteral("s0@example.com"));
        QCOMPARE(std::get<2>(saved.first()).value_or(QString()), QStringLiteral("microsoft"));
        QVERIFY(!std::get<0>(saved.first()));
    }

    // Inside a card tile the queue card lives on across rebuilds while the card keeps its id and
    // item count; another count starts it afresh.
    void tileKeepsTheQueueCardAcrossRebuilds()
    {
        using namespace QueueCardTest;
        const auto tileCard = [](const ordered_json& queue, const char* title) {
            HomeWidget::Fields fields;
            fields.id = QStringLiteral("messaging_queue");
            fields.title = QString::fromLatin1(title);
            fields.metadata = std::make_shared<const ordered_json>(
                ordered_json{{"supportedSizes", {"medium"}}, {"actionQueue", queue}});
            return HomeWidget(std::move(fields));
        };
        const ordered_json one{{"items", {drafted()}}};
        WidgetTile::Params params;
        params.card = tileCard(one, "Messages");
        params.size = WidgetTileSize::medium;
        auto* tile = new WidgetTile(params);
        m_host.reset(openOverlayWindow(tile, QSize(520, 700)));
        ActionQueueCard* card = tile->queueCard();
        QVERIFY(card);
        card->toggleExpand(QStringLiteral("pa/1"));
        params.card = tileCard(one, "Messages, renamed");
        tile->setParams(params);
        QCOMPARE(tile->queueCard(), card);
        QVERIFY(card->isExpanded(QStringLiteral("pa/1")));
        params.card = tileCard({{"items", {drafted(), drafted("pa-2")}}}, "Messages");
        tile->setParams(params);
        QVERIFY(tile->queueCard());
        QVERIFY(!tile->queueCard()->isExpanded(QStringLiteral("pa/1")));
    }
};

KELD_TEST(TestActionQueueCard);
#include "tst_action_queue_card.moc"
