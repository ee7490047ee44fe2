#include "support/test_registry.h"

#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/question_card/prose_question.h"
#include "theme/ui/elegant/question_card/question_card.h"
#include "theme/ui/elegant/question_card/question_card_shell.h"
#include "theme/ui/elegant/question_card/question_option_pill.h"
#include "theme/ui/primary_button.h"
#include "widgets/onboarding/onboarding_flavor_strip.h"
#include "widgets/onboarding/substeps/multi_select_card.h"
#include "widgets/onboarding/substeps/single_select_card.h"
#include "widgets/onboarding/substeps/substep_renderer_registry.h"
#include "widgets/onboarding/substeps/substep_stand_in_card.h"
#include "widgets/onboarding/substeps/text_edit_card.h"
#include "data/persona_catalogue.h"

#include <QTest>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;

Json cardsQ(const char* text)
{
    return Json::parse(QByteArray(text).replace('\'', '"').toStdString());
}

// The commits as compact JSON texts.
struct CardStage {
    QStringList commits;
    std::unique_ptr<QWidget> card;

    void build(SubstepAnswerType type, const char* config, const QString& substep = "s")
    {
        SubstepDescriptor descriptor{QStringLiteral("m"), substep, type, cardsQ(config)};
        card.reset(SubstepRendererRegistry::build(descriptor, [this](const SubstepResult& result) {
            commits.append(QString::fromStdString(result.editedOutputs.dump()));
        }));
        card->resize(600, 600);
        card->show();
    }

    PrimaryButton* submit() const { return card->findChild<QuestionCardShell*>()->submitButton(); }

    QuestionOptionPill* pill(const QString& label) const
    {
        for (auto* pill : card->findChildren<QuestionOptionPill*>()) {
            if (pill->option().label() == label) {
                return pill;
            }
        }
        return nullptr;
    }
};

} // namespace

class TestSubstepCards final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void singleSelectDefault_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QByteArray>("committed");
        QTest::newRow("default outside the options picks nothing")
            << QByteArray("{'options':['a','b'],'default':'z'}") << false << QByteArray();
        QTest::newRow("default on the second option")
            << QByteArray("{'options':['a','b'],'default':'b'}") << true
            << QByteArray("{'picked':'b'}");
        QTest::newRow("no options") << QByteArray("{'question':'Q'}") << false << QByteArray();
    }

    void singleSelectDefault()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, enabled);
        QFETCH(QByteArray, committed);
        CardStage stage;
        stage.build(SubstepAnswerType::singleSelect, config.constData());
        QVERIFY(qobject_cast<SingleSelectCard*>(stage.card.get()));
        QCOMPARE(stage.submit()->isEnabled(), enabled);
        QTest::mouseClick(stage.submit(), Qt::LeftButton);
        if (committed.isEmpty()) {
            QVERIFY(stage.commits.isEmpty());
        } else {
            QCOMPARE(stage.commits,
                     QStringList{QString::fromStdString(cardsQ(committed.constData()).dump())});
        }
    }

    void multiSelectMinimumAndMaximum()
    {
        CardStage none;
        none.build(SubstepAnswerType::multiSelect, "{'options':['a','b','c']}");
        QVERIFY(!none.submit()->isEnabled());
        QTest::mouseClick(none.pill("b"), Qt::LeftButton);
        QVERIFY(none.submit()->isEnabled());

        CardStage zero;
        zero.build(SubstepAnswerType::multiSelect, "{'options':['a','b'],'minSelections':0}");
        QVERIFY(zero.submit()->isEnabled());
        QTest::mouseClick(zero.submit(), Qt::LeftButton);
        QVERIFY(zero.commits.isEmpty());

        CardStage many;
        many.build(SubstepAnswerType::multiSelect, "{'options':['a','b','c'],'maxSelections':2}");
        QTest::mouseClick(many.pill("c"), Qt::LeftButton);
        QTest::mouseClick(many.pill("a"), Qt::LeftButton);
        QTest::mouseClick(many.pill("b"), Qt::LeftButton);
        QTest::mouseClick(many.submit(), Qt::LeftButton);
        QCOMPARE(many.commits, QStringList{QStringLiteral(R"({"picked":["c","a","b"]})")});
    }

    void textEditTrimsAndRefusesBlank()
    {
        CardStage stage;
        stage.build(SubstepAnswerType::text, "{'question':'Q','draft':'  word  '}", "bio");
        QCOMPARE(stage.card->objectName(), QStringLiteral("text-edit-bio"));
        auto* card = qobject_cast<TextEditCard*>(stage.card.get());
        QVERIFY(card);
        QCOMPARE(card->question()->field()->hintText(),
                 QString::fromUtf8(ProseQuestion::kDefaultPlaceholder));
        QTest::mouseClick(stage.submit(), Qt::LeftButton);
        QCOMPARE(stage.commits, QStringList{QStringLiteral(R"({"text":"word"})")});

        CardStage blank;
        blank.build(SubstepAnswerType::text, "{'draft':'   '}");
        QVERIFY(!blank.submit()->isEnabled());
        QTest::mouseClick(blank.submit(), Qt::LeftButton);
        QVERIFY(blank.commits.isEmpty());
    }

    void standInsSkipWithTheirShape_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QByteArray>("skip");
        QTest::newRow("strategy without proposals")
            << int(SubstepAnswerType::strategyProposal) << QByteArray("{}")
            << QByteArray("{'acceptedStrategyIds':[],'skipped':true}");
    }

    void standInsSkipWithTheirShape()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, config);
        QFETCH(QByteArray, skip);
        CardStage stage;
        stage.build(SubstepAnswerType(type), config.constData());
        auto* button = stage.card->findChild<PrimaryButton*>();
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(stage.commits,
                 QStringList{QString::fromStdString(cardsQ(skip.constData()).dump())});
    }

    void flavorStripLines()
    {
        OnboardingFlavorStrip none(nullptr);
        QVERIFY(none.isHidden());
        QVERIFY(!none.isRotating());
        const PersonaRole* role = findRoleById(u"founder");
        if (!role) {
            QSKIP("The catalogue has no founder role");
        }
        OnboardingFlavorStrip strip(role);
        QVERIFY(strip.isRotating());
        for (int step = 0; step < 20; ++step) {
            const QString before = strip.currentLine();
            strip.tick();
            QVERIFY(strip.currentLine() != before);
        }
    }
};

KELD_TEST(TestSubstepCards);
#include "tst_substep_cards.moc"
