#include "support/test_registry.h"

#include "theme/data_colours.h"
#include "theme/event_type_utils.h"

#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<QRgb>)

// The colours that the layers below the theme name by a key resolve to the values the screens
// have always shown.
class TestDataColours final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void consoleLevels()
    {
        QCOMPARE(DataColours::consoleLine(LogLevel::debug), QColor::fromRgba(0xFF00AA00));
        QCOMPARE(DataColours::consoleLevel(LogLevel::info), QColor::fromRgba(0xFF00CC66));
        QCOMPARE(DataColours::consoleLine(LogLevel::info), QColor::fromRgba(0xFF00FF00));
        QCOMPARE(DataColours::consoleLevel(LogLevel::warning), QColor::fromRgba(0xFFFFB74D));
        QCOMPARE(DataColours::consoleLine(LogLevel::error), QColor::fromRgba(0xFFEF5350));
    }

    void platformBrands_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<std::optional<QRgb>>("colour");
        QTest::newRow("linkedin") << "linkedin" << std::optional<QRgb>(0xFF0A66C2);
        QTest::newRow("x") << "x" << std::optional<QRgb>(0xFF0F1419);
        QTest::newRow("twitter") << "twitter" << std::optional<QRgb>(0xFF0F1419);
        QTest::newRow("whatsapp") << "whatsapp" << std::optional<QRgb>(0xFF25D366);
        QTest::newRow("case-sensitive") << "LinkedIn" << std::optional<QRgb>();
        QTest::newRow("not a platform") << "keyword" << std::optional<QRgb>();
    }
    void platformBrands()
    {
        QFETCH(QString, platform);
        QFETCH(std::optional<QRgb>, colour);
        QCOMPARE(DataColours::platformBrand(platform), colour);
    }

    void taskColours()
    {
        // "abc" falls on the last entry, an empty tag on the first.
        QCOMPARE(DataColours::taskTag(QStringLiteral("abc")), QRgb(0xFFF59E0B));
        QCOMPARE(DataColours::taskTag(QString()), QRgb(0xFFD97548));
        QCOMPARE(DataColours::taskStatus(TaskStatusTone::Kind::done),
                 std::optional<QRgb>(0xFF0F7B0F));
        QCOMPARE(DataColours::taskStatus(TaskStatusTone::Kind::inProgress),
                 std::optional<QRgb>(0xFF0078D4));
        QCOMPARE(DataColours::taskStatus(TaskStatusTone::Kind::blocked),
                 std::optional<QRgb>(0xFFE53E3E));
        QCOMPARE(DataColours::taskStatus(TaskStatusTone::Kind::tertiaryText), std::nullopt);
    }

    void verticalAccents()
    {
        QCOMPARE(DataColours::verticalAccent(QStringLiteral("political")),
                 std::optional<QRgb>(0xFF3D4A94));
        QCOMPARE(DataColours::verticalAccent(QStringLiteral("poultry")),
                 std::optional<QRgb>(0xFF5B9A6B));
        QCOMPARE(DataColours::verticalAccent(QStringLiteral("freestyle")),
                 std::optional<QRgb>(0xFFBF7B3F));
        QCOMPARE(DataColours::verticalAccent(QStringLiteral("default")), std::nullopt);
    }

    void eventTypes()
    {
        QCOMPARE(EventTypeUtils::getCalendarIndicatorColor(EventType::Meeting),
                 QColor::fromRgba(0xFF1E88E5));
        QCOMPARE(EventTypeUtils::getEventTypeGradient(EventType::Deadline),
                 (QList<QColor>{QColor::fromRgba(0xFFE53E3E), QColor::fromRgba(0xFFFC8181)}));
        // A wire type outside the list reads as special: orange marker, amber gradient.
        const EventType unknown = eventTypeFromString(QStringLiteral("holiday"));
        QCOMPARE(EventTypeUtils::getCalendarIndicatorColor(unknown), QColor::fromRgba(0xFFFFA726));
        QCOMPARE(EventTypeUtils::getEventTypeGradient(unknown),
                 (QList<QColor>{QColor::fromRgba(0xFFD69E2E), QColor::fromRgba(0xFFF6E05E)}));
    }
};

KELD_TEST(TestDataColours);
#include "tst_data_colours.moc"
