#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"
#include "support/overlay_window.h"
#include "support/toast_titles.h"

#include "pages/settings/copy_ids_page.h"
#include "pages/settings/diagnostics_settings_page.h"
#include "pages/settings/notifications_settings_page.h"
#include "pages/settings/privacy_settings_page.h"
#include "pages/settings/settings_action_row.h"
#include "pages/settings/theme_settings_page.h"
#include "services/platform/secret_clipboard.h"
#include "services/rest/auth/auth_service.h"
#include "services/stores/preferences_store.h"
#include "state/notification_settings_controller.h"
#include "state/theme_provider.h"
#include "state/vertical_onboarding_provider.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/toast_log.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTimeEdit>

#include <memory>

using namespace AuthTest;

namespace {

const QString kPrefsPath = QStringLiteral("/user/notification-preferences");

void typeInto(ElegantTextField* field, const QString& text)
{
    QTest::keyClicks(field->editor(), text);
}

// The first widget of type T in the whole window around `context` that satisfies `test`.
template <typename T, typename Test> T* findInWindow(QWidget* context, Test test)
{
    for (T* widget : context->window()->findChildren<T*>()) {
        if (test(widget)) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace

class TestSettingsPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<AuthEnv>();
        m_auth = std::make_unique<AuthService>();
        ToastLog::clear();
        QGuiApplication::clipboard()->clear();
    }

    void cleanup()
    {
        m_host.reset();
        const QStringList leaked = m_env->leakedSecrets();
        m_auth.reset();
        m_env.reset();
        QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join(QLatin1Char(','))));
    }

    // The token row shows the mask only; a tap copies the stored token, marked secret, or says
    // there is nothing to copy and leaves the clipboard alone. The token never reaches a log.
    void tokenRowCopiesOnlyOnTap_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("token stored") << true;
        QTest::newRow("no token") << false;
    }

    void tokenRowCopiesOnlyOnTap()
    {
        QFETCH(bool, stored);
        if (stored) {
            m_env->putSecure(QStringLiteral("access_token"), kAccess);
        }
        auto* page = new CopyIdsPage({.controller = std::make_unique<CopyIdsController>(*m_auth)});
        QVERIFY(open(page));
        QCOMPARE(page->tokenRow()->subtitle(), CopyIdsPage::kTokenMask);
        QCOMPARE(page->userIdRow()->subtitle(), QStringLiteral("—"));
        QVERIFY(!page->userIdRow()->isTappable());
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());

        QTest::mouseClick(page->tokenRow(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isFetchingToken() && !shownToastTitles().isEmpty(), 3000);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (stored) {
            QCOMPARE(shownToastTitles(), QStringList{QStringLiteral("Copied Auth Token")});
            QCOMPARE(QGuiApplication::clipboard()->text(), kAccess);
            QVERIFY(data);
            QCOMPARE(data->data(QString::fromLatin1(SecretClipboard::kPasswordManagerHint)),
                     QByteArray("secret"));
        } else {
            QCOMPARE(shownToastTitles(), QStringList{QStringLiteral("No value to copy")});
            QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        }
        for (const ToastRecord& toast : ToastLog::entries()) {
            QVERIFY(!toast.message.contains(kAccess));
        }
        QCOMPARE(page->tokenRow()->subtitle(), CopyIdsPage::kTokenMask);
    }

    void newFlowClearsTheAnswersBeforeLeaving()
    {
        PreferencesStore::instance().setString(QStringLiteral("vertical_onboarding_state"),
                                               QStringLiteral("{}"));
        VerticalOnboardingProvider provider;
        QStringList visited;
        DiagnosticsSettingsPage::Environment environment;
        environment.verticalOnboarding = &provider;
        environment.go = [&](const QString& location) {
            // Cleared before the page leaves.
            QVERIFY(!PreferencesStore::instance()
                         .getString(QStringLiteral("vertical_onboarding_state"))
                         .has_value());
            visited.append(location);
        };
        auto* page = new DiagnosticsSettingsPage(*m_auth, environment);
        QVERIFY(open(page));
        // Nobody is signed in: no administrator, no upload row.
        QVERIFY(!page->uploadLogsRow());
        QTest::mouseClick(page->newFlowRow(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(visited, QStringList{QStringLiteral("/onboarding/vertical")},
                                  3000);
    }

    void themeOptionsFollowTheProvider()
    {
        ThemeProvider theme;
        theme.setThemeMode(ThemeMode::light);
        auto* page = new ThemeSettingsPage(&theme);
        QVERIFY(open(page));
        const QList<SettingsActionRow*>& options = page->options();
        QCOMPARE(options[1]->trailing(), SettingsActionRow::Trailing::check);
        PreferencesStore::instance().remove(QStringLiteral("theme_mode"));
        // The current option: nothing changes, nothing is stored.
        QTest::mouseClick(options[1], Qt::LeftButton);
        QVERIFY(!PreferencesStore::instance().getString(QStringLiteral("theme_mode")));
        QTest::mouseClick(options[2], Qt::LeftButton);
        QCOMPARE(theme.themeMode(), ThemeMode::dark);
        QCOMPARE(PreferencesStore::instance().getString(QStringLiteral("theme_mode")),
                 std::optional<QString>(QStringLiteral("dark")));
        QCOMPARE(options[2]->trailing(), SettingsActionRow::Trailing::check);
        QCOMPARE(options[1]->trailing(), SettingsActionRow::Trailing::none);
    }

    void passwordChangeSendsAnEmptyCurrentPasswordAndClears()
    {
        m_env->service.on("POST", QStringLiteral("/auth/update-password"),
                          FakeService::Reply::json({{"status", "ok"}}));
        ThemeProvider theme;
        auto* page = new PrivacySettingsPage(*m_auth, &theme, {});
        QVERIFY(open(page, QSize(1200, 900)));
        QVERIFY(page->isExpandedLayout());
        QVERIFY(!page->themeRow());
        typeInto(page->newPasswordField(), kNewPassword);
        typeInto(page->confirmationField(), QStringLiteral("short"));
        QTest::mouseClick(page->updateButton(), Qt::LeftButton);
        QCOMPARE(shownToastTitles(), QStringList{QStringLiteral("New passwords do not match")});
        page->confirmationField()->setText(kNewPassword);
        QTest::mouseClick(page->updateButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(
            m_env->service.count("POST", QStringLiteral("/auth/update-password")), 1, 3000);
        AUTH_JSON_COMPARE(
            m_env->service.requestsTo("POST", QStringLiteral("/auth/update-password"))
                .first()
                .json(),
            (ordered_json{{"currentPassword", ""}, {"newPassword", kNewPassword.toStdString()}}));
        QTRY_VERIFY_WITH_TIMEOUT(!page->isBusy(), 3000);
        QCOMPARE(shownToastTitles().last(), QStringLiteral("Password changed successfully!"));
        QVERIFY(page->newPasswordField()->text().isEmpty());
        QVERIFY(page->confirmationField()->text().isEmpty());
    }

    void narrowPrivacyRowsLead()
    {
        ThemeProvider theme;
        theme.setThemeMode(ThemeMode::system);
        QStringList pushed;
        PrivacySettingsPage::Environment environment;
        environment.push = [&](const QString& location) { pushed.append(location); };
        auto* page = new PrivacySettingsPage(*m_auth, &theme, environment);
        QVERIFY(open(page, QSize(500, 900)));
        QVERIFY(!page->isExpandedLayout());
        QVERIFY(page->themeRow());
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(page->themeRow(), Qt::LeftButton);
        }
        QCOMPARE(theme.themeMode(), ThemeMode::system);
        QCOMPARE(page->themeRow()->subtitle(), QStringLiteral("System"));
        QTest::mouseClick(page->notificationsRow(), Qt::LeftButton);
        QTest::mouseClick(page->aiDataRow(), Qt::LeftButton);
        QCOMPARE(pushed, (QStringList{QStringLiteral("/settings/notifications"),
                                      QStringLiteral("/settings/ai-and-your-data")}));
    }

    // A time picked with minutes is saved on the hour.
    void pickedDigestTimeKeepsTheHour()
    {
        m_env->service.on("GET", kPrefsPath,
                          FakeService::Reply::json(
                              {{"status", "ok"}, {"data", {{"catalog", ordered_json::array()}}}}));
        m_env->service.on("PUT", kPrefsPath,
                          FakeService::Reply::json(
                              {{"status", "ok"}, {"data", {{"prefs", ordered_json::object()}}}}));
        auto* page = new NotificationsSettingsPage(
            {.controller = std::make_unique<NotificationSettingsController>()});
        QVERIFY(open(page, QSize(1200, 900)));
        QTRY_COMPARE_WITH_TIMEOUT(page->phase(), NotificationsSettingsPage::Phase::content, 3000);
        QWidget* morning = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (morning = findInWindow<QWidget>(page,
                                             [](QWidget* w) {
                                                 return w->accessibleName().startsWith(
                                                            QStringLiteral("Morning")) &&
                                                        w->isVisible();
                                             })),
            3000);
        QTest::mouseClick(morning, Qt::LeftButton);
        QTimeEdit* edit = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (edit = findInWindow<QTimeEdit>(page, [](QTimeEdit*) { return true; })), 3000);
        QCOMPARE(edit->time(), QTime(8, 0));
        edit->setTime(QTime(7, 45));
        PrimaryButton* ok = findInWindow<PrimaryButton>(
            page, [](PrimaryButton* b) { return b->accessibleName() == QStringLiteral("OK"); });
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(page->controller()->preferences()->digest().morningHour(), 7,
                                  3000);
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.count("PUT", kPrefsPath), 1, 3000);
        QCOMPARE(m_env->service.requestsTo("PUT", kPrefsPath)
                     .first()
                     .json()["digest"]["morningHour"]
                     .get<int>(),
                 7);
    }

private:
    bool open(QWidget* page, QSize size = QSize(1100, 900))
    {
        m_host.reset(openOverlayWindow(page, size));
        return m_host != nullptr;
    }

    std::unique_ptr<AuthEnv> m_env;
    std::unique_ptr<AuthService> m_auth;
    std::unique_ptr<OverlayHost> m_host;
};

KELD_TEST(TestSettingsPages);
#include "tst_settings_pages.moc"
