#include "support/test_registry.h"

#include "state/strategist/strategist_adapters.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_accordion.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "widgets/chat/strategy_draft_chip.h"
#include "widgets/strategist_substrate/primitives/strategy_ratification_card.h"

#include <QTest>

namespace {

StrategyRatificationDisplay
strategyRatificationPrimitivePlan(QList<RatificationAccountGroup> groups = {}, int actions = 0)
{
    StrategyRatificationDisplay display;
    display.title = QStringLiteral("Grow the bakery");
    display.narrative = QStringLiteral("Watch local food news and reply fast.");
    display.accountGroups = std::move(groups);
    display.cadenceText = QStringLiteral("I'll check in every 2 hours.");
    for (int i = 0; i < actions; ++i) {
        display.actions.append({QStringLiteral("Action %1").arg(i + 1)});
    }
    display.rationale = QStringLiteral("Heads-up: overlaps Spring.");
    display.primaryLabel = QStringLiteral("Lock it in");
    display.secondaryLabel = QStringLiteral("Tweak something");
    return display;
}

RatificationAccount keyword(const char* label)
{
    return {QStringLiteral("keyword"), QString::fromLatin1(label)};
}

QStringList titles(const StrategyRatificationPrimitive& card)
{
    QStringList out;
    for (ElegantAccordion* section : card.sections()) {
        out.append(section->findChild<StyledTextLabel*>(QStringLiteral("ratificationSectionTitle"))
                       ->text());
    }
    return out;
}

QList<bool> expanded(const StrategyRatificationPrimitive& card)
{
    QList<bool> out;
    for (ElegantAccordion* section : card.sections()) {
        out.append(section->isExpanded());
    }
    return out;
}

QString countOf(const ElegantAccordion* section)
{
    const auto* count =
        section->findChild<StyledTextLabel*>(QStringLiteral("ratificationSectionCount"));
    return count ? count->text() : QString();
}

void tap(ElegantAccordion* section)
{
    QTest::mouseClick(section->headerArea(), Qt::LeftButton);
}

} // namespace

class TestStrategyRatificationPrimitive final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withoutGroupsOrActionsTheCadenceOpens()
    {
        StrategyRatificationPrimitive card(strategyRatificationPrimitivePlan());
        QCOMPARE(titles(card),
                 (QStringList{"HOW OFTEN I WILL CHECK", "WHY I THINK THIS WILL WORK"}));
        QCOMPARE(card.openPosition(), 0);
        QCOMPARE(expanded(card), (QList<bool>{true, false}));
        QCOMPARE(card.findChild<StyledTextLabel*>(QStringLiteral("ratificationCadence"))->text(),
                 QStringLiteral("I'll check in every 2 hours."));
        QCOMPARE(card.findChild<StyledTextLabel*>(QStringLiteral("ratificationRationale"))->text(),
                 QStringLiteral("Heads-up: overlaps Spring."));
    }

    void countsAndEmptyGroups()
    {
        StrategyRatificationPrimitive card(strategyRatificationPrimitivePlan(
            {{QStringLiteral("WHAT I'LL WATCH"), {keyword("a"), keyword("b"), keyword("c")}},
             {QStringLiteral("RIVALS"), {keyword("d"), keyword("e")}}},
            3));
        QCOMPARE(titles(card).first(), QStringLiteral("WHAT I WILL TRACK FOR YOU"));
        QCOMPARE(countOf(card.sections().at(0)), QStringLiteral("5"));
        QCOMPARE(countOf(card.sections().at(1)), QString());
        QCOMPARE(countOf(card.sections().at(2)), QStringLiteral("3"));
        QCOMPARE(expanded(card), (QList<bool>{true, false, false, false}));

        StrategyRatificationPrimitive empty(
            strategyRatificationPrimitivePlan({{QStringLiteral("WHAT I'LL WATCH"), {}}}));
        QCOMPARE(titles(empty).first(), QStringLiteral("WHAT I WILL TRACK FOR YOU"));
        QCOMPARE(countOf(empty.sections().first()), QString());
        QVERIFY(empty.findChildren<StrategyDraftChip*>().isEmpty());
        QCOMPARE(empty.findChild<StyledTextLabel*>(QStringLiteral("ratificationSubLabel"))->text(),
                 QStringLiteral("WHAT I'LL WATCH"));
    }

    void oneSectionOpensAtATime()
    {
        StrategyRatificationPrimitive card(
            strategyRatificationPrimitivePlan({{QStringLiteral("W"), {keyword("a")}}}, 1));
        card.resize(700, 900);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        tap(card.sections().at(0));
        QCOMPARE(card.openPosition(), -1);
        QCOMPARE(expanded(card), (QList<bool>{false, false, false, false}));
        tap(card.sections().at(0));
        QCOMPARE(card.openPosition(), 0);
        tap(card.sections().at(2));
        QCOMPARE(card.openPosition(), 2);
        QCOMPARE(expanded(card), (QList<bool>{false, false, true, false}));
        // A new display keeps the position; one beyond the sections leaves all closed.
        card.setDisplay(strategyRatificationPrimitivePlan());
        QCOMPARE(card.openPosition(), 2);
        QCOMPARE(expanded(card), (QList<bool>{false, false}));
        tap(card.sections().at(1));
        QCOMPARE(expanded(card), (QList<bool>{false, true}));
    }

    void chipsOfBrandAndOtherPlatforms()
    {
        StrategyRatificationPrimitive card(strategyRatificationPrimitivePlan(
            {{QStringLiteral("W"),
              {{QStringLiteral("linkedin"), QStringLiteral("Crumb Co")},
               {QStringLiteral("LinkedIn"), QStringLiteral("Capital")},
               keyword("sourdough"),
               {QStringLiteral("news"), QStringLiteral("Food press")}}}}));
        const auto chips =
            card.findChildren<StrategyDraftChip*>(QStringLiteral("ratificationChip"));
        QCOMPARE(chips.size(), 4);
        QCOMPARE(chips.at(0)->iconAsset(), QStringLiteral("assets/icons/linkedin.svg"));
        QCOMPARE(chips.at(0)->textColor(), AppTheme::withOpacity(0xFF0A66C2, 0.95));
        QCOMPARE(chips.at(0)->fillColor(), AppTheme::withOpacity(0xFF0A66C2, 0.09));
        // The same word with a capital letter is no brand.
        QCOMPARE(chips.at(1)->iconAsset(), QString());
        QCOMPARE(chips.at(1)->lineIcon(), std::optional<AppIcon>(AppIcons::circleDot));
        QCOMPARE(chips.at(1)->textColor(), AppTheme::txtPrimary(chips.at(1)));
        QCOMPARE(chips.at(2)->lineIcon(), std::optional<AppIcon>(AppIcons::hash));
        QCOMPARE(chips.at(3)->lineIcon(), std::optional<AppIcon>(AppIcons::newspaper));
    }

    void actionsCallTheDisplay_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("expandedLayout");
        QTest::newRow("expanded: one row at the end") << 1000 << true;
        QTest::newRow("narrow: the primary across the width") << 520 << false;
    }

    void actionsCallTheDisplay()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, expandedLayout);
        int lockIns = 0;
        int tweaks = 0;
        StrategyRatificationDisplay display = strategyRatificationPrimitivePlan();
        display.onLockIn = [&lockIns] { ++lockIns; };
        display.onTweak = [&tweaks] { ++tweaks; };
        QWidget window;
        window.resize(windowWidth, 900);
        auto* card = new StrategyRatificationPrimitive(display, &window);
        card->resize(windowWidth, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(card->usesExpandedLayout(), expandedLayout);
        QCOMPARE(card->primaryButton()->accessibleName(), QStringLiteral("Lock it in"));
        QCOMPARE(card->secondaryButton()->accessibleName(), QStringLiteral("Tweak something"));
        if (expandedLayout) {
            QVERIFY(card->secondaryButton()->x() < card->primaryButton()->x());
        } else {
            QVERIFY(card->primaryButton()->y() < card->secondaryButton()->y());
        }
        QTest::mouseClick(card->primaryButton(), Qt::LeftButton);
        QTest::mouseClick(card->primaryButton(), Qt::LeftButton);
        QTest::mouseClick(card->secondaryButton(), Qt::LeftButton);
        // Never disabled by the card: the caller guards repeated taps.
        QCOMPARE(lockIns, 2);
        QCOMPARE(tweaks, 1);
    }

    void theOnboardingAdapterDrawsKeywordChips()
    {
        const auto display = onboardingProposalToRatification(
            120, {}, QStringLiteral("Grow the bakery"), QStringLiteral("n"), {}, {}, std::nullopt,
            std::nullopt, QStringList{"rye", "levain"});
        StrategyRatificationPrimitive card(display);
        QStringList labels;
        for (const auto* chip : card.findChildren<StrategyDraftChip*>()) {
            labels.append(chip->label());
            QCOMPARE(chip->lineIcon(), std::optional<AppIcon>(AppIcons::hash));
        }
        QCOMPARE(labels, (QStringList{"rye", "levain"}));
        QCOMPARE(titles(card), (QStringList{"WHAT I WILL TRACK FOR YOU", "HOW OFTEN I WILL CHECK",
                                            "WHY I THINK THIS WILL WORK"}));
    }
};

KELD_TEST(TestStrategyRatificationPrimitive);
#include "tst_strategy_ratification_primitive.moc"
