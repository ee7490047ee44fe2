#include "support/fake_service.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/screenshot.h"
#include "support/test_registry.h"

#include "models/pending_action_snapshot.h"
#include "state/chat/chat_controller.h"
#include "services/rest/messaging/messaging_composer_api.h"
#include "services/rest/pending_actions/pending_actions_for_thread_service.h"
#include "state/attachment_staging_controller.h"
#include "state/composer_capabilities.h"
#include "state/floating_composer_session.h"
#include "state/frame_build_scope.h"
#include "state/root_state_holders.h"
#include "theme/app_fonts.h"
#include "utils/text_controller.h"
#include "widgets/composer/composer.h"
#include "widgets/composer/composer_surface.h"
#include "widgets/composer/floating_composer_host.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(LiteralSendBinding)

namespace {

using Reply = FakeService::Reply;

// JSON text written with apostrophes for quotes.
QByteArray q(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

Reply jsonReply(int status, const QByteArray& body)
{
    return Reply::bytes(body, status, QByteArrayLiteral("application/json"));
}

const QString kWhatsAppReply =
    QStringLiteral("/whatsapp/messaging/conversations/%2B15550100/reply");
const QByteArray kDraft = q("{'status':'success','data':{'id':'pa9','status':'PENDING',"
                            "'payload':{'draftText':'Sure, see you at 5'}}}");

std::shared_ptr<const ComposerCapabilities> boundTo(LiteralSendBinding binding,
                                                    bool paPending = false)
{
    return ComposerCapabilities::make(
        {.literalBinding = std::move(binding), .paPending = paPending});
}

std::shared_ptr<const ComposerCapabilities> whatsApp()
{
    return boundTo(
        LiteralSendBinding::whatsappDm(QStringLiteral("+15550100"), QStringLiteral("Dana Reyes")));
}

Attachment uploaded(const QString& id)
{
    Attachment::Fields fields;
    fields.id = id;
    fields.fileName = id + QStringLiteral(".pdf");
    fields.url = QStringLiteral("https://files.example/") + id;
    return Attachment(std::move(fields));
}

QStringList idsOf(const QList<Attachment>& attachments)
{
    QStringList ids;
    for (const Attachment& a : attachments) {
        ids.append(a.id());
    }
    return ids;
}

// The drafts the app hands its composer: the messaging composer API's.
FloatingComposerHost::ReplyDrafts apiDrafts()
{
    FloatingComposerHost::ReplyDrafts drafts;
    drafts.draftForThread = [](QString thread, QString platform, QString account,
                               std::optional<QString> guidance) {
        return MessagingComposerApi::instance().draftForThread(thread, platform, account, guidance);
    };
    drafts.regenerateDraft = [](QString id, std::optional<QString> guidance) {
        return MessagingComposerApi::instance().regenerateDraft(id, guidance);
    };
    return drafts;
}

// A host on its own root holders, shown at desktop width.
struct HostFixture {
    RootStateHolders holders;
    QStringList asked;
    std::unique_ptr<FloatingComposerHost> host;

    HostFixture()
    {
        host = std::make_unique<FloatingComposerHost>(
            [this](const QString& text, const QList<Attachment>&) { asked.append(text); },
            &holders);
        host->setReplyDrafts(apiDrafts());
        host->resize(1000, 320);
        host->show();
    }
    FloatingComposerSession& session() { return holders.floatingComposer(); }
    AttachmentStagingController& staging() { return holders.attachmentStaging(); }
    void type(const QString& text) { host->textController()->setText(text); }
    [[nodiscard]] QString text() const { return host->textController()->text(); }
};

} // namespace

class TestFloatingComposerModes final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }

    void changesDuringABuildNotifyOnceAfterIt()
    {
        ChatController chat;
        FloatingComposerSession session;
        QSignalSpy changed(&session, &FloatingComposerSession::changed);
        const auto change = [&](const QString& draft) {
            session.attach(&chat, draft);
            session.setDraft(draft);
            session.declareCapabilities(whatsApp());
        };
        {
            const FrameBuildScope frame;
            change(QStringLiteral("a"));
            {
                // A nested build belongs to the same frame.
                const FrameBuildScope inner;
                session.bindActivePa(QStringLiteral("pa1"));
            }
            QCOMPARE(changed.count(), 0);
        }
        QCOMPARE(changed.count(), 1);
        // The same three while idle: three notifications.
        change(QStringLiteral("b"));
        QCOMPARE(changed.count(), 4);
        // A session disposed before its frame ends stays silent.
        {
            const FrameBuildScope frame;
            session.setDraft(QStringLiteral("c"));
            session.dispose();
        }
        session.setDraft(QStringLiteral("d"));
        QCOMPARE(changed.count(), 4);
    }

    void attachComparesThePickerByIdentity()
    {
        ChatController chat;
        FloatingComposerSession session;
        QSignalSpy changed(&session, &FloatingComposerSession::changed);
        const auto picker = std::make_shared<const std::function<void()>>([] {});
        session.attach(&chat, QStringLiteral("c1"), picker);
        session.attach(&chat, QStringLiteral("c1"), picker);
        QCOMPARE(changed.count(), 1);
        session.attach(&chat, QStringLiteral("c1"),
                       std::make_shared<const std::function<void()>>([] {}));
        QCOMPARE(changed.count(), 2);
    }

    void onlyTheOwnerDetaches()
    {
        ChatController mine;
        ChatController other;
        PendingActionsForThreadService pending(QStringLiteral("whatsapp"), QStringLiteral("t1"));
        FloatingComposerSession session;
        const auto caps = whatsApp();
        session.attach(&mine, QStringLiteral("c1"));
        session.declareCapabilities(caps);
        session.setMode(ComposerMode::aiRegen);
        session.bindActivePa(QStringLiteral("pa1"));
        session.bindPendingActionsService(&pending);
        session.setDraft(QStringLiteral("keep me"));
        QSignalSpy changed(&session, &FloatingComposerSession::changed);

        session.detach(&other);
        session.detach(whatsApp());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(session.attachedChat(), &mine);

        session.detach(caps);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!session.attachedChat());
        QVERIFY(!session.attachedConversationId());
        QCOMPARE(session.capabilities(), ComposerCapabilities::aiOnly());
        QCOMPARE(session.mode(), ComposerMode::youPlusAiRefine);
        QVERIFY(!session.activePaId());
        QVERIFY(!session.pendingActionsService());
        QCOMPARE(session.draft(), QStringLiteral("keep me"));
        // Nothing left to let go of.
        session.forceDetach();
        QCOMPARE(changed.count(), 1);
    }

    void declaredCapabilitiesSetTheMode_data()
    {
        QTest::addColumn<bool>("bound");
        QTest::addColumn<bool>("paPending");
        QTest::addColumn<int>("mode");
        QTest::newRow("bound, nothing pending: you") << true << false << int(ComposerMode::you);
        QTest::newRow("bound, draft pending: you + AI")
            << true << true << int(ComposerMode::youPlusAiRefine);
        QTest::newRow("unbound") << false << false << int(ComposerMode::youPlusAiRefine);
    }
    void declaredCapabilitiesSetTheMode()
    {
        QFETCH(bool, bound);
        QFETCH(bool, paPending);
        QFETCH(int, mode);
        FloatingComposerSession session;
        session.declareCapabilities(whatsApp());
        QVERIFY(!session.setMode(ComposerMode::aiRegen));
        ComposerCapabilities::Fields fields{.paPending = paPending};
        if (bound) {
            fields.literalBinding = LiteralSendBinding::whatsappDm("+1", "Ana");
        }
        session.declareCapabilities(ComposerCapabilities::make(fields));
        QCOMPARE(int(session.mode()), mode);
    }

    void resetAndFocus()
    {
        FloatingComposerSession session;
        QSignalSpy changed(&session, &FloatingComposerSession::changed);
        QSignalSpy focus(&session, &FloatingComposerSession::focusRequested);
        session.resetCapabilities();
        QCOMPARE(changed.count(), 0);
        // A pending-actions service alone is reason enough to reset.
        PendingActionsForThreadService pending(QStringLiteral("whatsapp"), QStringLiteral("t1"));
        session.bindPendingActionsService(&pending);
        session.resetCapabilities();
        QVERIFY(!session.pendingActionsService());
        QCOMPARE(changed.count(), 2);

        session.focus(QStringLiteral("Watch the "));
        QCOMPARE(session.draft(), QStringLiteral("Watch the "));
        QCOMPARE(changed.count(), 3);
        session.focus();
        QCOMPARE(changed.count(), 3);
        QCOMPARE(focus.count(), 2);
        QCOMPARE(session.focusRequests(), 2);
    }

    void youModePostsTheReplyAndDeclinesTheDraft()
    {
        LoopbackServiceHost service;
        service.fake.on("POST", kWhatsAppReply, jsonReply(200, q("{'status':'success'}")));
        service.fake.on("POST", "/pending-actions/pa1/reject",
                        jsonReply(200, q("{'status':'success'}")));
        HostFixture f;
        PendingActionsForThreadService pending(QStringLiteral("whatsapp"),
                                               QStringLiteral("+15550100"));
        pending.upsertSnapshot(
            PendingActionSnapshot::fromJson({{"id", "pa1"}, {"status", "PENDING"}}));
        f.session().declareCapabilities(whatsApp());
        f.session().bindPendingActionsService(&pending);
        f.session().bindActivePa(QStringLiteral("pa1"));
        QVERIFY(!f.session().setMode(ComposerMode::you));
        f.type(QStringLiteral("  On my way  "));

        f.host->sendButton()->click();

        // Emptied at once, before the reply is known.
        QCOMPARE(f.text(), QString());
        QCOMPARE(f.session().draft(), QString());
        QHash<QString, QByteArray> posted;
        QTRY_VERIFY([&] {
            for (const auto& request : service.fake.requests()) {
                if (request.method == "POST") {
                    posted.insert(request.path, request.body);
                }
            }
            return posted.size() == 2;
        }());
        QCOMPARE(posted.value(kWhatsAppReply), q("{'message':'On my way'}"));
        QCOMPARE(posted.value("/pending-actions/pa1/reject"),
                 q("{'reason':'user-sent-own-message'}"));
        QVERIFY(f.asked.isEmpty());
    }

    void failedLiteralSendPutsTextAndFilesBack()
    {
        LoopbackServiceHost service;
        service.fake.on("POST", kWhatsAppReply, jsonReply(500, q("{'message':'down'}")));
        HostFixture f;
        f.session().declareCapabilities(whatsApp());
        QCOMPARE(f.session().mode(), ComposerMode::you);
        f.type(QStringLiteral("On my way"));

        f.host->submit(QStringLiteral("On my way"), {uploaded(QStringLiteral("a1"))});
        QCOMPARE(f.text(), QString());
        // Typed while the send was under way: kept after the text that came back.
        f.type(QStringLiteral("PS"));

        QTRY_COMPARE(f.text(), QStringLiteral("On my way\nPS"));
        QCOMPARE(idsOf(f.staging().attachments()), QStringList{"a1"});
    }

    void assistantSendsKeepTheText()
    {
        LoopbackServiceHost service;
        service.fake.on("POST", "/conversation/respond", jsonReply(500, q("{'message':'x'}")));
        HostFixture f;
        ChatController chat;
        f.session().attach(&chat, QStringLiteral("c1"));

        // While a reply streams the field keeps the text and nothing goes out.
        chat.setPhase(ChatController::Phase::reasoning);
        f.type(QStringLiteral("next question"));
        f.host->submit(QStringLiteral("next question"), {uploaded(QStringLiteral("a1"))});
        QCOMPARE(f.text(), QStringLiteral("next question"));
        QCOMPARE(service.fake.count("POST", "/conversation/respond"), 0);

        // A turn the chat refuses (here the service fails) comes back with its files.
        chat.setPhase(ChatController::Phase::idle);
        f.host->submit(QStringLiteral("next question"), {uploaded(QStringLiteral("a1"))});
        QCOMPARE(f.text(), QString());
        QTRY_COMPARE(f.text(), QStringLiteral("next question"));
        QCOMPARE(idsOf(f.staging().attachments()), QStringList{"a1"});
        QCOMPARE(service.fake.count("POST", "/conversation/respond"), 1);

        // Without a chat the question opens a new conversation; blanks send nothing (the
        // restored files alone would count as something to send).
        f.session().forceDetach();
        f.staging().clear();
        f.type(QStringLiteral("   "));
        f.host->sendButton()->click();
        QVERIFY(f.asked.isEmpty());
        f.type(QStringLiteral(" plan my week "));
        f.host->sendButton()->click();
        QCOMPARE(f.asked, QStringList{"plan my week"});
        QCOMPARE(f.text(), QString());
    }

    void guidanceDraftsByChannel_data()
    {
        QTest::addColumn<LiteralSendBinding>("binding");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        const int refine = int(ComposerMode::youPlusAiRefine);
        QTest::newRow("whatsapp: the phone, no account")
            << LiteralSendBinding::whatsappDm("+15550100", "Ana") << refine
            << "/pending-actions/threads/%2B15550100/draft"
            << q("{'platform':'WHATSAPP','guidance':'shorter please'}");
        QTest::newRow("messenger: the page as account")
            << LiteralSendBinding::fbDm("t1", "page-7", "r1", "Ana") << refine
            << "/pending-actions/threads/t1/draft"
            << q("{'platform':'FACEBOOK','guidance':'shorter "
                 "please','platformAccountId':'page-7'}");
        QTest::newRow("instagram: its account")
            << LiteralSendBinding::igDm("c2", "page-7", "ig-3", "r1", "Ana") << refine
            << "/pending-actions/threads/c2/draft"
            << q("{'platform':'INSTAGRAM','guidance':'shorter please','platformAccountId':'ig-3'}");
        QTest::newRow("AI mode drops the typed text")
            << LiteralSendBinding::whatsappDm("+15550100", "Ana") << int(ComposerMode::aiRegen)
            << "/pending-actions/threads/%2B15550100/draft" << q("{'platform':'WHATSAPP'}");
    }
    void guidanceDraftsByChannel()
    {
        QFETCH(LiteralSendBinding, binding);
        QFETCH(int, mode);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        LoopbackServiceHost service;
        service.fake.on("POST", path, jsonReply(200, kDraft));
        HostFixture f;
        PendingActionsForThreadService pending(QStringLiteral("whatsapp"), QStringLiteral("t"));
        f.session().declareCapabilities(boundTo(binding, true));
        f.session().bindPendingActionsService(&pending);
        // Switching to AI asks for the first draft at once; that is the request checked here.
        f.host->changeMode(ComposerMode(mode));
        QCOMPARE(f.session().mode(), ComposerMode(mode));
        f.type(QStringLiteral("shorter please"));
        if (ComposerMode(mode) != ComposerMode::aiRegen) {
            f.host->submit(f.text());
            // The field keeps the guidance until the draft arrives.
            QCOMPARE(f.text(), QStringLiteral("shorter please"));
        }

        QTRY_COMPARE(pending.items().size(), 1);
        QCOMPARE(pending.items().first().id(), QStringLiteral("pa9"));
        // Only the service's own requests count (a token refresh may come first).
        QCOMPARE(service.fake.requestsTo("POST", path).size(), 1);
        QCOMPARE(service.fake.requestsTo("POST", path).first().body, body);
        if (ComposerMode(mode) != ComposerMode::aiRegen) {
            QCOMPARE(f.text(), QString());
        }
    }

    void pendingDraftIsRegeneratedWithGuidance()
    {
        LoopbackServiceHost service;
        service.fake.on("POST", "/pending-actions/pa1/regenerate-draft", jsonReply(200, kDraft));
        HostFixture f;
        f.session().declareCapabilities(whatsApp());
        f.session().bindActivePa(QStringLiteral("pa1"));
        QVERIFY(!f.session().setMode(ComposerMode::youPlusAiRefine));
        f.type(QStringLiteral("warmer"));
        f.host->sendButton()->click();
        QTRY_COMPARE(service.fake.count("POST", "/pending-actions/pa1/regenerate-draft"), 1);
        QTRY_COMPARE(f.text(), QString());
        QCOMPARE(
            service.fake.requestsTo("POST", "/pending-actions/pa1/regenerate-draft").first().body,
            q("{'guidance':'warmer'}"));
    }

    void failedDraftsKeepTheGuidance_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no thread history") << 422 << q("{'code':'cold_start_no_seed'}");
        QTest::newRow("server error") << 500 << q("{'message':'boom'}");
    }
    void failedDraftsKeepTheGuidance()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        LoopbackServiceHost service;
        service.fake.on("POST", "/pending-actions/threads/%2B15550100/draft",
                        jsonReply(status, body));
        HostFixture f;
        f.session().declareCapabilities(whatsApp());

        // The switch to AI asks for a draft; its failure puts the previous mode back.
        f.host->changeMode(ComposerMode::aiRegen);
        QCOMPARE(f.session().mode(), ComposerMode::aiRegen);
        QVERIFY(f.host->isAiDraftInFlight());
        QTRY_VERIFY(!f.host->isAiDraftInFlight());
        QCOMPARE(f.session().mode(), ComposerMode::you);

        // A guidance send that fails keeps the text in the field.
        QVERIFY(!f.session().setMode(ComposerMode::youPlusAiRefine));
        f.type(QStringLiteral("shorter"));
        f.host->submit(f.text());
        QTRY_COMPARE(service.fake.count("POST", "/pending-actions/threads/%2B15550100/draft"), 2);
        // The failing answer follows the request at once; with no window to show a toast in,
        // nothing marks its handling, so a short window lets it arrive.
        QTest::qWait(50);
        QCOMPARE(f.text(), QStringLiteral("shorter"));
    }

    void youModeRefusedOnAiOnly()
    {
        HostFixture f;
        QCOMPARE(f.session().setMode(ComposerMode::you),
                 std::optional<QString>(
                     QStringLiteral("Cannot switch to You mode without a LiteralSendBinding")));
        f.host->changeMode(ComposerMode::you);
        QCOMPARE(f.session().mode(), ComposerMode::youPlusAiRefine);
        QVERIFY(!f.host->surface()->composer()->modeToggle());
    }

    void routeChangeForgetsThePagesCapabilities()
    {
        HostFixture f;
        ChatController chat;
        f.session().attach(&chat, QStringLiteral("c1"));
        f.session().setDraft(QStringLiteral("half a thought"));
        f.host->setRoutePath(QStringLiteral("/messaging/t1"));
        f.session().declareCapabilities(whatsApp());
        f.session().bindActivePa(QStringLiteral("pa1"));
        f.host->setRoutePath(QStringLiteral("/messaging/t1"));
        QCoreApplication::processEvents();
        QVERIFY(f.session().capabilities()->isBound());
        f.host->setRoutePath(QStringLiteral("/dashboard"));
        // After the build that noticed the change.
        QVERIFY(f.session().capabilities()->isBound());
        QTRY_COMPARE(f.session().capabilities(), ComposerCapabilities::aiOnly());
        QCOMPARE(f.session().mode(), ComposerMode::youPlusAiRefine);
        QVERIFY(!f.session().activePaId());
        QCOMPARE(f.session().attachedChat(), &chat);
        QCOMPARE(f.session().draft(), QStringLiteral("half a thought"));
    }

    // Where the policy says "never" the host shows nothing and asks for no room; the draft
    // waits for the next route that shows it.
    void routesWithoutTheComposerShowNothing()
    {
        HostFixture f;
        f.session().setDraft(QStringLiteral("kept for later"));
        const std::pair<const char*, bool> routes[] = {
            {"/dashboard", true},
            {"/settings/accounts", false},
            {"/profile/playbooks", true},
            {"/profile/about", false},
            {"/login", false},
            {"/conversation/c-1", true},
        };
        for (const auto& [path, shown] : routes) {
            f.host->setRoutePath(QString::fromLatin1(path));
            QCOMPARE(f.host->isShownOnRoute(), shown);
            QCOMPARE(f.host->sizeHint().height() > 0, shown);
        }
        QCOMPARE(f.host->textController()->text(), QStringLiteral("kept for later"));
    }

    void gallery_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void gallery()
    {
        QFETCH(bool, dark);
        auto root = std::make_unique<Gallery::Backdrop>();
        Gallery::applyLook(root.get(), dark, 1.0);
        auto* column = new QVBoxLayout(root.get());
        column->setContentsMargins(24, 16, 24, 16);
        column->setSpacing(4);
        std::vector<std::unique_ptr<RootStateHolders>> holders;
        ChatController streaming;
        streaming.setPhase(ChatController::Phase::reasoning);
        const auto add = [&](const QString& caption,
                             const std::function<void(FloatingComposerSession&)>& set) {
            holders.push_back(std::make_unique<RootStateHolders>());
            set(holders.back()->floatingComposer());
            column->addWidget(Gallery::caption(caption));
            // Made inside the themed page, as the shell makes it.
            column->addWidget(new FloatingComposerHost({}, holders.back().get(), root.get()));
        };
        add(QStringLiteral("AI (no thread bound)"), [](FloatingComposerSession&) {});
        add(QStringLiteral("You, with the mode switch"), [](FloatingComposerSession& s) {
            s.declareCapabilities(whatsApp());
            s.setDraft(QStringLiteral("Thanks Dana — Thursday works for us."));
        });
        add(QStringLiteral("You + AI, a draft pending"), [](FloatingComposerSession& s) {
            s.declareCapabilities(whatsApp());
            s.bindActivePa(QStringLiteral("pa1"));
            s.setMode(ComposerMode::youPlusAiRefine);
        });
        add(QStringLiteral("AI, a draft pending: the status row"), [](FloatingComposerSession& s) {
            s.declareCapabilities(whatsApp());
            s.bindActivePa(QStringLiteral("pa1"));
            s.setMode(ComposerMode::aiRegen);
        });
        add(QStringLiteral("While a reply streams: Stop, no send"),
            [&streaming](FloatingComposerSession& s) {
                s.attach(&streaming, QStringLiteral("c1"));
                s.setDraft(QStringLiteral("And the week after?"));
            });
        column->addStretch(1);
        root->resize(1000, 1300);
        root->show();
        QCoreApplication::processEvents();
        const QString folder = qEnvironmentVariable("KELD_GALLERY_DIR", Gallery::folder());
        const QString path = Screenshot::save(
            root.get(), QStringLiteral("floating_composer_modes_") + Gallery::tag(dark, 1.0),
            root->size(), folder);
        QVERIFY(QFileInfo(path).size() > 0);
    }
};

KELD_TEST(TestFloatingComposerModes);
#include "tst_floating_composer_modes.moc"
