#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "state/strategist/strategist_adapters.h"
#include "state/strategist/strategy_ratification_sections.h"

#include <QTest>

namespace {

const QString kNoCadence = QStringLiteral(
    "I'll set the cadence once we lock this in. You can always retune it from the Strategy page.");

struct Proposal {
    std::optional<qint64> window;
    QList<OnboardingCompetitionWarning> warnings;
    QString name = QStringLiteral("Grow the bakery");
    QString narrative = QStringLiteral("Watch local food news and reply fast.");
    std::optional<QString> overlap;
    std::optional<QStringList> routines;
    std::optional<QStringList> subjects;
};

StrategyRatificationDisplay adapt(const Proposal& p, std::function<void()> lockIn = {},
                                  std::function<void()> tweak = {})
{
    return onboardingProposalToRatification(p.window, p.warnings, p.name, p.narrative,
                                            std::move(lockIn), std::move(tweak), p.overlap,
                                            p.routines, p.subjects);
}

} // namespace

Q_DECLARE_METATYPE(QList<RatificationAccountGroup>)

class TestStrategistAdapters final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cadenceSentence_data()
    {
        QTest::addColumn<std::optional<qint64>>("window");
        QTest::addColumn<QString>("sentence");
        const auto row = [](const char* name, std::optional<qint64> window, const QString& text) {
            QTest::newRow(name) << window << text;
        };
        row("1: real-time", 1, "I'll check in nearly real-time.");
        row("60 minutes", 60, "I'll check in every 60 minutes.");
        row("90 is still minutes", 90, "I'll check in every 90 minutes.");
        row("91 rounds to 2 hours", 91, "I'll check in every 2 hours.");
        row("120", 120, "I'll check in every 2 hours.");
        row("150 rounds half up to 3 hours", 150, "I'll check in every 3 hours.");
        row("1439 is 24 hours", 1439, "I'll check in every 24 hours.");
        row("1440 is once a day", 1440, "I'll check in once a day.");
        row("2160 rounds half up to 2 days", 2160, "I'll check in every 2 days.");
        row("10079 is 7 days", 10079, "I'll check in every 7 days.");
        row("10080 is weekly", 10080, "I'll check in weekly.");
        row("15120 rounds half up to 2 weeks", 15120, "I'll check in every 2 weeks.");
        row("0: no cadence yet", 0, kNoCadence);
        row("negative: no cadence yet", -30, kNoCadence);
        row("absent: no cadence yet", std::nullopt, kNoCadence);
    }

    void cadenceSentence()
    {
        QFETCH(std::optional<qint64>, window);
        QFETCH(QString, sentence);
        Proposal p;
        p.window = window;
        QCOMPARE(adapt(p).cadenceText, sentence);
    }

    void fieldsOfAFullProposal()
    {
        int lockIns = 0;
        int tweaks = 0;
        Proposal p;
        p.window = 60;
        p.overlap = QStringLiteral("  Overlaps your newsletter plan. ");
        p.warnings = {{QStringLiteral(" Same audience as Spring "), QStringLiteral("st-1")},
                      {QStringLiteral("   "), QStringLiteral("st-2")},
                      {QStringLiteral("Shares a budget"), QStringLiteral("st-3")}};
        p.subjects = QStringList{"  rye bread", "levain"};
        p.routines = QStringList{"Morning digest", "Weekly recap"};
        const auto display = adapt(
            p, [&lockIns] { ++lockIns; }, [&tweaks] { ++tweaks; });
        QCOMPARE(display.title, QStringLiteral("Grow the bakery"));
        QCOMPARE(display.narrative, p.narrative);
        // Names are kept as given, blanks included.
        const QList<RatificationAccountGroup> groups{
            {QStringLiteral("WHAT I'LL WATCH"),
             {{QStringLiteral("keyword"), QStringLiteral("  rye bread")},
              {QStringLiteral("keyword"), QStringLiteral("levain")}}}};
        QCOMPARE(display.accountGroups, groups);
        QCOMPARE(display.actions, (QList<RatificationAction>{{QStringLiteral("Morning digest")},
                                                             {QStringLiteral("Weekly recap")}}));
        QCOMPARE(display.rationale,
                 QStringLiteral("Overlaps your newsletter plan.\n\nHeads-up: Same audience as "
                                "Spring\n\nHeads-up: Shares a budget"));
        QCOMPARE(display.primaryLabel, QStringLiteral("Lock it in"));
        QCOMPARE(display.secondaryLabel, QStringLiteral("Tweak something"));
        display.onLockIn();
        display.onTweak();
        display.onTweak();
        QCOMPARE(lockIns, 1);
        QCOMPARE(tweaks, 2);
    }

    void withoutNotesTheRationaleIsTheNarrative()
    {
        Proposal p;
        p.name = QString();
        p.overlap = QStringLiteral("   ");
        p.warnings = {{QStringLiteral(" "), QStringLiteral("st-1")}};
        p.subjects = QStringList{};
        const auto display = adapt(p);
        QCOMPARE(display.title, QStringLiteral("Here's the plan I'd run for you."));
        QCOMPARE(display.rationale, p.narrative);
        QVERIFY(display.accountGroups.isEmpty());
        QVERIFY(display.actions.isEmpty());
        // Blanks are a name.
        p.name = QStringLiteral("  ");
        QCOMPARE(adapt(p).title, QStringLiteral("  "));
    }

    void sections_data()
    {
        QTest::addColumn<QList<RatificationAccountGroup>>("groups");
        QTest::addColumn<int>("actions");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("counts");
        const RatificationAccount a{QStringLiteral("keyword"), QStringLiteral("a")};
        QTest::newRow("neither groups nor actions: two sections")
            << QList<RatificationAccountGroup>{} << 0
            << QStringList{"How often I will check", "Why I think this will work"}
            << QList<int>{-1, -1};
        QTest::newRow("3 and 2 accounts count 5, two actions count 2")
            << QList<RatificationAccountGroup>{{QStringLiteral("A"), {a, a, a}},
                                               {QStringLiteral("B"), {a, a}}}
            << 2
            << QStringList{"What I will track for you", "How often I will check", "What I will do",
                           "Why I think this will work"}
            << QList<int>{5, -1, 2, -1};
        QTest::newRow("groups without accounts: no count")
            << QList<RatificationAccountGroup>{{QStringLiteral("A"), {}}} << 0
            << QStringList{"What I will track for you", "How often I will check",
                           "Why I think this will work"}
            << QList<int>{-1, -1, -1};
    }

    void sections()
    {
        QFETCH(QList<RatificationAccountGroup>, groups);
        QFETCH(int, actions);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, counts);
        StrategyRatificationDisplay display;
        display.accountGroups = groups;
        for (int i = 0; i < actions; ++i) {
            display.actions.append({QStringLiteral("act")});
        }
        QStringList shownTitles;
        QList<int> shownCounts;
        for (const auto& section : StrategyRatificationSections::sectionsFor(display)) {
            shownTitles.append(section.title);
            shownCounts.append(section.count.value_or(-1));
        }
        QCOMPARE(shownTitles, titles);
        QCOMPARE(shownCounts, counts);
    }

    void tapsOpenOneSectionAtMost()
    {
        using StrategyRatificationSections::afterTap;
        QCOMPARE(afterTap(0, 0), -1);
        QCOMPARE(afterTap(-1, 0), 0);
        QCOMPARE(afterTap(0, 2), 2);
        QCOMPARE(afterTap(5, 1), 1);
    }
};

KELD_TEST(TestStrategistAdapters);
#include "tst_strategist_adapters.moc"
