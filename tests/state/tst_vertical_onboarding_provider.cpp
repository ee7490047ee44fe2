#include "../services/event_waits.h"
#include "support/await_task.h"
#include "support/test_registry.h"

#include "data/vertical_config.h"
#include "services/stores/preferences_store.h"
#include "services/stores/vertical_onboarding_service.h"
#include "state/vertical_onboarding_provider.h"
#include "utils/shared_result.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(VerticalOnboardingState)

namespace {

using Json = nlohmann::ordered_json;
using State = VerticalOnboardingState;
using Selections = State::Selections;

QString storedText()
{
    return PreferencesStore::instance()
        .getString(VerticalOnboardingService::preferenceKey())
        .value_or(QString());
}

QString textOf(const Json& json)
{
    return QString::fromStdString(json.dump());
}

// Holds hydration until released; can refuse saves.
class GatedService final : public VerticalOnboardingService {
public:
    QCoro::Task<State> loadState() override
    {
        co_await gate.wait();
        co_return State(stored);
    }
    QCoro::Task<void> saveState(State state) override
    {
        if (failSaves) {
            throw std::runtime_error("disk full");
        }
        saved.append(state);
        co_return;
    }

    SharedResult<void> gate;
    State stored;
    bool failSaves = false;
    QList<State> saved;
};

} // namespace

class TestVerticalOnboardingProvider final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
        PreferencesStore::instance().remove(VerticalOnboardingService::preferenceKey());
    }

    void storedTextHydrates_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<State>("expected");
        QTest::newRow("nothing stored") << QString() << State();
        QTest::newRow("not JSON") << "{nope" << State();
        QTest::newRow("a list") << "[1]" << State();
        QTest::newRow("a vertical id of another type")
            << textOf(Json{{"verticalId", 3}}) << State();
        QTest::newRow("a numeric vertical id loads as empty")
            << textOf(Json{{"verticalId", 5}}) << State();
        QTest::newRow("a number answer is dropped, a text one kept")
            << textOf(Json{{"selections", Json{{"role", 3}, {"module", "branding"}}}})
            << State(std::nullopt, Selections{{u"module"_s, u"branding"_s}}, std::nullopt);
        QTest::newRow("number selections dropped, text kept")
            << textOf(Json{{"verticalId", "political"},
                           {"selections", Json{{"role", "party"}, {"n", 4}}},
                           {"completedAt", nullptr}})
            << State(u"political"_s, Selections{{u"role"_s, u"party"_s}}, std::nullopt);
        QTest::newRow("an unparsable completion time reads as none")
            << textOf(Json{{"verticalId", "poultry"},
                           {"selections", Json::object()},
                           {"completedAt", "soon"}})
            << State(u"poultry"_s, {}, std::nullopt);
    }

    void storedTextHydrates()
    {
        QFETCH(QString, stored);
        QFETCH(State, expected);
        if (!stored.isNull()) {
            PreferencesStore::instance().setString(VerticalOnboardingService::preferenceKey(),
                                                   stored);
        }
        VerticalOnboardingProvider provider;
        QTRY_VERIFY_WITH_TIMEOUT(provider.isHydrated(), 1000);
        QVERIFY(provider.state() == expected);
    }

    void answersSurviveARestart()
    {
        {
            VerticalOnboardingProvider provider;
            TestAwait::awaitTask(provider.selectVertical(u"political"_s));
            TestAwait::awaitTask(provider.select(u"role"_s, u"politician"_s));
            TestAwait::awaitTask(provider.complete());
        }
        const auto json = nlohmann::ordered_json::parse(storedText().toStdString());
        QCOMPARE(QString::fromStdString(json["verticalId"].dump()), textOf(Json("political")));
        QCOMPARE(QString::fromStdString(json["selections"].dump()),
                 textOf(Json{{"role", "politician"}}));
        VerticalOnboardingProvider again;
        QTRY_VERIFY_WITH_TIMEOUT(again.isHydrated(), 1000);
        QCOMPARE(again.state().selection(u"role"_s), std::optional(u"politician"_s));
        QVERIFY(again.state().completedAt().has_value());
    }

    void selectVerticalAfterCompleteKeepsTheCompletionTime()
    {
        VerticalOnboardingProvider provider;
        TestAwait::awaitTask(provider.selectVertical(u"political"_s));
        TestAwait::awaitTask(provider.select(u"role"_s, u"party"_s));
        TestAwait::awaitTask(provider.complete());
        const auto completed = provider.state().completedAt();
        TestAwait::awaitTask(provider.selectVertical(u"poultry"_s));
        QVERIFY(provider.state() == State(u"poultry"_s, {}, completed));
    }

    void goBack_data()
    {
        QTest::addColumn<State>("before");
        QTest::addColumn<State>("after");
        QTest::addColumn<bool>("notified");
        QTest::newRow("the first answer of political goes, the vertical stays")
            << State(u"political"_s, {{u"role"_s, u"party"_s}}, std::nullopt)
            << State(u"political"_s, {}, std::nullopt) << true;
        QTest::newRow("an unanswered first step returns to the choice of vertical")
            << State(u"political"_s, {{u"other"_s, u"x"_s}}, std::nullopt) << State() << true;
        QTest::newRow("an answer naming no option is still the last answered")
            << State(u"poultry"_s, {{u"subtype"_s, u"ostrich"_s}}, std::nullopt)
            << State(u"poultry"_s, {}, std::nullopt) << true;
        QTest::newRow("a vertical outside the catalogue empties everything")
            << State(u"default"_s, {{u"role"_s, u"founder"_s}}, std::nullopt) << State() << true;
        QTest::newRow("no vertical: nothing happens")
            << State(std::nullopt, {{u"role"_s, u"founder"_s}}, std::nullopt)
            << State(std::nullopt, {{u"role"_s, u"founder"_s}}, std::nullopt) << false;
    }

    void goBack()
    {
        QFETCH(State, before);
        QFETCH(State, after);
        QFETCH(bool, notified);
        auto service = std::make_shared<GatedService>();
        service->stored = before;
        service->gate.complete();
        VerticalOnboardingProvider provider(service);
        QTRY_VERIFY_WITH_TIMEOUT(provider.isHydrated(), 1000);
        QSignalSpy changed(&provider, &VerticalOnboardingProvider::changed);
        TestAwait::awaitTask(provider.goBack());
        QVERIFY(provider.state() == after);
        QCOMPARE(changed.isEmpty(), !notified);
        // The empty state is written, not removed.
        QCOMPARE(service->saved.isEmpty(), !notified);
    }

    void operationsBeforeHydrationApplyAfterIt()
    {
        auto service = std::make_shared<GatedService>();
        service->stored = State(u"poultry"_s, {{u"subtype"_s, u"layer"_s}}, std::nullopt);
        VerticalOnboardingProvider provider(service);
        QSignalSpy changed(&provider, &VerticalOnboardingProvider::changed);
        auto vertical = provider.selectVertical(u"political"_s);
        auto answer = provider.select(u"role"_s, u"agency"_s);
        EventWaits::runQueued();
        QVERIFY(!provider.isHydrated());
        QVERIFY(provider.state() == State());
        QVERIFY(service->saved.isEmpty());
        service->gate.complete();
        TestAwait::awaitTask(std::move(vertical), std::chrono::milliseconds(1000));
        TestAwait::awaitTask(std::move(answer), std::chrono::milliseconds(1000));
        QVERIFY(provider.isHydrated());
        const State expected(u"political"_s, {{u"role"_s, u"agency"_s}}, std::nullopt);
        QVERIFY(provider.state() == expected);
        QVERIFY(service->saved.last() == expected);
    }

    void aFailedSaveKeepsTheStateAndDoesNotNotify()
    {
        auto service = std::make_shared<GatedService>();
        service->gate.complete();
        VerticalOnboardingProvider provider(service);
        QTRY_VERIFY_WITH_TIMEOUT(provider.isHydrated(), 1000);
        service->failSaves = true;
        QSignalSpy changed(&provider, &VerticalOnboardingProvider::changed);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 TestAwait::awaitTask(provider.selectVertical(u"poultry"_s)));
        QCOMPARE(provider.state().verticalId(), std::optional(u"poultry"_s));
        QVERIFY(changed.isEmpty());
        // The next operation still gets its turn.
        service->failSaves = false;
        TestAwait::awaitTask(provider.select(u"subtype"_s, u"broiler"_s),
                             std::chrono::milliseconds(1000));
        QCOMPARE(provider.state().selection(u"subtype"_s), std::optional(u"broiler"_s));
    }

    void resetRemovesTheStoredState()
    {
        {
            VerticalOnboardingProvider provider;
            TestAwait::awaitTask(provider.selectVertical(u"freestyle"_s));
            QVERIFY(!storedText().isEmpty());
            QSignalSpy changed(&provider, &VerticalOnboardingProvider::changed);
            TestAwait::awaitTask(provider.reset());
            QVERIFY(provider.state() == State());
            QVERIFY(!changed.isEmpty());
        }
        QVERIFY(!PreferencesStore::instance().contains(VerticalOnboardingService::preferenceKey()));
        VerticalOnboardingProvider again;
        QTRY_VERIFY_WITH_TIMEOUT(again.isHydrated(), 1000);
        QVERIFY(again.state() == State());
    }

private:
    QTemporaryDir m_dir;
};

KELD_TEST(TestVerticalOnboardingProvider);
#include "tst_vertical_onboarding_provider.moc"
