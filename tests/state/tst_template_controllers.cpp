#include "support/await_task.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"
#include "state/controller_close_check.h"

#include "state/templates/template_form_controller.h"
#include "state/templates/template_list_controller.h"
#include "utils/async_errors.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <chrono>
#include <memory>

using namespace AuthTest;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using TemplateCtlReply = FakeService::Reply;
using TemplateCtlJson = nlohmann::ordered_json;
using ListFeedback = TemplateListController::Feedback;
using FormFeedback = TemplateFormController::Feedback;

const QString kTemplatesPath = u"/messaging/templates"_s;

TemplateCtlJson templateCtlPage(const TemplateCtlJson& items)
{
    return TemplateCtlJson{{"status", "success"}, {"data", {{"items", items}}}};
}

TemplateCtlJson templateCtlItem(const char* id, const char* name, const char* status = "APPROVED")
{
    return TemplateCtlJson{{"id", id},
                           {"templateName", name},
                           {"status", status},
                           {"createdAt", "2025-01-01T00:00:00Z"}};
}

template <typename Task> void templateCtlSettle(FakeService& fake, Task task)
{
    TestAwait::awaitTask(std::move(task));
    QTRY_COMPARE_WITH_TIMEOUT(fake.repliesUnderWay(), 0, 5000);
}

QStringList templateCtlIds(const QList<MessageTemplate>& templates)
{
    QStringList ids;
    for (const MessageTemplate& t : templates) {
        ids.append(t.id());
    }
    return ids;
}

MessageTemplate templateCtlStored(const TemplateCtlJson& json)
{
    return MessageTemplate::fromJson(json);
}

// The one body sent to `method` `path`, as text.
QByteArray templateCtlBody(FakeService& fake, const QByteArray& method, const QString& path)
{
    const auto sent = fake.requestsTo(method, path);
    return sent.size() == 1 ? sent.first().body
                            : QByteArray("sent ") + QByteArray::number(sent.size());
}

WhatsAppTemplateDraft templateCtlWhatsAppDraft()
{
    WhatsAppTemplateDraft draft;
    draft.name = u"order_update"_s;
    draft.category = u"MARKETING"_s;
    draft.body = u" Hi {{1}}, order {{3}} "_s;
    draft.examples = {{1, u"Asha"_s}, {3, u"A12"_s}};
    draft.buttons = {
        {WhatsAppButtonKind::url, u"Track"_s, u"https://x.test/{{1}}"_s, {}, u"https://x.test/9"_s},
        {WhatsAppButtonKind::quickReply, u"Yes"_s, {}, {}, {}},
        {WhatsAppButtonKind::phone, u"Call"_s, {}, u"+911234"_s, {}}};
    return draft;
}

} // namespace

// The template lists and forms against the fake service: what they send, what they show.
class TestTemplateControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<AuthEnv>();
        TemplateListController::forgetLastAutoSync();
    }
    void cleanup() { m_env.reset(); }

    void listsAskForTheirChannel_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("wireChannel");
        QTest::addColumn<QString>("vendor");
        QTest::newRow("whatsapp") << int(TemplateChannel::whatsApp) << u"WHATSAPP"_s << u"meta"_s;
        QTest::newRow("email") << int(TemplateChannel::email) << u"EMAIL"_s << u"ses"_s;
        QTest::newRow("sms") << int(TemplateChannel::sms) << u"SMS"_s << u"tyro"_s;
        QTest::newRow("voice") << int(TemplateChannel::voice) << u"VOICE"_s << u"bolna"_s;
    }
    void listsAskForTheirChannel()
    {
        QFETCH(int, channel);
        QFETCH(QString, wireChannel);
        QFETCH(QString, vendor);
        FakeService& fake = m_env->service;
        fake.on("GET", kTemplatesPath,
                TemplateCtlReply::json(
                    templateCtlPage(TemplateCtlJson::array({templateCtlItem("t1", "hello")}))));
        TemplateListController c({.channel = TemplateChannel(channel)});
        QCOMPARE(c.phase(), TemplateListController::Phase::loading);
        templateCtlSettle(fake, c.load());
        const auto sent = fake.requestsTo("GET", kTemplatesPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query.queryItemValue(u"channel"_s), wireChannel);
        QCOMPARE(sent.first().query.queryItemValue(u"vendor"_s), vendor);
        QCOMPARE(sent.first().query.queryItemValue(u"limit"_s), u"all"_s);
        QCOMPARE(c.phase(), TemplateListController::Phase::content);
        QCOMPARE(templateCtlIds(c.templates()), QStringList{u"t1"_s});
    }

    void failedLoadsShowTheChannelsText()
    {
        FakeService& fake = m_env->service;
        fake.on(
            "GET", kTemplatesPath,
            QList<TemplateCtlReply>{TemplateCtlReply::json(templateCtlPage(
                                        TemplateCtlJson::array({templateCtlItem("t1", "hello")}))),
                                    TemplateCtlReply::json({{"message", "down"}}, 500)});
        TemplateListController c({.channel = TemplateChannel::sms});
        templateCtlSettle(fake, c.load());
        templateCtlSettle(fake, c.load());
        // A failed reload after a good one shows the error, the list kept behind it.
        QCOMPARE(c.phase(), TemplateListController::Phase::error);
        QCOMPARE(c.errorText(), u"I had trouble loading your SMS templates. Please try again."_s);
        QCOMPARE(c.templates().size(), 1);
    }

    void autoSyncRunsOncePerWindow()
    {
        TestClock clock;
        FakeService& fake = m_env->service;
        fake.on("GET", kTemplatesPath,
                TemplateCtlReply::json(templateCtlPage(TemplateCtlJson::array())));
        fake.on("POST", kTemplatesPath + u"/sync"_s,
                TemplateCtlReply::json({{"data", {{"imported", 2}, {"updated", 1}}}}));
        const auto open = [&] {
            auto c = std::make_unique<TemplateListController>(
                TemplateListController::Inputs{.channel = TemplateChannel::whatsApp});
            templateCtlSettle(fake, c->load());
            templateCtlSettle(fake, c->autoSync());
            return c;
        };
        open().reset();
        QCOMPARE(fake.count("POST", kTemplatesPath + u"/sync"_s), 1);
        // The automatic sync reloads after it.
        QCOMPARE(fake.count("GET", kTemplatesPath), 2);
        clock.advance(60s);
        auto reopened = open();
        QCOMPARE(fake.count("POST", kTemplatesPath + u"/sync"_s), 1);

        QSignalSpy feedback(reopened.get(), &TemplateListController::feedback);
        templateCtlSettle(fake, reopened->sync());
        QCOMPARE(fake.count("POST", kTemplatesPath + u"/sync"_s), 2);
        QCOMPARE(feedback.count(), 1);
        QCOMPARE(feedback.first().at(0).value<ListFeedback>(), ListFeedback::success);
        QCOMPARE(feedback.first().at(1).toString(), u"2 new, 1 updated from WhatsApp"_s);
        reopened.reset();

        // The sync by hand started the window again: 90 s after it, still nothing.
        clock.advance(90s);
        open().reset();
        QCOMPARE(fake.count("POST", kTemplatesPath + u"/sync"_s), 2);
        clock.advance(31s);
        open().reset();
        QCOMPARE(fake.count("POST", kTemplatesPath + u"/sync"_s), 3);
    }

    void syncFailures_data()
    {
        QTest::addColumn<bool>("byHand");
        QTest::newRow("automatic: silent") << false;
        QTest::newRow("by hand: toast") << true;
    }
    void syncFailures()
    {
        QFETCH(bool, byHand);
        TestClock clock;
        FakeService& fake = m_env->service;
        fake.on("GET", kTemplatesPath,
                TemplateCtlReply::json(templateCtlPage(TemplateCtlJson::array())));
        fake.on("POST", kTemplatesPath + u"/sync"_s, TemplateCtlReply::json({}, 502));
        TemplateListController c({.channel = TemplateChannel::whatsApp});
        templateCtlSettle(fake, c.load());
        QSignalSpy feedback(&c, &TemplateListController::feedback);
        templateCtlSettle(fake, byHand ? c.sync() : c.autoSync());
        QCOMPARE(c.phase(), TemplateListController::Phase::content);
        QVERIFY(!c.isSyncing());
        QCOMPARE(feedback.count(), byHand ? 1 : 0);
        if (byHand) {
            QCOMPARE(feedback.first().at(1).toString(),
                     u"Couldn't reach WhatsApp right now. Please try again in a moment."_s);
            // A failed sync by hand leaves the automatic window as it was.
            QCOMPARE(TemplateListController::lastAutoSyncMillis(), std::nullopt);
        } else {
            QCOMPARE(TemplateListController::lastAutoSyncMillis(),
                     std::optional<qint64>(clock.nowMicros() / 1000));
        }
        QCOMPARE(fake.count("GET", kTemplatesPath), 1);
    }

    void removal_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("toast");
        QTest::newRow("confirmed") << 200 << QStringList{u"t2"_s} << u"Template removed."_s;
        QTest::newRow("failed") << 500 << QStringList{u"t1"_s, u"t2"_s}
                                << u"I had trouble removing that template. Please try again."_s;
    }
    void removal()
    {
        QFETCH(int, status);
        QFETCH(QStringList, left);
        QFETCH(QString, toast);
        FakeService& fake = m_env->service;
        fake.on("GET", kTemplatesPath,
                TemplateCtlReply::json(
                    templateCtlPage({templateCtlItem("t1", "one"), templateCtlItem("t2", "two")})));
        fake.on("DELETE", kTemplatesPath + u"/t1"_s,
                TemplateCtlReply::json({{"status", status == 200 ? "success" : "error"}}, status));
        TemplateListController c({.channel = TemplateChannel::email});
        templateCtlSettle(fake, c.load());
        QSignalSpy feedback(&c, &TemplateListController::feedback);
        templateCtlSettle(fake, c.remove(c.templates().first()));
        QCOMPARE(fake.count("DELETE", kTemplatesPath + u"/t1"_s), 1);
        QCOMPARE(templateCtlIds(c.templates()), left);
        QCOMPARE(templateCtlIds(c.displayed()), left);
        QCOMPARE(feedback.count(), 1);
        QCOMPARE(feedback.first().at(1).toString(), toast);
        // No reload either way.
        QCOMPARE(fake.count("GET", kTemplatesPath), 1);
    }

    void aReloadUnderWayCannotBringARemovedRowBack()
    {
        FakeService& fake = m_env->service;
        const TemplateCtlJson both = templateCtlPage(
            TemplateCtlJson::array({templateCtlItem("t1", "one"), templateCtlItem("t2", "two")}));
        TemplateCtlReply slow = TemplateCtlReply::json(both);
        slow.withDelay(400ms);
        fake.on("GET", kTemplatesPath, QList<TemplateCtlReply>{TemplateCtlReply::json(both), slow});
        fake.on("DELETE", kTemplatesPath + u"/t1"_s, TemplateCtlReply::json({{"success", true}}));
        TemplateListController c({.channel = TemplateChannel::voice});
        templateCtlSettle(fake, c.load());
        auto reloading = c.load();
        QTRY_COMPARE(fake.count("GET", kTemplatesPath), 2);
        TestAwait::awaitTask(c.remove(c.templates().first()));
        TestAwait::awaitTask(std::move(reloading));
        QCOMPARE(templateCtlIds(c.templates()), QStringList{u"t2"_s});
    }

    void searchFilterAndSortChangeOnlyTheRows()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", kTemplatesPath,
                TemplateCtlReply::json(templateCtlPage(
                    TemplateCtlJson::array({templateCtlItem("t1", "Banana", "DRAFT"),
                                            templateCtlItem("t2", "apple", "DRAFT")}))));
        TemplateListController c({.channel = TemplateChannel::sms});
        templateCtlSettle(fake, c.load());
        QSignalSpy rows(&c, &TemplateListController::rowsChanged);
        c.setSearchText(u"AN"_s);
        QCOMPARE(rows.count(), 1);
        QCOMPARE(templateCtlIds(c.displayed()), QStringList{u"t1"_s});
        c.setSearchText({});
        c.setSort(TemplateRules::TemplateSort::nameAscending);
        QCOMPARE(templateCtlIds(c.displayed()), (QStringList{u"t2"_s, u"t1"_s}));
        c.setStatusFilter(u"APPROVED"_s);
        QVERIFY(c.displayed().isEmpty());
        QCOMPARE(c.phase(), TemplateListController::Phase::content);
    }

    void closingMidRequestSendsItsCancel_data()
    {
        QTest::addColumn<bool>("form");
        QTest::newRow("list load") << false;
        QTest::newRow("form save") << true;
    }
    void closingMidRequestSendsItsCancel()
    {
        QFETCH(bool, form);
        FakeService& fake = m_env->service;
        if (form) {
            ControllerCloseCheck::closesMidRequest<TemplateFormController>(
                fake, "POST", kTemplatesPath,
                std::make_unique<TemplateFormController>(
                    TemplateFormController::Inputs{.channel = TemplateChannel::email}),
                [](TemplateFormController& c) {
                    AsyncErrors::detach(c.submitEmail({u"n"_s, u"en"_s, u"S"_s, u"B"_s}));
                });
        } else {
            ControllerCloseCheck::closesMidRequest<TemplateListController>(
                fake, "GET", kTemplatesPath,
                std::make_unique<TemplateListController>(
                    TemplateListController::Inputs{.channel = TemplateChannel::email}),
                [](TemplateListController& c) { AsyncErrors::detach(c.load()); });
        }
    }

    void whatsAppNeedsAnExamplePerBlank()
    {
        FakeService& fake = m_env->service;
        TemplateFormController c({.channel = TemplateChannel::whatsApp});
        WhatsAppTemplateDraft draft = templateCtlWhatsAppDraft();
        draft.examples[3] = u"   "_s;
        QSignalSpy feedback(&c, &TemplateFormController::feedback);
        TestAwait::awaitTask(c.submitWhatsApp(draft));
        QCOMPARE(feedback.count(), 1);
        QCOMPARE(feedback.first().at(1).toString(),
                 u"WhatsApp needs an example for each blank. Please fill in blank 3."_s);
        QCOMPARE(fake.requests().size(), 0);
    }

    void whatsAppNewTemplateBody()
    {
        FakeService& fake = m_env->service;
        fake.on("POST", kTemplatesPath, TemplateCtlReply::json({{"data", {{"id", "w1"}}}}));
        TemplateFormController c({.channel = TemplateChannel::whatsApp});
        QSignalSpy saved(&c, &TemplateFormController::saved);
        QSignalSpy feedback(&c, &TemplateFormController::feedback);
        TestAwait::awaitTask(c.submitWhatsApp(templateCtlWhatsAppDraft()));
        QCOMPARE(saved.count(), 1);
        QCOMPARE(feedback.first().at(1).toString(),
                 u"Template submitted to WhatsApp for review."_s);
        QCOMPARE(
            templateCtlBody(fake, "POST", kTemplatesPath),
            QByteArray(
                R"({"channel":"WHATSAPP","vendor":"meta","templateName":"order_update",)"
                R"("category":"MARKETING","language":"en","content":{"components":[)"
                R"({"type":"BODY","text":"Hi {{1}}, order {{3}}","example":{"body_text":[["Asha","A12"]]}},)"
                R"({"type":"BUTTONS","buttons":[{"type":"QUICK_REPLY","text":"Yes"},)"
                R"({"type":"URL","text":"Track","url":"https://x.test/{{1}}","example":["https://x.test/9"]},)"
                R"({"type":"PHONE_NUMBER","text":"Call","phone_number":"+911234"}]}]},)"
                R"("variables":["1","3"]})"));
    }

    void whatsAppEditSendsCategoryUnlessApproved_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("approved") << u"APPROVED"_s << QStringList{u"content"_s, u"variables"_s};
        QTest::newRow("rejected") << u"REJECTED"_s
                                  << QStringList{u"content"_s, u"variables"_s, u"category"_s};
    }
    void whatsAppEditSendsCategoryUnlessApproved()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, keys);
        FakeService& fake = m_env->service;
        fake.on("PUT", kTemplatesPath + u"/w%2F1"_s, TemplateCtlReply::json({{"success", true}}));
        const MessageTemplate stored = templateCtlStored(
            {{"id", "w/1"}, {"templateName", "order_update"}, {"status", status.toStdString()}});
        TemplateFormController c({.channel = TemplateChannel::whatsApp, .editing = stored});
        QCOMPARE(c.categoryLocked(), status == u"APPROVED"_s);
        QSignalSpy saved(&c, &TemplateFormController::saved);
        QSignalSpy feedback(&c, &TemplateFormController::feedback);
        TestAwait::awaitTask(c.submitWhatsApp(templateCtlWhatsAppDraft()));
        QCOMPARE(saved.count(), 1);
        const auto sent = fake.requestsTo("PUT", kTemplatesPath + u"/w%2F1"_s);
        QCOMPARE(sent.size(), 1);
        QStringList sentKeys;
        const TemplateCtlJson body = sent.first().json();
        for (const auto& [key, value] : body.items()) {
            sentKeys.append(QString::fromStdString(key));
        }
        QCOMPARE(sentKeys, keys);
        QCOMPARE(feedback.first().at(1).toString(),
                 u"Template updated and sent back to WhatsApp for review."_s);
    }

    void failedSavesKeepTheForm_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("toast");
        const QString fallback =
            u"Something went wrong. Please check your details and try again."_s;
        QTest::newRow("400 with a message")
            << 400 << QByteArray(R"({"message": "Name taken"})") << u"Name taken"_s;
        QTest::newRow("500 without one") << 500 << QByteArray(R"({"error":"boom"})") << fallback;
        QTest::newRow("2xx naming a failure")
            << 200 << QByteArray(R"({"status":"error","message":"Body too long"})")
            << u"Body too long"_s;
        QTest::newRow("2xx success false") << 201 << QByteArray(R"({"success":false})") << fallback;
    }
    void failedSavesKeepTheForm()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, toast);
        FakeService& fake = m_env->service;
        fake.on("POST", kTemplatesPath, TemplateCtlReply::bytes(reply, status, "application/json"));
        TemplateFormController c({.channel = TemplateChannel::whatsApp});
        QSignalSpy saved(&c, &TemplateFormController::saved);
        QSignalSpy feedback(&c, &TemplateFormController::feedback);
        TestAwait::awaitTask(c.submitWhatsApp(templateCtlWhatsAppDraft()));
        QCOMPARE(saved.count(), 0);
        QCOMPARE(feedback.count(), 1);
        QCOMPARE(feedback.first().at(0).value<FormFeedback>(), FormFeedback::error);
        QCOMPARE(feedback.first().at(1).toString(), toast);
        QVERIFY(!c.isSaving());
    }

    void emailAndSmsBodies_data()
    {
        QTest::addColumn<bool>("sms");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("email new")
            << false << false << QByteArray("POST")
            << QByteArray(
                   R"({"channel":"EMAIL","vendor":"ses","templateName":"welcome","language":"hi",)"
                   R"("content":{"subject":"Hi {{9}}","body":"A {{3}} {{1}} {{3}} {{0}}"},"variables":["1","3"]})");
        QTest::newRow("email edit")
            << false << true << QByteArray("PUT")
            << QByteArray(R"({"content":{"subject":"Hi {{9}}","body":"A {{3}} {{1}} {{3}} {{0}}"},)"
                          R"("variables":["1","3"]})");
        QTest::newRow("sms new without ids")
            << true << false << QByteArray("POST")
            << QByteArray(
                   R"({"channel":"SMS","vendor":"tyro","templateName":"welcome","language":"hi",)"
                   R"("content":{"text":"Code {{1}}"},"variables":["1"]})");
        QTest::newRow("sms edit with the ids emptied")
            << true << true << QByteArray("PUT")
            << QByteArray(
                   R"({"content":{"text":"Code {{1}}","dltTemplateId":"","principleEntityId":""},)"
                   R"("variables":["1"]})");
    }
    void emailAndSmsBodies()
    {
        QFETCH(bool, sms);
        QFETCH(bool, edit);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, body);
        FakeService& fake = m_env->service;
        const QString path = edit ? kTemplatesPath + u"/e1"_s : kTemplatesPath;
        fake.on(method, path, TemplateCtlReply::json({{"status", "success"}}));
        std::optional<MessageTemplate> editing;
        if (edit) {
            editing = templateCtlStored({{"id", "e1"}, {"templateName", "welcome"}});
        }
        TemplateFormController c(
            {.channel = sms ? TemplateChannel::sms : TemplateChannel::email, .editing = editing});
        QSignalSpy feedback(&c, &TemplateFormController::feedback);
        QSignalSpy saved(&c, &TemplateFormController::saved);
        if (sms) {
            TestAwait::awaitTask(
                c.submitSms({u" welcome "_s, u"hi"_s, u" Code {{1}} "_s, u"  "_s, QString()}));
        } else {
            TestAwait::awaitTask(c.submitEmail(
                {u" welcome "_s, u"hi"_s, u" Hi {{9}} "_s, u"A {{3}} {{1}} {{3}} {{0}}"_s}));
        }
        QCOMPARE(saved.count(), 1);
        QCOMPARE(templateCtlBody(fake, method, path), body);
        QCOMPARE(feedback.first().at(1).toString(),
                 sms ? u"Template saved."_s : u"Template saved and ready to use."_s);
    }

    void voiceNeedsACallerOrAQuestion()
    {
        FakeService& fake = m_env->service;
        TemplateFormController c({.channel = TemplateChannel::voice});
        QSignalSpy feedback(&c, &TemplateFormController::feedback);
        TestAwait::awaitTask(
            c.submitVoice({u"calls"_s, u"en"_s, u"  "_s, {u" "_s, QString()}, {}}));
        QCOMPARE(feedback.first().at(1).toString(),
                 u"Please describe the caller or add at least one question."_s);
        QCOMPARE(fake.requests().size(), 0);
    }

    void voiceDetailsKeepTheirOrder()
    {
        FakeService& fake = m_env->service;
        fake.on("PUT", kTemplatesPath + u"/v1"_s,
                TemplateCtlReply::json({{"data", {{"id", "v1"}}}}));
        const MessageTemplate stored =
            templateCtlStored({{"id", "v1"}, {"templateName", "calls"}, {"language", "ta"}});
        TemplateFormController c({.channel = TemplateChannel::voice, .editing = stored});
        QSignalSpy saved(&c, &TemplateFormController::saved);
        TestAwait::awaitTask(c.submitVoice(
            {u"calls"_s,
             u"ta"_s,
             QString(),
             {u"Still on?"_s, u" "_s, u" Bring ID? "_s},
             {{u"Name"_s, u"Acme"_s}, {u"Hours"_s, u"9-5"_s}, {u"Name"_s, u"Acme Ltd"_s}}}));
        QCOMPARE(saved.count(), 1);
        QCOMPARE(templateCtlBody(fake, "PUT", kTemplatesPath + u"/v1"_s),
                 QByteArray(
                     R"({"content":{"persona":"","questionnaire":["Still on?","Bring ID?"],)"
                     R"("callerInputsDefaults":{"Name":"Acme Ltd","Hours":"9-5"},"language":"ta"},)"
                     R"("variables":[]})"));
    }

private:
    std::unique_ptr<AuthEnv> m_env;
};

KELD_TEST(TestTemplateControllers);
#include "tst_template_controllers.moc"
