#include "support/test_registry.h"
#include "animation_clock.h"
#include "support/test_metatypes.h"

#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/scripted_router.h"
#include "services/platform/update_service.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/env_badge.h"
#include "theme/ui/shell/left_rail.h"
#include "theme/ui/shell/rail_icon.h"
#include "theme/ui/shell/right_tooltip.h"
#include "theme/ui/shell/user_avatar_slot.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTest>

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(std::optional<ShellMode>)
Q_DECLARE_METATYPE(ShellMode)

namespace {
void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

const QList<ShellMode> kRailModes{ShellMode::dashboard, ShellMode::conversation, ShellMode::setup,
                                  ShellMode::commandCenter, ShellMode::settings};
} // namespace

class TestLeftRail final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }
    void init()
    {
        UpdateService::instance().resetForTesting();
        m_router = std::make_unique<ScriptedRouter>();
        auto* page = new QWidget;
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        m_rail = new LeftRail(std::optional<QString>(QStringLiteral("DEV")));
        m_rail->setRouter(m_router.get());
        row->addWidget(m_rail);
        row->addStretch(1);
        m_host = openOverlayWindow(page, QSize(600, 720));
        QVERIFY(m_host);
    }

    void cleanup()
    {
        delete m_host;
        m_router.reset();
        UpdateService::instance().resetForTesting();
    }

    void activeIconFollowsPath_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<std::optional<ShellMode>>("active");
        QTest::newRow("settings page") << "/settings/theme" << std::optional(ShellMode::settings);
        QTest::newRow("accounts belong to setup")
            << "/settings/accounts" << std::optional(ShellMode::setup);
        QTest::newRow("below the command center with a query")
            << "/ccc/pending?tab=2" << std::optional(ShellMode::commandCenter);
        QTest::newRow("dashboard") << "/dashboard" << std::optional(ShellMode::dashboard);
        QTest::newRow("scope has no icon") << "/scope" << std::optional<ShellMode>();
        QTest::newRow("path of no mode") << "/nowhere/at-all" << std::optional<ShellMode>();
    }

    void activeIconFollowsPath()
    {
        QFETCH(QString, location);
        QFETCH(std::optional<ShellMode>, active);
        m_router->goTo(location);
        for (ShellMode mode : kRailModes) {
            QCOMPARE(m_rail->icon(mode)->isActive(), active == mode);
        }
        QVERIFY(m_rail->icon(ShellMode::scope) == nullptr);
    }

    void activeLook()
    {
        m_router->goTo(QStringLiteral("/ccc"));
        const RailIcon* active = m_rail->icon(ShellMode::commandCenter);
        QCOMPARE(active->fill(), AppTheme::withOpacity(AppTheme::accent, 0.14));
        QCOMPARE(active->tint(), AppTheme::color(AppTheme::accent));
        RailIcon* idle = m_rail->icon(ShellMode::settings);
        QCOMPARE(idle->fill().alpha(), 0);
        Gallery::hover(idle->button());
        QCOMPARE(idle->fill(), AppTheme::bgCard(idle->button()));
        QCOMPARE(idle->tint(), AppTheme::txtPrimary(idle->button()));

        // The monogram keeps the text colour while active.
        m_router->goTo(QStringLiteral("/dashboard"));
        QCOMPARE(m_rail->icon(ShellMode::dashboard)->tint(),
                 AppTheme::txtPrimary(m_rail->icon(ShellMode::dashboard)->button()));
    }

    void tapReplacesLocation_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<ShellMode>("mode");
        QTest::addColumn<QString>("to");
        QTest::newRow("active command center from below it")
            << "/ccc/pending" << ShellMode::commandCenter << "/ccc";
        QTest::newRow("settings") << "/dashboard" << ShellMode::settings << "/settings/privacy";
        QTest::newRow("conversation") << "/ccc" << ShellMode::conversation << "/unified-home";
        QTest::newRow("setup") << "/ccc" << ShellMode::setup << "/profile/research-context";
        QTest::newRow("dashboard") << "/ccc" << ShellMode::dashboard << "/dashboard";
    }

    void tapReplacesLocation()
    {
        QFETCH(QString, from);
        QFETCH(ShellMode, mode);
        QFETCH(QString, to);
        m_router->goTo(from);
        QWidget* button = m_rail->icon(mode)->button();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(m_router->location(), to);
        QVERIFY(m_rail->icon(mode)->isActive());
    }

    void keyboardTap()
    {
        QWidget* button = m_rail->icon(ShellMode::settings)->button();
        QCOMPARE(button->accessibleName(), QStringLiteral("Settings"));
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(m_router->location(), QStringLiteral("/settings/privacy"));
    }

    void buildBadge_data()
    {
        QTest::addColumn<std::optional<QString>>("badge");
        QTest::newRow("production") << std::optional<QString>();
        QTest::newRow("development") << std::optional<QString>(QStringLiteral("DEV"));
        QTest::newRow("local") << std::optional<QString>(QStringLiteral("LOCAL"));
    }

    void buildBadge()
    {
        QFETCH(std::optional<QString>, badge);
        LeftRail rail(badge);
        rail.resize(LeftRail::kWidth, 720);
        rail.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rail));
        EnvBadge* shown = rail.findChild<EnvBadge*>();
        QCOMPARE(shown != nullptr, badge.has_value());
        if (!badge) {
            return;
        }
        QCOMPARE(shown->text(), *badge);
        QCOMPARE(shown->tooltip()->message(), *badge + QStringLiteral(" build"));
        // Directly above the account slot.
        const QWidget* avatar = rail.avatarSlot();
        QVERIFY(shown->geometry().bottom() < avatar->geometry().top());
        QVERIFY(avatar->geometry().top() - shown->geometry().bottom() <= 13);
    }

    void quickPassShowsNoTooltip()
    {
        RailIcon* first = m_rail->icon(ShellMode::dashboard);
        RailIcon* second = m_rail->icon(ShellMode::conversation);
        Gallery::hover(first->button());
        leave(first->button());
        Gallery::hover(second->button());
        // The second label appears after its full delay, by which time the first would have.
        QTRY_VERIFY_WITH_TIMEOUT(second->tooltip()->isShown(), 2000);
        QVERIFY(!first->tooltip()->isShown());
        leave(second->button());
        QVERIFY(!second->tooltip()->isShown());
    }

    void restingShowsLabelBesideIcon()
    {
        RailIcon* icon = m_rail->icon(ShellMode::settings);
        QWidget* button = icon->button();
        Gallery::hover(button);
        QVERIFY(!icon->tooltip()->isShown());
        QTRY_VERIFY_WITH_TIMEOUT(icon->tooltip()->isShown(), 2000);

        QWidget* label = icon->tooltip()->label();
        QCOMPARE(label->accessibleName(), QStringLiteral("Settings"));
        const QRect iconRect(button->mapTo(m_host, QPoint()), button->size());
        const QRect labelRect(label->mapTo(m_host, QPoint()), label->size());
        QCOMPARE(labelRect.left(), iconRect.right() + 1 + 8);
        QVERIFY(qAbs(labelRect.center().y() - iconRect.center().y()) <= 1);
        // The label does not take the pointer.
        QWidget* underLabel = m_host->childAt(labelRect.center());
        QVERIFY(underLabel != label && !label->isAncestorOf(underLabel));

        // A click still reaches the icon while the label shows.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(m_router->location(), QStringLiteral("/settings/privacy"));
    }

    void tooltipGoesWithChild()
    {
        RailIcon* icon = m_rail->icon(ShellMode::setup);
        Gallery::hover(icon->button());
        QTRY_VERIFY_WITH_TIMEOUT(icon->tooltip()->isShown(), 2000);
        QPointer<QWidget> label = icon->tooltip()->label();
        delete m_host->page();
        QTRY_VERIFY_WITH_TIMEOUT(label.isNull(), 1000);
    }

private:
    std::unique_ptr<ScriptedRouter> m_router;
    OverlayHost* m_host = nullptr;
    LeftRail* m_rail = nullptr;
};

KELD_TEST(TestLeftRail);
#include "tst_left_rail.moc"
