#include "support/test_clock.h"
#include "support/test_registry.h"

#include "data/onboarding_lab_fixtures/onboarding_demo_seeds.h"
#include "data/persona_catalogue.h"
#include "services/engines/simulated_onboarding_session.h"

#include <QTest>

#include <cstdlib>
#include <ctime>

namespace {

using Json = nlohmann::ordered_json;

QString demoSeedKeys(const Json& seed)
{
    QStringList keys;
    for (const auto& [key, value] : seed.items()) {
        keys.append(QString::fromStdString(key));
    }
    return keys.join(u',');
}

const QString kDemoSeedBaseKeys = QStringLiteral(
    "footprintLocations,subjects,competitors,importantDates,goals,connectionPlanRows,"
    "watchSections,planSheets,rulesFlag,rulesSkip,rulesJudgeText,rulesFloorLabels,"
    "personaConnections,researchSubsteps,ingestionRows,identityHint");
const QString kDemoSeedNewFlowKeys =
    QStringLiteral("trackingSections,trackingCatalog,decisionGroups,decisionsFloorLabel,"
                   "decisionsFloorItems,decisionsJudgeText");

// A JSON value as text: a string's content, else its JSON.
QString demoSeedText(const nlohmann::ordered_json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

} // namespace

class TestOnboardingDemoSeeds final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The keys of each seed in order, and the texts that tell which builder made it.
    void seedKeys_data()
    {
        QTest::addColumn<QString>("profession");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("firstGoal");
        QTest::addColumn<QString>("roleLabel");
        const QString all = kDemoSeedBaseKeys + u',' + kDemoSeedNewFlowKeys;
        QTest::newRow("founder as built")
            << "FOUNDER" << all << "Know what Uptimely and Pingbase ship every week"
            << "Founder";
        QTest::newRow("politician as built, with its operating area")
            << "POLITICIAN"
            << QString(all).replace(QStringLiteral("footprintLocations,"),
                                    QStringLiteral("footprintLocations,operatesCandidates,"))
            << "Catch every attack from Suresh Gowda or the JPP before it spreads"
            << "Political leader";
        QTest::newRow("restaurant chain then the new flow's keys")
            << "RESTAURANT_OWNER" << all
            << "Catch guest complaints on WhatsApp before they become a bad review"
            << "Restaurant chain";
        QTest::newRow("lower case is another type")
            << "restaurant_owner" << all
            << "Catch anything people say about your work before it spreads"
            << "null";
        QTest::newRow("the catch-all")
            << "OTHER" << all << "Catch anything people say about something else before it spreads"
            << "Something else";
        QTest::newRow("a two-word label is lowered whole")
            << "ACADEMIC" << all
            << "Catch anything people say about academic or researcher before it spreads"
            << "Academic or researcher";
    }

    void seedKeys()
    {
        QFETCH(QString, profession);
        QFETCH(QString, keys);
        QFETCH(QString, firstGoal);
        QFETCH(QString, roleLabel);
        const Json seed = fixtureFor(profession);
        QCOMPARE(demoSeedKeys(seed), keys);
        QCOMPARE(QString::fromStdString(seed["goals"][0]["title"].get<std::string>()), firstGoal);
        const Json& label = seed["identityHint"]["roleLabel"];
        QCOMPARE(label.is_null() ? QStringLiteral("null")
                                 : QString::fromStdString(label.get<std::string>()),
                 roleLabel);
    }

    // The counts that drive the walk, per seed.
    void seedCounts_data()
    {
        QTest::addColumn<QString>("profession");
        QTest::addColumn<QString>("counts");
        // goals, watch sections, tracking rows per section, decision rows, locations, dates.
        QTest::newRow("founder") << "FOUNDER"
                                 << "6 3 5.3.3.2.3 12 0 3";
        QTest::newRow("politician") << "POLITICIAN"
                                    << "5 3 4.3.1.1.1.1.3 11 0 3";
        QTest::newRow("restaurant chain") << "RESTAURANT_OWNER"
                                          << "7 4 1.1.1 2 3 3";
        QTest::newRow("a business persona") << "NGO"
                                            << "4 2 1.1.1 2 2 2";
        QTest::newRow("the one-location business") << "POULTRY_FARMER"
                                                   << "4 2 1.1.1 2 1 2";
        QTest::newRow("a personal persona") << "ACTOR"
                                            << "4 2 1.1.1 2 0 2";
        QTest::newRow("a type without a role") << "NOPE"
                                               << "4 2 1.1.1 2 0 2";
    }

    void seedCounts()
    {
        QFETCH(QString, profession);
        QFETCH(QString, counts);
        const Json seed = fixtureFor(profession);
        QStringList rows;
        int decisions = 0;
        for (const auto& section : seed["trackingSections"]) {
            rows.append(QString::number(section["rows"].size()));
        }
        for (const auto& group : seed["decisionGroups"]) {
            decisions += int(group["rows"].size());
        }
        QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(seed["goals"].size())
                     .arg(seed["watchSections"].size())
                     .arg(rows.join(u'.'))
                     .arg(decisions)
                     .arg(seed["footprintLocations"].size())
                     .arg(seed["importantDates"].size()),
                 counts);
        // Every goal id the seed names is one of its goals.
        QStringList goalIds;
        for (const auto& goal : seed["goals"]) {
            goalIds.append(QString::fromStdString(goal["goalId"].get<std::string>()));
        }
        const auto named = [&goalIds](const Json& list) {
            for (const auto& id : list) {
                QVERIFY2(goalIds.contains(QString::fromStdString(id.get<std::string>())),
                         id.dump().c_str());
            }
        };
        for (const char* bucket : {"connected", "needed", "optional"}) {
            for (const auto& row : seed["connectionPlanRows"][bucket]) {
                named(row["forGoalIds"]);
            }
        }
        for (const auto& section : seed["watchSections"]) {
            named(section["rows"][0]["forGoalIds"]);
        }
        for (const auto& sheet : seed["planSheets"]) {
            named(sheet["goalIds"]);
        }
        for (const auto& section : seed["trackingSections"]) {
            named(section["helpsWithGoalIds"]);
        }
    }

    // A type without a role speaks of "your work", to "You", with no role and no places.
    void seedWithoutARole()
    {
        const Json seed = genericFixtureFor(QStringLiteral("NOPE"));
        QCOMPARE(
            QString::fromStdString(seed["identityHint"].dump()),
            QString::fromUtf8("{\"name\":\"You\",\"handles\":[{\"platform\":\"twitter\",\"handle\":"
                              "\"@yourhandle\"}],\"website\":null,\"roleLabel\":null}"));
        QCOMPARE(demoSeedText(seed["competitors"][0]["angle"]),
                 QStringLiteral("The most-cited comparison when people talk about your work."));
        QVERIFY(seed["footprintLocations"].empty());
    }

    // The catch-all's two places become two discovered candidates, which the new flow's
    // research step offers as the footprint.
    void catchAllLocationsBecomeCandidates()
    {
        SimulatedOnboardingSession session(std::nullopt, 2, true);
        const Json config = session.stateJson()["currentSubstep"]["config"];
        QCOMPARE(
            QString::fromStdString(config["operatesCandidates"]["locations"].dump()),
            QString::fromUtf8("[{\"name\":\"Main location\"},{\"name\":\"Second location\"}]"));
        QCOMPARE(demoSeedText(config["operatesCandidates"]["prefilled"]), QStringLiteral("true"));
        // A personal persona's first research substep carries the candidates instead.
        SimulatedOnboardingSession politician(QStringLiteral("POLITICIAN"), 2, true);
        const Json generated = politician.generateSubstepJson("research", "personal_background");
        QCOMPARE(demoSeedText(generated["operatesCandidates"]["discovery_mode"]),
                 QStringLiteral("CANONICAL_PICKER"));
        QCOMPARE(demoSeedText(generated["candidates"][0]["id"]),
                 QStringLiteral("candidate-personal_background-0"));
        QVERIFY(
            politician.generateSubstepJson("research", "audience")["operatesCandidates"].is_null());
    }

    // Every seed of the catalogue applies to a session of either flow.
    void everySeedApplies()
    {
        QStringList types{QStringLiteral("OTHER"), QStringLiteral("NOPE"), QString(),
                          QStringLiteral("founder")};
        for (const auto& role : onboardingPersonaRoles()) {
            types.append(role.professionType);
        }
        for (const QString& type : types) {
            for (const bool newFlow : {true, false}) {
                try {
                    SimulatedOnboardingSession session(type, 0, newFlow);
                    QVERIFY(session.stateJson().contains("progress"));
                    (void)session.oauthConnectionsJson();
                } catch (const std::exception& error) {
                    QFAIL(
                        qPrintable(type + QStringLiteral(": ") + QString::fromUtf8(error.what())));
                }
            }
        }
    }

    // Dates are days of 24 hours on the UTC instant, whatever the local zone does.
    void dates_data()
    {
        QTest::addColumn<qint64>("now");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("expected");
        // 2024-03-30T12:00:00Z: the clocks in Berlin move forward the next night.
        const qint64 beforeChange = 1711800000LL * 1000000;
        QTest::newRow("zero days is now") << beforeChange << 0 << "2024-03-30T12:00:00.000Z";
        QTest::newRow("one day across a change") << beforeChange << 1 << "2024-03-31T12:00:00.000Z";
        QTest::newRow("back in time") << beforeChange << -30 << "2024-02-29T12:00:00.000Z";
        QTest::newRow("microseconds are written")
            << beforeChange + 1234 << 0 << "2024-03-30T12:00:00.001234Z";
    }

    void dates()
    {
        QFETCH(qint64, now);
        QFETCH(int, days);
        QFETCH(QString, expected);
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        TestClock clock(now);
        const QString text = isoDateDaysFromNow(days);
        if (zone.isNull()) {
            qunsetenv("TZ");
        } else {
            qputenv("TZ", zone);
        }
        tzset();
        QCOMPARE(text, expected);
    }
};

KELD_TEST(TestOnboardingDemoSeeds);
#include "tst_onboarding_demo_seeds.moc"
