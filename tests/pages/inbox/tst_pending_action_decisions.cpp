#include "support/overlay_window.h"
#include "support/replies_read.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "services/tst_dio_client_support.h"

#include "pages/inbox/pending_action_detail_page.h"
#include "state/pending_action_detail_controller.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"
#include "utils/clock.h"
#include "utils/timestamp.h"
#include "widgets/pending_action/decision_draft_detail.h"

#include <QTest>

#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kDecisionsLoadPath = QStringLiteral("/broadcast/pending-actions/x");
const QString kDecisionsSummaryPath = QStringLiteral("/pending-actions/x/recipients-summary");
const QString kDecisionsApproveAllPath = QStringLiteral("/pending-actions/x/approve-all");

FakeService::Reply decisionsRecordReply(const ordered_json& record)
{
    return FakeService::Reply::json({{"status", "success"}, {"data", record}});
}

ordered_json decisionsRecipientsRecord(int count, const std::string& status = "PENDING")
{
    ordered_json recipients = ordered_json::array();
    for (int i = 0; i < count; ++i) {
        recipients.push_back({{"subjectId", "s" + std::to_string(i)},
                              {"name", "Person " + std::to_string(i)},
                              {"channel", i % 2 ? "whatsapp" : "email"},
                              {"message", "Hello there"}});
    }
    return {{"id", "x"},
            {"actionType", "BROADCAST_POST"},
            {"status", status},
            {"payload", {{"recipients", recipients}}}};
}

ordered_json decisionsDraftRecord(const ordered_json& payload,
                                  const std::string& status = "PENDING")
{
    return {{"id", "x"},
            {"actionType", "DECISION_DRAFT"},
            {"status", status},
            {"payload", payload},
            {"decisionLabels", {{"d-1", "Chase late invoices"}}}};
}

template <class T> T* decisionsNamed(const QWidget* root, const char* name)
{
    return root ? root->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

QString decisionsDumped(const ordered_json& value)
{
    return QString::fromStdString(value.dump());
}

} // namespace

class TestPendingActionDecisions final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
        m_pushed.clear();
    }

    void cleanup()
    {
        m_host.reset();
        m_fixture.tearDown();
    }

    void twentyRecipientsSendWithTheSilentSummaryHash()
    {
        m_fixture.fake().on("GET", kDecisionsLoadPath,
                            decisionsRecordReply(decisionsRecipientsRecord(20)));
        m_fixture.fake().on("GET", kDecisionsSummaryPath,
                            FakeService::Reply::json({{"data", {{"recipientsHash", "h20"}}}}));
        m_fixture.fake().on("POST", kDecisionsApproveAllPath,
                            FakeService::Reply::json({{"ok", true}}));
        PendingActionDetailPage* page = open();
        PrimaryButton* approveAll = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (approveAll = decisionsNamed<PrimaryButton>(page, "recipientsApproveAll")), 3000);
        QCOMPARE(decisionsNamed<StyledTextLabel>(page, "recipientsCountLine")->text(),
                 QStringLiteral("20 recipients · 0 already approved"));
        QTest::mouseClick(approveAll, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.fake().count("POST", kDecisionsApproveAllPath), 1,
                                  3000);
        QVERIFY(!m_host->findChild<QWidget*>(QStringLiteral("dialogConfirm")));
        QCOMPARE(decisionsDumped(
                     m_fixture.fake().requestsTo("POST", kDecisionsApproveAllPath).first().json()),
                 QStringLiteral(R"({"recipientsHash":"h20"})"));
        QTRY_VERIFY_WITH_TIMEOUT(shownToastTitles().contains(QStringLiteral("Sent to everyone")),
                                 2000);
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.fake().count("GET", kDecisionsLoadPath), 2, 2000);
    }

    void aFailedSilentSummarySendsNothing()
    {
        m_fixture.fake().on("GET", kDecisionsLoadPath,
                            decisionsRecordReply(decisionsRecipientsRecord(3)));
        m_fixture.fake().on("GET", kDecisionsSummaryPath,
                            FakeService::Reply::json({{"message", "x"}}, 500));
        PendingActionDetailPage* page = open();
        PrimaryButton* approveAll = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (approveAll = decisionsNamed<PrimaryButton>(page, "recipientsApproveAll")), 3000);
        QTest::mouseClick(approveAll, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            shownToastTitles().contains(QStringLiteral("Could not load the recipient summary")),
            3000);
        QCOMPARE(m_fixture.fake().count("POST", kDecisionsApproveAllPath), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!page->controller().isProcessing(), 1000);
    }

    void twentyOneRecipientsAskFirst_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("loads");
        QTest::newRow("sent") << 200 << "Sent to everyone" << 2;
        QTest::newRow("409: warning and a reload")
            << 409 << "Recipients updated — review again" << 2;
        QTest::newRow("other failure: no reload") << 500 << "Could not approve all" << 1;
    }

    void twentyOneRecipientsAskFirst()
    {
        QFETCH(int, status);
        QFETCH(QString, toast);
        QFETCH(int, loads);
        m_fixture.fake().on("GET", kDecisionsLoadPath,
                            decisionsRecordReply(decisionsRecipientsRecord(21)));
        m_fixture.fake().on(
            "GET", kDecisionsSummaryPath,
            FakeService::Reply::json({{"status", "success"},
                                      {"data",
                                       {{"recipientsHash", "h21"},
                                        {"channelMix", {{"email", 11}, {"whatsapp", 10}}},
                                        {"totalCount", 21}}}}));
        m_fixture.fake().on("POST", kDecisionsApproveAllPath,
                            FakeService::Reply::json({{"message", "changed"}}, status));
        PendingActionDetailPage* page = open();
        PrimaryButton* approveAll = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (approveAll = decisionsNamed<PrimaryButton>(page, "recipientsApproveAll")), 3000);
        QTest::mouseClick(approveAll, Qt::LeftButton);
        QWidget* confirm = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (confirm = m_host->findChild<QWidget*>(QStringLiteral("dialogConfirm"))), 3000);
        QStringList texts;
        for (auto* label : m_host->findChildren<StyledTextLabel*>()) {
            texts.append(label->text());
        }
        QVERIFY(texts.contains(QStringLiteral("Send to all of them?")));
        QVERIFY(texts.contains(
            QStringLiteral("I'm about to send to 21 recipients. Once approved, it goes out.")));
        QVERIFY(texts.contains(QStringLiteral("11 EMAIL · 10 WHATSAPP")));
        QCOMPARE(m_fixture.fake().count("POST", kDecisionsApproveAllPath), 0);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.fake().count("POST", kDecisionsApproveAllPath), 1,
                                  3000);
        QCOMPARE(decisionsDumped(
                     m_fixture.fake().requestsTo("POST", kDecisionsApproveAllPath).first().json()),
                 QStringLiteral(R"({"recipientsHash":"h21"})"));
        QTRY_VERIFY_WITH_TIMEOUT(shownToastTitles().contains(toast), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.fake().count("GET", kDecisionsLoadPath), loads, 2000);
        QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
        QCOMPARE(m_fixture.fake().count("GET", kDecisionsLoadPath), loads);
    }

    void approveSelectedSendsOnlyRecipientsStillListed()
    {
        ordered_json shorter = decisionsRecipientsRecord(2);
        m_fixture.fake().on("GET", kDecisionsLoadPath,
                            QList<FakeService::Reply>{
                                decisionsRecordReply(decisionsRecipientsRecord(3)),
                                decisionsRecordReply(shorter), decisionsRecordReply(shorter)});
        m_fixture.fake().on("POST", QStringLiteral("/pending-actions/x/approve-recipients"),
                            FakeService::Reply::json({{"ok", true}}));
        PendingActionDetailPage* page = open();
        QTRY_VERIFY_WITH_TIMEOUT(decisionsNamed<ElegantCard>(page, "recipientRow:s2"), 3000);
        page->controller().toggleRecipient({{"subjectId", "s2"}});
        page->controller().toggleRecipient({{"subjectId", "s0"}});
        QTRY_COMPARE_WITH_TIMEOUT(
            decisionsNamed<CleanButton>(page, "recipientsApproveSelected")->text(),
            QStringLiteral("Approve selected (2)"), 2000);
        // The list changes: only s0 is still there.
        TestAwait::awaitTask(page->controller().load());
        QTRY_COMPARE_WITH_TIMEOUT(
            decisionsNamed<CleanButton>(page, "recipientsApproveSelected")->text(),
            QStringLiteral("Approve selected (1)"), 2000);
        QTest::mouseClick(decisionsNamed<CleanButton>(page, "recipientsApproveSelected"),
                          Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(
            m_fixture.fake().count("POST", QStringLiteral("/pending-actions/x/approve-recipients")),
            1, 3000);
        QCOMPARE(
            decisionsDumped(
                m_fixture.fake()
                    .requestsTo("POST", QStringLiteral("/pending-actions/x/approve-recipients"))
                    .first()
                    .json()),
            QStringLiteral(R"({"recipientIds":["s0"]})"));
        QTRY_VERIFY_WITH_TIMEOUT(page->controller().selectedRecipientIds().isEmpty(), 2000);
    }

    void aChannelClickComposesAndReloadsOnce()
    {
        m_fixture.fake().on(
            "GET", kDecisionsLoadPath,
            decisionsRecordReply(decisionsDraftRecord(
                {{"phase", "options"},
                 {"situation", "Invoice 14 is 30 days late."},
                 {"options",
                  {{{"channel", "email"}, {"label", "Email"}, {"artifactKind", "email"}},
                   {{"channel", "voice"}, {"label", "Call"}}}},
                 {"decisionId", "d-1"}})));
        m_fixture.fake().on(
            "POST", QStringLiteral("/pending-actions/x/compose"),
            FakeService::Reply::json(
                {{"status", "success"}, {"data", {{"payload", {{"phase", "drafted"}}}}}}));
        PendingActionDetailPage* page = open();
        CleanButton* email = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((email = channelButton(page, "Email")), 3000);
        QTest::mouseClick(email, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(
            m_fixture.fake().count("POST", QStringLiteral("/pending-actions/x/compose")), 1, 3000);
        QCOMPARE(
            decisionsDumped(m_fixture.fake()
                                .requestsTo("POST", QStringLiteral("/pending-actions/x/compose"))
                                .first()
                                .json()),
            QStringLiteral(R"({"channel":"email"})"));
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.fake().count("GET", kDecisionsLoadPath), 2, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->decisionDraftDetail()->isBusy(), 2000);
        QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
        QCOMPARE(m_fixture.fake().count("GET", kDecisionsLoadPath), 2);
        QCOMPARE(m_fixture.fake().count("POST", QStringLiteral("/pending-actions/x/compose")), 1);
    }

    // The drafted card's chips: the channel in capitals, and the kind only when it says more.
    void draftedChipsNameTheChannelOnce_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("kind is the channel") << "email"
                                             << "email" << QStringList{"EMAIL"};
        QTest::newRow("kind is the channel in capitals") << "email"
                                                         << "EMAIL" << QStringList{"EMAIL"};
        QTest::newRow("another kind") << "whatsapp"
                                      << "template" << QStringList{"WHATSAPP", "template"};
        QTest::newRow("kind alone") << ""
                                    << "email" << QStringList{"email"};
    }
    void draftedChipsNameTheChannelOnce()
    {
        QFETCH(QString, channel);
        QFETCH(QString, kind);
        QFETCH(QStringList, chips);
        m_fixture.fake().on("GET", kDecisionsLoadPath,
                            decisionsRecordReply(decisionsDraftRecord(
                                {{"phase", "drafted"},
                                 {"channel", channel.toStdString()},
                                 {"artifactKind", kind.toStdString()},
                                 {"draftBody", "Hello Tom, a reminder about invoice 14."},
                                 {"decisionId", "d-1"}})));
        PendingActionDetailPage* page = open();
        QWidget* drafted = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((drafted = page->findChild<QWidget*>(u"decisionDraftDrafted"_s)),
                                 3000);
        QStringList shown;
        for (const ElegantToneChip* c : drafted->findChildren<ElegantToneChip*>()) {
            shown.append(c->label());
        }
        QCOMPARE(shown, chips);
    }

    void approveWaitsForTheAmbiguityAndSendsTheChoice()
    {
        ordered_json payload = {
            {"phase", "drafted"},
            {"channel", "email"},
            {"draftBody", "Hi Ana, a reminder about invoice 14."},
            {"ambiguity", {{"question", "Which address?"}, {"options", {"work", "home"}}}}};
        m_fixture.fake().on("GET", kDecisionsLoadPath,
                            decisionsRecordReply(decisionsDraftRecord(payload)));
        m_fixture.fake().on("POST", QStringLiteral("/pending-actions/x/approve"),
                            FakeService::Reply::json({{"ok", true}}));
        PendingActionDetailPage* page = open();
        PrimaryButton* approve = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (approve = decisionsNamed<PrimaryButton>(page, "decisionDraftApprove")), 3000);
        QVERIFY(!approve->isEnabled());
        CleanButton* home = nullptr;
        for (auto* button :
             page->findChildren<CleanButton*>(QStringLiteral("decisionDraftChoice"))) {
            if (button->text() == QLatin1String("home")) {
                home = button;
            }
        }
        QVERIFY(home);
        QTest::mouseClick(home, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            (approve = decisionsNamed<PrimaryButton>(page, "decisionDraftApprove")) &&
                approve->isEnabled(),
            2000);
        QTest::mouseClick(approve, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(
            m_fixture.fake().count("POST", QStringLiteral("/pending-actions/x/approve")), 1, 3000);
        QCOMPARE(
            decisionsDumped(m_fixture.fake()
                                .requestsTo("POST", QStringLiteral("/pending-actions/x/approve"))
                                .first()
                                .json()),
            QStringLiteral(R"({"chosenChannel":"home"})"));
        QTRY_VERIFY_WITH_TIMEOUT(shownToastTitles().contains(QStringLiteral("Approved")), 2000);
        // The reload no longer offers the choice: it no longer counts.
        payload["ambiguity"]["options"] = {"work"};
        m_fixture.fake().on("GET", kDecisionsLoadPath,
                            decisionsRecordReply(decisionsDraftRecord(payload)));
        TestAwait::awaitTask(page->controller().load());
        QTRY_VERIFY_WITH_TIMEOUT(
            (approve = decisionsNamed<PrimaryButton>(page, "decisionDraftApprove")) &&
                !approve->isEnabled(),
            2000);
    }

    void aCallDialingForElevenMinutesIsUnheardOf()
    {
        const QString dispatched =
            Timestamp::fromMicrosSinceEpoch(Clock::nowMicros() - 11LL * 60 * 1000000, true)
                .toIso8601();
        m_fixture.fake().on(
            "GET", kDecisionsLoadPath,
            decisionsRecordReply(decisionsDraftRecord(
                {{"phase", "drafted"},
                 {"channel", "voice"},
                 {"draftBody", "Call script"},
                 {"call", {{"status", "dialing"}, {"dispatchedAt", dispatched.toStdString()}}}})));
        PendingActionDetailPage* page = open();
        QTRY_VERIFY_WITH_TIMEOUT(decisionsNamed<StyledTextLabel>(page, "callOutcomeBody"), 3000);
        QCOMPARE(decisionsNamed<StyledTextLabel>(page, "callOutcomeBody")->text(),
                 QStringLiteral("We have not heard back about this call."));
        QCOMPARE(decisionsNamed<StyledTextLabel>(page, "callOutcomeTitle")->text(),
                 QStringLiteral("HOW THE CALL WENT"));
    }

    void anExpiredDraftIsReadOnly()
    {
        m_fixture.fake().on(
            "GET", kDecisionsLoadPath,
            decisionsRecordReply(decisionsDraftRecord(
                {{"phase", "options"}, {"options", {{{"channel", "email"}, {"label", "Email"}}}}},
                "EXPIRED")));
        PendingActionDetailPage* page = open();
        CleanButton* email = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((email = channelButton(page, "Email")), 3000);
        QVERIFY(!email->isEnabled());
        QVERIFY(!decisionsNamed<QWidget>(page, "decisionDraftDecline"));
        QVERIFY(decisionsNamed<QWidget>(page, "pendingActionProcessedText"));
    }

private:
    static CleanButton* channelButton(const QWidget* page, const char* label)
    {
        for (auto* button :
             page->findChildren<CleanButton*>(QStringLiteral("decisionDraftChannel"))) {
            if (button->text() == QLatin1String(label)) {
                return button;
            }
        }
        return nullptr;
    }

    PendingActionDetailPage* open()
    {
        PendingActionDetailPage::Environment env;
        env.push = [this](const QString& location) { m_pushed.append(location); };
        env.openExternal = [](const QUrl&) { return true; };
        env.copyToClipboard = [](const QString&) {};
        env.session = [] {
            return std::optional<SessionContext>(
                SessionContext::fromJson({{"userId", "u-1"}, {"hasOwnWorkspace", true}}));
        };
        env.documentsFolder = [] { return QString(); };
        auto* page = new PendingActionDetailPage(
            QStringLiteral("x"), QStringLiteral("/pending-action/x"), std::move(env));
        m_host.reset(openOverlayWindow(page, QSize(1100, 900)));
        return page;
    }

    DioTestSupport::Fixture m_fixture;
    std::unique_ptr<OverlayHost> m_host;
    QStringList m_pushed;
};

KELD_TEST(TestPendingActionDecisions);
#include "tst_pending_action_decisions.moc"
