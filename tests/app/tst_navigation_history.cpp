#include "support/test_registry.h"

#include "router_test_support.h"
#include "models/home_widget.h"
#include "state/drill_route.h"
#include "state/location_router.h"
#include "state/navigation_history.h"
#include "theme/ui/shell/router_navigator.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {
// A router that only reports locations: go sets and announces one.
class FakeRouter final : public LocationRouter {
public:
    explicit FakeRouter(QString initial)
        : m_location(std::move(initial))
    {
    }
    [[nodiscard]] QString location() const override { return m_location; }
    void goTo(const QString& location) override
    {
        m_location = location;
        ++gos;
        Q_EMIT locationChanged(location);
    }
    int gos = 0;

private:
    QString m_location;
};
} // namespace

class TestNavigationHistory final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_observer = std::make_unique<ShellDepthObserver>();
        m_history = std::make_unique<NavigationHistory>(*m_observer);
        m_router = std::make_unique<FakeRouter>(QStringLiteral("/login"));
        m_history->attach(m_router.get());
    }

    void cleanup()
    {
        m_history.reset();
        m_router.reset();
        m_observer.reset();
    }

    void recordsVisits_data()
    {
        QTest::addColumn<QStringList>("visits");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("starts empty at the sign-in page") << QStringList{} << QStringList{};
        QTest::newRow("same location twice is one entry")
            << QStringList{"/dashboard", "/tasks", "/tasks"} << QStringList{"/dashboard", "/tasks"};
        QTest::newRow("sign-in empties it")
            << QStringList{"/dashboard", "/tasks", "/login"} << QStringList{};
        QTest::newRow("below onboarding empties it")
            << QStringList{"/dashboard", "/onboarding/walker"} << QStringList{};
        QTest::newRow("switching with its query empties it")
            << QStringList{"/dashboard", "/switching?target=x"} << QStringList{};
        QTest::newRow("sign-in with a query empties it")
            << QStringList{"/dashboard", "/login?next=x"} << QStringList{};
        QTest::newRow("a name that only begins like a reset location")
            << QStringList{"/dashboard", "/onboarding-lab"}
            << QStringList{"/dashboard", "/onboarding-lab"};
        QTest::newRow("collect e-mail below")
            << QStringList{"/tasks", "/collect-email/x", "/notes"} << QStringList{"/notes"};
    }

    void recordsVisits()
    {
        QFETCH(QStringList, visits);
        QFETCH(QStringList, expected);
        for (const QString& location : visits) {
            m_router->goTo(location);
        }
        QCOMPARE(m_history->locations(), expected);
    }

    void keepsAtMostFifty()
    {
        for (int i = 1; i <= 51; ++i) {
            m_router->goTo(QStringLiteral("/tasks/%1").arg(i));
        }
        const QStringList locations = m_history->locations();
        QCOMPARE(locations.size(), NavigationHistory::kMaxEntries);
        QCOMPARE(locations.first(), QStringLiteral("/tasks/2"));
        QCOMPARE(locations.last(), QStringLiteral("/tasks/51"));
    }

    void goBackStepsBack()
    {
        for (const char* location : {"/dashboard", "/tasks", "/tasks/7"}) {
            m_router->goTo(QString::fromLatin1(location));
        }
        QCOMPARE(m_history->previousLocation(), std::optional<QString>(QStringLiteral("/tasks")));
        m_history->goBack();
        QCOMPARE(m_router->location(), QStringLiteral("/tasks"));
        QCOMPARE(m_history->locations(), (QStringList{"/dashboard", "/tasks"}));
        QVERIFY(!m_history->isGoingBack());
    }

    void goBackThatLandsElsewhereAppends()
    {
        m_router->goTo(QStringLiteral("/dashboard"));
        m_router->goTo(QStringLiteral("/tasks"));
        m_history->goBack();
        // The history stepped back to "/dashboard"; a redirect elsewhere is a new visit.
        m_router->goTo(QStringLiteral("/notes"));
        QCOMPARE(m_history->locations(), (QStringList{"/dashboard", "/notes"}));

        FakeRouter other(QStringLiteral("/a"));
        m_history->attach(&other);
        other.goTo(QStringLiteral("/b"));
        m_history->goBack();
        QCOMPARE(other.location(), QStringLiteral("/a"));
        QCOMPARE(m_history->locations(), (QStringList{"/a"}));
        // Nothing to go back to: no navigation.
        const int before = other.gos;
        m_history->goBack();
        QCOMPARE(other.gos, before);
    }

    void overlayOverTheShellPage()
    {
        RouterNavigator shell(QStringLiteral("shell"));
        shell.addObserver(m_observer.get());
        shell.push({new QWidget, QStringLiteral("/tasks")});
        m_router->goTo(QStringLiteral("/tasks"));
        // Stamped after the frame, not at the change.
        QCOMPARE(m_history->currentShellDepth(), std::nullopt);
        QVERIFY(!m_history->hasOverlayOnTop());
        QTRY_COMPARE_WITH_TIMEOUT(m_history->currentShellDepth(), std::optional<int>(1), 500);

        shell.push({new QWidget}); // a dialog step over the page
        QCOMPARE(m_observer->depth(), 2);
        QVERIFY(m_history->hasOverlayOnTop());
        shell.pop();
        QVERIFY(!m_history->hasOverlayOnTop());
        shell.removeObserver(m_observer.get());
    }

    // A page that goes away while one of its fields has focus hands the focus to the page that
    // comes, not to the next control of the window (here a button beside the navigator).
    void focusMovesToTheNewPage()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* shell = new RouterNavigator(QStringLiteral("shell"));
        auto* beside = new QPushButton(QStringLiteral("Minimize"));
        layout->addWidget(shell);
        layout->addWidget(beside);
        auto* first = new QWidget;
        auto* field = new QLineEdit(first);
        shell->push({first, QStringLiteral("/a")});
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QCOMPARE(QApplication::focusWidget(), field);

        auto* second = new QWidget;
        shell->replaceAll({{second, QStringLiteral("/b")}});
        shell->finishTransitions();
        QVERIFY(QApplication::focusWidget() != beside);
        QCOMPARE(QApplication::focusWidget(), second);
    }

    void depthNeverBelowZero()
    {
        ShellDepthObserver observer;
        observer.didPop();
        observer.didRemove();
        QCOMPARE(observer.depth(), 0);
        observer.didReplace(true);
        QCOMPARE(observer.depth(), 1);
        observer.didReplace(true);
        observer.didPush();
        QCOMPARE(observer.depth(), 2);
    }

    void drillRoute_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("layout, subject and title")
            << "Q3 & Q4"
            << R"({"drillTarget":{"layoutId":"sales funnel"},"subject":{"id":"s1"}})"
            << "/insight/sales%20funnel?subjectId=s1&title=Q3+%26+Q4";
        QTest::newRow("no subject, empty title") << ""
                                                 << R"({"drillTarget":{"layoutId":"sales funnel"}})"
                                                 << "/insight/sales%20funnel";
        QTest::newRow("empty subject id is left out")
            << ""
            << R"({"drillTarget":{"layoutId":"x"},"subject":{"id":""}})"
            << "/insight/x";
        QTest::newRow("no drill layout") << "Cards"
                                         << R"({"subject":{"id":"s1"}})"
                                         << "";
        QTest::newRow("layout id not a text") << "Cards"
                                              << R"({"drillTarget":{"layoutId":3}})"
                                              << "";
    }

    void drillRoute()
    {
        QFETCH(QString, title);
        QFETCH(QString, metadata);
        QFETCH(QString, expected);
        const auto json = nlohmann::ordered_json::parse(metadata.toStdString());
        QCOMPARE(drillRouteFor(title, json).value_or(QString()), expected);
        // A card reads the same through its drill layout id.
        HomeWidget::Fields fields;
        fields.title = title;
        fields.metadata = std::make_shared<const nlohmann::ordered_json>(json);
        QCOMPARE(drillRouteFor(HomeWidget(std::move(fields))).value_or(QString()), expected);
    }

    void theRouterIsAttachedAtCreation()
    {
        RouterTest::RouterEnv env;
        RootStateHolders holders;
        auto router = AppRouter::createRouter(&holders);
        QCOMPARE(NavigationHistory::instance().locations(), QStringList{});
        QCOMPARE(router->location(), QStringLiteral("/login"));
        authState().setAuthenticated(true);
        router->go(QStringLiteral("/settings"));
        router->go(QStringLiteral("/notes"));
        QCOMPARE(NavigationHistory::instance().locations(), (QStringList{"/settings", "/notes"}));
        router.reset();
        NavigationHistory::instance().attach(nullptr);
    }

private:
    std::unique_ptr<ShellDepthObserver> m_observer;
    std::unique_ptr<NavigationHistory> m_history;
    std::unique_ptr<FakeRouter> m_router;
};

KELD_TEST(TestNavigationHistory);
#include "tst_navigation_history.moc"
