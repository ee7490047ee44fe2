#include "state/chat_test_support.h"
#include "support/await_task.h"
#include "support/gallery_support.h"
#include "support/screenshot.h"
#include "support/scripted_web_authenticator.h"
#include "support/test_clock.h"
#include "support/test_registry.h"
#include "widgets/proposals/proposal_test_support.h"

#include "config/brand_config.h"
#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "models/message.h"
#include "services/platform/web_authenticator.h"
#include "services/rest/connections/oauth_asset_picker.h"
#include "services/stores/hitl_draft_cache.h"
#include "state/navigation_sink.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_hitl_card.h"
#include "widgets/chat/hitl/hitl_connect_action_row.h"
#include "widgets/chat/hitl/hitl_note_field.h"
#include "widgets/chat/hitl/hitl_pill_button.h"
#include "widgets/chat/hitl_interrupt_card.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/chat/interrupt_card_separator.h"
#include "widgets/chat/payload_kind_registry.h"
#include "widgets/proposals/proposal_card_host.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace ChatTestSupport;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kHitlInterruptCardRespond = u"/conversation/respond"_s;
// The kind the tests draw with an editable body of their own.
constexpr ChatPayloadKind kTestKind = ChatPayloadKind::mandateProposalV1;

// The edit state of the test body: one title per item, kept across renders.
struct TitleCards {
    std::vector<Json> items;
    QStringList titles;
};

QString itemTitle(const Json& item)
{
    if (!item.is_object()) {
        return {};
    }
    const auto fields = item.find("spec");
    if (fields == item.end() || !fields->is_object() || !fields->contains("title")) {
        return {};
    }
    return QString::fromStdString(fields->at("title").get<std::string>());
}

QWidget* renderTitles(QWidget* context, const Message& message, HitlPayloadController& controller)
{
    const std::vector<Json> items = payloadItems(message);
    if (items.empty()) {
        controller.unreadable = true;
        auto* text = new QLabel(u"I drafted a plan but couldn't load its details here."_s, context);
        text->setObjectName(u"unreadableText"_s);
        return text;
    }
    auto* held = std::any_cast<std::shared_ptr<TitleCards>>(&controller.kindState);
    std::shared_ptr<TitleCards> cards;
    if (held && *held && (*held)->items == items) {
        cards = *held;
    } else {
        cards = std::make_shared<TitleCards>();
        cards->items = items;
        for (const Json& item : items) {
            cards->titles.append(itemTitle(item));
        }
        controller.kindState = cards;
    }
    auto* body = new QWidget(context);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < cards->titles.size(); ++i) {
        auto* edit = new QLineEdit(cards->titles.at(i));
        edit->setObjectName(u"title%1"_s.arg(i));
        QObject::connect(edit, &QLineEdit::textEdited, body,
                         [cards, i](const QString& text) { cards->titles[i] = text; });
        column->addWidget(edit);
    }
    return body;
}

std::shared_ptr<const ChatResumeEvent> confirmTitles(QWidget*, const Message& message,
                                                     HitlPayloadController& controller)
{
    auto* held = std::any_cast<std::shared_ptr<TitleCards>>(&controller.kindState);
    if (!held || !*held) {
        return std::make_shared<ConfirmProposalEventV1>(payloadProposalId(message));
    }
    ConfirmProposalEventV1::Items edited;
    for (const QString& title : (*held)->titles) {
        edited.push_back(Json{{"title", title.toStdString()}});
    }
    return std::make_shared<ConfirmProposalEventV1>(payloadProposalId(message), edited);
}

struct CardSetup {
    QString kind = wireString(kTestKind);
    bool withInterruptId = true;
    QString resumeAddress;
    Json payload = Json::array({Json{{"spec", {{"title", "Plan A"}}}}});
};

Json interruptJson(const CardSetup& setup)
{
    Json metadata{{"type", "interrupt"},
                  {"interruptStatus", "PENDING"},
                  {"payloadKind", setup.kind.toStdString()},
                  {"payload", setup.payload}};
    if (setup.withInterruptId) {
        metadata["interruptId"] = "int-1";
    }
    if (!setup.resumeAddress.isEmpty()) {
        metadata["resumeAddress"] = setup.resumeAddress.toStdString();
    }
    Json json{{"id", "m-1"},
              {"conversationId", "c-1"},
              {"content", "Please decide"},
              {"direction", "INBOUND"},
              {"messageType", "interrupt"},
              {"metadata", std::move(metadata)},
              {"createdAt", "2024-01-01T00:00:00Z"}};
    if (setup.withInterruptId) {
        json["interruptId"] = "int-1";
    }
    return json;
}

Json broadcast(qint64 posts, qint64 flagged, bool preview)
{
    Json batch{{"sagaId", "s-1"},
               {"title", "Launch week"},
               {"totalPosts", posts},
               {"flaggedCount", flagged},
               {"reviewState", "ready"}};
    if (preview) {
        batch["singleItemPreview"] = {{"platform", "linkedin"}, {"text", "We are live."}};
    }
    return batch;
}

template <typename T> QList<T*> visibleChildren(const QWidget* root)
{
    QList<T*> out;
    for (T* child : root->findChildren<T*>()) {
        if (child->isVisibleTo(root)) {
            out.append(child);
        }
    }
    return out;
}

QStringList pillLabels(const QWidget* card)
{
    QStringList labels;
    for (HitlPillButton* pill : visibleChildren<HitlPillButton>(card)) {
        labels.append(pill->text());
    }
    return labels;
}

HitlPillButton* pill(const QWidget* card, const QString& label)
{
    for (HitlPillButton* button : visibleChildren<HitlPillButton>(card)) {
        if (button->text() == label) {
            return button;
        }
    }
    return nullptr;
}

HitlNoteField* noteField(const QWidget* card)
{
    const QList<HitlNoteField*> fields = visibleChildren<HitlNoteField>(card);
    return fields.isEmpty() ? nullptr : fields.first();
}

QString noteRowText(const QWidget* card)
{
    HitlNoteField* field = noteField(card);
    QLabel* text = field ? field->findChild<QLabel*>(u"hitlNoteRowText"_s) : nullptr;
    return text ? text->text() : QString();
}

// Opens the note through its row, as a click (or Space) does, and types `text`.
void typeNote(QWidget* card, const QString& text, bool byKeyboard = false)
{
    if (HitlNoteField* field = noteField(card); field && !field->isOpen()) {
        QTRY_VERIFY(field->width() > 0);
        if (byKeyboard) {
            QTest::keyClick(field, Qt::Key_Space);
        } else {
            QTest::mouseClick(field, Qt::LeftButton);
        }
    }
    QTRY_VERIFY(noteField(card) && noteField(card)->isOpen());
    QTest::keyClicks(noteField(card)->textField()->editor(), text);
}

QLineEdit* titleEdit(const QWidget* card, int index = 0)
{
    for (QLineEdit* edit : visibleChildren<QLineEdit>(card)) {
        if (edit->objectName() == u"title%1"_s.arg(index)) {
            return edit;
        }
    }
    return nullptr;
}

std::optional<HitlDraft> storedDraft(const QString& id)
{
    return TestAwait::awaitTask(HitlDraftCache::load(id));
}

QString dumpOf(const std::shared_ptr<const Json>& json)
{
    return json ? QString::fromStdString(json->dump()) : u"<none>"_s;
}

} // namespace

class TestHitlInterruptCard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void answerBodies_data();
    void answerBodies();
    void queuedWhileAnotherReplyStreams();
    void draftsSurviveInactiveAndClose();
    void draftsExpireAfterADay();
    void declineOutcomes_data();
    void declineOutcomes();
    void unreadableBodyOffersNoApprove();
    void actionRows_data();
    void actionRows();
    void unhandledKind();
    void connectNowWithoutKnownServiceOpensAccounts();
    void connectNowOutcomes_data();
    void connectNowOutcomes();
    void goalProposalEditedAndApproved();
    void gallery();

private:
    HITLInterruptCard* open(const CardSetup& setup = {});

    Env m_env;
    std::optional<PayloadKindEntry> m_saved;
    std::unique_ptr<QWidget> m_window;
    QStringList m_pushed;
};

void TestHitlInterruptCard::initTestCase()
{
    registerDefaultPayloadKinds();
}

void TestHitlInterruptCard::init()
{
    QVERIFY(m_env.setUp());
    m_saved = *PayloadKindRegistry::instance().entry(kTestKind);
    PayloadKindRegistry::instance().registerKind(kTestKind, &renderTitles, &confirmTitles);
    m_env.fake().on("GET", u"/conversation/c-1/run-status"_s,
                    FakeService::Reply::json(Json{{"data", {{"active", false}}}}));
    m_env.fake().on("POST", kHitlInterruptCardRespond, streamOf({}));
    m_pushed.clear();
    NavigationSink::instance().setPushHandler(
        [this](const QString& location) { m_pushed.append(location); });
}

void TestHitlInterruptCard::cleanup()
{
    m_window.reset();
    NavigationSink::instance().setPushHandler({});
    if (m_saved) {
        PayloadKindRegistry::instance().registerKind(kTestKind, m_saved->render,
                                                     m_saved->confirmEvent, m_saved->cancelEvent);
    }
    m_env.tearDown();
}

HITLInterruptCard* TestHitlInterruptCard::open(const CardSetup& setup)
{
    const Json json = interruptJson(setup);
    if (!m_env.chat->conversationId()) {
        m_env.openConversation(Json::array({json}));
    }
    m_window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(m_window.get());
    const Message message = Message::fromJson(json);
    auto* card =
        new HITLInterruptCard(message, *chatPayloadKindFromWire(setup.kind), m_env.chat.get());
    column->addWidget(card);
    m_window->resize(520, 420);
    m_window->show();
    return card;
}

void TestHitlInterruptCard::answerBodies_data()
{
    QTest::addColumn<bool>("approve");
    QTest::addColumn<bool>("withInterruptId");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("interruptId");
    QTest::addColumn<QString>("event");

    QTest::newRow("approve sends the edited item, address and trimmed note")
        << true << true << "thread-7"
        << "  go ahead "
        << "Plan B"
        << "HITL_ACTION::APPROVE"
        << "int-1"
        << R"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[{"title":"Plan B"}],"resumeAddress":"thread-7","operatorNote":"go ahead"})";
    QTest::newRow("approve without interrupt id answers under the message id")
        << true << false << ""
        << ""
        << ""
        << "HITL_ACTION::APPROVE"
        << "m-1"
        << R"({"kind":"confirm-proposal-v1","proposalId":"m-1","editedPayload":[{"title":"Plan A"}]})";
    QTest::newRow("decline drops a note of blanks")
        << false << true << ""
        << "   "
        << ""
        << "HITL_ACTION::REJECT"
        << "int-1"
        << R"({"kind":"cancel-proposal-v1","proposalId":"int-1"})";
    QTest::newRow("decline without interrupt id keeps address and note")
        << false << false << "thread-9"
        << "not now"
        << ""
        << "HITL_ACTION::REJECT"
        << "m-1"
        << R"({"kind":"cancel-proposal-v1","proposalId":"m-1","resumeAddress":"thread-9","operatorNote":"not now"})";
}

void TestHitlInterruptCard::answerBodies()
{
    QFETCH(bool, approve);
    QFETCH(bool, withInterruptId);
    QFETCH(QString, address);
    QFETCH(QString, note);
    QFETCH(QString, edit);
    QFETCH(QString, command);
    QFETCH(QString, interruptId);
    QFETCH(QString, event);

    CardSetup setup;
    setup.withInterruptId = withInterruptId;
    setup.resumeAddress = address;
    HITLInterruptCard* card = open(setup);
    QCOMPARE(card->proposalId(), interruptId);
    if (!note.isEmpty()) {
        typeNote(card, note);
        QTest::mouseClick(noteField(card)->findChild<QWidget*>(u"hitlHideNote"_s), Qt::LeftButton);
        QTRY_VERIFY(noteField(card) && !noteField(card)->isOpen());
    }
    // A note of blanks counts as none.
    QCOMPARE(noteRowText(card),
             note.trimmed().isEmpty() ? u"Add a note"_s : u"Note added — tap to edit"_s);
    if (!edit.isEmpty()) {
        QLineEdit* title = titleEdit(card);
        QVERIFY(title);
        title->selectAll();
        QTest::keyClicks(title, edit);
    }
    bool accepted = true;
    if (approve) {
        accepted = TestAwait::awaitTask(card->handleApprove());
    } else {
        TestAwait::awaitTask(card->handleReject());
    }
    QVERIFY(accepted);
    QCOMPARE(m_env.fake().count("POST", kHitlInterruptCardRespond), 1);
    const Json body = m_env.turnBody(0);
    QCOMPARE(QString::fromStdString(body.value("command", "")), command);
    QCOMPARE(QString::fromStdString(body.value("interruptId", "")), interruptId);
    QCOMPARE(QString::fromStdString(body.at("resumeEvent").dump()), event);
    QVERIFY(!card->isBusy());
    // The accepted answer's draft does not come back when the card goes away.
    m_window.reset();
    QVERIFY(!storedDraft(interruptId));
}

void TestHitlInterruptCard::queuedWhileAnotherReplyStreams()
{
    HITLInterruptCard* card = open();
    QCOMPARE(card->headerText(), u"APPROVAL NEEDED"_s);
    m_env.fake().on("POST", kHitlInterruptCardRespond,
                    FakeService::Reply::stream(
                        {{sse(Json{{"text", "Working"}})}, {QByteArray("data: [DONE]\n"), 1500ms}},
                        200, "text/event-stream"));
    QCoro::Task<bool> turn = m_env.chat->sendMessage(u"another thing"_s);
    QTRY_COMPARE(m_env.fake().count("POST", kHitlInterruptCardRespond), 1);
    QVERIFY(card->isQueued());
    QCOMPARE(card->headerText(), u"NEXT UP"_s);
    QVERIFY(pillLabels(card).isEmpty());
    QVERIFY(!noteField(card));
    const QList<QLabel*> labels = visibleChildren<QLabel>(card);
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
        return label->text() == u"Finishing the last one. This will be ready in a moment."_s;
    }));
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(card->graphicsEffect());
    QVERIFY(dim);
    QCOMPARE(dim->opacity(), 0.45);

    // Approve while the other reply streams is refused without a request.
    QVERIFY(!TestAwait::awaitTask(card->handleApprove()));
    QCOMPARE(m_env.fake().count("POST", kHitlInterruptCardRespond), 1);
    QVERIFY(!card->isBusy());

    QVERIFY(TestAwait::awaitTask(std::move(turn)));
    QTRY_VERIFY(!card->isQueued());
    QCOMPARE(card->headerText(), u"APPROVAL NEEDED"_s);
    QCOMPARE(dim->opacity(), 1.0);
    QCOMPARE(pillLabels(card), (QStringList{u"Approve"_s, u"Decline"_s}));
}

void TestHitlInterruptCard::draftsSurviveInactiveAndClose()
{
    HITLInterruptCard* card = open();
    QLineEdit* title = titleEdit(card);
    title->selectAll();
    QTest::keyClicks(title, u"Plan B"_s);
    typeNote(card, u"keep it short"_s);
    // A redraw (the note closing) keeps the edit typed into the body.
    QTest::mouseClick(noteField(card)->findChild<QWidget*>(u"hitlHideNote"_s), Qt::LeftButton);
    QTRY_VERIFY(noteField(card) && !noteField(card)->isOpen());
    QCOMPARE(titleEdit(card)->text(), u"Plan B"_s);

    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    QTRY_VERIFY(storedDraft(u"int-1"_s).has_value());
    std::optional<HitlDraft> draft = storedDraft(u"int-1"_s);
    QCOMPARE(draft->note.value_or(QString()), u"keep it short"_s);
    QCOMPARE(dumpOf(draft->editedPayload), uR"([{"title":"Plan B"}])"_s);

    // Closing keeps the newer note and what was typed into the body since (a card the
    // transcript lets go while it is scrolled away comes back with both).
    typeNote(card, u" please"_s);
    titleEdit(card)->selectAll();
    QTest::keyClicks(titleEdit(card), u"Plan C"_s);
    m_window.reset();
    draft = storedDraft(u"int-1"_s);
    QVERIFY(draft);
    QCOMPARE(draft->note.value_or(QString()), u"keep it short please"_s);
    QCOMPARE(dumpOf(draft->editedPayload), uR"([{"title":"Plan C"}])"_s);

    // Reopened: the note is back in an open field and the body draws the edited item.
    card = open();
    QTRY_VERIFY(noteField(card) && noteField(card)->isOpen());
    QCOMPARE(noteField(card)->textField()->text(), u"keep it short please"_s);
    QCOMPARE(card->noteText(), u"keep it short please"_s);
    QTRY_COMPARE(titleEdit(card) ? titleEdit(card)->text() : QString(), u"Plan C"_s);
    QCOMPARE(itemTitle(card->messageWithRestoredEdits().metadata()->json().at("payload").at(0)),
             u"Plan C"_s);

    // A note typed since does not give way to the stored one.
    QPlainTextEdit* editor = qobject_cast<QPlainTextEdit*>(noteField(card)->textField()->editor());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, u"mine"_s);
    QCOMPARE(card->noteText(), u"mine"_s);
    TestAwait::awaitTask(card->restoreDraft());
    QCOMPARE(card->noteText(), u"mine"_s);
}

void TestHitlInterruptCard::draftsExpireAfterADay()
{
    HITLInterruptCard* card = open();
    typeNote(card, u"for tomorrow"_s);
    m_window.reset();
    QVERIFY(storedDraft(u"int-1"_s));
    m_env.fixture().clock().advance(HitlDraftCache::kMaxAgeMs + 1000);
    card = open();
    QCOMPARE(card->noteText(), QString());
    QCOMPARE(noteRowText(card), u"Add a note"_s);
    QCOMPARE(titleEdit(card)->text(), u"Plan A"_s);
}

void TestHitlInterruptCard::declineOutcomes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("draftKept");
    QTest::newRow("accepted decline clears the draft") << 200 << false;
    QTest::newRow("failed decline keeps the draft") << 500 << true;
}

void TestHitlInterruptCard::declineOutcomes()
{
    QFETCH(int, status);
    QFETCH(bool, draftKept);
    if (status != 200) {
        m_env.fake().on("POST", kHitlInterruptCardRespond,
                        FakeService::Reply::json(Json{{"error", "boom"}}, status));
    }
    HITLInterruptCard* card = open();
    typeNote(card, u"think twice"_s);
    TestAwait::awaitTask(card->saveDraft());
    QVERIFY(storedDraft(u"int-1"_s));
    TestAwait::awaitTask(card->handleReject());
    QCOMPARE(m_env.fake().count("POST", kHitlInterruptCardRespond), 1);
    QCOMPARE(storedDraft(u"int-1"_s).has_value(), draftKept);
    QVERIFY(!card->isBusy());
    QCOMPARE(card->noteText(), u"think twice"_s);
    if (draftKept) {
        // The card stays with its buttons for another try.
        QVERIFY(pill(card, u"Approve"_s) && pill(card, u"Approve"_s)->isEnabled());
        QVERIFY(pill(card, u"Decline"_s)->isEnabled());
    }
}

void TestHitlInterruptCard::unreadableBodyOffersNoApprove()
{
    CardSetup setup;
    setup.payload = Json::array();
    HITLInterruptCard* card = open(setup);
    QVERIFY(card->controller().unreadable);
    QVERIFY(card->findChild<QLabel*>(u"unreadableText"_s));
    QVERIFY(!pill(card, u"Approve"_s)->isEnabled());
    QVERIFY(pill(card, u"Decline"_s)->isEnabled());
    QVERIFY(!TestAwait::awaitTask(card->handleApprove()));
    QCOMPARE(m_env.fake().count("POST", kHitlInterruptCardRespond), 0);
    TestAwait::awaitTask(card->handleReject());
    QCOMPARE(m_env.fake().count("POST", kHitlInterruptCardRespond), 1);
}

void TestHitlInterruptCard::actionRows_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("pills");

    const auto json = [](const Json& value) { return QString::fromStdString(value.dump()); };
    QTest::newRow("connection prerequisite") << "connection-prerequisite-v1"
                                             << R"({"provider":"instagram"})"
                                             << "Connect now|Save for later";
    QTest::newRow("source adapter of kind Connection, any case")
        << "source-adapter-prerequisite-v1"
        << R"({"adapterKind":"CoNNection"})"
        << "Connect now|Save for later";
    QTest::newRow("source adapter of another kind") << "source-adapter-prerequisite-v1"
                                                    << R"({"adapterKind":"rss"})"
                                                    << "Approve|Decline";
    QTest::newRow("source adapter in a list has no connect row")
        << "source-adapter-prerequisite-v1"
        << R"([{"adapterKind":"connection"}])"
        << "Approve|Decline";
    QTest::newRow("one unflagged post with preview")
        << "broadcast-batch-approval-v1" << json(broadcast(1, 0, true)) << "Send|Hold";
    QTest::newRow("two posts hide the actions")
        << "broadcast-batch-approval-v1" << json(broadcast(2, 0, true)) << "";
    QTest::newRow("one flagged post hides the actions")
        << "broadcast-batch-approval-v1" << json(broadcast(1, 1, true)) << "";
    QTest::newRow("one post without preview hides the actions")
        << "broadcast-batch-approval-v1" << json(broadcast(1, 0, false)) << "";
    QTest::newRow("unreadable batch hides the actions") << "broadcast-batch-approval-v1"
                                                        << R"({"title":"x"})"
                                                        << "";
}

void TestHitlInterruptCard::actionRows()
{
    QFETCH(QString, kind);
    QFETCH(QString, payload);
    QFETCH(QString, pills);
    CardSetup setup;
    setup.kind = kind;
    setup.payload = Json::parse(payload.toStdString());
    HITLInterruptCard* card = open(setup);
    QCOMPARE(pillLabels(card).join(u'|'), pills);
    const bool hidden = pills.isEmpty();
    QCOMPARE(visibleChildren<InterruptCardSeparator>(card).isEmpty(), hidden);
    QCOMPARE(noteField(card) == nullptr, hidden);
    QCOMPARE(visibleChildren<HitlConnectActionRow>(card).size(),
             pills.startsWith(u"Connect"_s) ? 1 : 0);
    for (HitlPillButton* button : visibleChildren<HitlPillButton>(card)) {
        QVERIFY2(button->isEnabled(), qPrintable(button->text()));
        QVERIFY(!button->accessibleName().isEmpty());
    }
}

void TestHitlInterruptCard::unhandledKind()
{
    CardSetup setup;
    setup.kind = u"question-card-v1"_s;
    HITLInterruptCard* card = open(setup);
    const QList<QLabel*> labels = visibleChildren<QLabel>(card);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->text(), u"(unhandled payload kind: question-card-v1)"_s);
    QVERIFY(pillLabels(card).isEmpty());
    QVERIFY(!TestAwait::awaitTask(card->handleApprove()));
    TestAwait::awaitTask(card->handleReject());
    QCOMPARE(m_env.fake().count("POST", kHitlInterruptCardRespond), 0);
}

void TestHitlInterruptCard::connectNowWithoutKnownServiceOpensAccounts()
{
    CardSetup setup;
    setup.kind = u"connection-prerequisite-v1"_s;
    setup.payload = Json{{"provider", "no-such-service"}};
    HITLInterruptCard* card = open(setup);
    QTest::mouseClick(pill(card, u"Connect now"_s), Qt::LeftButton);
    QTRY_COMPARE(m_pushed, QStringList{u"/settings/accounts"_s});
    auto* row = visibleChildren<HitlConnectActionRow>(card).value(0);
    QVERIFY(row);
    QCOMPARE(row->hintText(), u"I'll save this plan once you're back."_s);
    // The hint disables nothing.
    QVERIFY(pill(card, u"Connect now"_s)->isEnabled());
    QVERIFY(pill(card, u"Save for later"_s)->isEnabled());
    QVERIFY(row->skipButton()->isEnabled());
    QCOMPARE(m_env.fake().count("POST", kHitlInterruptCardRespond), 0);
}

void TestHitlInterruptCard::connectNowOutcomes_data()
{
    QTest::addColumn<int>("initiateStatus");
    QTest::addColumn<bool>("closeWindow");
    QTest::addColumn<int>("respondStatus");
    QTest::addColumn<int>("answers");
    QTest::addColumn<QString>("message");
    QTest::newRow("connected and approved shows nothing") << 200 << false << 200 << 1 << QString();
    QTest::newRow("connected but the approve failed points at Save for later")
        << 200 << false << 500 << 1 << "Connected. Tap 'Save for later' to lock this plan in.";
    QTest::newRow("connection failed")
        << 500 << false << 200 << 0 << "Couldn't connect. Try again, or save this plan for later.";
    QTest::newRow("closed consent window shows nothing") << 200 << true << 200 << 0 << QString();
}

void TestHitlInterruptCard::connectNowOutcomes()
{
    QFETCH(int, initiateStatus);
    QFETCH(bool, closeWindow);
    QFETCH(int, respondStatus);
    QFETCH(int, answers);
    QFETCH(QString, message);
    Json initiate{{"connectionToken", "tok-connection"}, {"redirectUrl", "/oauth/consent"}};
    m_env.fake().on("POST", u"/oauth/initiate-connection"_s,
                    initiateStatus == 200 ? FakeService::Reply::json(initiate)
                                          : FakeService::Reply::empty(initiateStatus));
    if (respondStatus != 200) {
        m_env.fake().on("POST", kHitlInterruptCardRespond,
                        FakeService::Reply::json(Json::object(), respondStatus));
    }
    auto authenticator = std::make_unique<ScriptedWebAuthenticator>();
    if (closeWindow) {
        authenticator->failWith(WebAuthenticationError::Reason::cancelled);
    } else {
        // Echoes the state the consent address carried, as the service does.
        authenticator->answerWith(QUrlQuery(u"status=success"_s));
    }
    WebAuthenticator::setInstance(std::move(authenticator));
    setOAuthAssetPickerPresenter([](QObject*, QString) -> QCoro::Task<OAuthAssetPickerResult> {
        co_return OAuthAssetPickerResult{OAuthAssetPickerOutcome::skipped, 0, 0};
    });

    CardSetup setup;
    setup.kind = u"connection-prerequisite-v1"_s;
    setup.payload = Json{{"provider", "Instagram"}};
    HITLInterruptCard* card = open(setup);
    TestAwait::awaitTask(card->handleConnectNow());
    WebAuthenticator::setInstance(nullptr);
    setOAuthAssetPickerPresenter({});

    QCOMPARE(m_env.fake().count("POST", kHitlInterruptCardRespond), answers);
    QVERIFY(m_pushed.isEmpty());
    QVERIFY(!card->isConnecting());
    QCOMPARE(card->messageBarText(), message);
    if (answers == 0 || respondStatus != 200) {
        // Still waiting for an answer.
        QVERIFY(pill(card, u"Connect now"_s) && pill(card, u"Connect now"_s)->isEnabled());
        QVERIFY(pill(card, u"Save for later"_s)->isEnabled());
    }
}

// The registered goal body inside the real card: the edit typed into the card's goal goes to the
// service as the bare spec, in the keys' order, and survives the card drawing itself again.
void TestHitlInterruptCard::goalProposalEditedAndApproved()
{
    CardSetup setup;
    setup.kind = wireString(ChatPayloadKind::goalProposalV1);
    setup.payload = Json::array(
        {Json{{"spec", Json::parse(R"({"name": "168 eggs per bird", "anchorSubjectId": "subj-1",
            "metricName": "Eggs per bird", "metricUnit": "eggs",
            "metricDirection": "higher_is_better", "targetKind": "numeric", "targetValue": 168,
            "horizonKind": "ongoing"})")}}});
    HITLInterruptCard* card = open(setup);
    QTRY_VERIFY(card->findChild<ProposalItemCard*>());
    ProposalTest::tapEditToggle(card);
    ProposalTest::typeInto(
        ProposalTest::fieldWithHint(card, u"e.g. \"168 eggs per bird this FY\""_s),
        u"Layers target"_s);
    // Opening the note redraws the card; the typed name stays.
    typeNote(card, u"keep it weekly"_s);
    QVERIFY(TestAwait::awaitTask(card->handleApprove()));
    QCOMPARE(m_env.fake().count("POST", kHitlInterruptCardRespond), 1);
    QCOMPARE(
        QString::fromStdString(m_env.turnBody(0).at("resumeEvent").dump()),
        uR"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[{"name":"Layers target","anchorSubjectId":"subj-1","touches":[],"metricName":"Eggs per bird","metricUnit":"eggs","metricDirection":"higher_is_better","targetKind":"numeric","targetValue":168.0,"horizonKind":"ongoing","derivation":{}}],"operatorNote":"keep it weekly"})"_s);
}

void TestHitlInterruptCard::gallery()
{
    const QString folder = Gallery::folder();
    for (const bool dark : {false, true}) {
        const QString look = dark ? u"dark"_s : u"light"_s;
        struct Shot {
            QString name;
            CardSetup setup;
            bool queued = false;
            bool withNote = false;
            int height = 460;
        };
        CardSetup connect;
        connect.kind = u"connection-prerequisite-v1"_s;
        connect.payload = Json{{"provider", "no-such-service"}};
        // Connecting in place fails at once: the bar under the card tells.
        CardSetup failing;
        failing.kind = u"connection-prerequisite-v1"_s;
        failing.payload = Json{{"provider", "Instagram"}};
        m_env.fake().on("POST", u"/oauth/initiate-connection"_s, FakeService::Reply::empty(500));
        CardSetup twoItems;
        twoItems.payload = Json::array({Json{{"spec", {{"title", "Grow the newsletter"}}}},
                                        Json{{"spec", {{"title", "Launch the podcast"}}}}});
        CardSetup goal;
        goal.kind = wireString(ChatPayloadKind::goalProposalV1);
        goal.payload =
            Json::array({Json{{"existingGoalName", "Egg yield"},
                              {"spec", Json::parse(R"({"name": "168 eggs per bird this FY",
                "anchorSubjectId": "flock-1", "metricName": "Eggs per bird",
                "metricUnit": "eggs", "metricDirection": "higher_is_better",
                "targetKind": "numeric", "targetValue": 168, "horizonKind": "ongoing",
                "updatesGoalId": "g-7"})")}}});
        for (const Shot& shot :
             {Shot{u"goal"_s, goal, false, false, 640}, Shot{u"waiting"_s, twoItems, false, true},
              Shot{u"queued"_s, twoItems, true, false}, Shot{u"connect"_s, connect, false, false},
              Shot{u"connect_failed"_s, failing, false, false}}) {
            auto page = std::make_unique<Gallery::Backdrop>();
            auto* column = new QVBoxLayout(page.get());
            column->setContentsMargins(24, 24, 24, 24);
            if (!m_env.chat->conversationId()) {
                m_env.openConversation(Json::array({interruptJson(shot.setup)}));
            }
            auto* card =
                new HITLInterruptCard(Message::fromJson(interruptJson(shot.setup)),
                                      *chatPayloadKindFromWire(shot.setup.kind), m_env.chat.get());
            column->addWidget(card);
            column->addStretch(1);
            Gallery::applyLook(page.get(), dark, 1.0);
            page->resize(560, shot.height);
            page->show();
            std::optional<QCoro::Task<bool>> turn;
            if (shot.withNote) {
                typeNote(card, u"Keep the tone warm."_s, true);
            }
            if (shot.setup.kind == u"connection-prerequisite-v1"_s) {
                TestAwait::awaitTask(card->handleConnectNow());
            }
            if (shot.queued) {
                // The other reply stays open after its first event until the turn is stopped.
                const QByteArray working = sse(Json{{"text", "Working"}});
                m_env.fake().on("POST", kHitlInterruptCardRespond,
                                FakeService::Reply::stream({{working}}, 200, "text/event-stream")
                                    .withCutAfter(working.size(), FakeService::Cut::hang));
                turn.emplace(m_env.chat->sendMessage(u"next"_s));
                QTRY_VERIFY(card->isQueued());
            }
            QVERIFY(!Screenshot::save(page.get(), u"hitl_card_%1_%2"_s.arg(shot.name, look),
                                      QSize(560, shot.height), folder)
                         .isEmpty());
            if (turn) {
                TestAwait::awaitTask(std::move(*turn));
                TestAwait::awaitTask(m_env.chat->stopGeneration());
                QTRY_VERIFY(!m_env.chat->isStreaming() && !m_env.chat->isSending());
            }
            // Leave no draft behind for the next shot.
            page.reset();
            TestAwait::awaitTask(HitlDraftCache::clear(u"int-1"_s));
        }
    }
}

KELD_TEST(TestHitlInterruptCard);
#include "tst_hitl_interrupt_card.moc"
