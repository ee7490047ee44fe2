#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "models/interaction_preset.h"
#include "models/message.h"
#include "state/chat/chat_controller.h"
#include "state/suggestion_chip.h"
#include "widgets/chat_preset_grid.h"
#include "widgets/chat_warning_banner.h"
#include "widgets/fading_chip_row.h"
#include "widgets/live_suggestion_strip.h"
#include "widgets/prompt_suggestions.h"
#include "widgets/suggestion_chip_pill.h"
#include "widgets/suggestion_strip.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {

Message message(const char* role, nlohmann::ordered_json prompts = nullptr)
{
    nlohmann::ordered_json json{{"id", "m1"}, {"role", role}, {"content", "Done."}};
    if (!prompts.is_null()) {
        json["metadata"] = {{"suggestedPrompts", prompts}};
    }
    return Message::fromJson(json);
}

QStringList prompts(const QList<SuggestionChip>& chips)
{
    QStringList out;
    for (const SuggestionChip& chip : chips) {
        out.append(chip.prompt);
    }
    return out;
}

void tapChip(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

class TestSuggestionStrips final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void quickPresetsInOrder()
    {
        const QList<InteractionPreset> presets = InteractionPreset::quickPresets();
        QStringList ids;
        for (const InteractionPreset& p : presets) {
            ids.append(p.id);
            QCOMPARE(p.prompt, p.label);
        }
        QCOMPARE(ids, (QStringList{"social_media", "team_review", "analytics_overview",
                                   "supporters_overview"}));
    }

    void resolveChips_data()
    {
        QTest::addColumn<QList<Message>>("messages");
        QTest::addColumn<QStringList>("expected");
        const nlohmann::ordered_json five = {"a", "b", "c", "d", "e"};
        QTest::newRow("five suggested: first three")
            << QList<Message>{message("assistant", five)} << QStringList{"a", "b", "c"};
        QTest::newRow("last is the user's: none")
            << QList<Message>{message("assistant", five), message("user")} << QStringList{};
        QTest::newRow("assistant without prompts: none")
            << QList<Message>{message("assistant")} << QStringList{};
        QTest::newRow("blank and non-text prompts dropped")
            << QList<Message>{message("assistant", {1, "only", nullptr, "  "})}
            << QStringList{"only"};
        QTest::newRow("no messages") << QList<Message>{} << QStringList{};
    }
    void resolveChips()
    {
        QFETCH(QList<Message>, messages);
        QFETCH(QStringList, expected);
        ChatController chat;
        chat.setTranscript(messages);
        const QList<SuggestionChip> chips = SuggestionStrip::resolveChips(&chat);
        QCOMPARE(prompts(chips), expected);
        for (const SuggestionChip& chip : chips) {
            QCOMPARE(chip.label, chip.prompt);
        }
        QVERIFY(SuggestionStrip::resolveChips(nullptr).isEmpty());
    }

    void liveStripFollowsTheService()
    {
        ChatController chat;
        QStringList tapped;
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        auto& live =
            *new LiveSuggestionStrip(&chat, [&tapped](const QString& p) { tapped.append(p); });
        column->addWidget(&live);
        host.resize(600, 80);
        host.show();
        QVERIFY(live.shownChips().isEmpty());
        QVERIFY(!live.isVisible());
        chat.setTranscript({message("assistant", {"Show the numbers", "Compare to May"})});
        chat.notifyListeners();
        QVERIFY(live.isVisible());
        QCOMPARE(prompts(live.shownChips()), (QStringList{"Show the numbers", "Compare to May"}));
        QVERIFY(!live.strip()->hasDivider());
        // Streaming hides the strip at once; it comes back when the reply ends.
        chat.setPhase(ChatController::Phase::reasoning);
        QVERIFY(live.shownChips().isEmpty());
        QVERIFY(!live.isVisible());
        chat.setPhase(ChatController::Phase::idle);
        QVERIFY(live.isVisible());
        auto pills = live.strip()->findChildren<SuggestionChipPill*>();
        QCOMPARE(pills.size(), 2);
        tapChip(pills.first());
        QCOMPARE(tapped, QStringList{"Show the numbers"});
        // The user's turn: nothing.
        chat.setTranscript({message("user")});
        chat.notifyListeners();
        QVERIFY(live.shownChips().isEmpty());
        QVERIFY(!live.isVisible());
    }

    void fadesFor_data()
    {
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("end");
        QTest::newRow("fits, at 0") << 0.0 << 0.0 << false << false;
        QTest::newRow("fits, whatever the offset") << 0.0 << 12.0 << false << false;
        QTest::newRow("overflowing, at the start") << 300.0 << 0.0 << false << true;
        QTest::newRow("within half a pixel of the start") << 300.0 << 0.5 << false << true;
        QTest::newRow("just past the start") << 300.0 << 0.6 << true << true;
        QTest::newRow("in the middle") << 300.0 << 150.0 << true << true;
        QTest::newRow("just before the end") << 300.0 << 299.4 << true << true;
        QTest::newRow("within half a pixel of the end") << 300.0 << 299.5 << true << false;
        QTest::newRow("at the end") << 300.0 << 300.0 << true << false;
    }
    void fadesFor()
    {
        QFETCH(double, maximum);
        QFETCH(double, offset);
        QFETCH(bool, start);
        QFETCH(bool, end);
        const FadingChipRow::Fades fades = FadingChipRow::fadesFor(0, maximum, offset);
        QCOMPARE(fades.start, start);
        QCOMPARE(fades.end, end);
    }

    void fadesFollowTheScrollAndNewChips()
    {
        FadingChipRow fits(QList<SuggestionChip>{{"One", "1"}}, {});
        fits.resize(600, 44);
        fits.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fits));
        SettleWait::handlePending(&fits);
        QVERIFY(!fits.fadeAtStart());
        QVERIFY(!fits.fadeAtEnd());

        QList<SuggestionChip> many;
        for (int i = 0; i < 8; ++i) {
            many.append(
                {QStringLiteral("A longer follow-up suggestion %1").arg(i), QString::number(i)});
        }
        FadingChipRow row(many, {});
        // Hidden until the first frame has laid the row out.
        QVERIFY(!row.fadeAtStart() && !row.fadeAtEnd());
        row.resize(400, 44);
        row.show();
        QTRY_VERIFY(row.fadeAtEnd());
        QVERIFY(!row.fadeAtStart());
        QScrollBar* bar = row.scrollArea()->horizontalScrollBar();
        bar->setValue(bar->maximum());
        QVERIFY(row.fadeAtStart());
        QVERIFY(!row.fadeAtEnd());
        bar->setValue(bar->maximum() / 2);
        QVERIFY(row.fadeAtStart() && row.fadeAtEnd());

        // Scrolled to the end, a shorter list that fits drops both fades after its first frame.
        bar->setValue(bar->maximum());
        row.setChips({{"Short", "s"}});
        QTRY_VERIFY(!row.fadeAtStart() && !row.fadeAtEnd());
        QCOMPARE(row.findChildren<SuggestionChipPill*>().size(), 1);
        // A longer one brings the end fade back.
        row.setChips(many);
        QTRY_VERIFY(row.fadeAtEnd());
    }

    void emptyStripShowsNothing()
    {
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        auto* strip = new SuggestionStrip({}, {}, true);
        column->addWidget(strip);
        host.resize(400, 200);
        host.show();
        QVERIFY(strip->isHidden());
        strip->setChips({{"a", "a"}});
        QVERIFY(strip->isVisible());
        QVERIFY(strip->hasDivider());
        QTRY_VERIFY(strip->height() >= 44 + 12 + 1);
        strip->setChips({});
        QVERIFY(strip->isHidden());
    }

    void presetGridShowsThreeAndHandsThePrompt()
    {
        QList<InteractionPreset> five = InteractionPreset::quickPresets();
        five.append({QStringLiteral("extra"), QStringLiteral("Extra"),
                     QStringLiteral("Extra prompt"), 0, QString()});
        QStringList tapped;
        ChatPresetGrid grid(five, [&tapped](const QString& p) { tapped.append(p); });
        grid.resize(500, 300);
        grid.show();
        QCOMPARE(grid.cards().size(), 3);
        tapChip(grid.cards().at(1));
        QCOMPARE(tapped, QStringList{"What's my team doing?"});
        ChatPresetGrid empty({}, {});
        QVERIFY(empty.cards().isEmpty());
    }

    void promptPillsHandThePreset()
    {
        QStringList tapped;
        PromptSuggestions row(InteractionPreset::quickPresets(),
                              [&tapped](const InteractionPreset& p) { tapped.append(p.id); });
        row.resize(1200, 60);
        row.show();
        QCOMPARE(row.pills().size(), 4);
        QCOMPARE(row.pills().at(3)->label(), QStringLiteral("How is our supporter base doing?"));
        tapChip(row.pills().at(3));
        QCOMPARE(tapped, QStringList{"supporters_overview"});
    }

    void warningBannerGrowsAndShrinks()
    {
        ChatWarningBanner banner(false);
        banner.resize(500, 100);
        banner.show();
        QCOMPARE(banner.height(), 0);
        QCOMPARE(banner.text(),
                 QStringLiteral("Quobel Keld AI can make mistakes. Please review all "
                                "actions carefully before approving."));
        banner.setShown(true);
        QTRY_COMPARE_WITH_TIMEOUT(banner.progress(), 1.0, 2000);
        QVERIFY(banner.height() > 0);
        banner.setShown(false);
        QTRY_COMPARE_WITH_TIMEOUT(banner.height(), 0, 2000);
    }
};

KELD_TEST(TestSuggestionStrips);
#include "tst_suggestion_strips.moc"
