#include "support/test_registry.h"

#include "state/screen_context_registry.h"
#include "utils/clock.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {

constexpr qint64 kNow = 1714558830LL * 1000000 + 250000; // 2024-05-01T10:20:30.250Z

ScreenSnapshotModule card(const char* id, const char* title, qint64 items = 0)
{
    return ScreenSnapshotModule({
        .moduleId = QString::fromLatin1(id),
        .title = QString::fromLatin1(title),
        .itemCount = items,
    });
}

QString dumpOf(const std::optional<ScreenSnapshot>& snapshot)
{
    return snapshot ? QString::fromStdString(snapshot->toJson().dump()) : QStringLiteral("nothing");
}

} // namespace

class TestScreenContextRegistry final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        Clock::setOverride([] { return kNow; });
        ScreenContextRegistry::dashboard().clearAll();
    }

    void cleanup()
    {
        ScreenContextRegistry::dashboard().clearAll();
        Clock::setOverride({});
    }

    void emptyRegistryGivesNothing()
    {
        QVERIFY(!ScreenContextRegistry::dashboard().snapshot());
        QCOMPARE(ScreenContextRegistry::dashboard().source(), QStringLiteral("dashboard"));
    }

    void snapshotKeepsRegistrationOrder()
    {
        auto& registry = ScreenContextRegistry::dashboard();
        registry.registerModule(QStringLiteral("tasks"), card("tasks", "Tasks", 3));
        registry.registerModule(QStringLiteral("goals"), card("goals", "Goals", 1));
        // Registering an id again keeps its first position and replaces the module.
        registry.registerModule(QStringLiteral("tasks"), card("tasks", "Open tasks", 2));
        // An empty id changes nothing.
        registry.registerModule(QString(), card("x", "Ignored"));
        registry.unregisterModule(QString());
        registry.unregisterModule(QStringLiteral("unknown"));

        QCOMPARE(dumpOf(registry.snapshot()),
                 QStringLiteral(R"({"source":"dashboard","capturedAt":"2024-05-01T10:20:30.250Z",)"
                                R"("modules":[{"moduleId":"tasks","title":"Open tasks",)"
                                R"("itemCount":2,"envelope":{}},{"moduleId":"goals",)"
                                R"("title":"Goals","itemCount":1,"envelope":{}}]})"));
    }

    void unregisterAndClear()
    {
        auto& registry = ScreenContextRegistry::dashboard();
        registry.registerModule(QStringLiteral("a"), card("a", "A"));
        registry.registerModule(QStringLiteral("b"), card("b", "B"));
        registry.unregisterModule(QStringLiteral("a"));
        QCOMPARE(registry.snapshot()->modules().size(), qsizetype(1));
        QCOMPARE(registry.snapshot()->modules().first().moduleId(), QStringLiteral("b"));
        registry.clearAll();
        QVERIFY(!registry.snapshot());
    }
};

KELD_TEST(TestScreenContextRegistry);
#include "tst_screen_context_registry.moc"
