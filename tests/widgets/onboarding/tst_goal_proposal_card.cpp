#include "support/test_registry.h"

#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/tinted_choice_chip.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "widgets/onboarding/substeps/goal_proposal_card.h"
#include "widgets/onboarding/substeps/substep_renderer_registry.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;

Json goalCardQ(const char* text)
{
    return Json::parse(QByteArray(text).replace('\'', '"').toStdString());
}

// The config of a walker beat with a proposal of 168 hours over a window, and a tree.
const char* const kGoalCardConfig =
    "{'proposal':{'name':'Volunteer hours','anchorSubjectId':'sub-1','touches':[],"
    "'metricName':'Hours','metricUnit':'h','metricDirection':'higher_is_better',"
    "'targetKind':'numeric','targetValue':168,'horizonKind':'ongoing'},"
    "'ambiguities':[{'question':'Per month or per quarter?'}],"
    "'prerequisites':{'subjects_to_create':[{'kind':'ORGANISATION','name':'Ward 12 team'}],"
    "'source_adapters_to_discover':[{'intent':'volunteer sign-ups'}]},"
    "'reasoning':'You said the ward runs on volunteers.','tree_id':'t1'}";

struct GoalCardStage {
    QStringList commits;
    std::unique_ptr<QWidget> widget;
    OnboardingSubsteps::GoalProposalCard* card = nullptr;

    void build(const char* config)
    {
        SubstepDescriptor descriptor{QStringLiteral("goals"), QStringLiteral("propose"),
                                     SubstepAnswerType::goalProposal, goalCardQ(config)};
        widget.reset(SubstepRendererRegistry::build(descriptor, [this](const SubstepResult& r) {
            commits.append(QString::fromStdString(r.editedOutputs.dump()));
        }));
        card = qobject_cast<OnboardingSubsteps::GoalProposalCard*>(widget.get());
        widget->resize(640, 900);
        widget->show();
    }

    Json lastCommit() const { return Json::parse(commits.last().toStdString()); }

    // The chip shown now: the ones a choice replaced are gone once the posted deletes ran.
    TintedChoiceChip* chip(const QString& label) const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        for (auto* chip : widget->findChildren<TintedChoiceChip*>()) {
            if (chip->label() == label) {
                return chip;
            }
        }
        return nullptr;
    }
};

} // namespace

// The walker's goal proposal card: what it reads from its beat's config and what each press
// commits.
class TestGoalProposalCard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void targetValueTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole number") << 168.0 << QStringLiteral("168.0");
        QTest::newRow("fraction") << 12.5 << QStringLiteral("12.5");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.0");
    }
    void targetValueTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(OnboardingSubsteps::GoalProposalCard::targetValueText(value), text);
    }

    // What the fields hold when pressed decides the targets sent: an emptied or unreadable value
    // keeps the proposal's own, an emptied name is sent empty.
    void aPressSendsTheEditedSpec_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("sentName");
        QTest::addColumn<double>("sentValue");
        QTest::newRow("untouched")
            << QString() << QString() << QStringLiteral("Volunteer hours") << 168.0;
        QTest::newRow("a new target")
            << QString() << QStringLiteral(" 200.5 ") << QStringLiteral("Volunteer hours") << 200.5;
        QTest::newRow("an emptied target")
            << QString() << QStringLiteral("  ") << QStringLiteral("Volunteer hours") << 168.0;
        QTest::newRow("letters in the target")
            << QString() << QStringLiteral("lots") << QStringLiteral("Volunteer hours") << 168.0;
        QTest::newRow("an emptied name")
            << QStringLiteral("   ") << QString() << QString() << 168.0;
    }
    void aPressSendsTheEditedSpec()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, sentName);
        QFETCH(double, sentValue);
        GoalCardStage stage;
        stage.build(kGoalCardConfig);
        QVERIFY(stage.card);
        QCOMPARE(stage.card->nameField()->text(), QStringLiteral("Volunteer hours"));
        QCOMPARE(stage.card->targetValueField()->text(), QStringLiteral("168.0"));
        if (!name.isNull()) {
            stage.card->nameField()->setText(name);
        }
        if (!value.isNull()) {
            stage.card->targetValueField()->setText(value);
        }
        QTest::mouseClick(stage.card->saveButton(), Qt::LeftButton);
        QCOMPARE(stage.commits.size(), 1);
        const Json sent = stage.lastCommit();
        QCOMPARE(QString::fromStdString(sent.at("goalSpec").at("name").get<std::string>()),
                 sentName);
        QCOMPARE(sent.at("goalSpec").at("targetValue").get<double>(), sentValue);
        QCOMPARE(sent.at("accepted").get<bool>(), true);
    }

    // The target value field takes a decimal number only, as the user types it: letters, signs
    // and a second decimal point are refused where they are typed.
    void theTargetFieldTakesANumberOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters") << QStringLiteral("abc") << QString();
        QTest::newRow("a whole number") << QStringLiteral("240") << QStringLiteral("240");
        QTest::newRow("a decimal point") << QStringLiteral("12.5") << QStringLiteral("12.5");
        QTest::newRow("a second point") << QStringLiteral("1.2.3") << QStringLiteral("1.23");
        QTest::newRow("a sign and letters among digits")
            << QStringLiteral("-3x0") << QStringLiteral("30");
    }
    void theTargetFieldTakesANumberOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        GoalCardStage stage;
        stage.build(kGoalCardConfig);
        QVERIFY(stage.card);
        ElegantTextField* field = stage.card->targetValueField();
        field->setText(QString());
        QTest::keyClicks(field->editor(), typed);
        QCOMPARE(field->text(), shown);
    }

    // Skip commits the spec in its own key order with "accepted" false, and "treeId" only for
    // a proposal with a tree; each press commits again.
    void skipAndTheTree_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QByteArray>("outputs");
        QTest::newRow("with a tree")
            << QByteArray("{'proposal':{'name':'Grow','targetValue':3},'tree_id':'t9'}")
            << QByteArray("{'goalSpec':{'name':'Grow','anchorSubjectId':'','touches':[],"
                          "'metricName':'','metricDirection':'higher_is_better',"
                          "'targetKind':'numeric','targetValue':3.0,'horizonKind':'ongoing',"
                          "'derivation':{}},'accepted':false,'treeId':'t9'}");
        QTest::newRow("no proposal, no tree")
            << QByteArray("{}")
            << QByteArray("{'goalSpec':{'name':'','anchorSubjectId':'','touches':[],"
                          "'metricName':'','metricDirection':'higher_is_better',"
                          "'targetKind':'numeric','horizonKind':'ongoing','derivation':{}},"
                          "'accepted':false}");
    }
    void skipAndTheTree()
    {
        QFETCH(QByteArray, config);
        QFETCH(QByteArray, outputs);
        GoalCardStage stage;
        stage.build(config.constData());
        QVERIFY(stage.card);
        QTest::mouseClick(stage.card->skipButton(), Qt::LeftButton);
        QTest::mouseClick(stage.card->skipButton(), Qt::LeftButton);
        const QString expected = QString::fromStdString(goalCardQ(outputs.constData()).dump());
        QCOMPARE(stage.commits, (QStringList{expected, expected}));
    }

    // "Qualitative" shows the description field and sends it with the proposal's own value;
    // "Window" changes only the horizon kind.
    void kindsChangeTheSpec()
    {
        GoalCardStage stage;
        stage.build(kGoalCardConfig);
        for (const QString label : {QStringLiteral("Numeric"), QStringLiteral("Ongoing"),
                                    QStringLiteral("Qualitative"), QStringLiteral("Window")}) {
            QVERIFY2(stage.chip(label), qPrintable(label));
        }
        QVERIFY(stage.chip(QStringLiteral("Numeric"))->isSelected());
        QVERIFY(stage.chip(QStringLiteral("Ongoing"))->isSelected());
        QTest::mouseClick(stage.chip(QStringLiteral("Qualitative"))->surface(), Qt::LeftButton);
        QTest::mouseClick(stage.chip(QStringLiteral("Window"))->surface(), Qt::LeftButton);
        QVERIFY(stage.chip(QStringLiteral("Qualitative"))->isSelected());
        QVERIFY(!stage.card->targetValueField()->isVisibleTo(stage.card));
        QVERIFY(stage.card->targetDescriptionField()->isVisibleTo(stage.card));
        stage.card->targetDescriptionField()->setText(QStringLiteral(" A full rota every week "));
        QTest::mouseClick(stage.card->saveButton(), Qt::LeftButton);
        const Json spec = stage.lastCommit().at("goalSpec");
        QCOMPARE(spec.at("targetKind").get<std::string>(), "qualitative");
        QCOMPARE(spec.at("targetDescription").get<std::string>(), "A full rota every week");
        QCOMPARE(spec.at("targetValue").get<double>(), 168.0);
        QCOMPARE(spec.at("horizonKind").get<std::string>(), "window");
        QVERIFY(!spec.contains("horizonStart"));
        QCOMPARE(stage.lastCommit().at("treeId").get<std::string>(), "t1");
    }

    void readsTheWholeProposal()
    {
        GoalCardStage stage;
        stage.build(kGoalCardConfig);
        QStringList texts;
        for (const StyledTextLabel* label : stage.widget->findChildren<StyledTextLabel*>()) {
            texts.append(label->text());
        }
        for (const QString& expected :
             {QStringLiteral("You said the ward runs on volunteers."),
              QStringLiteral("higher is better"), QStringLiteral("Per month or per quarter?"),
              QStringLiteral("Add organisation \"Ward 12 team\""),
              QStringLiteral("Connect a source for: volunteer sign-ups")}) {
            QVERIFY2(texts.contains(expected), qPrintable(expected));
        }
    }
};

KELD_TEST(TestGoalProposalCard);
#include "tst_goal_proposal_card.moc"
