#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "support/message_capture.h"
#include "support/overlay_window.h"
#include "models/user.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/account_menu_card.h"
#include "theme/ui/shell/right_tooltip.h"
#include "theme/ui/shell/user_avatar_slot.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/styled_text_label.h"

#include <QTest>
#include <qcorotimer.h>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>

namespace {
using OptText = std::optional<QString>;

User makeUser(const OptText& name, const QString& email)
{
    return User(User::Fields{.id = QStringLiteral("u1"), .email = email, .name = name});
}

QStringList labelTexts(const QWidget* root)
{
    QStringList texts;
    for (const StyledTextLabel* label : root->findChildren<StyledTextLabel*>()) {
        texts.append(label->text());
    }
    return texts;
}
} // namespace

class TestUserAvatarSlot final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        delete m_host;
        m_host = nullptr;
    }

    void derivedTexts_data()
    {
        QTest::addColumn<OptText>("name");
        QTest::addColumn<OptText>("email");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<QString>("displayName");
        QTest::newRow("three words with extra blanks")
            << OptText(QStringLiteral("  ada  king   lovelace "))
            << OptText(QStringLiteral("a@x.io")) << "AL"
            << "ada  king   lovelace";
        QTest::newRow("one word") << OptText(QStringLiteral("grace")) << OptText() << "G"
                                  << "grace";
        QTest::newRow("no name") << OptText() << OptText(QStringLiteral("zed@x.io")) << "Z"
                                 << "zed@x.io";
        QTest::newRow("blank name")
            << OptText(QStringLiteral("   ")) << OptText(QStringLiteral("m@x.io")) << "M"
            << "m@x.io";
        QTest::newRow("nothing") << OptText() << OptText() << "?"
                                 << "Account";
        QTest::newRow("empty address") << OptText() << OptText(QString()) << "?"
                                       << "Account";
    }

    void derivedTexts()
    {
        QFETCH(OptText, name);
        QFETCH(OptText, email);
        QFETCH(QString, initials);
        QFETCH(QString, displayName);
        QCOMPARE(UserAvatarSlot::resolveInitials(name, email), initials);
        QCOMPARE(UserAvatarSlot::resolveDisplayName(name, email), displayName);
    }

    void slotReadsTheUser()
    {
        UserAvatarSlot* slot =
            mount(makeUser(QStringLiteral("Ada Lovelace"), QStringLiteral("ada@x.io")));
        QCOMPARE(slot->initials(), QStringLiteral("AL"));
        QCOMPARE(slot->tooltip()->message(), QStringLiteral("Ada Lovelace"));
        QCOMPARE(slot->button()->accessibleName(), QStringLiteral("Account: Ada Lovelace"));
    }

    void menuShowsTheUser_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("with address") << "ada@x.io" << QStringList{"Ada", "ada@x.io", "Sign out"};
        QTest::newRow("without address") << "" << QStringList{"Ada", "Sign out"};
    }

    void menuShowsTheUser()
    {
        QFETCH(QString, email);
        QFETCH(QStringList, texts);
        UserAvatarSlot* slot = mount(makeUser(QStringLiteral("Ada"), email));
        QTest::mouseClick(slot->button(), Qt::LeftButton, {}, slot->button()->rect().center());
        auto* card = qobject_cast<AccountMenuCard*>(slot->menu());
        QVERIFY(card);
        QCOMPARE(labelTexts(card), texts);
        QCOMPARE(card->emailLine() != nullptr, !email.isEmpty());

        // Bottom left of the window, beside the rail.
        const QRect inHost(card->mapTo(m_host, QPoint()), card->size());
        QCOMPARE(inHost.left(), 80);
        QCOMPARE(inHost.bottom() + 1, m_host->height() - 24);
        QVERIFY(inHost.width() <= 280);

        // A click on the barrier closes it.
        QTest::mouseClick(m_host->topEntry(OverlayHost::Layer::sheet), Qt::LeftButton, {},
                          QPoint(m_host->width() - 10, 10));
        QTRY_VERIFY_WITH_TIMEOUT(slot->menu() == nullptr, 1000);
    }

    void signOutLandsOnLogin_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("service signs out") << false;
        QTest::newRow("service cannot be reached") << true;
    }

    void signOutLandsOnLogin()
    {
        QFETCH(bool, fails);
        MessageCapture capture;
        QStringList reasons;
        QStringList went;
        UserAvatarSlot::Environment environment;
        environment.user = [] {
            return std::optional(makeUser(QStringLiteral("Ada"), QStringLiteral("a@x.io")));
        };
        environment.signOut = [&reasons, fails](QString reason) -> QCoro::Task<void> {
            reasons.append(reason);
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            if (fails) {
                throw std::runtime_error("connection refused");
            }
        };
        environment.go = [&went](const QString& location) { went.append(location); };
        UserAvatarSlot* slot = mount(std::move(environment));
        slot->showMenu();
        auto* card = qobject_cast<AccountMenuCard*>(slot->menu());
        QVERIFY(card);
        QWidget* entry = card->signOutButton();
        QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(went, QStringList{QStringLiteral("/login")}, 2000);
        QCOMPARE(reasons, QStringList{QStringLiteral("user_initiated_rail_menu")});
        QVERIFY(slot->menu() == nullptr);
        QCOMPARE(capture.lines.contains(
                     QStringLiteral("[UserAvatarSlot] signOut failed: connection refused")),
                 fails);
    }

private:
    UserAvatarSlot* mount(const User& user)
    {
        UserAvatarSlot::Environment environment;
        environment.user = [user] { return std::optional(user); };
        environment.signOut = [](QString) -> QCoro::Task<void> { co_return; };
        environment.go = [](const QString&) {};
        return mount(std::move(environment));
    }

    UserAvatarSlot* mount(UserAvatarSlot::Environment environment)
    {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->addStretch(1);
        auto* slot = new UserAvatarSlot(std::move(environment));
        column->addWidget(slot, 0, Qt::AlignLeft);
        m_host = openOverlayWindow(page, QSize(800, 600));
        return slot;
    }

    OverlayHost* m_host = nullptr;
};

KELD_TEST(TestUserAvatarSlot);
#include "tst_user_avatar_slot.moc"
