#include "support/test_registry.h"

#include "state/scope_menu_rules.h"

#include <QTest>

namespace {

// "name:CATEGORY" pairs.
QList<Subject> subjects(const QStringList& pairs)
{
    QList<Subject> list;
    int id = 0;
    for (const QString& pair : pairs) {
        const QStringList parts = pair.split(QLatin1Char(':'));
        list.append(Subject(Subject::Fields{
            .id = QString::number(++id), .name = parts.value(0), .category = parts.value(1)}));
    }
    return list;
}

QStringList names(const QList<Subject>& list)
{
    QStringList out;
    for (const Subject& subject : list) {
        out.append(subject.name());
    }
    return out;
}

} // namespace

class TestScopeMenuRules final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void alphabetical_data();
    void alphabetical();
    void nouns_data();
    void nouns();
    void grouping_data();
    void grouping();
    void labels_data();
    void labels();
};

KELD_TEST(TestScopeMenuRules);

void TestScopeMenuRules::alphabetical_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("lower-cased code-unit order")
        << QStringList{"Ward 9:REGION", "ward 10:REGION", "Ward 2:REGION"}
        << QStringList{"ward 10", "Ward 2", "Ward 9"};
    QTest::newRow("case does not decide") << QStringList{"beta:FARM", "Alpha:FARM", "alpha:FARM"}
                                          << QStringList{"Alpha", "alpha", "beta"};
    QTest::newRow("none") << QStringList{} << QStringList{};
}

void TestScopeMenuRules::alphabetical()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, sorted);
    const QList<Subject> input = subjects(given);
    QCOMPARE(names(ScopeMenuRules::alphabetical(input)), sorted);
    QCOMPARE(names(input), names(subjects(given)));
}

void TestScopeMenuRules::nouns_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("singular");
    QTest::addColumn<QString>("plural");
    QTest::newRow("region") << "REGION"
                            << "constituency"
                            << "Constituencies";
    QTest::newRow("organization") << "ORGANIZATION"
                                  << "branch"
                                  << "Branches";
    QTest::newRow("place") << "PLACE"
                           << "site"
                           << "Sites";
    QTest::newRow("farm in lower case") << "farm"
                                        << "farm"
                                        << "Farms";
    QTest::newRow("other") << "WAREHOUSE"
                           << "place"
                           << "Places";
    QTest::newRow("empty") << ""
                           << "place"
                           << "Places";
}

void TestScopeMenuRules::nouns()
{
    QFETCH(QString, category);
    QFETCH(QString, singular);
    QFETCH(QString, plural);
    QCOMPARE(ScopeMenuRules::categorySingular(category), singular);
    QCOMPARE(ScopeMenuRules::categoryPluralTitle(category), plural);
}

void TestScopeMenuRules::grouping_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("groups");
    QTest::newRow("order of first subject") << QStringList{"Acre:FARM", "Depot:PLACE", "Barn:FARM"}
                                            << QStringList{"FARM=Acre,Barn", "PLACE=Depot"};
    QTest::newRow("written case groups apart") << QStringList{"Acre:FARM", "Barn:farm", "Corn:FARM"}
                                               << QStringList{"FARM=Acre,Corn", "farm=Barn"};
}

void TestScopeMenuRules::grouping()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, groups);
    QStringList shown;
    for (const auto& [category, members] : ScopeMenuRules::groupByCategory(subjects(given))) {
        shown.append(category + QLatin1Char('=') + names(members).join(QLatin1Char(',')));
    }
    QCOMPARE(shown, groups);
}

void TestScopeMenuRules::labels_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("addAnother");
    QTest::newRow("no subjects") << QStringList{} << "What you run"
                                 << "Add another place";
    QTest::newRow("regions only") << QStringList{"Ward 9:REGION", "Ward 2:REGION"}
                                  << "Pick a constituency"
                                  << "Add another constituency";
    QTest::newRow("farms and places")
        << QStringList{"Acre:FARM", "Depot:PLACE"} << "Pick a place you run"
        << "Add another place you run";
    QTest::newRow("same category in two cases")
        << QStringList{"Acre:FARM", "Barn:farm"} << "Pick a place you run"
        << "Add another farm";
}

void TestScopeMenuRules::labels()
{
    QFETCH(QStringList, given);
    QFETCH(QString, header);
    QFETCH(QString, addAnother);
    QStringList categories;
    const QList<Subject> list = subjects(given);
    for (const auto& group : ScopeMenuRules::groupByCategory(ScopeMenuRules::alphabetical(list))) {
        categories.append(group.first);
    }
    QCOMPARE(ScopeMenuRules::headerLabel(categories), header);
    QCOMPARE(ScopeMenuRules::addAnotherLabel(list), addAnother);
}

#include "tst_scope_menu_rules.moc"
