#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "models/widget_failure.h"
#include "services/app_wide/widget_failure_bus.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(WidgetFailure)

namespace {
using OptText = std::optional<QString>;

WidgetFailure failure(const QString& moduleId, OptText shapeId = {}, OptText title = {})
{
    return WidgetFailure{moduleId, std::move(shapeId), std::move(title), QStringLiteral("boom")};
}

QStringList announcedModules(const QSignalSpy& spy)
{
    QStringList modules;
    for (const QList<QVariant>& call : spy) {
        modules.append(call.first().value<WidgetFailure>().moduleId);
    }
    return modules;
}
} // namespace

class TestWidgetFailureBus final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { WidgetFailureBus::instance().resetForTesting(); }
    void cleanup() { WidgetFailureBus::instance().resetForTesting(); }

    void displayName_data()
    {
        QTest::addColumn<QString>("moduleId");
        QTest::addColumn<OptText>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("trimmed title")
            << "news_feed" << OptText(QStringLiteral("  Top news ")) << "Top news";
        QTest::newRow("module id of three words")
            << "weekly_pulse-report" << OptText() << "Weekly Pulse Report";
        QTest::newRow("blank title falls back to the module id")
            << " _cash--flow_ " << OptText(QStringLiteral("   ")) << "Cash Flow";
        QTest::newRow("no module id") << "" << OptText() << "A card";
        QTest::newRow("module id of separators only") << "_-_" << OptText() << "A card";
    }

    void displayName()
    {
        QFETCH(QString, moduleId);
        QFETCH(OptText, title);
        QFETCH(QString, name);
        QCOMPARE(failure(moduleId, {}, title).displayName(), name);
    }

    void eachCardOncePerRun()
    {
        qRegisterMetaType<WidgetFailure>();
        QSignalSpy spy(&WidgetFailureBus::instance(), &WidgetFailureBus::failureAnnounced);
        auto& bus = WidgetFailureBus::instance();
        bus.announce(failure(QStringLiteral("news"), QStringLiteral("shape-1")));
        // The same shape under another module is the same card.
        bus.announce(failure(QStringLiteral("news-2"), QStringLiteral("shape-1")));
        bus.announce(failure(QStringLiteral("pulse")));
        bus.announce(failure(QStringLiteral("pulse")));
        bus.announce(failure(QStringLiteral("news"), QStringLiteral("shape-2")));
        QCOMPARE(
            announcedModules(spy),
            (QStringList{QStringLiteral("news"), QStringLiteral("pulse"), QStringLiteral("news")}));
    }
};

KELD_TEST(TestWidgetFailureBus);
#include "tst_widget_failure_bus.moc"
