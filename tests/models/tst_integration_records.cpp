#include "support/json_test_support.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "models/brand_kit.h"
#include "models/connection_health_issue.h"
#include "models/document.h"
#include "models/help_topic.h"
#include "models/message_template.h"
#include "models/notification_category_catalog_entry.h"
#include "models/notification_model.h"
#include "models/notification_prefs.h"
#include "models/oauth_attach_assets_result.h"
#include "models/oauth_available_asset.h"
#include "models/oauth_connection.h"
#include "models/product_connection.h"
#include "models/saga_review.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

Json integrationJson(const char* text)
{
    return JsonTest::parsed(QString::fromUtf8(text).replace(QLatin1Char('\''), QLatin1Char('"')));
}

} // namespace

class TestIntegrationRecords final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void templateReading();
    void templateContentShapes();
    void templateWriters();
    void languageDisplayName_data();
    void languageDisplayName();
    void notificationReading();
    void notificationType_data();
    void notificationType();
    void preferencesDefaultsAndWriters();
    void connections();
    void sagaReview();
    void sagaReviewRows_data();
    void sagaReviewRows();
    void brandKitWriter();
    void documentGetters_data();
    void documentGetters();
    void documentReading();
    void helpTopicLabelsAndIcons_data();
    void helpTopicLabelsAndIcons();
    void helpCatalogue();
};

void TestIntegrationRecords::templateReading()
{
    TestClock clock;
    const MessageTemplate approved = MessageTemplate::fromJson(
        integrationJson("{'id':42,'status':'approved','category':'marketing','createdAt':'nope',"
                        "'variables':[1,'name']}"));
    QCOMPARE(approved.id(), QStringLiteral("42"));
    QCOMPARE(approved.status(), MessageTemplateStatus::approved);
    QCOMPARE(approved.language(), QStringLiteral("en"));
    QCOMPARE(approved.categoryDisplayName(), QStringLiteral("Marketing"));
    QCOMPARE(approved.createdAt().toMicrosSinceEpoch(), TestClock::kDefaultStartMicros);
    QCOMPARE(*approved.variables(), QStringList({"1", "name"}));
    QCOMPARE(MessageTemplate::fromJson(integrationJson("{'status':'archived'}")).status(),
             MessageTemplateStatus::draft);
    QCOMPARE(MessageTemplate::fromJson(integrationJson("{}")).categoryDisplayName(), QString());
    for (const char* text : {"{'templateId':7}", "{'status':1}", "{'variables':'x'}",
                             "{'content':{'components':{}}}", "{'content':{'metaStatus':1}}"}) {
        QVERIFY2(!JsonRead::tryFromJson<MessageTemplate>(integrationJson(text)), text);
    }
}

void TestIntegrationRecords::templateContentShapes()
{
    const MessageTemplate listed = MessageTemplate::fromJson(integrationJson(
        "{'content':[{'type':'body','text':'Hi'},{'type':'BODY','text':'second'},'x']}"));
    QCOMPARE(listed.content().components.size(), 2);
    QCOMPARE(listed.content().body()->text.value_or(QString()), QStringLiteral("Hi"));
    QVERIFY(!listed.content().metaStatus && !listed.contentJson());
    QVERIFY(!listed.emailSubject() && !listed.smsText());
    QVERIFY(listed.voiceQuestionnaire().isEmpty());
    const MessageTemplate voice = MessageTemplate::fromJson(
        integrationJson("{'content':{'subject':'S','questionnaire':['q1',2],'callerInputsDefaults':"
                        "{'name':null,'age':30}}}"));
    QCOMPARE(voice.emailSubject().value_or(QString()), QStringLiteral("S"));
    QCOMPARE(voice.voiceQuestionnaire(), QStringList({"q1", "2"}));
    const QList<std::pair<QString, QString>> defaults{{"name", ""}, {"age", "30"}};
    QCOMPARE(voice.voiceCallerInputsDefaults(), defaults);
    const MessageTemplate wrongSubject =
        MessageTemplate::fromJson(integrationJson("{'content':{'subject':3}}"));
    QVERIFY_THROWS_EXCEPTION(JsonReadError, (void)wrongSubject.emailSubject());
}

void TestIntegrationRecords::templateWriters()
{
    const TemplateContent content = TemplateContent::fromJson(
        integrationJson("{'components':[{'type':'buttons','buttons':[{'text':'Go','example':[]},"
                        "{'type':'url','text':'Site','url':'https://s','example':['a']}]},"
                        "{'type':'header','format':'image','example':{'header_handle':['h']}}],'"
                        "metaStatus':'OK'}"));
    QCOMPARE(JsonTest::writtenOf(content),
             QStringLiteral("{\"components\":[{\"type\":\"BUTTONS\",\"buttons\":["
                            "{\"type\":\"QUICK_REPLY\",\"text\":\"Go\"},"
                            "{\"type\":\"URL\",\"text\":\"Site\",\"url\":\"https://s\","
                            "\"example\":[\"a\"]}]},"
                            "{\"type\":\"HEADER\",\"format\":\"IMAGE\","
                            "\"example\":{\"header_handle\":[\"h\"]}}],\"metaStatus\":\"OK\"}"));
    QVERIFY(content.header());
    QVERIFY(!content.footer());
}

void TestIntegrationRecords::languageDisplayName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("label");
    QTest::newRow("english uk in capitals") << "EN_GB"
                                            << "English (UK)";
    QTest::newRow("hindi") << "hi"
                           << "Hindi";
    QTest::newRow("arabic") << "ar"
                            << "Arabic";
    QTest::newRow("unknown") << "fr"
                             << "fr";
    QTest::newRow("unknown keeps case") << "Fr"
                                        << "Fr";
}

void TestIntegrationRecords::languageDisplayName()
{
    QFETCH(QString, code);
    QFETCH(QString, label);
    QCOMPARE(MessageTemplate::languageDisplayName(code), label);
}

void TestIntegrationRecords::notificationReading()
{
    TestClock clock;
    const NotificationModel fromCreated = NotificationModel::fromJson(integrationJson(
        "{'id':17,'createdAt':'2026-03-05T10:00:00Z','readAt':'2026-03-05T11:00:00Z',"
        "'data':{'type':'dm'}}"));
    QCOMPARE(fromCreated.id(), QStringLiteral("17"));
    QVERIFY(fromCreated.isRead());
    QCOMPARE(JsonTest::writtenOf(fromCreated),
             QStringLiteral("{\"id\":\"17\",\"title\":\"\",\"body\":\"\","
                            "\"timestamp\":\"2026-03-05T10:00:00.000Z\",\"read\":true}"));
    const NotificationModel bare =
        NotificationModel::fromJson(integrationJson("{'read':false,'readAt':'x'}"));
    QCOMPARE(bare.id(), QStringLiteral("null"));
    QVERIFY(!bare.rowKey());
    QVERIFY(!bare.isRead());
    QCOMPARE(bare.timestamp().toMicrosSinceEpoch(), TestClock::kDefaultStartMicros);
    for (const char* text : {"{'timestamp':'yesterday'}", "{'timestamp':5}", "{'read':'yes'}",
                             "{'title':1}", "{'data':[1]}"}) {
        QVERIFY2(!JsonRead::tryFromJson<NotificationModel>(integrationJson(text)), text);
    }
}

void TestIntegrationRecords::notificationType_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::newRow("hyphen lower case")
        << "pending-approval" << int(NotificationType::PENDING_APPROVAL);
    QTest::newRow("dm") << "DM" << int(NotificationType::INCOMING_DM);
    QTest::newRow("digest ready") << "digest_ready" << int(NotificationType::CONTENT_READY);
    QTest::newRow("special day") << "SPECIAL_DAY" << int(NotificationType::CONTACT_SPECIAL_DAY);
    QTest::newRow("youtube") << "YouTube" << int(NotificationType::NEW_YOUTUBE_VIDEO);
    QTest::newRow("plain digest") << "DIGEST" << int(NotificationType::ACCOUNT);
    QTest::newRow("absent") << QString() << int(NotificationType::ACCOUNT);
}

void TestIntegrationRecords::notificationType()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    const std::optional<QString> given = text.isNull() ? std::nullopt : std::optional(text);
    QCOMPARE(int(notificationTypeFromString(given)), type);
}

void TestIntegrationRecords::preferencesDefaultsAndWriters()
{
    const NotificationPrefs prefs = NotificationPrefs::fromJson(integrationJson(
        "{'version':2.9,'categories':{'news':{'email':true,'minRelevanceScore':60},'bad':[1]}}"));
    QCOMPARE(prefs.version(), 2);
    QCOMPARE(prefs.categories().size(), 1);
    QCOMPARE(prefs.digest().morningHour(), 8);
    QVERIFY(prefs.digest().emailEnabled());
    QCOMPARE(JsonTest::writtenOf(prefs),
             QStringLiteral("{\"version\":2,\"categories\":{\"news\":{\"push\":true,"
                            "\"email\":true,\"inApp\":true,\"minRelevanceScore\":60}},"
                            "\"digest\":{\"emailEnabled\":true,\"morningHour\":8,"
                            "\"middayHour\":13,\"eveningHour\":19}}"));
    const CategoryPrefs news = *prefs.category(QStringLiteral("news"));
    const CategoryPrefs quiet = news.copyWith({.push = false});
    QVERIFY(!quiet.push());
    QCOMPARE(quiet.minRelevanceScore(), std::optional<qint64>(60));
    const DigestPrefs later = prefs.digest().copyWith({.eveningHour = 21});
    QCOMPARE(later.eveningHour(), 21);
    QCOMPARE(later.morningHour(), 8);
    const NotificationPrefs copied = prefs.copyWith(std::nullopt, later);
    QCOMPARE(copied.version(), 2);
    QCOMPARE(copied.categories().size(), 1);
    QCOMPARE(copied.digest().eveningHour(), 21);
    const NotificationCategoryCatalogEntry entry = NotificationCategoryCatalogEntry::fromJson(
        integrationJson("{'alwaysFires':null,'breachesQuietHours':true}"));
    QVERIFY(entry.alwaysFires());
}

void TestIntegrationRecords::connections()
{
    const OAuthConnection text = OAuthConnection::fromJson(
        integrationJson("{'connected':'true','expiresAt':'later','assetCount':3}"));
    QVERIFY(!text.connected());
    QVERIFY(!text.expiresAt());
    QCOMPARE(text.assetCount(), std::optional<qint64>(3));
    QVERIFY(!JsonRead::tryFromJson<OAuthConnection>(integrationJson("{'expiresAt':1}")));
    QVERIFY(!JsonRead::tryFromJson<OAuthConnection>(integrationJson("{'assetCount':3.0}")));
    QCOMPARE(ProductConnection::fromJson(integrationJson("{'connected':true}")).status(),
             QStringLiteral("connected"));
    QCOMPARE(ProductConnection::fromJson(integrationJson("{}")).status(),
             QStringLiteral("disconnected"));
    QCOMPARE(ProductConnection::fromJson(integrationJson("{'status':'expired','connected':true}"))
                 .status(),
             QStringLiteral("expired"));
    QVERIFY(
        ProductConnection::fromJson(integrationJson("{'connections':{}}")).connections().isEmpty());
    QVERIFY(!JsonRead::tryFromJson<ProductConnection>(integrationJson("{'status':1}")));
    QVERIFY(
        ConnectionHealthIssue::fromJson(integrationJson("{'action':'reconnect'}")).needsReconnect);
    QVERIFY(
        !ConnectionHealthIssue::fromJson(integrationJson("{'action':'remove'}")).needsReconnect);
    QVERIFY(!ConnectionHealthIssue::fromJson(integrationJson("{}")).needsReconnect);
    QCOMPARE(OAuthAvailableAsset::fromJson(integrationJson("{'id':123,'name':'   '}")).name(),
             QStringLiteral("Untitled page"));
    QCOMPARE(OAuthAttachAssetsResult::fromJson(integrationJson("{'attached':2.0}")).attached(), 2);
    QVERIFY(!JsonRead::tryFromJson<OAuthAttachAssetsResult>(integrationJson("{'attached':'2'}")));
}

void TestIntegrationRecords::sagaReview()
{
    QVERIFY(!SagaReviewResponse::fromJson(
        integrationJson("{'saga':{'id':'s1'},'sections':[{'channel':'sms','mode':'m'}]}")));
    QVERIFY(!SagaReviewResponse::fromJson(integrationJson("{'saga':'s1'}")));
    const auto bare =
        SagaReviewResponse::fromJson(integrationJson("{'saga':{'id':'s1','status':'RUNNING'}}"));
    QVERIFY(bare);
    QVERIFY(bare->sections.isEmpty());
    QCOMPARE(bare->page.limit, 100);
    QCOMPARE(bare->saga.counts, SagaReviewCounts());
    const auto full = SagaReviewResponse::fromJson(integrationJson(
        "{'saga':{'id':'s1','status':'HELD','reviewRequired':'true','totalPosts':3.7,"
        "'counts':{'flagged':1}},'page':{'total':2},'sections':[{'channel':'sms','mode':'canary',"
        "'header':{'script':'Hi "
        "{name}'},'rows':[{'postId':'p1'},{'itemIndex':1}]},{'mode':'x'}]}"));
    QVERIFY(!full->saga.reviewRequired);
    QCOMPARE(full->saga.totalPosts, 3);
    QCOMPARE(full->saga.counts.flagged, 1);
    QCOMPARE(full->page.total, 2);
    QCOMPARE(full->sections.size(), 1);
    QCOMPARE(full->sections[0].rows.size(), 1);
    QVERIFY(!full->sections[0].header.isEmpty());
    QVERIFY(!JsonRead::tryFromJson<SagaReviewSaga>(integrationJson("{'id':1,'status':'x'}")));
    // Derived values: flagged rows per section and over the sheet, ready rows, media types.
    const auto mixed = SagaReviewResponse::fromJson(integrationJson(
        "{'saga':{'id':'s1','status':'AWAITING'},'sections':[{'channel':'voice','mode':'m',"
        "'rows':[{'postId':'a','flags':[{'code':'X','message':'Fix'}]},{'postId':'b',"
        "'status':'EXECUTING'},{'postId':'c','media':[{'type':'GIF'},{'url':'no type'}]}]},"
        "{'channel':'email','mode':'m','rows':'none'},{'channel':'x','mode':'m','rows':"
        "[{'postId':'d','flags':[{'code':'Y','message':'Fix'}]},5]}]}"));
    QVERIFY(mixed);
    QCOMPARE(mixed->sections[0].flaggedCount(), 1);
    QVERIFY(mixed->sections[1].rows.isEmpty());
    QCOMPARE(mixed->sections[2].rows.size(), 1);
    QCOMPARE(mixed->flaggedCount(), 2);
    QStringList ready;
    for (const SagaReviewRow& row : mixed->allRows()) {
        if (row.isReady()) {
            ready.append(row.postId);
        }
    }
    QCOMPARE(ready, QStringList({"c"}));
    QCOMPARE(mixed->sections[0].rows[2].media.size(), 1);
    QCOMPARE(mixed->sections[0].rows[2].media[0].typeLower(), QStringLiteral("gif"));
}

void TestIntegrationRecords::sagaReviewRows_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("flagged");
    QTest::newRow("routing text") << "{'postId':'p','routing':'whatsapp'}"
                                  << "whatsapp"
                                  << "" << false;
    QTest::newRow("routing object") << "{'postId':'p','routing':{'route':'sms','reason':'no app'}}"
                                    << "sms"
                                    << "no app" << false;
    QTest::newRow("flag missing message") << "{'postId':'p','flags':[{'code':'LONG'}]}"
                                          << ""
                                          << "" << false;
    QTest::newRow("flagged") << "{'postId':'p','flags':[{'code':'LONG','message':'Too long'}]}"
                             << ""
                             << "" << true;
}

void TestIntegrationRecords::sagaReviewRows()
{
    QFETCH(QString, json);
    QFETCH(QString, route);
    QFETCH(QString, reason);
    QFETCH(bool, flagged);
    const auto row = SagaReviewRow::fromJson(integrationJson(qPrintable(json)));
    QVERIFY(row);
    QCOMPARE(row->route.value_or(QString()), route);
    QCOMPARE(row->routingReason.value_or(QString()), reason);
    QCOMPARE(row->isFlagged(), flagged);
    QCOMPARE(row->status, QStringLiteral("PENDING"));
    QCOMPARE(row->target.name, QStringLiteral("Unnamed"));
    QVERIFY(row->variables.isEmpty());
}

void TestIntegrationRecords::brandKitWriter()
{
    TestClock clock;
    const BrandKit kit = BrandKit::fromJson(
        integrationJson("{'id':'k1','name':'Main','houseTone':'warm','createdAt':'later'}"));
    QCOMPARE(kit.status(), QStringLiteral("ACTIVE"));
    // The time of reading is a local time: written without "Z".
    const QString now =
        Timestamp::fromMicrosSinceEpoch(TestClock::kDefaultStartMicros, false).toIso8601();
    QVERIFY(!now.endsWith(QLatin1Char('Z')));
    QCOMPARE(JsonTest::writtenOf(kit),
             QStringLiteral("{\"id\":\"k1\",\"userId\":\"\",\"name\":\"Main\","
                            "\"isDefault\":false,\"houseTone\":\"warm\",\"status\":\"ACTIVE\","
                            "\"createdAt\":\"%1\",\"updatedAt\":\"%1\"}")
                 .arg(now));
    const BrandKit utc =
        BrandKit::fromJson(integrationJson("{'createdAt':'2026-03-05T10:00:00Z'}"));
    QCOMPARE(utc.toJson()["createdAt"].get<std::string>(), std::string("2026-03-05T10:00:00.000Z"));
}

void TestIntegrationRecords::documentGetters_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("preview");
    QTest::newRow("just under a megabyte") << "{'size':1048575,'summary':'S'}"
                                           << "1024.0 KB"
                                           << "S";
    QTest::newRow("one megabyte") << "{'size':1048576,'description':''}"
                                  << "1.0 MB"
                                  << "No description available";
    QTest::newRow("half a kilobyte") << "{'size':500,'description':'D'}"
                                     << "0.5 KB"
                                     << "D";
    QTest::newRow("gigabytes") << "{'size':3221225472}"
                               << "3.0 GB"
                               << "No description available";
    QTest::newRow("no size") << "{}"
                             << "Unknown size"
                             << "No description available";
}

void TestIntegrationRecords::documentGetters()
{
    QFETCH(QString, json);
    QFETCH(QString, size);
    QFETCH(QString, preview);
    Json value = integrationJson(qPrintable(json));
    value["createdAt"] = "2024-01-01T00:00:00Z";
    const Document document = Document::fromJson(value);
    QCOMPARE(document.formattedSize(), size);
    QCOMPARE(document.descriptionPreview(), preview);
}

void TestIntegrationRecords::documentReading()
{
    TestClock clock;
    const auto at = [](const char* created) {
        return Document::fromJson(Json{{"createdAt", created}}).formattedCreatedAt();
    };
    QCOMPARE(at("2023-12-31T23:59:01Z"), QStringLiteral("Just now"));
    QCOMPARE(at("2023-12-31T22:30:00Z"), QStringLiteral("1h ago"));
    QCOMPARE(at("2023-12-30T18:00:00Z"), QStringLiteral("1d ago"));
    const QString hundred(100, QLatin1Char('d'));
    Json exact{{"createdAt", "2024-01-01T00:00:00Z"}, {"description", hundred.toStdString()}};
    QCOMPARE(Document::fromJson(exact).descriptionPreview(), hundred);
    exact["description"] = (hundred + QLatin1Char('e')).toStdString();
    QCOMPARE(Document::fromJson(exact).descriptionPreview(), hundred + QStringLiteral("..."));
    for (const char* text :
         {"{}", "{'createdAt':'soon'}", "{'createdAt':'2024-01-01','tags':[1]}"}) {
        QVERIFY2(!JsonRead::tryFromJson<Document>(integrationJson(text)), text);
    }
    QCOMPARE(Document::fromJson(integrationJson("{'createdAt':'2024-01-01','status':'ready',"
                                                "'documentId':'d9','url':'https://d'}"))
                 .status(),
             DocumentStatus::ready);
}

void TestIntegrationRecords::helpTopicLabelsAndIcons_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("icon");
    const std::pair<const char*, const char*> rows[] = {
        {"Goals & strategy", "target"},
        {"Watching & alerts", "eye_open"},
        {"Dashboard", "home"},
        {"Check-ins", "automated"},
        {"Messaging", "messaging"},
        {"Tasks & calendar", "office"},
        {"Publishing", "post"},
        {"Team & supporters", "team"},
        {"Analytics", "analytics"},
        {"Ads", "campaign"},
        {"Personalizing Keld", "personalized"},
        {"Research", "article"},
        {"Documents", "documents"},
        {"Things Keld makes for you", "magic"},
        {"Accounts", "account"},
    };
    int index = 0;
    for (const auto& [label, icon] : rows) {
        QTest::newRow(label) << index++ << QString::fromUtf8(label)
                             << QStringLiteral("assets/icons/%1.svg").arg(QLatin1String(icon));
    }
}

void TestIntegrationRecords::helpTopicLabelsAndIcons()
{
    QFETCH(int, topic);
    QFETCH(QString, label);
    QFETCH(QString, icon);
    const auto value = static_cast<HelpTopic>(topic);
    QCOMPARE(helpTopicLabel(value), label);
    QCOMPARE(helpTopicIcon(value), icon);
    QCOMPARE(helpTopicFromName(helpTopicName(value)), std::optional(value));
}

void TestIntegrationRecords::helpCatalogue()
{
    using namespace HelpCatalogue;
    QCOMPARE(helpTopicAllLabel(), QStringLiteral("All topics"));
    QCOMPARE(helpTopicFromName(QStringLiteral("ads")), std::optional(HelpTopic::ads));
    QVERIFY(!helpTopicFromName(QStringLiteral("Ads")));
    const QList<HelpPrompt>& prompts = helpPrompts();
    QCOMPARE(prompts.size(), 35);
    QCOMPARE(prompts.first().question, QStringLiteral("How do I set a goal I'm driving toward?"));
    QVERIFY(prompts.first().examples[1].contains(QStringLiteral("\u20B910 lakh")));
    QCOMPARE(prompts.last().primaryTopic(), HelpTopic::creating);
    QCOMPARE(prompts[29].examples.size(), 3);
    for (const HelpPrompt& prompt : prompts) {
        QVERIFY(!prompt.topics.isEmpty() && !prompt.examples.isEmpty());
    }
    const QList<HelpHowTo>& howTos = helpHowTos();
    QCOMPARE(howTos.size(), 5);
    QCOMPARE(howTos[0].action->label, QStringLiteral("Get my invite PDF"));
    QCOMPARE(howTos[0].action->kind, HelpActionKind::supporterPdf);
    QVERIFY(!howTos[1].action);
    QCOMPARE(
        howTos[1].steps[3].text,
        QStringLiteral("Once linked, ask me in chat, like \"What is on my calendar tomorrow?\""));
    QCOMPARE(howTos[4].topics, QList<HelpTopic>({HelpTopic::creating, HelpTopic::personalizing}));
    QCOMPARE(howTos[4].primaryTopic(), HelpTopic::creating);
}

KELD_TEST(TestIntegrationRecords);
#include "tst_integration_records.moc"
