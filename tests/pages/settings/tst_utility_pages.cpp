#include "support/await_task.h"
#include "support/finish_animations.h"
#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"
#include "support/gallery_support.h"

#include "pages/auth/contact_us_page.h"
#include "pages/contact/contact_form_content.h"
#include "pages/dev/fcm_debug_page.h"
#include "pages/dev/strategy_card_gallery_page.h"
#include "pages/home/team_switching_page.h"
#include "pages/placeholder/placeholder_page.h"
#include "pages/settings/account_deletion_page.h"
#include "pages/settings/settings_action_row.h"
#include "pages/settings/settings_page.h"
#include "services/platform/notification_service.h"
#include "services/rest/auth/auth_service.h"
#include "services/stores/preferences_store.h"
#include "theme/app_fonts.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/design_button.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/tinted_choice_chip.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "widgets/auth_layout.h"

#include <QListWidget>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <qcorosignal.h>

#include <functional>
#include <memory>

using namespace AuthTest;
using namespace Qt::Literals::StringLiterals;

namespace {

const QSize kUtilityPage(1000, 820);

// A time-out that never ends unless the test says so.
class UtilityPagesClock final : public QObject {
    Q_OBJECT
public:
    TeamSwitchingController::Wait wait()
    {
        return [this](std::chrono::milliseconds) -> QCoro::Task<void> {
            co_await qCoro(this, &UtilityPagesClock::fired);
        };
    }
    void fire() { Q_EMIT fired(); }

Q_SIGNALS:
    void fired();
};

QStringList utilityTexts(const QWidget* root)
{
    QStringList texts;
    for (const StyledTextLabel* label : root->findChildren<StyledTextLabel*>()) {
        if (label->isVisibleTo(root)) {
            texts.append(label->text());
        }
    }
    return texts;
}

} // namespace

// The account deletion, contact, team switching, settings and Automation pages: what the user
// sees and what their controls send, and each page rendered light and dark.
class TestUtilityPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        AppFonts::ensureLoaded();
        m_env = std::make_unique<AuthEnv>();
        m_auth = std::make_unique<AuthService>();
        m_env->service.on("POST", u"/auth/delete-account/request"_s,
                          FakeService::Reply::json({{"status", "success"}}));
        // A switch's session fetch stays open until its time-out.
        m_env->service.on("GET", u"/auth/me"_s, FakeService::Reply::hanging());
        TestAwait::awaitTask(m_auth->storeTokenPair(kAccess, 3600, kRefresh));
    }
    void cleanup()
    {
        m_auth.reset();
        m_env.reset();
    }

    // Enter on an empty code sends nothing; the typed code goes out trimmed; a refused code
    // shows the deletion error in the code step; "Go Back" empties the field.
    void deletionPage()
    {
        FakeService& fake = m_env->service;
        fake.on("POST", u"/auth/delete-account/confirm"_s,
                FakeService::Reply::json({{"message", "Invalid code"}}, 400));
        AccountDeletionPage page(
            {.controller = std::make_unique<AccountDeletionController>(*m_auth)});
        page.resize(kUtilityPage);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.warningStep()->isVisible());
        QTest::mouseClick(page.deleteButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(page.codeStep()->isVisible(), 3000);
        QVERIFY(utilityTexts(&page).contains(
            u"We sent a 6-digit code to your email. Enter it below to confirm deletion."_s));

        QTest::keyClick(page.codeField()->editor(), Qt::Key_Return);
        QCOMPARE(page.errorText(), u"Please enter the verification code"_s);
        QCOMPARE(fake.count("POST", u"/auth/delete-account/confirm"_s), 0);

        page.codeField()->setText(u" 123456 "_s);
        QTest::mouseClick(page.confirmButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(page.errorText(),
                                  u"Deletion failed. Please check the code and try again."_s, 3000);
        QVERIFY(utilityTexts(&page).contains(page.errorText()));
        QCOMPARE(
            QString::fromStdString(
                fake.requestsTo("POST", u"/auth/delete-account/confirm"_s).first().json().dump()),
            uR"({"token":"123456"})"_s);
        QCOMPARE(fake.count("POST", u"/oauth/apple/revoke"_s), 0);
        QCOMPARE(page.codeField()->text(), u" 123456 "_s);

        QTest::mouseClick(page.backButton(), Qt::LeftButton);
        QVERIFY(page.warningStep()->isVisible());
        QVERIFY(page.codeField()->text().isEmpty());
        QVERIFY(page.errorText().isEmpty());
    }

    // The failed switch offers "Try again" and staying on the previous workspace.
    void switchingPage()
    {
        UtilityPagesClock clock;
        TeamSwitchingController::Inputs inputs;
        inputs.target = u"Max"_s;
        inputs.auth = m_auth.get();
        inputs.wait = clock.wait();
        TeamSwitchingPage page(
            {.controller = std::make_unique<TeamSwitchingController>(std::move(inputs))});
        QCOMPARE(page.states()->phase(), PageStates::Phase::loading);
        QVERIFY(utilityTexts(&page).contains(u"Switching to Max..."_s));
        clock.fire();
        QTRY_COMPARE_WITH_TIMEOUT(page.states()->phase(), PageStates::Phase::error, 3000);
        QVERIFY(utilityTexts(&page).contains(
            u"Couldn't reach the server. Check your connection and try again."_s));
        QStringList buttons;
        for (const QWidget* control : page.findChildren<QWidget*>()) {
            if (qobject_cast<const PrimaryButton*>(control) ||
                qobject_cast<const TextActionButton*>(control)) {
                buttons.append(control->accessibleName());
            }
        }
        QCOMPARE(buttons, (QStringList{u"Try again"_s, u"Stay on your account"_s}));
    }

    // The settings cards push their pages; the contact page and the Automation page show
    // their titles.
    void menuPages()
    {
        QStringList pushed;
        SettingsPage settings({.push = [&pushed](const QString& to) { pushed.append(to); }});
        QCOMPARE(settings.cards().size(), 2);
        QCOMPARE(settings.cards().at(0)->title(), u"Privacy & Settings"_s);
        QCOMPARE(settings.cards().at(1)->subtitle(), u"Upload logs, copy IDs, help"_s);
        for (SettingsActionRow* card : settings.cards()) {
            QTest::mouseClick(card, Qt::LeftButton);
        }
        QCOMPARE(pushed, (QStringList{u"/settings/privacy"_s, u"/settings/diagnostics"_s}));

        ContactUsPage contact({});
        QCOMPARE(contact.frame()->titleLabel()->text(), u"Get in touch"_s);

        std::unique_ptr<PlaceholderPage> automation(
            PlaceholderPage::area(u"Automation"_s, AppIcons::settings, u"/automation"_s));
        QCOMPARE(automation->title(), u"Automation"_s);
        QVERIFY(automation->icon().has_value());
        QVERIFY(utilityTexts(automation.get()).contains(u"Automation"_s));
    }

    // Both buttons of the contact form stay off until the address is likely an address.
    void contactButtonsFollowTheAddress_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no dot after the at sign") << u"ana@example"_s << false;
        QTest::newRow("dot only before the at sign") << u"ana.b@example"_s << false;
        QTest::newRow("nothing after the dot") << u"ana@example."_s << false;
        QTest::newRow("no at sign") << u"ana.example.com"_s << false;
        QTest::newRow("blank inside") << u"ana b@example.com"_s << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("likely") << u"ana@example.com"_s << true;
        QTest::newRow("surrounding blanks") << u"  ana@example.com "_s << true;
    }
    void contactButtonsFollowTheAddress()
    {
        QFETCH(QString, email);
        QFETCH(bool, enabled);
        ContactFormContent form;
        QTest::keyClicks(form.emailField()->editor(), email);
        QCOMPARE(form.submitButton()->isEnabled(), enabled);
        QCOMPARE(form.whatsAppButton()->isEnabled(), enabled);
    }

    // The text handed to WhatsApp: its lines joined by a blank line, "Email: " and the address
    // alone when only that is filled. Nothing is sent to the service.
    void contactWhatsAppText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("address only") << QString() << QString() << u"Email: ana@example.com"_s;
        QTest::newRow("all three")
            << u" Ana "_s << u" Call me\nafter six "_s
            << u"From: Ana\n\nEmail: ana@example.com\n\nCall me\nafter six"_s;
        QTest::newRow("with a message")
            << QString() << u"Hello"_s << u"Email: ana@example.com\n\nHello"_s;
    }
    void contactWhatsAppText()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, text);
        QList<QUrl> opened;
        ContactFormContent::Environment env;
        env.openExternal = [&opened](const QUrl& url) {
            opened.append(url);
            return true;
        };
        ContactFormContent form(std::move(env));
        QTest::keyClicks(form.emailField()->editor(), u" ana@example.com "_s);
        form.nameField()->setText(name);
        form.messageField()->setText(message);
        QTest::mouseClick(form.whatsAppButton(), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().host(), u"wa.me"_s);
        QCOMPARE(QUrlQuery(opened.first()).queryItemValue(u"text"_s, QUrl::FullyDecoded), text);
        QCOMPARE(m_env->service.count("POST", u"/lead/submit"_s), 0);
    }

    // A signed-in user fills the fields; a form under 340 pixels stacks its buttons (WhatsApp
    // above, both the full width), a wider one sets them side by side in equal halves; while
    // the lead is on its way Submit shows its spinner and both buttons are off; success thanks
    // the user and closes the form.
    void contactFormLayoutAndSubmission()
    {
        FakeService& fake = m_env->service;
        fake.on("POST", u"/lead/submit"_s,
                FakeService::Reply::json({{"status", "success"}})
                    .withDelay(std::chrono::milliseconds(600)));
        int sent = 0;
        ContactFormContent::Environment env;
        env.user = User::fromJson(
            {{"id", "u1"}, {"email", "ana@example.com"}, {"name", "Ana"}, {"phone", "+4410"}});
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        auto* form = new ContactFormContent(std::move(env), [&sent] { ++sent; });
        column->addWidget(form);
        column->addStretch(1);
        host.resize(320, 900);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(form->emailField()->text(), u"ana@example.com"_s);
        QCOMPARE(form->nameField()->text(), u"Ana"_s);
        QCOMPARE(form->phoneField()->text(), u"+4410"_s);
        QWidget* whatsApp = form->whatsAppButton();
        QWidget* submit = form->submitButton();
        QTRY_VERIFY(form->buttonsStacked());
        QTRY_VERIFY(whatsApp->geometry().bottom() < submit->geometry().top());
        QCOMPARE(whatsApp->width(), submit->width());
        QCOMPARE(whatsApp->width(), whatsApp->parentWidget()->width());
        QCOMPARE(submit->geometry().top() - whatsApp->geometry().bottom() - 1, 12);
        for (const bool dark : {false, true}) {
            Gallery::applyLook(&host, dark, 1.0);
            QVERIFY(!Gallery::save(&host, u"contact_form_narrow_"_s + Gallery::tag(dark, 1.0),
                                   host.size())
                         .isEmpty());
        }
        Gallery::applyLook(&host, false, 1.0);
        host.resize(600, 900);
        QTRY_VERIFY(!form->buttonsStacked());
        QTRY_COMPARE(whatsApp->geometry().top(), submit->geometry().top());
        QVERIFY(qAbs(whatsApp->width() - submit->width()) <= 1);
        QVERIFY(whatsApp->geometry().right() < submit->geometry().left());

        QTest::mouseClick(submit, Qt::LeftButton);
        auto* spinner = form->findChild<QWidget*>(u"contactSubmitting"_s);
        QVERIFY(spinner);
        QTRY_VERIFY(spinner->isVisible());
        QCOMPARE(spinner->accessibleName(), u"Submitting"_s);
        QVERIFY(!submit->isEnabled());
        QVERIFY(!whatsApp->isEnabled());
        QVERIFY(!Gallery::save(&host, u"contact_form_submitting_"_s + Gallery::tag(false, 1.0),
                               host.size())
                     .isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(sent, 1, 3000);
        QCOMPARE(fake.count("POST", u"/lead/submit"_s), 1);
        QVERIFY(!spinner->isVisible());
    }

    // The push diagnostics page: the opening lines reach the log; a record shows its lines;
    // "Clear History" empties the card.
    void fcmDebugPage()
    {
        QVERIFY(PreferencesStore::instance().setStringList(
            QString::fromLatin1(NotificationService::kFailedNotificationsKey),
            {u"{\"notification\":{\"body\":\"Body\"},\"error\":\"gone\","
             "\"timestamp\":\"2026-03-05T09:07:00Z\"}"_s}));
        NotificationService notifications;
        FCMDebugPage page(
            {.controller = std::make_unique<PushDiagnosticsController>(
                 PushDiagnosticsController::Inputs{.notifications = &notifications})});
        QTRY_VERIFY_WITH_TIMEOUT(!page.controller().isBusy(), 3000);
        QCOMPARE(page.logView()->count(), page.controller().lines().size());
        QCOMPARE(page.logView()->item(0)->text(), u"📊 Running initial FCM diagnostics..."_s);
        QCOMPARE(page.busyButtons().size(), 4 + 19 + 1);
        const QStringList shown = utilityTexts(&page);
        for (const QString& line :
             {u"Unknown notification"_s, u"Error: gone"_s, u"Time: 5/3 9:7"_s, u"ID: Unknown"_s}) {
            QVERIFY2(shown.contains(line), qPrintable(line));
        }
        QPointer<PrimaryButton> clear = page.busyButtons().last();
        QCOMPARE(clear->text(), u"Clear History"_s);
        QTest::mouseClick(clear, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            utilityTexts(&page).contains(u"No failed notifications recorded"_s), 3000);
        QVERIFY(clear->isEnabled());
    }

    // The first sample opens; the chips switch samples; "Lock it in" only shows its message.
    void strategyCardGallery()
    {
        const auto& samples = StrategyCardGalleryPage::samples();
        QCOMPARE(samples.size(), 2);
        QCOMPARE(samples.at(0).draft.subjects().size(), 1);
        QCOMPARE(samples.at(0).draft.decisions().size(), 1);
        QCOMPARE(samples.at(0).draft.decisions().first().actions().size(), 2);
        QVERIFY(samples.at(0).draft.routines().isEmpty());
        QCOMPARE(samples.at(1).draft.decisions().size(), 2);
        QVERIFY(samples.at(1).draft.decisions().at(1).actions().isEmpty());
        QCOMPARE(samples.at(1).draft.routines().size(), 2);

        StrategyCardGalleryPage page;
        page.resize(kUtilityPage);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.selected(), 0);
        QCOMPARE(page.chips().size(), 2);
        QVERIFY(page.chips().at(0)->isSelected());
        QCOMPARE(page.chips().at(0)->label(), u"LinkedIn — operator-class cohort"_s);
        page.select(1);
        QVERIFY(page.chips().at(1)->isSelected());
        page.select(0);
        QVERIFY(page.chips().at(0)->isSelected());
        QVERIFY(page.card());

        DesignButton* lock = nullptr;
        for (DesignButton* button : page.card()->findChildren<DesignButton*>()) {
            if (button->text() == u"Lock it in"_s || button->accessibleName() == u"Lock it in"_s) {
                lock = button;
            }
        }
        QVERIFY(lock);
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(lock, Qt::LeftButton);
            QCOMPARE(page.message(), u"Lock it in tapped"_s);
        }
        QCOMPARE(page.selected(), 0);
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
        FakeService& fake = m_env->service;
        fake.on("POST", u"/auth/delete-account/confirm"_s,
                FakeService::Reply::json({{"message", "Invalid code"}}, 400));
        UtilityPagesClock clock;
        const auto switching = [&](bool failed) {
            TeamSwitchingController::Inputs inputs;
            inputs.target = u"Lea Martin"_s;
            inputs.auth = m_auth.get();
            inputs.wait = clock.wait();
            auto* page = new TeamSwitchingPage(
                {.controller = std::make_unique<TeamSwitchingController>(std::move(inputs))});
            if (failed) {
                clock.fire();
            }
            return page;
        };
        const QList<std::pair<QString, std::function<QWidget*()>>> pages{
            {u"delete_account"_s,
             [&] {
                 return new AccountDeletionPage(
                     {.controller = std::make_unique<AccountDeletionController>(*m_auth)});
             }},
            {u"delete_account_code"_s,
             [&] {
                 auto* page = new AccountDeletionPage(
                     {.controller = std::make_unique<AccountDeletionController>(
                          *m_auth, u"sam@example.com"_s)});
                 QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
                 return page;
             }},
            {u"contact_us"_s, [] { return new ContactUsPage({}); }},
            {u"switching"_s, [&] { return switching(false); }},
            {u"switching_failed"_s, [&] { return switching(true); }},
            {u"settings_menu"_s, [] { return new SettingsPage({}); }},
            {u"strategy_card"_s, [] { return new StrategyCardGalleryPage; }},
            {u"strategy_card_second"_s,
             [] {
                 auto* page = new StrategyCardGalleryPage;
                 page->select(1);
                 return page;
             }},
            {u"fcm_debug"_s,
             [this] {
                 PreferencesStore::instance().setStringList(
                     QString::fromLatin1(NotificationService::kFailedNotificationsKey),
                     {u"{\"notification\":{\"title\":\"New approval\",\"body\":\"A "
                      "reply waits for you\"},\"error\":\"Device not registered\","
                      "\"timestamp\":\"2026-03-05T09:07:00Z\",\"messageId\":\"m-17\"}"_s});
                 return new FCMDebugPage(
                     {.controller = std::make_unique<PushDiagnosticsController>(
                          PushDiagnosticsController::Inputs{.notifications = &m_notifications})});
             }},
            {u"automation"_s,
             [] {
                 return PlaceholderPage::area(u"Automation"_s, AppIcons::settings,
                                              u"/automation"_s);
             }},
        };
        const QString tag = Gallery::tag(dark, 1.0);
        for (const auto& [name, make] : pages) {
            Gallery::Backdrop root;
            Gallery::applyLook(&root, dark, 1.0);
            auto* layout = new QVBoxLayout(&root);
            layout->setContentsMargins(0, 0, 0, 0);
            QWidget* page = make();
            layout->addWidget(page);
            const QSize size = name == u"fcm_debug"_s || name.startsWith(u"strategy_card"_s)
                                   ? QSize(1000, 1400)
                                   : kUtilityPage;
            root.resize(size);
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            if (auto* deletion = qobject_cast<AccountDeletionPage*>(page);
                deletion && name == u"delete_account_code"_s) {
                QTRY_VERIFY_WITH_TIMEOUT(deletion->codeStep()->isVisible(), 3000);
                deletion->codeField()->setText(u"12345"_s);
                QTest::mouseClick(deletion->confirmButton(), Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(!deletion->errorText().isEmpty(), 3000);
            }
            if (auto* fcm = qobject_cast<FCMDebugPage*>(page)) {
                QTRY_VERIFY_WITH_TIMEOUT(!fcm->controller().isBusy(), 3000);
            }
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, u"utility_"_s + name + u'_' + tag, size).isEmpty());
        }
    }

private:
    NotificationService m_notifications;
    std::unique_ptr<AuthEnv> m_env;
    std::unique_ptr<AuthService> m_auth;
};

KELD_TEST(TestUtilityPages);
#include "tst_utility_pages.moc"
