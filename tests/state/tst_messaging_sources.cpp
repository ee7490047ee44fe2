#include "support/test_registry.h"

#include "services/client_waits.h"
#include "services/tst_dio_client_support.h"

#include "services/rest/pending_actions/pending_actions_for_thread_service.h"
#include "state/conversation_data_source.h"
#include "state/email_inbox_controller.h"
#include "state/messaging_inbox_controller.h"
#include "state/messaging_thread_conversation_data_source.h"
#include "utils/async_errors.h"
#include "utils/clock.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace MessagingSourcesTest {

const QString kThreadPath = QStringLiteral("/social-messaging/conversations/t1/messages");
const QString kWhatsAppThreadPath =
    QStringLiteral("/whatsapp/messaging/conversations/15550001/messages");
const QString kDraftsPath = QStringLiteral("/pending-actions");

// Newest first, as the platforms send them.
// The service's envelope around the page of messages.
ordered_json messagesReply(const ordered_json& messages)
{
    return {{"success", true}, {"data", {{"data", messages}}}};
}

ordered_json message(const std::string& id, const std::string& text, const std::string& from,
                     const std::string& when)
{
    ordered_json m{{"id", id}, {"created_time", when}};
    if (!text.empty()) {
        m["message"] = text;
    }
    if (!from.empty()) {
        m["from"] = {{"id", from}, {"name", from == "page-1" ? "Page" : "Ana"}};
    }
    return m;
}

ordered_json draftsReply(const ordered_json& items)
{
    return {{"status", "success"}, {"data", {{"items", items}}}};
}

ordered_json draft(const std::string& id, const std::string& status, const std::string& when)
{
    return {{"id", id},
            {"status", status},
            {"createdAt", when},
            {"payload", {{"draftText", "On our way"}, {"platform", "FACEBOOK"}}}};
}

ordered_json accountsReply(const ordered_json& accounts)
{
    return {{"data", {{"accounts", accounts}}}};
}

// The service answers each category with its own accounts: the WhatsApp numbers under
// "WHATSAPP", every other account under "SOCIAL".
FakeService::Handler accountsByCategory(const ordered_json& accounts)
{
    return [accounts](const FakeService::RecordedRequest& request) {
        const bool whatsapp =
            request.query.queryItemValue(QStringLiteral("category")) == QStringLiteral("WHATSAPP");
        ordered_json kept = ordered_json::array();
        for (const ordered_json& account : accounts) {
            if ((account.value("platform", std::string()) == "WHATSAPP") == whatsapp) {
                kept.push_back(account);
            }
        }
        return FakeService::Reply::json(accountsReply(kept));
    };
}

ordered_json conversationsReply(const std::string& id, const std::string& updated)
{
    // The service's envelope around the page of conversations (the WhatsApp list reads it too).
    return {{"success", true},
            {"data", {{"data", ordered_json::array({{{"id", id}, {"updated_time", updated}}})}}}};
}

} // namespace MessagingSourcesTest

class TestMessagingSources final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_now = QDateTime(QDate(2026, 12, 17), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch() * 1000;
        Clock::setOverride([this] { return m_now; });
    }
    void cleanup()
    {
        Clock::setOverride({});
        m_fixture.tearDown();
    }

    void messageSortsBeforeACellOnEqualTimes();
    void threadMessagesAreMappedForTheView();
    void draftsBecomeCellsDimmedOnlyWhilePending();
    void aLocalReplyShowsAtOnceAndTheServiceCopyReplacesIt();
    void onlyTheNewestOverlappingLoadIsApplied();
    void aFailedRefreshKeepsTheMessagesWithoutAnError();
    void inboxKeepsEachAccountForSixtySeconds();
    void inboxDropsASupersededLoad();
    void inboxSkipsInstagramWithoutALinkedPage();
    void unsupportedSelectionShowsComingSoonWithoutARequest();
    void inboxAccountOptionsAndRemovalOnDeselect();
    void mailProviderFilterFollowsTheSelection_data();
    void mailProviderFilterFollowsTheSelection();
    void showOlderSendsTheCursorAndAReloadDropsIt();
    void mailTimesReadInWholeUnits_data();
    void mailTimesReadInWholeUnits();

private:
    std::unique_ptr<PendingActionsForThreadService> drafts(const ordered_json& items)
    {
        m_fixture.fake().on("GET", MessagingSourcesTest::kDraftsPath,
                            FakeService::Reply::json(MessagingSourcesTest::draftsReply(items)));
        return std::make_unique<PendingActionsForThreadService>(
            QStringLiteral("FACEBOOK-MESSENGER"), QStringLiteral("t1"));
    }

    DioTestSupport::Fixture m_fixture;
    qint64 m_now = 0;
};

void TestMessagingSources::messageSortsBeforeACellOnEqualTimes()
{
    const QDateTime t(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC);
    QList<ConversationMessage> messages{{QStringLiteral("m0"), t.addSecs(-60), {}, {}, {}},
                                        {QStringLiteral("m1"), t, {}, {}, {}},
                                        {QStringLiteral("m2"), t.addSecs(60), {}, {}, {}}};
    QList<HitlInterruptCell> cells{{QStringLiteral("c0"), t, {}},
                                   {QStringLiteral("c1"), t.addSecs(-120), {}}};
    const QList<TranscriptEntry> entries = interleaveTranscript(messages, cells);
    QStringList order;
    for (const TranscriptEntry& entry : entries) {
        order << (entry.isCell() ? cells.at(entry.cellIndex).id
                                 : messages.at(entry.messageIndex).id);
    }
    QCOMPARE(order, (QStringList{"c1", "m0", "m1", "c0", "m2"}));
    // Cells alone still make rows.
    QCOMPARE(interleaveTranscript({}, cells).size(), 2);
}

void TestMessagingSources::threadMessagesAreMappedForTheView()
{
    using namespace MessagingSourcesTest;
    m_fixture.fake().on("GET", kThreadPath,
                        FakeService::Reply::json(messagesReply(ordered_json::array(
                            {message("m3", "", "ana-1", "2026-12-17T08:03:00+0000"),
                             {{"id", "m2"},
                              {"created_time", "2026-12-17T08:02:00+0000"},
                              {"unsupported", true},
                              {"from", {{"id", "ana-1"}, {"name", "Ana"}}}},
                             message("m1", "Hi there", "page-1", "2026-12-17T08:01:00+0000"),
                             message("m0", "Hello", "", "bad time")}))));
    auto pending = drafts(ordered_json::array());
    MessagingThreadConversationDataSource source(QStringLiteral("t1"), std::nullopt,
                                                 QStringLiteral("page-1"), pending.get(),
                                                 QStringLiteral("facebook"));
    AsyncErrors::detach(source.initialLoad());
    QVERIFY(source.isInitialLoading());
    QTRY_VERIFY(source.isLoaded());
    const QList<ConversationMessage> items = source.messages();
    QCOMPARE(items.size(), 4);
    // Oldest first.
    QCOMPARE(items.at(0).id, QStringLiteral("m0"));
    QCOMPARE(items.at(0).text, QStringLiteral("Hello"));
    QCOMPARE(items.at(0).metadata.json().dump(), std::string(R"({"outgoing":false})"));
    QCOMPARE(items.at(1).metadata.json().dump(),
             std::string(R"({"fromId":"page-1","fromName":"Page","outgoing":true})"));
    QCOMPARE(items.at(2).text, QString());
    QCOMPARE(items.at(2).metadata.json().value("unsupported", false), true);
    QCOMPARE(items.at(3).text, QStringLiteral("[Attachment]"));
    const auto request = m_fixture.fake().requestsTo("GET", kThreadPath).first();
    QCOMPARE(request.query.queryItemValue(QStringLiteral("pageId")), QStringLiteral("page-1"));
    QCOMPARE(request.query.queryItemValue(QStringLiteral("platform")), QStringLiteral("facebook"));

    // WhatsApp threads ask the WhatsApp service; "self" is the user's side.
    m_fixture.fake().on("GET", kWhatsAppThreadPath,
                        FakeService::Reply::json(messagesReply(ordered_json::array(
                            {message("w1", "Sure", "self", "2026-12-17T08:01:00Z")}))));
    MessagingThreadConversationDataSource whatsapp(QStringLiteral("15550001"), std::nullopt,
                                                   QStringLiteral("self"), pending.get(),
                                                   QStringLiteral("whatsapp"));
    AsyncErrors::detach(whatsapp.refresh());
    QTRY_VERIFY(whatsapp.isLoaded());
    QCOMPARE(whatsapp.messages().first().metadata.json().value("outgoing", false), true);
}

void TestMessagingSources::draftsBecomeCellsDimmedOnlyWhilePending()
{
    using namespace MessagingSourcesTest;
    auto pending = drafts(ordered_json::array({draft("d1", "PENDING", "2026-12-17T08:00:00Z"),
                                               draft("d2", "APPROVED", "2026-12-17T08:01:00Z"),
                                               draft("d3", "SUPERSEDED", "2026-12-17T08:02:00Z")}));
    MessagingThreadConversationDataSource source(QStringLiteral("t1"), std::nullopt,
                                                 QStringLiteral("page-1"), pending.get(),
                                                 QStringLiteral("facebook"));
    QSignalSpy changed(&source, &ConversationDataSource::changed);
    AsyncErrors::detach(pending->refresh());
    QTRY_COMPARE(source.hitlCells().size(), 3);
    QVERIFY(changed.size() >= 1);
    for (const HitlInterruptCell& cell : source.hitlCells()) {
        QVERIFY2(cell.metadata.snapshot, "every cell carries its draft");
    }
    const auto dimmed = [&source] {
        QList<bool> flags;
        for (const HitlInterruptCell& cell : source.hitlCells()) {
            flags << cell.metadata.dimmed;
        }
        return flags;
    };
    QCOMPARE(dimmed(), (QList<bool>{false, false, false}));
    const int before = int(changed.size());
    source.setDimPendingDrafts(true);
    QCOMPARE(dimmed(), (QList<bool>{true, false, false}));
    source.setDimPendingDrafts(true);
    QCOMPARE(int(changed.size()), before + 1);
    source.setDimPendingDrafts(false);
    QCOMPARE(dimmed(), (QList<bool>{false, false, false}));
}

void TestMessagingSources::aLocalReplyShowsAtOnceAndTheServiceCopyReplacesIt()
{
    using namespace MessagingSourcesTest;
    m_fixture.fake().on("GET", kThreadPath,
                        FakeService::Reply::json(messagesReply(ordered_json::array(
                            {message("m1", "Hi", "ana-1", "2026-12-17T08:01:00Z")}))));
    auto pending = drafts(ordered_json::array());
    MessagingThreadConversationDataSource source(QStringLiteral("t1"), std::nullopt,
                                                 QStringLiteral("page-1"), pending.get(),
                                                 QStringLiteral("facebook"));
    AsyncErrors::detach(source.refresh());
    QTRY_VERIFY(source.isLoaded());
    // Every reader of one state shares one conversion; a change makes a new one.
    const ConversationMessageList loaded = source.messageList();
    QVERIFY(source.messageList().sharesWith(loaded));
    source.appendOptimisticOutgoing(QStringLiteral("Thanks!"));
    const ConversationMessageList appended = source.messageList();
    QVERIFY(!appended.sharesWith(loaded));
    QVERIFY(source.messageList().sharesWith(appended));
    QCOMPARE(appended.size(), 2);
    QList<ConversationMessage> items = source.messages();
    QCOMPARE(items.size(), 2);
    QVERIFY(MessagingThreadConversationDataSource::isLocalId(items.last().id));
    QCOMPARE(items.last().id, QStringLiteral("local_") + QString::number(m_now / 1000));
    QCOMPARE(items.last().text, QStringLiteral("Thanks!"));
    QCOMPARE(items.last().metadata.json().value("outgoing", false), true);
    QCOMPARE(items.last().metadata.json().value("fromName", std::string()), std::string("You"));

    m_fixture.fake().on("GET", kThreadPath,
                        FakeService::Reply::json(messagesReply(ordered_json::array(
                            {message("m2", "Thanks!", "page-1", "2026-12-17T08:02:00Z"),
                             message("m1", "Hi", "ana-1", "2026-12-17T08:01:00Z")}))));
    AsyncErrors::detach(source.refresh());
    QTRY_COMPARE(source.messages().last().id, QStringLiteral("m2"));
    QCOMPARE(source.messages().size(), 2);
}

void TestMessagingSources::onlyTheNewestOverlappingLoadIsApplied()
{
    using namespace MessagingSourcesTest;
    auto pending = drafts(ordered_json::array());
    m_fixture.fake().on(
        "GET", kThreadPath,
        QList<FakeService::Reply>{
            FakeService::Reply::json(messagesReply(ordered_json::array({message(
                                         "old", "stale", "ana-1", "2026-12-17T08:00:00Z")})))
                .withDelay(400ms),
            FakeService::Reply::json(messagesReply(
                ordered_json::array({message("new", "fresh", "ana-1", "2026-12-17T08:05:00Z")})))});
    MessagingThreadConversationDataSource source(QStringLiteral("t1"), std::nullopt,
                                                 QStringLiteral("page-1"), pending.get(),
                                                 QStringLiteral("facebook"));
    ClientWaits::FinishedReplies finished;
    AsyncErrors::detach(source.refresh());
    QTRY_COMPARE(m_fixture.fake().count("GET", kThreadPath), 1);
    AsyncErrors::detach(source.refresh());
    QTRY_VERIFY(source.isLoaded());
    QCOMPARE(source.messages().first().id, QStringLiteral("new"));
    // The slow first answer arrives later and changes nothing.
    QVERIFY(finished.waitFor(kThreadPath, 2));
    QCOMPARE(source.messages().size(), 1);
    QCOMPARE(source.messages().first().id, QStringLiteral("new"));
    QVERIFY(!source.isLoading());
}

void TestMessagingSources::aFailedRefreshKeepsTheMessagesWithoutAnError()
{
    using namespace MessagingSourcesTest;
    auto pending = drafts(ordered_json::array());
    m_fixture.fake().on("GET", kThreadPath, FakeService::Reply::json({{"error", "down"}}, 500));
    MessagingThreadConversationDataSource source(QStringLiteral("t1"), std::nullopt,
                                                 QStringLiteral("page-1"), pending.get(),
                                                 QStringLiteral("facebook"));
    AsyncErrors::detach(source.refresh());
    QTRY_VERIFY(!source.isLoading());
    QCOMPARE(source.errorMessage(),
             std::optional<QString>(QStringLiteral("Failed to load messages")));
    QVERIFY(!source.isInitialLoading());
    m_fixture.fake().on("GET", kThreadPath,
                        FakeService::Reply::json(messagesReply(ordered_json::array(
                            {message("m1", "Hi", "ana-1", "2026-12-17T08:01:00Z")}))));
    AsyncErrors::detach(source.refresh());
    QTRY_VERIFY(source.isLoaded());
    m_fixture.fake().on("GET", kThreadPath,
                        FakeService::Reply::bytes("{cut", 200, "application/json"));
    AsyncErrors::detach(source.refresh());
    QTRY_VERIFY(!source.isLoading());
    QCOMPARE(source.messages().size(), 1);
    QCOMPARE(source.errorMessage(), std::nullopt);
}

void TestMessagingSources::inboxKeepsEachAccountForSixtySeconds()
{
    using namespace MessagingSourcesTest;
    m_fixture.fake().on("GET", QStringLiteral("/sm-accounts/*"),
                        accountsByCategory(ordered_json::array({{{"id", "a1"},
                                                                 {"platform", "FACEBOOK"},
                                                                 {"platformUserId", "page-1"},
                                                                 {"displayName", "Shop"}}})));
    m_fixture.fake().on("GET", QStringLiteral("/social-messaging/conversations"),
                        FakeService::Reply::json(conversationsReply("c1", "2026-12-17T08:00:00Z")));
    m_fixture.fake().on("GET", QStringLiteral("/whatsapp/messaging/conversations"),
                        FakeService::Reply::json(conversationsReply("w1", "2026-12-17T07:00:00Z")));
    MessagingInboxController inbox;
    AsyncErrors::detach(inbox.loadAccounts());
    QTRY_COMPARE(inbox.conversations().size(), 2);
    QCOMPARE(inbox.conversations().first().id, QStringLiteral("c1"));
    QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/social-messaging/conversations")), 1);

    inbox.togglePlatform(QStringLiteral("FACEBOOK"));
    QTRY_COMPARE(inbox.conversations().size(), 1);
    inbox.togglePlatform(QStringLiteral("FACEBOOK"));
    QTRY_COMPARE(inbox.conversations().size(), 2);
    m_now += 59 * 1000 * 1000;
    inbox.togglePlatform(QStringLiteral("FACEBOOK"));
    QTRY_COMPARE(inbox.conversations().size(), 1);
    QVERIFY(ClientWaits::roundTrip(m_fixture.fake()));
    // No second request within 60 s.
    QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/social-messaging/conversations")), 1);
    QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/whatsapp/messaging/conversations")), 1);
    m_now += 2 * 1000 * 1000;
    inbox.togglePlatform(QStringLiteral("FACEBOOK"));
    QTRY_COMPARE(m_fixture.fake().count("GET", QStringLiteral("/social-messaging/conversations")),
                 2);
}

void TestMessagingSources::inboxDropsASupersededLoad()
{
    using namespace MessagingSourcesTest;
    m_fixture.fake().on(
        "GET", QStringLiteral("/sm-accounts/*"),
        accountsByCategory(ordered_json::array(
            {{{"id", "a1"}, {"platform", "FACEBOOK"}, {"platformUserId", "page-1"}}})));
    m_fixture.fake().on("GET", QStringLiteral("/social-messaging/conversations"),
                        FakeService::Reply::json(conversationsReply("slow", "2026-12-17T08:00:00Z"))
                            .withDelay(400ms));
    m_fixture.fake().on("GET", QStringLiteral("/whatsapp/messaging/conversations"),
                        FakeService::Reply::json(conversationsReply("w1", "2026-12-17T07:00:00Z")));
    ClientWaits::FinishedReplies finished;
    MessagingInboxController inbox;
    AsyncErrors::detach(inbox.loadAccounts());
    QTRY_COMPARE(m_fixture.fake().count("GET", QStringLiteral("/social-messaging/conversations")),
                 1);
    // WhatsApp alone, while the Facebook load of the first load is still out.
    inbox.togglePlatform(QStringLiteral("WHATSAPP"));
    QTRY_COMPARE(inbox.conversations().size(), 1);
    // The slow Facebook answer arrives and is dropped.
    QVERIFY(finished.waitFor(QStringLiteral("/social-messaging/conversations"), 1));
    QCOMPARE(inbox.conversations().size(), 1);
    QCOMPARE(inbox.conversations().first().id, QStringLiteral("w1"));
}

void TestMessagingSources::inboxSkipsInstagramWithoutALinkedPage()
{
    using namespace MessagingSourcesTest;
    m_fixture.fake().on("GET", QStringLiteral("/sm-accounts/*"),
                        accountsByCategory(ordered_json::array(
                            {{{"id", "i1"}, {"platform", "INSTAGRAM"}, {"platformUserId", "ig-1"}},
                             {{"id", "i2"},
                              {"platform", "INSTAGRAM"},
                              {"platformUserId", "ig-2"},
                              {"metadata", {{"linkedFacebookPageId", "page-9"}}}},
                             {{"id", "f1"},
                              {"platform", "FACEBOOK"},
                              {"platformUserId", "user-1"},
                              {"metadata", {{"pages", ordered_json::array()}}}}})));
    m_fixture.fake().on("GET", QStringLiteral("/social-messaging/conversations"),
                        FakeService::Reply::json(conversationsReply("c1", "2026-12-17T08:00:00Z")));
    MessagingInboxController inbox;
    inbox.togglePlatform(QStringLiteral("INSTAGRAM"));
    AsyncErrors::detach(inbox.loadAccounts());
    QTRY_VERIFY(!inbox.isLoadingAccounts());
    QTRY_COMPARE(inbox.conversations().size(), 1);
    const auto requests =
        m_fixture.fake().requestsTo("GET", QStringLiteral("/social-messaging/conversations"));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().query.queryItemValue(QStringLiteral("igAccountId")),
             QStringLiteral("ig-2"));
    QCOMPARE(requests.first().query.queryItemValue(QStringLiteral("pageId")),
             QStringLiteral("page-9"));
    // The user's own Facebook account (with "pages") is neither loaded nor offered.
    QCOMPARE(inbox.accounts().size(), 2);
    QCOMPARE(inbox.conversations().first().sourceIgAccountId, std::optional<QString>("ig-2"));
    QCOMPARE(MessagingInboxController::threadLocation(inbox.conversations().first()),
             QStringLiteral(
                 "/messaging/c1?platform=instagram&pageId=page-9&igAccountId=ig-2&name=Unknown"));
}

void TestMessagingSources::unsupportedSelectionShowsComingSoonWithoutARequest()
{
    using namespace MessagingSourcesTest;
    m_fixture.fake().on(
        "GET", QStringLiteral("/sm-accounts/*"),
        accountsByCategory(ordered_json::array(
            {{{"id", "a1"}, {"platform", "FACEBOOK"}, {"platformUserId", "page-1"}}})));
    m_fixture.fake().on("GET", QStringLiteral("/social-messaging/conversations"),
                        FakeService::Reply::json(conversationsReply("c1", "2026-12-17T08:00:00Z")));
    MessagingInboxController inbox;
    inbox.togglePlatform(QStringLiteral("TWITTER"));
    inbox.togglePlatform(QStringLiteral("TELEGRAM"));
    AsyncErrors::detach(inbox.loadAccounts());
    QTRY_VERIFY(!inbox.isLoadingAccounts());
    QVERIFY(ClientWaits::roundTrip(m_fixture.fake()));
    QVERIFY(inbox.isUnsupportedSelected());
    QCOMPARE(inbox.comingSoonText(), QStringLiteral("Twitter and Telegram messaging coming soon"));
    QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/social-messaging/conversations")), 0);
    QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/whatsapp/messaging/conversations")), 0);
    inbox.togglePlatform(QStringLiteral("FACEBOOK"));
    QTRY_COMPARE(inbox.conversations().size(), 1);
    QCOMPARE(inbox.platformPillLabel(), QStringLiteral("3 platforms"));
}

void TestMessagingSources::inboxAccountOptionsAndRemovalOnDeselect()
{
    using namespace MessagingSourcesTest;
    m_fixture.fake().on(
        "GET", QStringLiteral("/sm-accounts/*"),
        accountsByCategory(ordered_json::array(
            {{{"id", "a1"},
              {"platform", "FACEBOOK"},
              {"platformUserId", "page-1"},
              {"displayName", "Shop"}},
             {{"id", "w1"},
              {"platform", "WHATSAPP"},
              {"platformUserId", "wa-1"},
              {"metadata",
               {{"phoneNumbers",
                 ordered_json::array({{{"displayPhoneNumber", "+1 555 0100"}},
                                      {{"displayPhoneNumber", "+1 555 0199"}}})}}}}})));
    m_fixture.fake().on("GET", QStringLiteral("/social-messaging/conversations"),
                        FakeService::Reply::json(conversationsReply("c1", "2026-12-17T08:00:00Z")));
    m_fixture.fake().on("GET", QStringLiteral("/whatsapp/messaging/conversations"),
                        FakeService::Reply::json(conversationsReply("w1", "")));
    MessagingInboxController inbox;
    AsyncErrors::detach(inbox.loadAccounts());
    QTRY_COMPARE(inbox.conversations().size(), 2);
    // A missing time sorts last and shows none.
    QCOMPARE(inbox.conversations().last().id, QStringLiteral("w1"));
    QCOMPARE(MessagingInboxController::relativeTime(inbox.conversations().last().updatedTime),
             QString());
    QCOMPARE(MessagingInboxController::relativeTime(inbox.conversations().first().updatedTime),
             QStringLiteral("1h ago"));
    const QList<MessagingAccountOption> options = inbox.accountOptions();
    QCOMPARE(options.size(), 2);
    QCOMPARE(options.at(1).key, QStringLiteral("whatsapp:user"));
    QCOMPARE(options.at(1).label, QStringLiteral("+1 555 0100"));
    inbox.toggleAccount(QStringLiteral("whatsapp:user"));
    inbox.toggleAccount(QStringLiteral("facebook:page-1"));
    QCOMPARE(inbox.accountPillLabel(), QStringLiteral("2 accounts"));
    QCOMPARE(inbox.filteredConversations().size(), 2);
    // Picking a first platform drops the accounts of the others.
    inbox.togglePlatform(QStringLiteral("WHATSAPP"));
    QCOMPARE(inbox.selectedAccounts(), QStringList{QStringLiteral("whatsapp:user")});
    inbox.togglePlatform(QStringLiteral("FACEBOOK"));
    inbox.toggleAccount(QStringLiteral("facebook:page-1"));
    QCOMPARE(inbox.selectedAccounts().size(), 2);
    // Deselecting WhatsApp, with Facebook still selected, drops "whatsapp:user".
    inbox.togglePlatform(QStringLiteral("WHATSAPP"));
    QCOMPARE(inbox.selectedAccounts(), QStringList{QStringLiteral("facebook:page-1")});
    QCOMPARE(inbox.accountPillLabel(), QStringLiteral("Shop"));
    QTRY_COMPARE(inbox.filteredConversations().size(), 1);
}

void TestMessagingSources::mailProviderFilterFollowsTheSelection_data()
{
    QTest::addColumn<QStringList>("accounts");
    QTest::addColumn<QString>("provider");
    QTest::newRow("none") << QStringList{} << QString();
    QTest::newRow("gmail") << QStringList{"GMAIL"} << QStringLiteral("google_workspace");
    QTest::newRow("outlook") << QStringList{"OUTLOOK"} << QStringLiteral("microsoft");
    QTest::newRow("both send none") << QStringList{"GMAIL", "OUTLOOK"} << QString();
}

void TestMessagingSources::mailProviderFilterFollowsTheSelection()
{
    QFETCH(QStringList, accounts);
    QFETCH(QString, provider);
    m_fixture.fake().on("GET", QStringLiteral("/inbox/threads"),
                        FakeService::Reply::json({{"data", {{"items", ordered_json::array()}}}}));
    EmailInboxController inbox;
    // One toggle after the other's request is out: a newer load aborts the one still running.
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        inbox.toggleAccount(accounts.at(i));
        QTRY_COMPARE(m_fixture.fake().count("GET", QStringLiteral("/inbox/threads")), int(i + 1));
    }
    const int expected = int(accounts.size());
    QTRY_COMPARE(m_fixture.fake().count("GET", QStringLiteral("/inbox/threads")), expected);
    QTRY_VERIFY(!inbox.isLoading() || expected == 0);
    if (expected == 0) {
        AsyncErrors::detach(inbox.load(true));
        QTRY_COMPARE(m_fixture.fake().count("GET", QStringLiteral("/inbox/threads")), 1);
    }
    const auto last = m_fixture.fake().requestsTo("GET", QStringLiteral("/inbox/threads")).last();
    QCOMPARE(last.query.queryItemValue(QStringLiteral("provider")), provider);
    QCOMPARE(last.query.hasQueryItem(QStringLiteral("provider")), !provider.isEmpty());
    inbox.setWantsAttention(true);
    QTRY_COMPARE(m_fixture.fake()
                     .requestsTo("GET", QStringLiteral("/inbox/threads"))
                     .last()
                     .query.queryItemValue(QStringLiteral("classification")),
                 QStringLiteral("needs_operator"));
    const int count = m_fixture.fake().count("GET", QStringLiteral("/inbox/threads"));
    inbox.setWantsAttention(true);
    QVERIFY(ClientWaits::roundTrip(m_fixture.fake()));
    QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/inbox/threads")), count);
}

void TestMessagingSources::showOlderSendsTheCursorAndAReloadDropsIt()
{
    const auto thread = [](const std::string& key) {
        return ordered_json{{"threadKey", key}, {"subject", "Hi"}, {"fromAddress", "a@b.c"}};
    };
    m_fixture.fake().on(
        "GET", QStringLiteral("/inbox/threads"),
        [thread](const FakeService::RecordedRequest& request) {
            const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"));
            if (cursor.isEmpty()) {
                return FakeService::Reply::json({{"data",
                                                  {{"items", ordered_json::array({thread("t1")})},
                                                   {"nextCursor", "c-2"},
                                                   {"hotWindowDays", 14}}}});
            }
            return FakeService::Reply::json(
                       {{"data", {{"items", ordered_json::array({thread("t2")})}}}})
                .withDelay(300ms);
        });
    ClientWaits::FinishedReplies finished;
    EmailInboxController inbox;
    AsyncErrors::detach(inbox.load(true));
    QTRY_VERIFY(!inbox.isLoading());
    QCOMPARE(inbox.hotWindowDays(), 14);
    QCOMPARE(inbox.nextCursor(), std::optional<QString>("c-2"));
    AsyncErrors::detach(inbox.loadMore());
    QTRY_COMPARE(m_fixture.fake().count("GET", QStringLiteral("/inbox/threads")), 2);
    QCOMPARE(m_fixture.fake()
                 .requestsTo("GET", QStringLiteral("/inbox/threads"))
                 .last()
                 .query.queryItemValue(QStringLiteral("cursor")),
             QStringLiteral("c-2"));
    // A second tap while the page is out sends nothing; a reload drops the older page.
    AsyncErrors::detach(inbox.loadMore());
    AsyncErrors::detach(inbox.load());
    QTRY_COMPARE(m_fixture.fake().count("GET", QStringLiteral("/inbox/threads")), 3);
    QVERIFY(finished.waitFor(QStringLiteral("/inbox/threads"), 3));
    QCOMPARE(inbox.threads().size(), 1);
    QVERIFY(!inbox.isLoadingMore());
}

void TestMessagingSources::mailTimesReadInWholeUnits_data()
{
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("expected");
    QTest::newRow("59 s") << qint64(59) << QStringLiteral("now");
    QTest::newRow("future") << qint64(-30) << QStringLiteral("now");
    QTest::newRow("90 min") << qint64(90 * 60) << QStringLiteral("1h");
    QTest::newRow("6 days") << qint64(6 * 86400) << QStringLiteral("6d");
    QTest::newRow("13 days") << qint64(13 * 86400) << QStringLiteral("1w");
}

void TestMessagingSources::mailTimesReadInWholeUnits()
{
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, expected);
    const Timestamp now = Timestamp::now();
    const Timestamp then =
        Timestamp::fromMicrosSinceEpoch(now.toMicrosSinceEpoch() - secondsAgo * 1000000, false);
    QCOMPARE(EmailInboxController::relativeTime(then, now), expected);
}

KELD_TEST(TestMessagingSources);
#include "tst_messaging_sources.moc"
