#include "support/test_registry.h"

#include "state/templates/template_rules.h"
#include "state/templates/whatsapp_template_draft.h"
#include "utils/text_controller.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

using TemplateRulesJson = nlohmann::ordered_json;

MessageTemplate templateRulesOf(TemplateRulesJson json)
{
    return MessageTemplate::fromJson(json);
}

QStringList templateRulesNames(const QList<MessageTemplate>& templates)
{
    QStringList names;
    for (const MessageTemplate& t : templates) {
        names.append(t.templateName());
    }
    return names;
}

} // namespace

// The blank grammar, the row texts and the list and form rules of the message templates.
class TestTemplateRules final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void blankIndices_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("indices");
        QTest::newRow("leading zero") << u"Hi {{01}}"_s << QList<qint64>{1};
        QTest::newRow("zero") << u"{{0}}"_s << QList<qint64>{};
        QTest::newRow("space inside") << u"{{ 1}}"_s << QList<qint64>{};
        QTest::newRow("letter") << u"{{a}}"_s << QList<qint64>{};
        QTest::newRow("single braces") << u"{1}"_s << QList<qint64>{};
        QTest::newRow("20 digits") << u"{{12345678901234567890}}"_s << QList<qint64>{};
        QTest::newRow("repeats and gaps") << u"{{3}}{{1}}{{3}}"_s << QList<qint64>{1, 3};
        QTest::newRow("beyond 32 bits") << u"{{3000000000}}"_s << QList<qint64>{3000000000LL};
    }
    void blankIndices()
    {
        QFETCH(QString, text);
        QFETCH(QList<qint64>, indices);
        QCOMPARE(TemplateRules::extractPlaceholderIndices(text), indices);
    }

    void insertBlank_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        QTest::newRow("caret before the braces")
            << u"Hi {{2}}"_s << 3 << 3 << u"Hi {{3}}{{2}}"_s << 8;
        QTest::newRow("selection replaced") << u"Hi NAME!"_s << 3 << 7 << u"Hi {{1}}!"_s << 8;
        QTest::newRow("selection backwards") << u"Hi NAME!"_s << 7 << 3 << u"Hi {{1}}!"_s << 8;
        QTest::newRow("no selection appends")
            << u"Hi {{1}} {{4}}"_s << -1 << -1 << u"Hi {{1}} {{4}}{{5}}"_s << 19;
        QTest::newRow("only an overflowing blank")
            << u"{{99999999999999999999}}"_s << 0 << 0 << u"{{1}}{{99999999999999999999}}"_s << 5;
        QTest::newRow("empty") << QString() << 0 << 0 << u"{{1}}"_s << 5;
    }
    void insertBlank()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, result);
        QFETCH(int, caret);
        TextController controller(text);
        QSignalSpy changed(&controller, &TextController::textChanged);
        QCOMPARE(TemplateRules::insertBlankIntoController(controller, start, end), caret);
        QCOMPARE(controller.text(), result);
        QCOMPARE(changed.count(), 1);
    }

    void rowMenuAndChip_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("editLabel");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("smsEditable");
        QTest::newRow("draft") << u"DRAFT"_s << u"Draft"_s << u"Edit"_s << false << true;
        QTest::newRow("pending") << u"PENDING_APPROVAL"_s << u"Waiting for WhatsApp review"_s
                                 << u"Edit (review in progress)"_s << false << false;
        QTest::newRow("approved") << u"approved"_s << u"Ready to use"_s << u"Edit"_s << true
                                  << true;
        QTest::newRow("rejected") << u"REJECTED"_s << u"Not approved"_s << u"Edit"_s << true
                                  << true;
        QTest::newRow("paused") << u"PAUSED"_s << u"Temporarily paused"_s << u"Edit"_s << true
                                << true;
        QTest::newRow("failed") << u"FAILED"_s << u"Unavailable"_s << u"Edit"_s << false << false;
    }
    void rowMenuAndChip()
    {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(QString, editLabel);
        QFETCH(bool, editable);
        QFETCH(bool, smsEditable);
        const MessageTemplateStatus s = messageTemplateStatusFromWire(status);
        QCOMPARE(TemplateRules::defaultStatusLabel(s), label);
        QCOMPARE(TemplateRules::editEntryLabel(s), editLabel);
        QCOMPARE(TemplateRules::canEdit(TemplateChannel::whatsApp, s), editable);
        QCOMPARE(TemplateRules::canEdit(TemplateChannel::email, s), editable);
        QCOMPARE(TemplateRules::canEdit(TemplateChannel::sms, s), smsEditable);
    }

    void subtitles_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("subtitle");
        const QString sixty(60, u'x');
        const auto email = int(TemplateChannel::email);
        const auto sms = int(TemplateChannel::sms);
        const auto voice = int(TemplateChannel::voice);
        const auto whatsApp = int(TemplateChannel::whatsApp);
        QTest::newRow("e-mail subject of 61 cut")
            << email
            << QByteArray(R"({"language":"en","content":{"subject":")") + sixty.toUtf8() +
                   QByteArray(R"(y"}})")
            << sixty + u"... \u00b7 English"_s;
        QTest::newRow("e-mail subject of 60 whole")
            << email
            << QByteArray(R"({"language":"en_gb","content":{"subject":")") + sixty.toUtf8() +
                   QByteArray(R"("}})")
            << sixty + u" \u00b7 English (UK)"_s;
        QTest::newRow("e-mail without subject")
            << email << QByteArray(R"({"language":"xx"})") << u"xx"_s;
        QTest::newRow("sms text alone")
            << sms << QByteArray(R"({"language":"hi","content":{"text":"OTP"}})") << u"OTP"_s;
        QTest::newRow("sms without text")
            << sms << QByteArray(R"({"language":"hi"})") << u"Hindi"_s;
        QTest::newRow("voice persona")
            << voice << QByteArray(R"({"content":{"persona":"Clinic","questionnaire":["Q"]}})")
            << u"Clinic \u00b7 English"_s;
        QTest::newRow("voice first question")
            << voice << QByteArray(R"({"content":{"questionnaire":["Still on?","B"]}})")
            << u"Still on? \u00b7 English"_s;
        QTest::newRow("voice nothing") << voice << QByteArray(R"({"content":{}})") << u"English"_s;
        QTest::newRow("whatsapp category")
            << whatsApp << QByteArray(R"({"language":"es","category":"marketing"})")
            << u"Spanish \u00b7 Marketing"_s;
        QTest::newRow("whatsapp raw category")
            << whatsApp << QByteArray(R"({"language":"zz","category":"OTHER_KIND"})")
            << u"zz \u00b7 OTHER_KIND"_s;
        QTest::newRow("whatsapp no category")
            << whatsApp << QByteArray(R"({"language":"en"})") << u"English"_s;
    }
    void subtitles()
    {
        QFETCH(int, channel);
        QFETCH(QByteArray, json);
        QFETCH(QString, subtitle);
        const MessageTemplate t = templateRulesOf(TemplateRulesJson::parse(json.toStdString()));
        QCOMPARE(TemplateRules::subtitle(TemplateChannel(channel), t), subtitle);
    }

    void cutNeverSplitsACharacter()
    {
        const QString text = QString(59, u'a') + u"\U0001F600tail"_s;
        const QString cut = TemplateRules::cutSubtitle(text);
        QCOMPARE(cut, QString(59, u'a') + u"..."_s);
    }

    void smsChipTexts()
    {
        const MessageTemplate draft = templateRulesOf({{"status", "DRAFT"}});
        const MessageTemplate approved = templateRulesOf({{"status", "APPROVED"}});
        QCOMPARE(TemplateRules::statusLabel(TemplateChannel::sms, draft),
                 std::optional<QString>(u"Waiting for approval ID"_s));
        QCOMPARE(TemplateRules::statusTooltip(TemplateChannel::sms, draft),
                 std::optional<QString>(
                     u"SMS in India needs a DLT-approved template ID before it can be sent."_s));
        QCOMPARE(TemplateRules::statusLabel(TemplateChannel::email, draft), std::nullopt);
        QCOMPARE(TemplateRules::statusLabel(TemplateChannel::voice, approved),
                 std::optional<QString>(u"Ready to use"_s));
        QCOMPARE(TemplateRules::statusLabel(TemplateChannel::whatsApp, approved), std::nullopt);
    }

    void displayedTemplates_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("byName");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("names");
        const auto email = int(TemplateChannel::email);
        const auto voice = int(TemplateChannel::voice);
        const auto sms = int(TemplateChannel::sms);
        QTest::newRow("newest first") << email << QString() << false << QString()
                                      << QStringList{u"Banana"_s, u"apple"_s, u"cherry"_s};
        QTest::newRow("name a to z") << email << QString() << true << QString()
                                     << QStringList{u"apple"_s, u"Banana"_s, u"cherry"_s};
        QTest::newRow("query trimmed, case ignored")
            << email << u"  BAN "_s << false << QString() << QStringList{u"Banana"_s};
        QTest::newRow("e-mail subject searched")
            << email << u"invoice"_s << false << QString() << QStringList{u"cherry"_s};
        QTest::newRow("voice question not searched")
            << voice << u"confirm"_s << false << QString() << QStringList{};
        QTest::newRow("sms approved filter")
            << sms << QString() << false << u"APPROVED"_s << QStringList{u"apple"_s};
        QTest::newRow("sms draft filter with query")
            << sms << u"an"_s << true << u"DRAFT"_s << QStringList{u"Banana"_s};
    }
    void displayedTemplates()
    {
        QFETCH(int, channel);
        QFETCH(QString, query);
        QFETCH(bool, byName);
        QFETCH(QString, status);
        QFETCH(QStringList, names);
        const QList<MessageTemplate> templates{
            templateRulesOf({{"templateName", "apple"},
                             {"status", "APPROVED"},
                             {"createdAt", "2025-01-02T00:00:00Z"}}),
            templateRulesOf({{"templateName", "cherry"},
                             {"status", "PAUSED"},
                             {"createdAt", "2025-01-01T00:00:00Z"},
                             {"content",
                              {{"subject", "Your invoice"},
                               {"questionnaire", TemplateRulesJson::array({"Confirm?"})}}}}),
            templateRulesOf({{"templateName", "Banana"},
                             {"status", "DRAFT"},
                             {"createdAt", "2025-01-03T00:00:00Z"}})};
        const auto shown = TemplateRules::displayed(
            TemplateChannel(channel), templates, query,
            byName ? TemplateRules::TemplateSort::nameAscending
                   : TemplateRules::TemplateSort::newest,
            status.isEmpty() ? std::nullopt : std::optional<QString>(status));
        QCOMPARE(templateRulesNames(shown), names);
    }

    void errorMessages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString fallback =
            u"Something went wrong. Please check your details and try again."_s;
        QTest::newRow("json member")
            << QString::fromUtf8(R"(HTTP 400 {"status":"error","message": "Name taken"})")
            << u"Name taken"_s;
        QTest::newRow("first of two")
            << QString::fromUtf8(R"({"message":"First","error":{"message":"Second"}})")
            << u"First"_s;
        QTest::newRow("empty text") << QString::fromUtf8(R"({"message":""})") << fallback;
        QTest::newRow("not a text") << QString::fromUtf8(R"({"message":42})") << fallback;
        QTest::newRow("nothing") << u"connection refused"_s << fallback;
    }
    void errorMessages()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QCOMPARE(TemplateRules::extractErrorMessage(text), message);
    }

    void namesAndLanguagesAndDetails()
    {
        QCOMPARE(TemplateRules::keepNameCharacters(u"A -b"_s), u"b"_s);
        QCOMPARE(TemplateRules::keepNameCharacters(u"order_2 Ü"_s), u"order_2"_s);
        QCOMPARE(TemplateRules::languages().size(), 14);
        QCOMPARE(TemplateRules::languagePickerName(u"en_US"_s), u"English (US)"_s);
        // The picker matches codes exactly, unlike the list's display name.
        QCOMPARE(TemplateRules::languagePickerName(u"en_us"_s), u"en_us"_s);
        const QList<std::pair<QString, QString>> rows{{u" Name "_s, u"Acme"_s},
                                                      {u"Hours"_s, u" 9-5 "_s},
                                                      {u""_s, u"lost"_s},
                                                      {u"Name"_s, u"Acme Ltd"_s},
                                                      {u"Note"_s, u""_s}};
        const QList<std::pair<QString, QString>> expected{
            {u"Name"_s, u"Acme Ltd"_s}, {u"Hours"_s, u"9-5"_s}, {u"Note"_s, u""_s}};
        QCOMPARE(TemplateRules::callerDefaults(rows), expected);
    }

    void whatsAppDraftFromTemplate()
    {
        const MessageTemplate stored = templateRulesOf(
            {{"id", "w1"},
             {"templateName", "order_update"},
             {"status", "REJECTED"},
             {"content",
              {{"components",
                {{{"type", "HEADER"},
                  {"format", "IMAGE"},
                  {"example", {{"header_handle", TemplateRulesJson::array({"h"})}}}},
                 {{"type", "BODY"}, {"text", "Hi {{1}}, {{3}}"}},
                 {{"type", "FOOTER"}, {"text", "Bye"}},
                 {{"type", "BUTTONS"},
                  {"buttons",
                   {{{"type", "url"},
                     {"text", "Track"},
                     {"url", "https://x/{{1}}"},
                     {"example", TemplateRulesJson::array({"https://x/1"})}},
                    {{"type", "COPY_CODE"},
                     {"text", "Copy"},
                     {"example", TemplateRulesJson::array({"CODE1"})}},
                    {{"type", "QUICK_REPLY"}, {"text", "Yes"}}}}}}}}}});
        WhatsAppTemplateDraft draft = WhatsAppTemplateRules::initialDraft(stored);
        QCOMPARE(draft.language, u"en"_s);
        QCOMPARE(draft.category, u"UTILITY"_s);
        QVERIFY(!draft.headerOn);
        QVERIFY(draft.keptHeader);
        QVERIFY(draft.footerOn);
        QCOMPARE(draft.buttons.size(), 2);
        QCOMPARE(draft.buttons.first().urlExample, u"https://x/1"_s);
        QCOMPARE(draft.keptButtons.size(), 1);
        QCOMPARE(draft.examples.keys(), (QList<qint64>{1, 3}));
        QCOMPARE(WhatsAppTemplateRules::firstMissingExample(draft), std::optional<qint64>(1));
        draft.examples[1] = u"Asha"_s;
        draft.examples[3] = u"  "_s;
        QCOMPARE(WhatsAppTemplateRules::firstMissingExample(draft), std::optional<qint64>(3));
        draft.examples[3] = u" A12 "_s;
        QCOMPARE(WhatsAppTemplateRules::firstMissingExample(draft), std::nullopt);
        // The media header and the copy-code button go back as they came; quick replies first.
        QCOMPARE(
            QByteArray::fromStdString(WhatsAppTemplateRules::buildContent(draft).dump()),
            QByteArray(
                R"({"components":[{"type":"HEADER","format":"IMAGE","example":{"header_handle":["h"]}},)"
                R"({"type":"BODY","text":"Hi {{1}}, {{3}}","example":{"body_text":[["Asha","A12"]]}},)"
                R"({"type":"FOOTER","text":"Bye"},{"type":"BUTTONS","buttons":[)"
                R"({"type":"QUICK_REPLY","text":"Yes"},)"
                R"({"type":"URL","text":"Track","url":"https://x/{{1}}","example":["https://x/1"]},)"
                R"({"type":"COPY_CODE","text":"Copy","example":["CODE1"]}]}]})"));
    }

    void whatsAppFieldRules()
    {
        QCOMPARE(WhatsAppTemplateRules::nameError(u"  "_s), u"Please enter a name"_s);
        QCOMPARE(WhatsAppTemplateRules::nameError(u"Order"_s),
                 u"Use only lowercase letters, numbers and underscores"_s);
        QCOMPARE(WhatsAppTemplateRules::nameError(u"order_1"_s), QString());
        QCOMPARE(WhatsAppTemplateRules::buttonUrlExampleError(u"x.test/{{1}}"_s, u" "_s),
                 u"WhatsApp needs an example link when the URL has a blank"_s);
        QCOMPARE(WhatsAppTemplateRules::buttonUrlExampleError(u"x.test/"_s, QString()), QString());
        WhatsAppButtonDraft link{WhatsAppButtonKind::url, u"Go"_s, u" x.test "_s, {}, u""_s};
        QCOMPARE(QByteArray::fromStdString(WhatsAppTemplateRules::buttonJson(link).dump()),
                 QByteArray(R"({"type":"URL","text":"Go","url":"x.test"})"));
        QCOMPARE(WhatsAppTemplateRules::categoryHelper(u"AUTHENTICATION"_s), QString());
    }
};

KELD_TEST(TestTemplateRules);
#include "tst_template_rules.moc"
