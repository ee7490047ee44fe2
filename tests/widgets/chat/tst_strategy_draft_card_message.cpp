#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "state/chat_test_support.h"
#include "support/overlay_window.h"

#include "models/message.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/text_action_button.h"
#include "widgets/chat/strategy_draft_card_message.h"
#include "widgets/chat/strategy_draft_ratification_card_v3.h"
#include "widgets/chat/strategy_sheet/strategy_draft_v2_sheet.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace ChatTestSupport;

namespace {

const QString kStrategyDraftCardMessageRespond = QStringLiteral("/conversation/respond");
const QString kCommit = QStringLiteral("/setup/sessions/c-1/commit");

Json v1Payload()
{
    return Json{{"narrative", "Reply fast to local food news."},
                {"conversationId", "c-1"},
                {"goalSummary", "Fill the Saturday tables"}};
}

Json v2Payload()
{
    return Json{{"proposedName", "Grow the bakery"},
                {"proposedNarrative", "  Watch local food news and reply fast. "}};
}

struct Setup {
    std::optional<QString> kind;
    Json payload = v1Payload();
    bool hasPayload = true;
    bool withInterruptId = true;
};

Json messageJson(const Setup& setup)
{
    Json metadata{{"type", "interrupt"}, {"interruptStatus", "PENDING"}};
    if (setup.kind) {
        metadata["payloadKind"] = setup.kind->toStdString();
    }
    if (setup.hasPayload) {
        metadata["payload"] = setup.payload;
    }
    if (setup.withInterruptId) {
        metadata["interruptId"] = "int-1";
    }
    Json json{{"id", "m-1"},
              {"conversationId", "c-1"},
              {"content", "Here is the plan"},
              {"direction", "INBOUND"},
              {"messageType", "interrupt"},
              {"metadata", std::move(metadata)},
              {"createdAt", "2024-01-01T00:00:00Z"}};
    if (setup.withInterruptId) {
        json["interruptId"] = "int-1";
    }
    return json;
}

QString dump(const Json& json)
{
    return QString::fromStdString(json.dump());
}

ElegantDialogSurface* openDialog(QWidget* host)
{
    ElegantDialogSurface* surface = nullptr;
    (void)QTest::qWaitFor(
        [&] { return (surface = host->findChild<ElegantDialogSurface*>()) != nullptr; }, 1000);
    return surface;
}

} // namespace

class TestStrategyDraftCardMessage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_env.setUp());
        m_env.fake().on("GET", QStringLiteral("/conversation/c-1/run-status"),
                        FakeService::Reply::json(Json{{"data", {{"active", false}}}}));
        m_env.fake().on("POST", kStrategyDraftCardMessageRespond, streamOf({}));
        m_env.fake().on("POST", kCommit, FakeService::Reply::json(Json{{"status", "success"}}));
    }
    void cleanup()
    {
        m_host.reset();
        m_env.tearDown();
    }

    void unreadableDraftsShowTheReason_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no payload") << "strategy-draft-v1" << QByteArray() << "no payload";
        QTest::newRow("a list") << "strategy-draft-v1" << QByteArray("[1]") << "no payload";
        QTest::newRow("first version without conversationId")
            << "strategy-draft-v1" << QByteArray(R"({"narrative":"n"})") << "invalid payload";
        QTest::newRow("first version with a narrative of another type")
            << "strategy-draft-v1" << QByteArray(R"({"narrative":4,"conversationId":"c-1"})")
            << "invalid payload";
        QTest::newRow("second version without proposedName is not read as the first")
            << "strategy-draft-v2"
            << QByteArray(R"({"proposedNarrative":"n","narrative":"n","conversationId":"c-1"})")
            << "invalid payload";
    }

    void unreadableDraftsShowTheReason()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, payload);
        QFETCH(QString, reason);
        Setup setup;
        setup.kind = kind;
        setup.hasPayload = !payload.isEmpty();
        if (setup.hasPayload) {
            setup.payload = Json::parse(payload.toStdString());
        }
        StrategyDraftCardMessage item(Message::fromJson(messageJson(setup)), m_env.chat.get());
        QCOMPARE(item.fallbackReason(), std::optional<QString>(reason));
        QVERIFY(!item.ratificationCard() && !item.sheet());
        auto* line = item.findChild<ClampedTextLabel*>(QStringLiteral("strategyDraftFallback"));
        QVERIFY(line);
        QCOMPARE(line->text(),
                 QStringLiteral("(strategy draft could not be rendered \u2014 %1)").arg(reason));
        QVERIFY(line->isItalic());
    }

    void theKindPicksTheCard_data()
    {
        QTest::addColumn<std::optional<QString>>("kind");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("no kind: the first version") << std::optional<QString>() << false;
        QTest::newRow("an unknown kind: the first version")
            << std::optional<QString>(QStringLiteral("strategy-draft-v9")) << false;
        QTest::newRow("second version")
            << std::optional<QString>(QStringLiteral("strategy-draft-v2")) << true;
    }

    void theKindPicksTheCard()
    {
        QFETCH(std::optional<QString>, kind);
        QFETCH(bool, sheet);
        Setup setup;
        setup.kind = kind;
        setup.payload = sheet ? v2Payload() : v1Payload();
        StrategyDraftCardMessage item(Message::fromJson(messageJson(setup)), m_env.chat.get());
        QCOMPARE(item.fallbackReason(), std::nullopt);
        QCOMPARE(item.sheet() != nullptr, sheet);
        QCOMPARE(item.ratificationCard() != nullptr, !sheet);
    }

    // The commit carries the non-empty trimmed name and narrative, then the interrupt is
    // approved with a confirm event for the proposal id.
    void lockInCommitsThenApproves_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("withInterruptId");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("commitBody");
        QTest::addColumn<QString>("proposalId");
        QTest::newRow("first version: an empty body") << "strategy-draft-v1" << true << ""
                                                      << "{}"
                                                      << "int-1";
        QTest::newRow("without an interrupt id the message id is the proposal id")
            << "strategy-draft-v1" << false << ""
            << "{}"
            << "m-1";
        QTest::newRow("second version: the typed name, the proposed narrative trimmed")
            << "strategy-draft-v2" << true << "  Spring push "
            << R"({"name":"Spring push","narrative":"Watch local food news and reply fast."})"
            << "int-1";
        QTest::newRow("second version, name cleared: the proposed name")
            << "strategy-draft-v2" << true << ""
            << R"({"name":"Grow the bakery","narrative":"Watch local food news and reply fast."})"
            << "int-1";
    }

    void lockInCommitsThenApproves()
    {
        QFETCH(QString, kind);
        QFETCH(bool, withInterruptId);
        QFETCH(QString, typedName);
        QFETCH(QString, commitBody);
        QFETCH(QString, proposalId);
        Setup setup;
        setup.kind = kind;
        setup.payload = kind.endsWith(u'2') ? v2Payload() : v1Payload();
        setup.withInterruptId = withInterruptId;
        StrategyDraftCardMessage* item = open(setup);
        PrimaryButton* lockIn = nullptr;
        if (StrategyDraftV2Sheet* sheet = item->sheet()) {
            QWidget* editor = sheet->nameField()->editor();
            editor->setFocus();
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Delete);
            QTest::keyClicks(editor, typedName);
            lockIn = sheet->lockInButton();
        } else {
            lockIn = item->ratificationCard()->lockInButton();
        }
        QTest::mouseClick(lockIn, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_env.fake().count("POST", kStrategyDraftCardMessageRespond), 1,
                                  3000);
        const auto commits = m_env.fake().requestsTo("POST", kCommit);
        QCOMPARE(commits.size(), 1);
        QCOMPARE(QString::fromUtf8(commits.first().body), commitBody);
        const Json answer = m_env.turnBody();
        QCOMPARE(QString::fromStdString(answer.at("command").get<std::string>()),
                 QStringLiteral("HITL_ACTION::APPROVE"));
        QCOMPARE(
            dump(answer.at("resumeEvent")),
            QStringLiteral(R"({"kind":"confirm-proposal-v1","proposalId":"%1"})").arg(proposalId));
        QTRY_VERIFY_WITH_TIMEOUT(!item->isBusy(), 3000);
    }

    void aFailedCommitEnablesTheButtonsAgain()
    {
        m_env.fake().on("POST", kCommit,
                        FakeService::Reply::json(Json{{"message", "Try later"}}, 500)
                            .withDelay(std::chrono::milliseconds(300)));
        Setup setup;
        setup.kind = QStringLiteral("strategy-draft-v1");
        StrategyDraftCardMessage* item = open(setup);
        StrategyDraftRatificationCardV3* card = item->ratificationCard();
        QTest::mouseClick(card->lockInButton(), Qt::LeftButton);
        QVERIFY(item->isBusy());
        QVERIFY(!card->lockInButton()->isEnabled());
        QVERIFY(!card->tweakButton()->isEnabled());
        // A second press while waiting sends nothing more.
        QTest::mouseClick(card->lockInButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!item->isBusy(), 3000);
        QVERIFY(card->lockInButton()->isEnabled());
        QVERIFY(card->tweakButton()->isEnabled());
        QCOMPARE(m_env.fake().count("POST", kCommit), 1);
        QCOMPARE(m_env.fake().count("POST", kStrategyDraftCardMessageRespond), 0);
        QCOMPARE(m_env.chat->error(), std::optional<QString>(QStringLiteral("Try later")));
    }

    void tweakSendsTheTrimmedNoteOrNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("instructions");
        QTest::newRow("first version: the trimmed note") << "strategy-draft-v1"
                                                         << "  drop the LinkedIn watch  "
                                                         << "send"
                                                         << "drop the LinkedIn watch";
        QTest::newRow("second version: the note only, not the sheet's edits")
            << "strategy-draft-v2"
            << "add a daily news roll-up"
            << "send"
            << "add a daily news roll-up";
        QTest::newRow("blanks and Send: nothing") << "strategy-draft-v1"
                                                  << "   "
                                                  << "send"
                                                  << "";
        QTest::newRow("Cancel: nothing") << "strategy-draft-v1"
                                         << "shorter"
                                         << "cancel"
                                         << "";
        QTest::newRow("Escape: nothing") << "strategy-draft-v2"
                                         << "shorter"
                                         << "escape"
                                         << "";
    }

    void tweakSendsTheTrimmedNoteOrNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, close);
        QFETCH(QString, instructions);
        Setup setup;
        setup.kind = kind;
        setup.payload = kind.endsWith(u'2') ? v2Payload() : v1Payload();
        StrategyDraftCardMessage* item = open(setup);
        TextActionButton* tweak = nullptr;
        if (StrategyDraftV2Sheet* sheet = item->sheet()) {
            QTest::keyClicks(sheet->nameField()->editor(), QStringLiteral(" edited"));
            tweak = sheet->tweakButton();
        } else {
            tweak = item->ratificationCard()->tweakButton();
        }
        QTest::mouseClick(tweak, Qt::LeftButton);
        ElegantDialogSurface* surface = openDialog(m_host.get());
        QVERIFY(surface);
        auto* field =
            surface->findChild<ElegantTextField*>(QStringLiteral("strategyDraftRefineNote"));
        QVERIFY(field);
        QCOMPARE(field->hintText(),
                 QStringLiteral("e.g. drop the LinkedIn watch, add a daily news roll-up"));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), field->editor(), 1000);
        QTest::keyClicks(field->editor(), typed);
        // The dialog is up but nothing is in flight.
        QVERIFY(!item->isBusy());
        if (close == QLatin1String("send")) {
            QTest::mouseClick(surface->findChild<QWidget*>(QStringLiteral("dialogConfirm")),
                              Qt::LeftButton);
        } else if (close == QLatin1String("cancel")) {
            QTest::mouseClick(surface->findChild<QWidget*>(QStringLiteral("dialogCancel")),
                              Qt::LeftButton);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        if (instructions.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(!m_host->findChild<ElegantDialogSurface*>(), 2000);
            QVERIFY(!item->isBusy());
            QCOMPARE(m_env.fake().count("POST", kStrategyDraftCardMessageRespond), 0);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_env.fake().count("POST", kStrategyDraftCardMessageRespond), 1,
                                  3000);
        const Json answer = m_env.turnBody();
        QCOMPARE(QString::fromStdString(answer.at("command").get<std::string>()),
                 QStringLiteral("HITL_ACTION::REJECT"));
        QCOMPARE(dump(answer.at("resumeEvent")),
                 QStringLiteral(
                     R"({"kind":"refine-proposal-v1","proposalId":"int-1","instructions":"%1"})")
                     .arg(instructions));
        QCOMPARE(m_env.fake().count("POST", kCommit), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!item->isBusy(), 3000);
    }

private:
    StrategyDraftCardMessage* open(const Setup& setup)
    {
        const Json json = messageJson(setup);
        m_env.openConversation(Json::array({json}));
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        auto* item = new StrategyDraftCardMessage(m_env.chat->messages().first(), m_env.chat.get());
        column->addWidget(item);
        column->addStretch(1);
        m_host.reset(openOverlayWindow(page, QSize(640, 900)));
        return item;
    }

    Env m_env;
    std::unique_ptr<OverlayHost> m_host;
};

KELD_TEST(TestStrategyDraftCardMessage);
#include "tst_strategy_draft_card_message.moc"
