#include "../../theme/animation_clock.h"
#include "support/voice_test_host.h"
#include "support/loopback_service_host.h"
#include "support/scripted_web_authenticator.h"
#include "support/test_registry.h"

#include "models/session_context.h"
#include "services/platform/web_authenticator.h"
#include "services/rest/chat/file_upload_service.h"
#include "services/rest/connections/oauth_connection_service.h"
#include "services/rest/onboarding/onboarding_team_invites_api.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "services/stores/memory_secure_store.h"
#include "services/streams/speech_service.h"
#include "theme/motion.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/text_controller.h"
#include "widgets/onboarding/accounts_to_read_section.h"
#include "widgets/onboarding/areas_picker_card.h"
#include "widgets/onboarding/onboarding_tile_surface.h"
#include "widgets/onboarding/self_description_card.h"
#include "widgets/onboarding/substeps/api_key_paste_card.h"
#include "widgets/onboarding/substeps/file_upload_card.h"
#include "widgets/onboarding/substeps/oauth_substep_card.h"
#include "widgets/onboarding/substeps/strategy_proposal_substep_card.h"
#include "widgets/onboarding/team_invites_card.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace EntryCardsTest {

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

QByteArray q(QByteArray text)
{
    return text.replace('\'', '"');
}

Reply json(const QByteArray& apostrophed, int status = 200)
{
    return Reply::bytes(q(apostrophed), status, "application/json");
}

// The loopback service, a memory secure store and a scripted consent window.
struct CardsEnv {
    LoopbackServiceHost host;
    ScriptedWebAuthenticator* web = nullptr;
    QStringList commits;

    CardsEnv()
    {
        SecureStore::setInstance(std::make_unique<MemorySecureStore>());
        DioClient::setSessionSeamsForTesting(
            {[](QString) -> QCoro::Task<void> { co_return; },
             []() -> std::optional<SessionContext> { return std::nullopt; }});
        auto scripted = std::make_unique<ScriptedWebAuthenticator>();
        web = scripted.get();
        WebAuthenticator::setInstance(std::move(scripted));
        host.fake.on(
            "POST", "/oauth/initiate-connection",
            Reply::json({{"connectionToken", "tok-1"}, {"redirectUrl", "/oauth/consent"}}));
    }
    ~CardsEnv() { WebAuthenticator::setInstance(nullptr); }

    SubstepCommit recorder()
    {
        return [this](const SubstepResult& result) {
            commits.append(QString::fromStdString(result.editedOutputs.dump()));
        };
    }

    void answerConsent(const QString& status)
    {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("status"), status);
        web->answerWith(query);
    }
};

SubstepDescriptor descriptorOf(SubstepAnswerType type, const char* config)
{
    return SubstepDescriptor{QStringLiteral("m"), QStringLiteral("s"), type,
                             Json::parse(q(config).toStdString())};
}

// The checkbox of an area's row as drawn now, sampled inside its border, off the check.
QColor checkboxFill(QWidget* row)
{
    const QWidget* box = row->findChild<QWidget*>(QStringLiteral("area-check"));
    if (!box) {
        return {};
    }
    const QImage image = row->grab().toImage();
    return image.pixelColor(box->geometry().topLeft() + QPoint(4, 4));
}

QString trailingOf(AccountsToReadSection& section, const QString& key)
{
    QWidget* trailing = section.findChild<QWidget*>(QStringLiteral("account-trailing-") + key);
    auto* label = qobject_cast<StyledTextLabel*>(trailing);
    return label ? label->text() : (trailing ? QStringLiteral("mark") : QString());
}

} // namespace EntryCardsTest

class TestOnboardingEntryCards final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { FileUploadCard::setFilePicker({}); }

    void accountsStartWithTwitterAndAddConnected()
    {
        using namespace EntryCardsTest;
        CardsEnv env;
        env.host.fake.on("GET", "/oauth/connections",
                         json("{'data':[{'provider':'linkedin','connected':true},"
                              "{'provider':'twitter','connected':false}]}"));
        QList<QStringList> reports;
        AccountsToReadSection section(
            [&reports](const QStringList& picked) { reports.append(picked); });
        QCOMPARE(section.selected(), QStringList{QStringLiteral("twitter")});
        // Before any connection is known twitter is picked but not connected: its mark, not
        // "Connect".
        QCOMPARE(trailingOf(section, QStringLiteral("twitter")), QStringLiteral("mark"));
        QTRY_COMPARE(section.selected(),
                     (QStringList{QStringLiteral("twitter"), QStringLiteral("linkedin")}));
        QTRY_VERIFY(reports.size() >= 2);
        QCOMPARE(reports.last(), section.selected());
        // linkedin is connected: a tap unpicks it, the next picks it again; the last pick stays.
        section.tap(QStringLiteral("linkedin"));
        QCOMPARE(section.selected(), QStringList{QStringLiteral("twitter")});
        section.tap(QStringLiteral("linkedin"));
        QCOMPARE(section.selected(),
                 (QStringList{QStringLiteral("twitter"), QStringLiteral("linkedin")}));
    }

    void theLastConnectedPickStays()
    {
        using namespace EntryCardsTest;
        CardsEnv env;
        env.host.fake.on("GET", "/oauth/connections",
                         json("{'data':[{'provider':'linkedin','connected':true},"
                              "{'provider':'twitter','connected':true}]}"));
        AccountsToReadSection section({});
        QTRY_COMPARE(section.connected().size(), 2);
        section.tap(QStringLiteral("twitter"));
        QCOMPARE(section.selected(), QStringList{QStringLiteral("linkedin")});
        section.tap(QStringLiteral("linkedin"));
        QCOMPARE(section.selected(), QStringList{QStringLiteral("linkedin")});
    }

    void signInOutcomesOnTheTile_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("picked");
        QTest::newRow("failed") << "error"
                                << QString::fromUtf8(AccountsToReadSection::kConnectFailed)
                                << false;
        QTest::newRow("cancelled") << "cancel" << QString() << false;
        QTest::newRow("success") << "success" << QString() << true;
    }

    void signInOutcomesOnTheTile()
    {
        using namespace EntryCardsTest;
        QFETCH(QString, outcome);
        QFETCH(QString, error);
        QFETCH(bool, picked);
        CardsEnv env;
        env.host.fake.on("GET", "/oauth/connections", json("{'data':[]}"));
        if (outcome == QStringLiteral("cancel")) {
            env.web->failWith(WebAuthenticationError::Reason::cancelled);
        } else {
            env.answerConsent(outcome);
        }
        AccountsToReadSection section({});
        QTRY_COMPARE(env.host.fake.count("GET", "/oauth/connections"), 1);
        section.tap(QStringLiteral("linkedin"));
        QCOMPARE(section.connecting(), std::optional(QStringLiteral("linkedin")));
        // One connect at a time: a tap on the other tile waits.
        section.tap(QStringLiteral("twitter"));
        QTRY_VERIFY(!section.connecting());
        QCOMPARE(env.web->runs().size(), 1);
        QCOMPARE(section.errorOf(QStringLiteral("linkedin")), error);
        QCOMPARE(section.selected().contains(QStringLiteral("linkedin")), picked);
    }

    void dictationAppendsWithOneBlank()
    {
        VoiceTestHost voice;
        TextController text(QStringLiteral("I run a bakery.  "));
        SelfDescriptionCard card(&text,
                                 {[]() -> QCoro::Task<bool> {
                                      SpeechService& speech = SpeechService::instance();
                                      co_await speech.initialize();
                                      co_return co_await speech.startConversation();
                                  },
                                  [] { return SpeechService::instance().stopConversation(); }});
        card.toggleDictation();
        QTRY_VERIFY(card.isListening());
        FakeWebSocketPeer* peer = voice.waitPeer(QStringLiteral("/morvesta/ws/"));
        QVERIFY(peer);
        peer->sendJson({{"type", "transcript"}, {"data", {{"transcript", "  We ship cakes "}}}});
        QTRY_COMPARE(SpeechService::instance().transcript(), QStringLiteral("  We ship cakes "));
        card.toggleDictation();
        QTRY_VERIFY(!card.isListening());
        QCOMPARE(text.text(), QStringLiteral("I run a bakery. We ship cakes"));
        QCOMPARE(card.field()->text(), text.text());
        // A transcript of blanks changes nothing.
        QCOMPARE(SelfDescriptionCard::appendTranscript(QStringLiteral("a"), QStringLiteral("  ")),
                 QStringLiteral("a"));
        QCOMPARE(SelfDescriptionCard::appendTranscript(QString(), QStringLiteral(" b ")),
                 QStringLiteral("b"));

        // Without a token the conversation cannot start.
        voice.setToken(QString());
        card.toggleDictation();
        QTRY_VERIFY(!card.isBusy());
        QVERIFY(!card.isListening());
        QCOMPARE(card.notice(),
                 std::optional(QString::fromUtf8(SelfDescriptionCard::kStartFailed)));
    }

    void teamInvitesValidateAndSend()
    {
        using namespace EntryCardsTest;
        CardsEnv env;
        env.host.fake.on("POST", "/onboarding/team-invites", json("{}"));
        QList<TeamInvitesSaveResult> done;
        const OnboardingTeamInvitesApi api(DioClient::instance());
        TeamInvitesCard card([&done](const TeamInvitesSaveResult& r) { done.append(r); },
                             [&api](QList<TeamInvite> invites) { return api.save(invites); });
        QVERIFY(card.findChild<StyledTextLabel*>());
        QCOMPARE(card.rowCount(), 1);
        QVERIFY(!card.removeButton(0));
        card.emailField(0)->setText(QStringLiteral("  ana@acme.io "));
        card.addRow();
        QVERIFY(card.removeButton(0) && card.removeButton(1));
        card.submit();
        QCOMPARE(card.rowError(1), QStringLiteral("Email is required"));
        QCOMPARE(card.cardError(),
                 std::optional(QString::fromUtf8(TeamInvitesCard::kRowsNeedFixing)));
        QVERIFY(!card.isBusy());
        QCOMPARE(env.host.fake.count("POST", "/onboarding/team-invites"), 0);
        card.emailField(1)->setText(QStringLiteral("bo@acme"));
        card.submit();
        QCOMPARE(card.rowError(1), QStringLiteral("Looks malformed"));
        card.emailField(1)->setText(QStringLiteral("bo.acme.io@"));
        card.setRole(1, TeamInviteRole::admin);
        card.submit();
        QVERIFY(card.isBusy());
        card.submit();
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(env.host.fake.count("POST", "/onboarding/team-invites"), 1);
        QCOMPARE(env.host.fake.requestsTo("POST", "/onboarding/team-invites").first().body,
                 q("{'invites':[{'email':'ana@acme.io','role':'EDITOR','moduleIds':[]},"
                   "{'email':'bo.acme.io@','role':'ADMIN','moduleIds':[]}]}"));
        card.removeRow(0);
        QCOMPARE(card.rowCount(), 2);
    }

    void teamInvitesSkipAndFailures_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("done");
        QTest::newRow("skip with undelivered mails still completes")
            << QByteArray("{'dispatch':{'sent':0,'failed':1,'failures':[{'email':'a@b.c'}]}}")
            << 200 << true;
        QTest::newRow("a reply without a body fails") << QByteArray() << 200 << false;
        QTest::newRow("a server error fails") << QByteArray("{}") << 500 << false;
    }

    void teamInvitesSkipAndFailures()
    {
        using namespace EntryCardsTest;
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(bool, done);
        CardsEnv env;
        env.host.fake.on("POST", "/onboarding/team-invites",
                         reply.isEmpty() ? Reply::empty(status) : json(reply, status));
        int calls = 0;
        const OnboardingTeamInvitesApi api(DioClient::instance());
        TeamInvitesCard card([&calls](const TeamInvitesSaveResult&) { ++calls; },
                             [&api](QList<TeamInvite> invites) { return api.save(invites); });
        card.emailField(0)->setText(QStringLiteral("not an address"));
        card.skip();
        QTRY_COMPARE(env.host.fake.count("POST", "/onboarding/team-invites"), 1);
        QCOMPARE(env.host.fake.requestsTo("POST", "/onboarding/team-invites").first().body,
                 q("{'invites':[]}"));
        if (done) {
            QTRY_COMPARE(calls, 1);
        } else {
            QTRY_VERIFY(!card.isBusy());
            QCOMPARE(card.cardError(),
                     std::optional(QString::fromUtf8(TeamInvitesCard::kSkipFailed)));
            QCOMPARE(calls, 0);
        }
    }

    void oauthConfirmFindsTheConnection_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QByteArray>("connections");
        QTest::addColumn<QString>("committed");
        QTest::newRow("meta checks facebook")
            << QByteArray("{'provider':'meta'}")
            << QByteArray("{'data':[{'provider':'facebook','connected':true}]}")
            << R"({"provider":"meta","connected":true})";
        QTest::newRow("a later connected entry counts; X stays X")
            << QByteArray("{'provider':'X'}")
            << QByteArray("{'data':[{'provider':'twitter','connected':false},{'provider':'Twitter',"
                          "'connected':true}]}")
            << R"({"provider":"X","connected":true})";
        QTest::newRow("not connected: nothing committed")
            << QByteArray("{'provider':'LinkedIn'}")
            << QByteArray("{'data':[{'provider':'linkedin','connected':false}]}") << QString();
    }

    void oauthConfirmFindsTheConnection()
    {
        using namespace EntryCardsTest;
        QFETCH(QByteArray, config);
        QFETCH(QByteArray, connections);
        QFETCH(QString, committed);
        CardsEnv env;
        env.web->failWith(WebAuthenticationError::Reason::cancelled);
        env.host.fake.on("GET", "/oauth/connections", json(connections));
        OauthSubstepCard card(descriptorOf(SubstepAnswerType::oauth, config.constData()),
                              env.recorder(),
                              [] { return OAuthConnectionService::fetchConnections(); });
        QVERIFY(!card.confirmButton());
        card.connectAccount();
        QTRY_VERIFY(card.isLaunched());
        QVERIFY(!card.errorText());
        QVERIFY(card.confirmButton());
        QCOMPARE(card.launchButton()->text(), QStringLiteral("Open again"));
        QVERIFY(env.commits.isEmpty());
        card.confirm();
        QTRY_VERIFY(!card.isChecking());
        if (committed.isEmpty()) {
            QVERIFY(env.commits.isEmpty());
            QCOMPARE(card.infoText(), std::optional(QStringLiteral(
                                          "We could not find a connected LinkedIn account yet. "
                                          "Finish the connection first, or tap Connect.")));
        } else {
            QCOMPARE(env.commits, QStringList{committed});
        }
    }

    void oauthSuccessCommitsAtOnceAndUnknownProvidersOfferNothing()
    {
        using namespace EntryCardsTest;
        CardsEnv env;
        env.answerConsent(QStringLiteral("success"));
        env.host.fake.on("GET", "/oauth/connections", json("{'data':[]}"));
        OauthSubstepCard card(descriptorOf(SubstepAnswerType::oauth, "{'provider':'Twitter'}"),
                              env.recorder(),
                              [] { return OAuthConnectionService::fetchConnections(); });
        card.connectAccount();
        QTRY_COMPARE(env.commits,
                     QStringList{QStringLiteral(R"({"provider":"Twitter","connected":true})")});

        OauthSubstepCard unknown(descriptorOf(SubstepAnswerType::oauth, "{'provider':'Gmail'}"),
                                 env.recorder());
        auto* notice = unknown.findChild<StyledTextLabel*>(QStringLiteral("oauth-unsupported"));
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("Unsupported provider: Gmail"));
        QVERIFY(!unknown.launchButton());
    }

    void areasPickerDefaultsAndOrder()
    {
        using namespace EntryCardsTest;
        CardsEnv env;
        env.host.fake.on(
            "POST", "/onboarding/substep/module-picker/picker/generate",
            json("{'areas':[{'key':'a','title':'A','question':'qa','defaultChecked':true,"
                 "'available':true},{'key':'b','title':'B','question':'qb','defaultChecked':"
                 "true,'available':false},{'key':'c','title':'C','question':'qc',"
                 "'available':true}]}"));
        const auto api = std::make_shared<const OnboardingWalkerApi>(DioClient::instance());
        AreasPickerCard card(env.recorder(), [api] { return api->generateModulePicker(); });
        QTRY_COMPARE(card.view(), AreasPickerCard::View::list);
        QCOMPARE(card.selected(), QStringList{QStringLiteral("a")});
        card.toggle(QStringLiteral("b"));
        QCOMPARE(card.selected(), QStringList{QStringLiteral("a")});
        card.toggle(QStringLiteral("c"));
        card.toggle(QStringLiteral("a"));
        card.toggle(QStringLiteral("a"));
        card.submit();
        QCOMPARE(env.commits, QStringList{QStringLiteral(R"({"areas":["c","a"]})")});
        card.toggle(QStringLiteral("c"));
        card.toggle(QStringLiteral("a"));
        QVERIFY(!card.continueButton()->isEnabled());
    }

    // A tap moves the row's tint and checkbox over to their new look over time, on the same row
    // (which keeps the focus); with less motion asked for, the change lands at once.
    void areasPickerRowsChangeOverTime()
    {
        using namespace EntryCardsTest;
        AnimationClock::Driver clock;
        clock.take();
        CardsEnv env;
        env.host.fake.on("POST", "/onboarding/substep/module-picker/picker/generate",
                         json("{'areas':[{'key':'a','title':'A','question':'qa','available':true},"
                              "{'key':'b','title':'B','question':'qb','available':true}]}"));
        const auto api = std::make_shared<const OnboardingWalkerApi>(DioClient::instance());
        AreasPickerCard card(env.recorder(), [api] { return api->generateModulePicker(); });
        card.resize(420, 400);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QTRY_COMPARE(card.view(), AreasPickerCard::View::list);
        EventWaits::runQueued();
        QPointer<QWidget> row = card.row(QStringLiteral("a"));
        QVERIFY(row);
        row->setFocus(Qt::TabFocusReason);
        const QColor off = checkboxFill(row);
        card.toggle(QStringLiteral("a"));
        EventWaits::runQueued();
        QCOMPARE(card.row(QStringLiteral("a")), row.data());
        QVERIFY(row->hasFocus());
        QVERIFY(card.continueButton()->isEnabled());
        clock.jump(70);
        const QColor halfway = checkboxFill(row);
        AnimationClock::finishRunning();
        const QColor on = checkboxFill(row);
        QVERIFY2(on != off, qPrintable(on.name(QColor::HexArgb)));
        const auto between = [](const QColor& c, const QColor& a, const QColor& b) {
            return c != a && c != b && qMin(a.blue(), b.blue()) <= c.blue() &&
                   c.blue() <= qMax(a.blue(), b.blue());
        };
        QVERIFY2(between(halfway, off, on), qPrintable(halfway.name(QColor::HexArgb)));

        ReducedMotion::instance().setReducedForTesting(true);
        card.toggle(QStringLiteral("a"));
        EventWaits::runQueued();
        QCOMPARE(checkboxFill(row), off);
        QVERIFY(!card.continueButton()->isEnabled());
        ReducedMotion::instance().setReducedForTesting(std::nullopt);
    }

    void areasPickerErrorOffersRetry()
    {
        using namespace EntryCardsTest;
        CardsEnv env;
        env.host.fake.on(
            "POST", "/onboarding/substep/module-picker/picker/generate",
            QList<Reply>{json("{'areas':[]}"), json("{'areas':[{'key':'a','title':'A',"
                                                    "'question':'q','available':true}]}")});
        const auto api = std::make_shared<const OnboardingWalkerApi>(DioClient::instance());
        AreasPickerCard card(env.recorder(), [api] { return api->generateModulePicker(); });
        QTRY_COMPARE(card.view(), AreasPickerCard::View::error);
        card.retry();
        QTRY_COMPARE(card.view(), AreasPickerCard::View::list);
        QVERIFY(card.selected().isEmpty());
    }

    void strategyLockInActivatesOnceThenCommits()
    {
        using namespace EntryCardsTest;
        CardsEnv env;
        env.host.fake.on(
            "POST", "/strategies/s1/activate",
            QList<Reply>{json("{'data':null}"), json("{'data':{'id':'s1','name':'Plan'}}")});
        StrategyProposalSubstepCard card(
            descriptorOf(
                SubstepAnswerType::strategyProposal,
                "{'strategyProposals':[{'strategyId':'s1','goalId':'','name':'Plan','narrative':'n'"
                ","
                "'aggregationWindowMinutes':90.5,'overlapAdvisory':4},{'strategyId':'s2'}]}"),
            env.recorder());
        QCOMPARE(card.proposals().size(), 2);
        QCOMPARE(card.proposals().first().aggregationWindowMinutes, std::optional<qint64>(90));
        QVERIFY(!card.proposals().first().overlapAdvisory);
        card.lockIn();
        card.lockIn();
        QTRY_VERIFY(!card.isLockingIn());
        QCOMPARE(env.host.fake.count("POST", "/strategies/s1/activate"), 1);
        QCOMPARE(card.errorText(),
                 std::optional(QString::fromUtf8(StrategyProposalSubstepCard::kActivateFailed)));
        QVERIFY(env.commits.isEmpty());
        card.lockIn();
        QTRY_COMPARE(env.commits.size(), 1);
        QCOMPARE(env.host.fake.count("POST", "/strategies/s1/activate"), 2);
        QCOMPARE(env.host.fake.count("POST", "/strategies/s2/activate"), 0);
        QCOMPARE(env.commits.first(),
                 QStringLiteral(R"({"acceptedStrategyIds":["s1"],"skipped":false})"));
        card.skip();
        QCOMPARE(env.commits.last(),
                 QStringLiteral(R"({"acceptedStrategyIds":[],"skipped":true})"));
        QCOMPARE(QString::fromStdString(
                     StrategyProposalSubstepCard::tweakContext(card.proposals().first()).dump()),
                 QStringLiteral(R"({"existingStrategyId":"s1"})"));
    }

    void strategyTweakOpensTheChatOnce()
    {
        using namespace EntryCardsTest;
        CardsEnv env;
        env.host.fake.on("POST", "/setup/sessions",
                         json("{'data':{'sessionId':'x1','conversationId':'c 9'}}"));
        QStringList pushed;
        StrategyProposalSubstepCard card(
            descriptorOf(SubstepAnswerType::strategyProposal,
                         "{'strategyProposals':[{'strategyId':'s1','goalId':'g1','name':'Plan'}]}"),
            env.recorder(), [&pushed](const QString& location) { pushed.append(location); });
        card.tweak();
        card.tweak();
        QTRY_VERIFY(!card.isOpeningChat());
        QCOMPARE(env.host.fake.count("POST", "/setup/sessions"), 1);
        QCOMPARE(env.host.fake.requestsTo("POST", "/setup/sessions").first().body,
                 q("{'kind':'strategy','originHint':'restrategize','context':{'goalId':'g1',"
                   "'existingStrategyId':'s1'}}"));
        QCOMPARE(pushed, QStringList{QStringLiteral("/conversation/c%209")});
    }

    void fileCardUploadsFirstAndSendsItsId()
    {
        using namespace EntryCardsTest;
        CardsEnv env;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("deck.pdf"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(1536, 'x'));
        }
        env.host.fake.on(
            "POST", "/upload/multiple",
            json("{'files':[{'id':'f-77','url':'https://f/77','fileName':'deck.pdf'}]}"));
        QList<QStringList> offered;
        std::optional<PickedFileHandle> next =
            PickedFileHandle{QStringLiteral("deck.pdf"), path, 1536};
        FileUploadCard::setFilePicker([&](QWidget*, const QStringList& extensions) {
            offered.append(extensions);
            return next;
        });
        FileUploadCard card(
            descriptorOf(SubstepAnswerType::fileUpload,
                         "{'question':'Your deck','acceptedFormats':['pdf','docx']}"),
            env.recorder(), FileUploadService::upload());
        auto* formats = card.findChild<StyledTextLabel*>(QStringLiteral("file-upload-formats"));
        QVERIFY(formats);
        QCOMPARE(formats->text(), QStringLiteral("Accepted formats: pdf, docx"));
        QVERIFY(!card.continueButton()->isEnabled());
        card.pickFile();
        QCOMPARE(offered,
                 QList<QStringList>{(QStringList{QStringLiteral("pdf"), QStringLiteral("docx")})});
        QTRY_COMPARE(
            card.findChild<StyledTextLabel*>(QStringLiteral("file-upload-subtitle"))->text(),
            QStringLiteral("1.5 KB"));
        QVERIFY(card.continueButton()->isEnabled());
        card.submit();
        QTRY_COMPARE(env.commits.size(), 1);
        QCOMPARE(env.host.fake.count("POST", "/upload/multiple"), 1);
        QCOMPARE(env.commits.first(),
                 QStringLiteral(R"({"fileId":"f-77","fileName":"deck.pdf","size":1536})"));

        // A cancelled second pick leaves no file.
        next.reset();
        card.pickFile();
        QVERIFY(!card.picked());
        QVERIFY(!card.continueButton()->isEnabled());
    }

    void humanSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("1023") << qint64(1023) << "1023 B";
        QTest::newRow("1024") << qint64(1024) << "1.0 KB";
        QTest::newRow("5 MB") << qint64(5242880) << "5.0 MB";
    }

    void humanSizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(FileUploadCard::humanSize(bytes), text);
    }

    void apiKeyIsTrimmedAndForgotten()
    {
        using namespace EntryCardsTest;
        QStringList commits;
        const auto record = [&commits](const SubstepResult& r) {
            commits.append(QString::fromStdString(r.editedOutputs.dump()));
        };
        ApiKeyPasteCard bare(descriptorOf(SubstepAnswerType::apiKeyPaste, "{}"), record);
        QVERIFY(bare.heading().isEmpty());
        QCOMPARE(bare.placeholder(), QStringLiteral("Paste your API key"));
        ApiKeyPasteCard card(
            descriptorOf(SubstepAnswerType::apiKeyPaste, "{'providerLabel':'Mailer'}"), record);
        QCOMPARE(card.heading(), QStringLiteral("Connect Mailer"));
        auto* field = qobject_cast<QLineEdit*>(card.field());
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        field->setText(QStringLiteral("   "));
        QVERIFY(!card.saveButton()->isEnabled());
        QGuiApplication::clipboard()->setText(QStringLiteral("  sk-live-123  "));
        card.paste();
        QCOMPARE(field->text(), QStringLiteral("sk-live-123"));
        card.toggleReveal();
        QCOMPARE(field->echoMode(), QLineEdit::Normal);
        card.save();
        QCOMPARE(commits, QStringList{QStringLiteral(R"({"apiKey":"sk-live-123"})")});
        QVERIFY(field->text().isEmpty());
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QGuiApplication::clipboard()->clear();
    }
};

KELD_TEST(TestOnboardingEntryCards);
#include "tst_onboarding_entry_cards.moc"
