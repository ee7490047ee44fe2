#include "support/finish_animations.h"
#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"
#include "support/gallery_support.h"

#include "pages/settings/ai_data_settings_page.h"
#include "pages/settings/copy_ids_page.h"
#include "pages/settings/diagnostics_settings_page.h"
#include "pages/settings/notifications_settings_page.h"
#include "pages/settings/privacy_settings_page.h"
#include "pages/settings/settings_contact_page.h"
#include "pages/settings/theme_settings_page.h"
#include "services/rest/auth/auth_service.h"
#include "state/theme_provider.h"
#include "theme/app_fonts.h"

#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace AuthTest;

namespace {

const QSize kPage(1100, 900);

ordered_json notificationsReply()
{
    const auto entry = [](const char* key, const char* label, const char* description,
                          ordered_json extra) {
        ordered_json e{{"key", key},
                       {"label", label},
                       {"description", description},
                       {"defaultChannels", {{"push", true}, {"email", false}, {"inApp", true}}}};
        for (auto& [name, value] : extra.items()) {
            e[name] = value;
        }
        return e;
    };
    return {{"status", "ok"},
            {"data",
             {{"prefs",
               {{"version", 1},
                {"categories",
                 {{"developments",
                   {{"push", true}, {"email", true}, {"inApp", true}, {"minRelevanceScore", 8}}}}},
                {"digest",
                 {{"emailEnabled", true},
                  {"morningHour", 8},
                  {"middayHour", 13},
                  {"eveningHour", 19}}}}},
              {"catalog",
               {entry("approvals", "Approvals", "Drafts and actions waiting for your decision.",
                      {{"alwaysFires", true}}),
                entry("developments", "Developments",
                      "News and posts about the subjects you run, scored for relevance.",
                      {{"defaultMinRelevance", 7}}),
                entry("feed", "Raw feed posts", "", ordered_json::object())}}}}};
}

} // namespace

class TestGallerySettingsPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        AppFonts::ensureLoaded();
        m_env = std::make_unique<AuthEnv>();
        m_auth = std::make_unique<AuthService>();
    }

    void cleanup()
    {
        m_auth.reset();
        m_env.reset();
    }

    void pages_data() { Gallery::addLookRows(); }

    void pages()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough for these pages");
        }
        m_env->service.on("GET", QStringLiteral("/user/notification-preferences"),
                          FakeService::Reply::json(notificationsReply()));
        m_env->service.on(
            "GET", QStringLiteral("/user/voice-preferences"),
            FakeService::Reply::json(
                {{"status", "ok"}, {"data", {{"prefs", {{"transcriptDisclosure", true}}}}}}));
        ThemeProvider theme;
        theme.setThemeMode(dark ? ThemeMode::dark : ThemeMode::light);
        const QString tag = Gallery::tag(dark, zoom);
        const QList<std::pair<QString, std::function<QWidget*()>>> pages{
            {QStringLiteral("notifications"),
             [] {
                 return new NotificationsSettingsPage(
                     {.controller = std::make_unique<NotificationSettingsController>()});
             }},
            {QStringLiteral("privacy"),
             [&] { return new PrivacySettingsPage(*m_auth, &theme, {}); }},
            {QStringLiteral("diagnostics"),
             [&] { return new DiagnosticsSettingsPage(*m_auth, {}); }},
            {QStringLiteral("copy_ids"),
             [&] {
                 return new CopyIdsPage(
                     {.controller = std::make_unique<CopyIdsController>(*m_auth)});
             }},
            {QStringLiteral("theme"), [&] { return new ThemeSettingsPage(&theme); }},
            {QStringLiteral("ai_data"), [] { return new AiDataSettingsPage; }},
            {QStringLiteral("contact"), [] { return new SettingsContactPage; }},
        };
        for (const auto& [name, make] : pages) {
            Gallery::Backdrop root;
            Gallery::applyLook(&root, dark, zoom);
            auto* layout = new QVBoxLayout(&root);
            layout->setContentsMargins(0, 0, 0, 0);
            QWidget* page = make();
            layout->addWidget(page);
            root.resize(kPage);
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            if (auto* notifications = qobject_cast<NotificationsSettingsPage*>(page)) {
                QTRY_COMPARE_WITH_TIMEOUT(notifications->phase(),
                                          NotificationsSettingsPage::Phase::content, 3000);
            }
            finishAnimations(&root);
            QVERIFY(!Gallery::save(
                         &root, QStringLiteral("settings_") + name + QLatin1Char('_') + tag, kPage)
                         .isEmpty());
        }
        // The narrow privacy hub.
        Gallery::Backdrop root;
        Gallery::applyLook(&root, dark, zoom);
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new PrivacySettingsPage(*m_auth, &theme, {}));
        root.resize(QSize(480, 900));
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        finishAnimations(&root);
        QVERIFY(
            !Gallery::save(&root, QStringLiteral("settings_privacy_narrow_") + tag, QSize(480, 900))
                 .isEmpty());
    }

private:
    std::unique_ptr<AuthEnv> m_env;
    std::unique_ptr<AuthService> m_auth;
};

KELD_TEST(TestGallerySettingsPages);
#include "tst_gallery_settings_pages.moc"
