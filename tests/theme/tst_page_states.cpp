#include "support/test_registry.h"

#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

// The one host of a screen's phases: one widget per phase, built on entry, the old one gone.
class TestPageStates final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachPhaseBuildsOnceAndReplacesTheOld()
    {
        int contentBuilds = 0;
        PageStates states({.content = [&contentBuilds] {
            ++contentBuilds;
            return new QWidget;
        }});
        states.resize(400, 300);
        states.show();
        QSignalSpy phases(&states, &PageStates::phaseChanged);

        states.showLoading();
        QPointer<QWidget> loading = states.current();
        QVERIFY(loading);
        states.showLoading();
        QCOMPARE(states.current(), loading.data());

        states.showContent();
        states.showContent();
        QCOMPARE(contentBuilds, 1);
        QCOMPARE(states.phase(), PageStates::Phase::content);
        // The old phase is hidden at once and deleted from the event loop.
        QVERIFY(loading && loading->isHidden());
        QTRY_VERIFY(!loading);

        states.showContent(true);
        QCOMPARE(contentBuilds, 2);
        QCOMPARE(phases.size(), 3);
    }

    void errorOffersRetryOnlyWithOne()
    {
        int retries = 0;
        PageStates states({.content = [] { return new QWidget; }});
        states.show();

        states.showError(QStringLiteral("Failed to load tasks"), [&retries] { ++retries; });
        QCOMPARE(states.errorMessage(), QStringLiteral("Failed to load tasks"));
        auto* retry = states.current()->findChild<PrimaryButton*>();
        QVERIFY(retry);
        QCOMPARE(retry->accessibleName(), QStringLiteral("Retry"));
        QTest::mouseClick(retry, Qt::LeftButton);
        QCOMPARE(retries, 1);

        // Another message is another error panel; without a retry it has no button.
        states.showError(QStringLiteral("Not found"));
        QCOMPARE(states.errorMessage(), QStringLiteral("Not found"));
        QVERIFY(!states.current()->findChild<PrimaryButton*>());

        states.showEmpty();
        QVERIFY(states.errorMessage().isEmpty());
        QCOMPARE(states.phase(), PageStates::Phase::empty);
    }

    void focusOnThePhaseItselfStaysInThePage_data()
    {
        QTest::addColumn<bool>("kept");
        QTest::newRow("built anew") << false;
        QTest::newRow("kept") << true;
    }
    void focusOnThePhaseItselfStaysInThePage()
    {
        // A phase that takes the focus itself (a list), with no name of its own.
        QFETCH(bool, kept);
        PageStates states({.content =
                               [] {
                                   auto* list = new QWidget;
                                   list->setFocusPolicy(Qt::StrongFocus);
                                   return list;
                               },
                           .keepContent = kept});
        states.resize(400, 300);
        states.show();
        QVERIFY(QTest::qWaitForWindowActive(&states));
        states.showContent();
        QPointer<QWidget> list = states.current();
        list->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), list.data());

        states.showLoading();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&states));
        states.showContent();
        QCOMPARE(states.current() == list.data(), kept);
    }

    void keptPhaseLivesThroughOtherPhases_data()
    {
        QTest::addColumn<bool>("loading");
        QTest::newRow("loading") << true;
        QTest::newRow("empty") << false;
    }
    void keptPhaseLivesThroughOtherPhases()
    {
        QFETCH(bool, loading);
        int builds = 0;
        QPointer<QWidget> handed;
        const PageStates::Build build = [&builds, &handed]() -> QWidget* {
            // The first build hands over a widget made beforehand.
            return ++builds == 1 ? handed.data() : new QWidget;
        };
        PageStates states({.loading = loading ? build : PageStates::Build(),
                           .empty = loading ? PageStates::Build() : build,
                           .content = [] { return new QWidget; },
                           .keepLoading = loading,
                           .keepEmpty = !loading});
        handed = new QWidget(&states);
        handed->hide();
        states.resize(400, 300);
        states.show();
        const auto enter = [&states, loading] {
            loading ? states.showLoading() : states.showEmpty();
        };

        enter();
        QCOMPARE(states.current(), handed.data());
        QVERIFY(handed->isVisible());
        states.showContent();
        states.showError(QStringLiteral("Not found"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Hidden while another phase shows, not deleted.
        QVERIFY(handed);
        QVERIFY(handed->isHidden());
        enter();
        QCOMPARE(states.current(), handed.data());
        QVERIFY(handed->isVisible());
        QCOMPARE(builds, 1);

        if (!loading) {
            // A changed text builds the empty phase anew; the kept one goes.
            states.showEmpty(true);
            QCOMPARE(builds, 2);
            QVERIFY(states.current() != handed.data());
            QTRY_VERIFY(!handed);
        }
    }
};

KELD_TEST(TestPageStates);
#include "tst_page_states.moc"
