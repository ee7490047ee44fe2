#include "support/test_registry.h"
#include "animation_clock.h"

#include "support/await_task.h"
#include "theme/ui/app_drawer.h"
#include "theme/ui/overlay_host.h"
#include "utils/modal_presence.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

namespace {
struct AppDrawerStage {
    QWidget window;
    OverlayHost* host = new OverlayHost;
    QWidget* page = new QWidget;
    QStringList visited;
    QElapsedTimer sinceTap;
    qint64 visitedAfterMs = -1;

    AppDrawerStage()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host);
        host->setPage(page);
        window.resize(700, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    AppDrawer::Environment environment()
    {
        AppDrawer::Environment environment;
        environment.go = [this](const QString& location) {
            visited.append(location);
            visitedAfterMs = sinceTap.elapsed();
        };
        environment.website = QStringLiteral("https://example.test");
        return environment;
    }

    [[nodiscard]] AppDrawer* drawer() const { return host->findChild<AppDrawer*>(); }
};

QStringList labels(const QList<AppDrawer::Destination>& destinations)
{
    QStringList out;
    for (const auto& destination : destinations) {
        out.append(destination.label);
    }
    return out;
}
} // namespace

class TestAppDrawer final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }
    void withoutPermissionsListsTheOpenDestinations();
    void closePaths_data();
    void closePaths();
    void destinationNavigatesAfterTheSlide();
    void logout_data();
    void logout();
    void linkThatCannotOpen();
};

void TestAppDrawer::withoutPermissionsListsTheOpenDestinations()
{
    const auto destinations = AppDrawer::destinationsFor(NavigationContext{});
    QCOMPARE(labels(destinations),
             (QStringList{QStringLiteral("Home"), QStringLiteral("Updates"),
                          QStringLiteral("Profile"), QStringLiteral("Contact us")}));
    QCOMPARE(destinations.last().section, QStringLiteral("SUPPORT"));
    QCOMPARE(destinations.last().route, QStringLiteral("/settings/contact"));
}

void TestAppDrawer::closePaths_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("barrier tap") << "barrier";
    QTest::newRow("escape") << "escape";
}

void TestAppDrawer::closePaths()
{
    QFETCH(QString, how);
    AppDrawerStage stage;
    const int before = ModalPresence::instance().count();
    auto task = openAppDrawer(stage.page, stage.environment());
    QCOMPARE(ModalPresence::instance().count(), before + 1);
    QPointer<AppDrawer> drawer = stage.drawer();
    QVERIFY(drawer);
    QTRY_COMPARE_WITH_TIMEOUT(drawer->slide(), 1.0, 2000);
    QCOMPARE(drawer->width(), 304);
    QCOMPARE(drawer->x(), 0);
    if (how == QLatin1String("barrier")) {
        QTest::mouseClick(drawer->parentWidget(), Qt::LeftButton, {}, QPoint(600, 400));
    } else {
        QTest::keyClick(drawer->window(), Qt::Key_Escape);
    }
    TestAwait::awaitTask(std::move(task), std::chrono::seconds(3));
    QVERIFY(!drawer);
    QCOMPARE(ModalPresence::instance().count(), before);
    QVERIFY(stage.visited.isEmpty());
}

void TestAppDrawer::destinationNavigatesAfterTheSlide()
{
    AppDrawerStage stage;
    auto task = openAppDrawer(stage.page, stage.environment());
    AppDrawer* drawer = stage.drawer();
    QTRY_COMPARE_WITH_TIMEOUT(drawer->slide(), 1.0, 2000);
    auto* updates = qobject_cast<QAbstractButton*>(drawer->tile(QStringLiteral("Updates")));
    QVERIFY(updates);
    stage.sinceTap.start();
    QTest::mouseClick(updates, Qt::LeftButton);
    QVERIFY(drawer->isClosing());
    QVERIFY(stage.visited.isEmpty());
    TestAwait::awaitTask(std::move(task), std::chrono::seconds(3));
    QTRY_COMPARE_WITH_TIMEOUT(stage.visited, QStringList{QStringLiteral("/updates")}, 2000);
    QVERIFY(stage.visitedAfterMs >= AppDrawer::kNavigateDelayMs - 20);
}

void TestAppDrawer::logout_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("signed out: to login") << false;
    QTest::newRow("sign-out fails: stays") << true;
}

void TestAppDrawer::logout()
{
    QFETCH(bool, fails);
    AppDrawerStage stage;
    auto environment = stage.environment();
    QStringList reasons;
    environment.signOut = [&reasons, fails](QString reason) -> QCoro::Task<void> {
        reasons.append(reason);
        if (fails) {
            throw std::runtime_error("offline");
        }
        co_return;
    };
    auto task = openAppDrawer(stage.page, environment);
    AppDrawer* drawer = stage.drawer();
    QTRY_COMPARE_WITH_TIMEOUT(drawer->slide(), 1.0, 2000);
    QTest::mouseClick(drawer->tile(QStringLiteral("Logout")), Qt::LeftButton);
    QCOMPARE(reasons, QStringList{QStringLiteral("user_manual_drawer")});
    if (fails) {
        QTRY_VERIFY_WITH_TIMEOUT(stage.host->topEntry(OverlayHost::Layer::toast), 1000);
        QVERIFY(stage.drawer());
        QVERIFY(stage.visited.isEmpty());
        QTest::keyClick(&stage.window, Qt::Key_Escape);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(stage.visited, QStringList{QStringLiteral("/login")}, 2000);
    }
    TestAwait::awaitTask(std::move(task), std::chrono::seconds(3));
    QVERIFY(!stage.host->topEntry(OverlayHost::Layer::sheet));
}

void TestAppDrawer::linkThatCannotOpen()
{
    AppDrawerStage stage;
    auto environment = stage.environment();
    QList<QUrl> opened;
    environment.openUrl = [&opened](const QUrl& url) {
        opened.append(url);
        return false;
    };
    auto task = openAppDrawer(stage.page, environment);
    AppDrawer* drawer = stage.drawer();
    QTRY_COMPARE_WITH_TIMEOUT(drawer->slide(), 1.0, 2000);
    QTest::mouseClick(drawer->tile(QStringLiteral("Terms of Use")), Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.test/terms"))});
    QVERIFY(stage.host->topEntry(OverlayHost::Layer::toast));
    TestAwait::awaitTask(std::move(task), std::chrono::seconds(3));
}

KELD_TEST(TestAppDrawer);
#include "tst_app_drawer.moc"
