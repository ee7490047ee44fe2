#include "support/test_registry.h"

#include "data/persona_catalogue.h"

#include <QSet>
#include <QStringList>
#include <QTest>

namespace {

QString idOf(const PersonaRole* role)
{
    return role ? QString(role->id) : QStringLiteral("-");
}

} // namespace

class TestPersonaCatalogue final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsRoleById_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("found");
        QTest::newRow("catch-all") << "freestyle"
                                   << "freestyle";
        QTest::newRow("first role") << "founder"
                                    << "founder";
        QTest::newRow("last role") << "fan-page"
                                   << "fan-page";
        QTest::newRow("case matters") << "Founder"
                                      << "-";
        QTest::newRow("catch-all in another case") << "Freestyle"
                                                   << "-";
        QTest::newRow("profession type is not an id") << "MERCHANT"
                                                      << "-";
        QTest::newRow("empty id") << ""
                                  << "-";
    }

    void findsRoleById()
    {
        QFETCH(QString, id);
        QFETCH(QString, found);
        QCOMPARE(idOf(findRoleById(id)), found);
    }

    void findsRoleByProfessionType_data()
    {
        QTest::addColumn<QString>("professionType");
        QTest::addColumn<QString>("found");
        QTest::newRow("OTHER gives the catch-all") << "OTHER"
                                                   << "freestyle";
        QTest::newRow("merchant is the retail chain") << "MERCHANT"
                                                      << "store";
        QTest::newRow("influencer is the celebrity") << "INFLUENCER"
                                                     << "celebrity";
        QTest::newRow("restaurant owner") << "RESTAURANT_OWNER"
                                          << "restaurant-chain";
        QTest::newRow("case matters") << "merchant"
                                      << "-";
        QTest::newRow("OTHER in lower case") << "other"
                                             << "-";
        QTest::newRow("role id is not a profession type") << "store"
                                                          << "-";
        QTest::newRow("unknown profession type") << "ASTRONAUT"
                                                 << "-";
    }

    void findsRoleByProfessionType()
    {
        QFETCH(QString, professionType);
        QFETCH(QString, found);
        QCOMPARE(idOf(findRoleByProfessionType(professionType)), found);
    }

    // Guards a role pasted twice or a lookup key mistyped in the table.
    void everyRoleIsFoundByItsKeys()
    {
        QSet<QString> ids;
        for (const PersonaRole& role : onboardingPersonaRoles()) {
            QVERIFY2(!ids.contains(role.id), qPrintable(QString(role.id)));
            ids.insert(role.id);
            QCOMPARE(findRoleById(QString(role.id)), &role);
            QCOMPARE(findRoleByProfessionType(QString(role.professionType)), &role);
        }
        QVERIFY(!ids.contains(freestyleRole().id));
        QCOMPARE(findRoleById(u"freestyle"), &freestyleRole());
    }

    void rolesOfferedToBothAccountTypes()
    {
        QStringList both;
        for (const PersonaRole& role : onboardingPersonaRoles()) {
            QVERIFY(role.isOfferedTo(PersonaAccountType::self) ||
                    role.isOfferedTo(PersonaAccountType::business));
            if (role.isOfferedTo(PersonaAccountType::self) &&
                role.isOfferedTo(PersonaAccountType::business)) {
                both.append(role.id);
            }
        }
        QCOMPARE(both, QStringList({QStringLiteral("consultant"), QStringLiteral("activist")}));
        QVERIFY(freestyleRole().isOfferedTo(PersonaAccountType::self));
        QVERIFY(freestyleRole().isOfferedTo(PersonaAccountType::business));
    }

    void keywordsOfTheSearch()
    {
        const PersonaRole* ngo = findRoleById(u"ngo");
        QVERIFY(ngo);
        QStringList keywords;
        for (const QLatin1String keyword : ngo->keywords) {
            keywords.append(keyword);
        }
        QCOMPARE(keywords, QStringList({QStringLiteral("nonprofit"), QStringLiteral("non-profit"),
                                        QStringLiteral("charity"), QStringLiteral("foundation"),
                                        QStringLiteral("social sector"), QStringLiteral("donor")}));
        QVERIFY(findRoleById(u"founder")->keywords.empty());
    }
};

KELD_TEST(TestPersonaCatalogue);
#include "tst_persona_catalogue.moc"
