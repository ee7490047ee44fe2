#include "support/test_registry.h"

#include "models/strategy_draft_payload_v1.h"
#include "theme/app_theme.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/strategy_draft_chip.h"
#include "widgets/chat/strategy_draft_ratification_card_v3.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

Json fullDraft()
{
    return Json::parse(R"({
        "narrative": "  Regulars come back when they feel seen.  ",
        "conversationId": "c-1",
        "goalSummary": "Fill the Saturday tables",
        "subjects": [
            {"proposalId": "s1", "proposedName": "Rival", "category": "BUSINESS",
             "identifiers": {"twitter": ["crumbco", " "], "website": " crumb.co ",
                             "keywords": ["sourdough"]},
             "reasoning": "They set the local tone."}
        ],
        "decisions": [
            {"proposalId": "d1", "name": "Watch", "templateKey": "watch",
             "cadence": {"requested": "hourly", "clampedMinutes": 30},
             "boundTo": ["keyword: sourdough", "keyword:brunch"],
             "reasoning": "Brunch searches peak on Fridays.",
             "actions": [{"prose": "Reply to every brunch post. Keep it warm and short."},
                         {"prose": "Log mentions"},
                         {"prose": "Share the menu"}]},
            {"proposalId": "d2", "name": "Weekly", "templateKey": "digest",
             "cadence": {"clampedMinutes": 0}}
        ],
        "routines": [
            {"routineType": "Friday teaser", "description": "A post about the weekend special.",
             "cadence": " Fridays "}
        ]
    })");
}

std::unique_ptr<StrategyDraftRatificationCardV3> cardOf(const Json& json, int* finalized = nullptr,
                                                        int* refined = nullptr, bool busy = false)
{
    auto draft = StrategyDraftPayloadV1::fromJson(json);
    if (!draft) {
        qFatal("fixture draft does not read");
    }
    auto card = std::make_unique<StrategyDraftRatificationCardV3>(
        *draft, busy,
        [finalized] {
            if (finalized) {
                ++*finalized;
            }
        },
        [refined] {
            if (refined) {
                ++*refined;
            }
        });
    card->resize(600, 1100);
    card->show();
    return card;
}

QStringList chipLabels(const QWidget* root, const QString& name)
{
    QStringList labels;
    for (const auto* chip : root->findChildren<StrategyDraftChip*>(name)) {
        labels.append(chip->label());
    }
    return labels;
}

bool hasSection(const QWidget* root, const char* name)
{
    return root->findChild<QWidget*>(QString::fromLatin1(name)) != nullptr;
}

QString rowText(const QWidget* row)
{
    return row->findChild<StyledTextLabel*>(QStringLiteral("strategyDraftBulletText"))->text();
}

} // namespace

class TestStrategyRatificationCard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aFullDraft()
    {
        auto card = cardOf(fullDraft());
        QCOMPARE(
            card->findChild<ClampedTextLabel*>(QStringLiteral("strategyDraftHeroTitle"))->text(),
            QStringLiteral("Fill the Saturday tables"));
        QCOMPARE(chipLabels(card.get(), QStringLiteral("strategyDraftAccountChip")),
                 (QStringList{"@crumbco", "crumb.co"}));
        QCOMPARE(chipLabels(card.get(), QStringLiteral("strategyDraftTopicChip")),
                 (QStringList{"sourdough", "brunch"}));
        QStringList why;
        for (const QWidget* line :
             card->findChildren<QWidget*>(QStringLiteral("strategyDraftWhyInline"))) {
            why.append(line->accessibleName());
        }
        QCOMPARE(why, (QStringList{"Why these accounts \u00B7 They set the local tone.",
                                   "Why these topics \u00B7 Brunch searches peak on Fridays."}));
        QCOMPARE(card->findChild<QWidget*>(QStringLiteral("strategyDraftCadenceProse"))
                     ->accessibleName(),
                 QStringLiteral("I can check these accounts and topics every hour."));
        QCOMPARE(
            card->findChild<StyledTextLabel*>(QStringLiteral("strategyDraftNarrative"))->text(),
            QStringLiteral("Regulars come back when they feel seen."));
        // The account chips are tinted with their platform's colour.
        const auto accounts =
            card->findChildren<StrategyDraftChip*>(QStringLiteral("strategyDraftAccountChip"));
        QCOMPARE(accounts.first()->textColor(), AppTheme::color(0xFF0F1419));
        QCOMPARE(accounts.first()->iconAsset(), QStringLiteral("assets/icons/x.svg"));
        QCOMPARE(accounts.last()->textColor(), AppTheme::txtSecondary(accounts.last()));
        QCOMPARE(accounts.last()->iconAsset(), QStringLiteral("assets/icons/website.svg"));
    }

    void sectionsFollowTheDraft_data()
    {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<bool>("track");
        QTest::addColumn<bool>("cadence");
        QTest::addColumn<bool>("actions");
        QTest::addColumn<bool>("narrative");
        QTest::addColumn<QString>("prose");
        QTest::newRow("everything") << QByteArray("{}") << true << true << true << true
                                    << "I can check these accounts and topics every hour.";
        QTest::newRow("no subjects and no keyword bindings: no track section")
            << QByteArray(R"({"subjects": [], "decisions": [{"proposalId": "d1", "name": "W",
                 "templateKey": "w", "cadence": {"clampedMinutes": 1440}}], "routines": []})")
            << false << true << false << true << "I can check these for you every day.";
        QTest::newRow("only unknown cadences: no cadence section")
            << QByteArray(R"({"decisions": [{"proposalId": "d1", "name": "W", "templateKey": "w",
                 "boundTo": ["keyword:brunch"]}], "routines": []})")
            << true << false << false << true << "";
        QTest::newRow("blank narrative: no reasons")
            << QByteArray(R"({"narrative": "   "})") << true << true << true << false
            << "I can check these accounts and topics every hour.";
    }

    void sectionsFollowTheDraft()
    {
        QFETCH(QByteArray, patch);
        QFETCH(bool, track);
        QFETCH(bool, cadence);
        QFETCH(bool, actions);
        QFETCH(bool, narrative);
        QFETCH(QString, prose);
        Json json = fullDraft();
        json.update(Json::parse(patch.toStdString()));
        auto card = cardOf(json);
        QCOMPARE(hasSection(card.get(), "strategyDraftTrackSection"), track);
        QCOMPARE(hasSection(card.get(), "strategyDraftCadenceSection"), cadence);
        QCOMPARE(hasSection(card.get(), "strategyDraftActionsSection"), actions);
        QCOMPARE(hasSection(card.get(), "strategyDraftNarrativeSection"), narrative);
        auto* shown = card->findChild<QWidget*>(QStringLiteral("strategyDraftCadenceProse"));
        QCOMPARE(shown ? shown->accessibleName() : QString(), prose);
    }

    void rowsOpenToTheirWholeText()
    {
        auto card = cardOf(fullDraft());
        QVERIFY(QTest::qWaitForWindowExposed(card.get()));
        QWidget* first = card->bulletRow(0);
        QWidget* plain = card->bulletRow(1);
        QWidget* routine = card->bulletRow(3);
        QVERIFY(first && plain && routine);
        QCOMPARE(rowText(first), QStringLiteral("Reply to every brunch post"));
        QCOMPARE(first->findChild<LineIconView*>()->icon(), AppIcons::chevronRight);
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(rowText(first),
                 QStringLiteral("Reply to every brunch post. Keep it warm and short."));
        QCOMPARE(first->findChild<LineIconView*>()->icon(), AppIcons::chevronDown);
        // A row whose title is its whole text does not open.
        QVERIFY(!static_cast<InkTapSurface*>(plain)->isTappable());
        QTest::mouseClick(plain, Qt::LeftButton);
        // Indices run on from the actions into the routines.
        QCOMPARE(routine->findChild<StyledTextLabel*>(QStringLiteral("strategyDraftBulletCadence"))
                     ->text(),
                 QStringLiteral("Fridays"));
        QTest::mouseClick(routine, Qt::LeftButton);
        QCOMPARE(rowText(routine), QStringLiteral("A post about the weekend special."));
        QCOMPARE(card->expandedRows(), (QSet<int>{0, 3}));
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(card->expandedRows(), QSet<int>{3});
        QCOMPARE(rowText(first), QStringLiteral("Reply to every brunch post"));
    }

    // The answers follow the busy flag (see TestStrategyDraftGenerations); the rows do not.
    void rowsStillOpenWhileBusy()
    {
        auto card = cardOf(fullDraft(), nullptr, nullptr, true);
        QVERIFY(QTest::qWaitForWindowExposed(card.get()));
        QTest::mouseClick(card->bulletRow(0), Qt::LeftButton);
        QCOMPARE(card->expandedRows(), QSet<int>{0});
    }
};

KELD_TEST(TestStrategyRatificationCard);
#include "tst_strategy_ratification_card.moc"
