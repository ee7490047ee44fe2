#include "support/test_registry.h"

#include "state/desktop_context_status_controller.h"

#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(DesktopContextStatus)
Q_DECLARE_METATYPE(DesktopContextTone)
Q_DECLARE_METATYPE(std::optional<DesktopContextChipLook>)
Q_DECLARE_METATYPE(std::optional<DesktopContextForegroundInfo>)

namespace {

std::optional<DesktopContextChipLook> statusLookOf(DesktopContextTone tone, const char* longLabel,
                                                   const char* shortLabel, bool hollow = false)
{
    return DesktopContextChipLook{tone, QString::fromUtf8(longLabel), QString::fromUtf8(shortLabel),
                                  hollow};
}

DesktopContextForegroundInfo statusLookWindow(const char* application, const char* id)
{
    return DesktopContextForegroundInfo({.application = QString::fromUtf8(application),
                                         .applicationId = QString::fromUtf8(id),
                                         .windowTitle = QStringLiteral("General")});
}

} // namespace

// What the status chip and dot show for each state of the capture, and the chip's menu rows.
class TestDesktopContextStatusLook final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chipAndDotFollowTheState_data()
    {
        using S = DesktopContextStatus;
        using T = DesktopContextTone;
        QTest::addColumn<DesktopContextStatus>("status");
        QTest::addColumn<bool>("excluded");
        QTest::addColumn<bool>("notWatched");
        QTest::addColumn<std::optional<DesktopContextChipLook>>("chip");
        QTest::addColumn<DesktopContextTone>("dot");

        QTest::newRow("unavailable: no chip, the dot still drawn")
            << S::unavailable << false << false << std::optional<DesktopContextChipLook>()
            << T::tertiary;
        QTest::newRow("off: a hollow tertiary ring")
            << S::disabled << false << false
            << statusLookOf(T::tertiary, "Not watching", "Not watching", true) << T::tertiary;
        QTest::newRow("paused keeps no per-window flag")
            << S::paused << true << true << statusLookOf(T::accent, "Paused", "Paused")
            << T::accent;
        QTest::newRow("off-limits wins over not watched")
            << S::idle << true << true
            << statusLookOf(T::accent, "Not looking — this app is on your off-limits list",
                            "Off-limits here")
            << T::accent;
        QTest::newRow("capturing an off-limits window")
            << S::capturing << true << false
            << statusLookOf(T::accent, "Not looking — this app is on your off-limits list",
                            "Off-limits here")
            << T::accent;
        QTest::newRow("not on the watch list")
            << S::idle << false << true
            << statusLookOf(T::accent, "Not looking — this isn't on your watch list",
                            "Not on your watch list")
            << T::accent;
        QTest::newRow("watching") << S::capturing << false << false
                                  << statusLookOf(T::green, "I can see your screen", "Watching")
                                  << T::green;
    }

    void chipAndDotFollowTheState()
    {
        QFETCH(DesktopContextStatus, status);
        QFETCH(bool, excluded);
        QFETCH(bool, notWatched);
        QFETCH(std::optional<DesktopContextChipLook>, chip);
        QFETCH(DesktopContextTone, dot);
        QCOMPARE(desktopContextChipLook(status, excluded, notWatched), chip);
        QCOMPARE(desktopContextDotTone(status, excluded, notWatched), dot);
    }

    void menuNamesTheWindowInFront_data()
    {
        QTest::addColumn<std::optional<DesktopContextForegroundInfo>>("window");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("a named application")
            << std::optional(statusLookWindow("Slack", "slack")) << "Never look at Slack" << true;
        QTest::newRow("no window")
            << std::optional<DesktopContextForegroundInfo>() << "Never look at this app" << false;
        QTest::newRow("an identifier without a name")
            << std::optional(statusLookWindow("", "org.example.tool")) << "Never look at this app"
            << true;
        QTest::newRow("a name without an identifier")
            << std::optional(statusLookWindow("Terminal", "")) << "Never look at Terminal" << false;
    }

    void menuNamesTheWindowInFront()
    {
        QFETCH(std::optional<DesktopContextForegroundInfo>, window);
        QFETCH(QString, label);
        QFETCH(bool, enabled);
        using A = DesktopContextChipAction;
        const QList<DesktopContextChipMenuRow> expected{
            {A::pause30, QStringLiteral("Pause for 30 minutes"), true, false},
            {A::pauseIndefinite, QStringLiteral("Pause until I turn it back on"), true, false},
            {A::excludeCurrentApp, label, enabled, false},
            {A::whatIveSeen, QStringLiteral("What I've seen"), true, false},
            {A::turnOff, QStringLiteral("Turn it off"), true, true},
        };
        QCOMPARE(desktopContextChipMenu(window), expected);
    }
};

KELD_TEST(TestDesktopContextStatusLook);
#include "tst_desktop_context_status_look.moc"
