#include "support/test_registry.h"

#include "data/persona_catalogue.h"
#include "data/vertical_config.h"
#include "models/vertical_onboarding_state.h"
#include "state/onboarding/persona_pick_rules.h"
#include "state/onboarding/vertical_flow_rules.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace EntryFlowRulesTest {

using Json = nlohmann::ordered_json;
using State = VerticalOnboardingState;
using Selections = State::Selections;

QStringList labelsOf(const QList<const PersonaRole*>& roles)
{
    QStringList labels;
    for (const PersonaRole* role : roles) {
        labels.append(QString(role->label));
    }
    return labels;
}

} // namespace EntryFlowRulesTest

class TestEntryFlowRules final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void currentStepFollowsTheAnswers_data()
    {
        QTest::addColumn<QString>("vertical");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("finished");
        QTest::newRow("no vertical") << QString() << QString() << QString() << QString() << false;
        QTest::newRow("political unanswered")
            << "political" << QString() << QString() << "role" << false;
        QTest::newRow("political answered") << "political"
                                            << "role"
                                            << "party" << QString() << true;
        QTest::newRow("an answer outside the options ends the walk") << "poultry"
                                                                     << "subtype"
                                                                     << "emu" << QString() << true;
        QTest::newRow("default counts as finished") << "default"
                                                    << "role"
                                                    << "founder" << QString() << true;
    }

    void currentStepFollowsTheAnswers()
    {
        QFETCH(QString, vertical);
        QFETCH(QString, key);
        QFETCH(QString, answer);
        QFETCH(QString, step);
        QFETCH(bool, finished);
        EntryFlowRulesTest::Selections selections;
        if (!key.isEmpty()) {
            selections.append({key, answer});
        }
        const EntryFlowRulesTest::State state(vertical.isEmpty() ? std::nullopt
                                                                 : std::optional<QString>(vertical),
                                              selections, std::nullopt);
        const auto current = VerticalFlowRules::currentStep(state, VerticalConfig::builtIn());
        QCOMPARE(current ? current->key : QString(), step);
        QCOMPARE(VerticalFlowRules::isFinished(state, VerticalConfig::builtIn()), finished);
    }

    void handoffAndRows()
    {
        using namespace EntryFlowRulesTest;
        const State politician(QStringLiteral("political"),
                               Selections{{QStringLiteral("role"), QStringLiteral("politician")}},
                               std::nullopt);
        const auto walker = VerticalFlowRules::handoffFor(politician);
        QCOMPARE(walker.route, QStringLiteral("/onboarding/walker"));
        QCOMPARE(walker.buttonLabel, QStringLiteral("Start your background setup"));
        QVERIFY(walker.marksIntroduction);
        const State layer(QStringLiteral("poultry"),
                          Selections{{QStringLiteral("subtype"), QStringLiteral("layer")}},
                          std::nullopt);
        const auto stub = VerticalFlowRules::handoffFor(layer);
        QCOMPARE(stub.route, QStringLiteral("/landing/stub"));
        QCOMPARE(stub.buttonLabel, QStringLiteral("Complete onboarding"));
        QVERIFY(!stub.marksIntroduction);
        const auto* poultry = VerticalConfig::builtIn().vertical(QStringLiteral("poultry"));
        QVERIFY(poultry);
        const QList<std::pair<QString, QString>> rows =
            VerticalFlowRules::selectionRows(layer, *poultry);
        QCOMPARE(rows, (QList<std::pair<QString, QString>>{
                           {QStringLiteral("Subtype"), QStringLiteral("Layer farm")}}));
        QCOMPARE(VerticalFlowRules::humanize(QStringLiteral("team_mgmt")),
                 QStringLiteral("Team Mgmt"));
        QCOMPARE(VerticalFlowRules::humanize(QStringLiteral("_role__x")), QStringLiteral("Role X"));
    }

    void roleSearch_data()
    {
        QTest::addColumn<bool>("business");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("leader under myself, a keyword included")
            << false << QStringLiteral("leader")
            << QStringList{QStringLiteral("Business leader"), QStringLiteral("Political leader"),
                           QStringLiteral("Senior executive")};
        QTest::newRow("profession type in lower case")
            << false << QStringLiteral("influencer") << QStringList{QStringLiteral("Celebrity")};
        QTest::newRow("underscore read as a blank")
            << true << QStringLiteral("restaurant owner")
            << QStringList{QStringLiteral("Restaurant chain")};
        QTest::newRow("an alias, any case") << true << QStringLiteral("  ChArItY ")
                                            << QStringList{QStringLiteral("NGO or nonprofit")};
        QTest::newRow("nothing matches") << true << QStringLiteral("zzz") << QStringList{};
    }

    void roleSearch()
    {
        QFETCH(bool, business);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        const auto type = business ? PersonaAccountType::business : PersonaAccountType::self;
        QCOMPARE(EntryFlowRulesTest::labelsOf(PersonaPickRules::rolesForType(type, search)),
                 expected);
    }

    void rolesFollowTheAccountType()
    {
        using namespace EntryFlowRulesTest;
        const QStringList self =
            labelsOf(PersonaPickRules::rolesForType(PersonaAccountType::self, {}));
        const QStringList business =
            labelsOf(PersonaPickRules::rolesForType(PersonaAccountType::business, {}));
        QVERIFY(self.contains(QStringLiteral("Founder")));
        QVERIFY(!self.contains(QStringLiteral("Restaurant chain")));
        QVERIFY(business.contains(QStringLiteral("Restaurant chain")));
        for (const char* both : {"Consultant or advisor", "Activist or organiser"}) {
            QVERIFY2(self.contains(QLatin1String(both)) && business.contains(QLatin1String(both)),
                     both);
        }
    }

    void textsAndLayout()
    {
        QCOMPARE(PersonaPickRules::previewHeading(*findRoleById(u"founder")),
                 QStringLiteral("What you'll get as a Founder"));
        QCOMPARE(PersonaPickRules::previewHeading(freestyleRole()),
                 QStringLiteral("What you'll get"));
        QCOMPARE(PersonaPickRules::normalizeWebsite(QStringLiteral(" example.com ")),
                 QStringLiteral("https://example.com"));
        QCOMPARE(PersonaPickRules::normalizeWebsite(QStringLiteral("http://a.org")),
                 QStringLiteral("http://a.org"));
        QCOMPARE(PersonaPickRules::roleColumns(900, 2), 2);
        QCOMPARE(PersonaPickRules::roleColumns(1000, 7), 5);
        QCOMPARE(PersonaPickRules::roleColumns(700, 7), 3);
        QCOMPARE(PersonaPickRules::roleColumns(500, 7), 2);
        QCOMPARE(PersonaPickRules::contentWidth(1000), 800.0);
        QCOMPARE(PersonaPickRules::contentWidth(600), 600.0);
        QCOMPARE(PersonaPickRules::contentWidth(3000), 1320.0);
    }

    // The bodies' keys in their order; blank optional values are left out.
    void bodiesKeepTheirKeyOrder()
    {
        PersonaPickRules::Pick pick;
        pick.role = findRoleById(u"founder");
        pick.accountType = PersonaAccountType::business;
        pick.businessName = QStringLiteral("  Acme ");
        pick.website = QStringLiteral("acme.io");
        pick.introduction = QStringLiteral("   ");
        pick.platforms = {QStringLiteral("twitter"), QStringLiteral("linkedin")};
        QCOMPARE(
            QString::fromStdString(PersonaPickRules::profileBody(pick).dump()),
            QStringLiteral("{\"professionType\":\"FOUNDER\",\"accountType\":\"business\","
                           "\"businessName\":\"Acme\",\"businessWebsite\":\"https://acme.io\"}"));
        QCOMPARE(
            QString::fromStdString(PersonaPickRules::introductionData(pick).dump()),
            QStringLiteral("{\"roleId\":\"founder\",\"professionType\":\"FOUNDER\",\"accountType\":"
                           "\"business\",\"businessName\":\"Acme\",\"businessWebsite\":\"https://"
                           "acme.io\",\"onboardingPlatforms\":[\"twitter\",\"linkedin\"]}"));
        pick.website = QStringLiteral("   ");
        pick.businessName.clear();
        QCOMPARE(QString::fromStdString(PersonaPickRules::profileBody(pick).dump()),
                 QStringLiteral("{\"professionType\":\"FOUNDER\",\"accountType\":\"business\"}"));
    }
};

KELD_TEST(TestEntryFlowRules);
#include "tst_entry_flow_rules.moc"
