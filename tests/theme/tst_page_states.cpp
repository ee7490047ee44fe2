#include "support/test_registry.h"

#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"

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
};

KELD_TEST(TestPageStates);
#include "tst_page_states.moc"
