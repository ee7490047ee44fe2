#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"
#include "pages/templates/template_test_pages.h"

#include "pages/templates/template_form_pages.h"
#include "pages/templates/template_list_pages.h"
#include "pages/templates/whatsapp_template_form_page.h"
#include "state/templates/template_form_controller.h"
#include "state/templates/template_list_controller.h"
#include "utils/text_controller.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using TemplateGalleryReply = FakeService::Reply;
using TemplateGalleryJson = nlohmann::ordered_json;

TemplateGalleryJson templateGalleryItems()
{
    const auto component = [](const char* type, const char* text) {
        return TemplateGalleryJson{{"type", type}, {"text", text}};
    };
    return TemplateGalleryJson::array(
        {{{"id", "t1"},
          {"templateName", "order_confirmation"},
          {"status", "APPROVED"},
          {"language", "en"},
          {"category", "UTILITY"},
          {"createdAt", "2026-12-19T10:00:00Z"},
          {"content",
           {{"subject", "Your order {{1}} is confirmed and on its way to you this week"},
            {"text", "Hi {{1}}, your order {{2}} is confirmed."},
            {"persona", "Friendly clinic receptionist"},
            {"components", TemplateGalleryJson::array({component("BODY", "Hi {{1}}")})}}}},
         {{"id", "t2"},
          {"templateName", "spring_sale_announcement"},
          {"status", "PENDING_APPROVAL"},
          {"language", "hi"},
          {"category", "MARKETING"},
          {"createdAt", "2026-12-18T10:00:00Z"},
          {"content", {{"subject", "Spring sale"}, {"questionnaire", {"Still on?", "x"}}}}},
         {{"id", "t3"},
          {"templateName", "win_back"},
          {"status", "REJECTED"},
          {"rejectionReason", "Too promotional for a utility template"},
          {"language", "en_GB"},
          {"createdAt", "2026-12-17T10:00:00Z"}},
         {{"id", "t4"},
          {"templateName", "otp_code"},
          {"status", "DRAFT"},
          {"language", "en"},
          {"createdAt", "2026-12-16T10:00:00Z"}},
         {{"id", "t5"},
          {"templateName", "reminder_paused"},
          {"status", "PAUSED"},
          {"language", "es"},
          {"createdAt", "2026-12-15T10:00:00Z"}},
         {{"id", "t6"},
          {"templateName", "legacy_failed"},
          {"status", "FAILED"},
          {"language", "ar"},
          {"createdAt", "2026-12-14T10:00:00Z"}}});
}

MessageTemplate templateGalleryStored(const char* status)
{
    return MessageTemplate::fromJson(
        {{"id", "w1"},
         {"templateName", "order_update"},
         {"status", status},
         {"language", "en"},
         {"category", "UTILITY"},
         {"content",
          {{"subject", "Your order {{1}} has shipped"},
           {"body", "Hi {{1}}, your parcel is on its way."},
           {"text", "Order {{1}} shipped."},
           {"dltTemplateId", "1107161234567890123"},
           {"persona", "Friendly clinic receptionist confirming tomorrow's appointments"},
           {"questionnaire", {"Can you confirm your appointment?", "Do you need parking?"}},
           {"callerInputsDefaults", {{"business name", "Sunrise Dental"}, {"hours", "9-5"}}},
           {"components",
            TemplateGalleryJson::array(
                {{{"type", "HEADER"}, {"format", "TEXT"}, {"text", "Order update"}},
                 {{"type", "BODY"}, {"text", "Hi {{1}}, your order {{2}} has shipped."}},
                 {{"type", "FOOTER"}, {"text", "Reply STOP to unsubscribe"}},
                 {{"type", "BUTTONS"},
                  {"buttons", TemplateGalleryJson::array(
                                  {{{"type", "URL"},
                                    {"text", "Track"},
                                    {"url", "https://example.com/t/{{1}}"}},
                                   {{"type", "QUICK_REPLY"}, {"text", "Thanks"}}})}}})}}}});
}

template <typename Page>
QWidget* templateGalleryForm(TemplateChannel channel, std::optional<MessageTemplate> editing)
{
    return new Page({std::make_unique<TemplateFormController>(
        TemplateFormController::Inputs{.channel = channel, .editing = std::move(editing)})});
}

} // namespace

// The template lists and forms rendered in their states, light and dark, for looking at.
class TestGalleryTemplatePages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        TemplateListController::forgetLastAutoSync();
    }
    void cleanup() { m_fixture.tearDown(); }

    void lists_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void lists()
    {
        QFETCH(bool, dark);
        FakeService& fake = m_fixture.fake();
        const QSize size(1200, 820);
        struct Shot {
            QString name;
            TemplateChannel channel;
            QString state;
        };
        const QList<Shot> shots{{u"whatsapp"_s, TemplateChannel::whatsApp, u"full"_s},
                                {u"email"_s, TemplateChannel::email, u"full"_s},
                                {u"email"_s, TemplateChannel::email, u"empty"_s},
                                {u"email"_s, TemplateChannel::email, u"nomatch"_s},
                                {u"email"_s, TemplateChannel::email, u"error"_s},
                                {u"sms"_s, TemplateChannel::sms, u"full"_s},
                                {u"voice"_s, TemplateChannel::voice, u"full"_s}};
        for (const Shot& shot : shots) {
            TemplateListController::forgetLastAutoSync();
            fake.clearRoutes();
            fake.on("GET", u"/auth/me"_s, TemplateGalleryReply::json({{"userId", "u-1"}}));
            fake.on("POST", u"/messaging/templates/sync"_s, TemplateGalleryReply::json({}));
            if (shot.state == u"error"_s) {
                fake.on("GET", u"/messaging/templates"_s,
                        TemplateGalleryReply::json({{"message", "busy"}}, 500));
            } else {
                fake.on("GET", u"/messaging/templates"_s,
                        TemplateGalleryReply::json(
                            {{"status", "success"},
                             {"data",
                              {{"items", shot.state == u"empty"_s ? TemplateGalleryJson::array()
                                                                  : templateGalleryItems()}}}}));
            }
            auto* page = templateTestListPage(shot.channel);
            std::unique_ptr<OverlayHost> host(openOverlayWindow(page, size));
            QVERIFY(host);
            Gallery::applyLook(host.get(), dark, 1.0);
            QTRY_COMPARE_WITH_TIMEOUT(fake.repliesUnderWay(), 0, 5000);
            if (shot.state == u"nomatch"_s) {
                page->searchController()->setText(u"zebra"_s);
            }
            QTest::qWait(80);
            finishAnimations(host.get());
            QTest::qWait(30);
            QVERIFY(!Gallery::save(host.get(),
                                   u"templates_"_s + shot.name + u'_' + shot.state + u'_' +
                                       Gallery::tag(dark, 1.0),
                                   size)
                         .isEmpty());
            host.reset();
            QTest::qWait(20);
        }
    }

    void forms_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void forms()
    {
        QFETCH(bool, dark);
        const QSize size(1100, 1700);
        struct Shot {
            QString name;
            std::function<QWidget*()> build;
            bool submit = false;
        };
        const QList<Shot> shots{
            {u"whatsapp_new"_s,
             [] {
                 return templateGalleryForm<WhatsAppTemplateFormPage>(TemplateChannel::whatsApp,
                                                                      std::nullopt);
             }},
            {u"whatsapp_errors"_s,
             [] {
                 auto* page = static_cast<WhatsAppTemplateFormPage*>(
                     templateGalleryForm<WhatsAppTemplateFormPage>(TemplateChannel::whatsApp,
                                                                   std::nullopt));
                 page->addButton(WhatsAppButtonKind::url);
                 return page;
             },
             true},
            {u"whatsapp_approved_edit"_s,
             [] {
                 return templateGalleryForm<WhatsAppTemplateFormPage>(
                     TemplateChannel::whatsApp, templateGalleryStored("APPROVED"));
             }},
            {u"email_new"_s,
             [] {
                 return templateGalleryForm<EmailTemplateFormPage>(TemplateChannel::email,
                                                                   std::nullopt);
             }},
            {u"email_errors"_s,
             [] {
                 return templateGalleryForm<EmailTemplateFormPage>(TemplateChannel::email,
                                                                   std::nullopt);
             },
             true},
            {u"sms_edit"_s,
             [] {
                 return templateGalleryForm<SmsTemplateFormPage>(TemplateChannel::sms,
                                                                 templateGalleryStored("DRAFT"));
             }},
            {u"voice_edit"_s,
             [] {
                 return templateGalleryForm<VoiceTemplateFormPage>(
                     TemplateChannel::voice, templateGalleryStored("APPROVED"));
             }},
            {u"voice_new"_s, [] {
                 return templateGalleryForm<VoiceTemplateFormPage>(TemplateChannel::voice,
                                                                   std::nullopt);
             }}};
        for (const Shot& shot : shots) {
            QWidget* page = shot.build();
            std::unique_ptr<OverlayHost> host(openOverlayWindow(page, size));
            QVERIFY(host);
            Gallery::applyLook(host.get(), dark, 1.0);
            if (shot.submit) {
                if (auto* whatsApp = qobject_cast<WhatsAppTemplateFormPage*>(page)) {
                    whatsApp->submit();
                } else if (auto* form = qobject_cast<TemplateFormPage*>(page)) {
                    form->submit();
                }
            }
            QTest::qWait(80);
            finishAnimations(host.get());
            QTest::qWait(30);
            QVERIFY(!Gallery::save(
                         host.get(),
                         u"templates_form_"_s + shot.name + u'_' + Gallery::tag(dark, 1.0), size)
                         .isEmpty());
            host.reset();
            QTest::qWait(20);
        }
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestGalleryTemplatePages);
#include "tst_gallery_template_pages.moc"
