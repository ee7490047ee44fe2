#include "support/finish_animations.h"
#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"

#include "pages/settings/desktop_context_settings_page.h"
#include "services/engines/desktop_context_service.h"
#include "support/await_task.h"
#include "support/gallery_support.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/overlay_host.h"
#include "widgets/desktop_context/desktop_context_consent_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

using AuthTest::AuthEnv;
using nlohmann::ordered_json;

namespace {

ordered_json filledPrefs()
{
    return ordered_json{
        {"captureEnabled", true},
        {"retentionDays", 7},
        {"captureVisibleText", true},
        {"excludedApps", ordered_json::array({"Signal", "Personal Banking"})},
        {"excludedDomains", ordered_json::array({"mybank.com", "health.example.org"})},
        {"pausedUntil", nullptr},
        {"watchMode", "selected"},
        {"allowedApps", ordered_json::array({"Microsoft Word", "Figma"})},
        {"allowedDomains", ordered_json::array({"docs.google.com"})}};
}

ordered_json filledSummary()
{
    auto apps = ordered_json::array();
    const std::pair<const char*, int> rows[] = {
        {"Microsoft Word", 212}, {"Google Chrome", 168}, {"Figma", 97}, {"Slack", 64},
        {"Outlook", 41},         {"Excel", 23},          {"Notion", 9}};
    for (const auto& [name, count] : rows) {
        apps.push_back({{"application", name}, {"applicationId", name}, {"count", count}});
    }
    return ordered_json{{"data",
                         {{"eventsStored", 614},
                          {"oldestAt", "2026-12-09T08:12:00"},
                          {"newestAt", "2026-12-16T04:40:00"},
                          {"topApplications", apps}}}};
}

enum class Shot { page, consent, deleteConfirm };

} // namespace

class TestDesktopContextGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void renders_data()
    {
        QTest::addColumn<Shot>("shot");
        QTest::addColumn<bool>("dark");
        for (const auto& [name, shot] :
             {std::pair{"page", Shot::page}, std::pair{"consent", Shot::consent},
              std::pair{"delete", Shot::deleteConfirm}}) {
            QTest::addRow("%s_light", name) << shot << false;
            QTest::addRow("%s_dark", name) << shot << true;
        }
    }

    void renders()
    {
        QFETCH(Shot, shot);
        QFETCH(bool, dark);
        AuthEnv env;
        env.putSecure(QStringLiteral("access_token"), QStringLiteral("tok-gallery"));
        env.service.on("GET", "/user/desktop-context-preferences",
                       FakeService::Reply::json({{"data", {{"prefs", filledPrefs()}}}}));
        env.service.on("GET", "/desktop-context/summary",
                       FakeService::Reply::json(filledSummary()));
        DesktopContextService::instance().resetForTesting();
        DesktopContextService::instance().setStatus(DesktopContextStatus::idle);
        AppFonts::ensureLoaded();

        QWidget window;
        AppTheme::setScopeTheme(&window, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* host = new OverlayHost;
        layout->addWidget(host);
        auto* page = new DesktopContextSettingsPage(
            std::make_unique<DesktopContextSettingsController>(DesktopContextService::instance()));
        host->setPage(page);
        const QSize size = shot == Shot::page ? QSize(1100, 2050) : QSize(1100, 760);
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QTest::qWaitFor([page] { return !page->isLoading(); }, 5000));
        QVERIFY(page->settings().has_value());
        finishAnimations(&window);

        std::optional<QCoro::Task<bool>> consent;
        QString name = QStringLiteral("desktop_context_page_");
        if (shot == Shot::consent) {
            consent.emplace(DesktopContextConsentDialog::show(page));
            name = QStringLiteral("desktop_context_consent_");
        } else if (shot == Shot::deleteConfirm) {
            auto* button =
                page->findChild<QAbstractButton*>(QStringLiteral("desktopContextDeleteAll"));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            name = QStringLiteral("desktop_context_delete_");
        }
        // The dialog's entrance.
        QTRY_VERIFY_WITH_TIMEOUT(host->topEntry(OverlayHost::Layer::sheet) || shot == Shot::page,
                                 2000);
        finishAnimations(&window);
        const QString path =
            Gallery::save(&window, name + (dark ? QStringLiteral("dark") : QStringLiteral("light")),
                          window.size());
        QVERIFY(!path.isEmpty());

        if (shot != Shot::page) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(QTest::qWaitFor([host] { return !host->topEntry(OverlayHost::Layer::sheet); },
                                    2000));
        }
        if (consent) {
            QVERIFY(!TestAwait::awaitTask(std::move(*consent)));
        }
        DesktopContextService::instance().resetForTesting();
    }
};

KELD_TEST(TestDesktopContextGallery);
#include "tst_desktop_context_gallery.moc"
