#include "support/test_registry.h"

#include "models/interaction_preset.h"
#include "models/message.h"
#include "services/chat_service.h"
#include "state/suggestion_chip.h"
#include "widgets/chat_preset_grid.h"
#include "widgets/chat_warning_banner.h"
#include "widgets/fading_chip_row.h"
#include "widgets/live_suggestion_strip.h"
#include "widgets/prompt_suggestions.h"
#include "widgets/suggestion_chip_pill.h"
#include "widgets/suggestion_strip.h"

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

void tap(QWidget* widget)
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
        const nlohmann::ordered_json six = {"a", "b", "c", "d", "e", "f"};
        QTest::newRow("six suggested: first three")
            << QList<Message>{message("assistant", six)} << QStringList{"a", "b", "c"};
        QTest::newRow("last is the user's: fallback")
            << QList<Message>{message("assistant", six), message("user")}
            << QStringList{"x", "y", "z"};
        QTest::newRow("assistant without prompts: fallback")
            << QList<Message>{message("assistant")} << QStringList{"x", "y", "z"};
        QTest::newRow("non-text prompts dropped")
            << QList<Message>{message("assistant", {1, "only", nullptr})} << QStringList{"only"};
        QTest::newRow("no messages") << QList<Message>{} << QStringList{"x", "y", "z"};
    }
    void resolveChips()
    {
        QFETCH(QList<Message>, messages);
        QFETCH(QStringList, expected);
        const QList<SuggestionChip> fallback{{"X", "x"}, {"Y", "y"}, {"Z", "z"}, {"W", "w"}};
        QCOMPARE(prompts(SuggestionChip::resolve(messages, fallback)), expected);
    }

    void liveStripFollowsTheService()
    {
        ChatService chat;
        QStringList tapped;
        LiveSuggestionStrip live(&chat, [&tapped](const QString& p) { tapped.append(p); });
        live.resize(600, 60);
        live.show();
        QVERIFY(!live.strip());
        chat.setTranscript({message("assistant", {"Show the numbers", "Compare to May"})});
        chat.notifyListeners();
        QVERIFY(live.strip());
        QCOMPARE(prompts(live.shownChips()), (QStringList{"Show the numbers", "Compare to May"}));
        QVERIFY(!live.strip()->hasDivider());
        // Streaming hides the strip at once; it comes back when the reply ends.
        chat.setStreaming(true);
        QVERIFY(!live.strip());
        QVERIFY(!live.isVisible());
        chat.setStreaming(false);
        QVERIFY(live.strip());
        auto pills = live.strip()->findChildren<SuggestionChipPill*>();
        QCOMPARE(pills.size(), 2);
        tap(pills.first());
        QCOMPARE(tapped, QStringList{"Show the numbers"});
        // The user's turn: nothing (the only host passes no fallback).
        chat.setTranscript({message("user")});
        chat.notifyListeners();
        QVERIFY(!live.strip());
    }

    void fadesFollowTheScroll()
    {
        QList<SuggestionChip> few{{"One", "1"}};
        FadingChipRow fits(few, {});
        fits.resize(600, 44);
        fits.show();
        QVERIFY(!fits.fadeAtStart());
        QVERIFY(!fits.fadeAtEnd());

        QList<SuggestionChip> many;
        for (int i = 0; i < 8; ++i) {
            many.append({QStringLiteral("A longer follow-up suggestion %1").arg(i), QString::number(i)});
        }
        FadingChipRow row(many, {});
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
    }

    void emptyStripShowsNothing()
    {
        SuggestionStrip strip({}, {}, true);
        QVERIFY(!strip.row());
        QVERIFY(strip.isHidden());
        SuggestionStrip withDivider({{"a", "a"}}, {}, true);
        QVERIFY(withDivider.hasDivider());
    }

    void presetGridShowsThreeAndHandsThePrompt()
    {
        QList<InteractionPreset> five = InteractionPreset::quickPresets();
        five.append({QStringLiteral("extra"), QStringLiteral("Extra"), QStringLiteral("Extra prompt"),
                     0, QString()});
        QStringList tapped;
        ChatPresetGrid grid(five, [&tapped](const QString& p) { tapped.append(p); });
        grid.resize(500, 300);
        grid.show();
        QCOMPARE(grid.cards().size(), 3);
        tap(grid.cards().at(1));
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
        tap(row.pills().at(3));
        QCOMPARE(tapped, QStringList{"supporters_overview"});
    }

    void warningBannerGrowsAndShrinks()
    {
        ChatWarningBanner banner(false);
        banner.resize(500, 100);
        banner.show();
        QCOMPARE(banner.height(), 0);
        QCOMPARE(banner.text(), QStringLiteral("Quobel Keld AI can make mistakes. Please review all "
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
