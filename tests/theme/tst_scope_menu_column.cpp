#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"
#include "tst_menu_test_support.h"

#include "state/scope_context_view_model.h"
#include "state/scope_menu_rules.h"
#include "theme/ui/shell/scope_add_row.h"
#include "theme/ui/shell/scope_choice_row.h"
#include "theme/ui/shell/scope_menu_column.h"
#include "theme/ui/shell/scope_switcher_rows.h"
#include "theme/ui/styled_text_label.h"

#include <QTest>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

const QString kSubjectsPath = QStringLiteral("/user/operates-subjects");

// "id:name:CATEGORY" triples as the service lists them.
ordered_json subjectsReply(const QStringList& triples)
{
    ordered_json list = ordered_json::array();
    for (const QString& triple : triples) {
        const QStringList parts = triple.split(QLatin1Char(':'));
        list.push_back({{"id", parts.value(0).toStdString()},
                        {"name", parts.value(1).toStdString()},
                        {"category", parts.value(2).toStdString()}});
    }
    return {{"status", "success"}, {"data", list}};
}

// The column as read top to bottom: the header, "[label]" for category labels, "* " before a
// selected row, and the add rows.
QStringList reading(const QWidget& root)
{
    QStringList lines;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&root) && root.isVisible()) {
            continue;
        }
        const QString name = widget->objectName();
        if (name == QLatin1String("ScopeMenuHeader")) {
            lines.append(static_cast<StyledTextLabel*>(widget)->text());
        } else if (name == QLatin1String("ScopeCategoryLabel")) {
            lines.append(QLatin1Char('[') + static_cast<StyledTextLabel*>(widget)->text() +
                         QLatin1Char(']'));
        } else if (auto* row = qobject_cast<ScopeChoiceRow*>(widget)) {
            lines.append((row->isSelected() ? QStringLiteral("* ") : QString()) + row->label());
        } else if (auto* add = qobject_cast<ScopeAddRow*>(widget)) {
            lines.append(add->text());
        }
    }
    return lines;
}

ScopeChoiceRow* rowLabelled(const QWidget& root, const QString& label)
{
    for (ScopeChoiceRow* row : root.findChildren<ScopeChoiceRow*>()) {
        if (row->label() == label) {
            return row;
        }
    }
    return nullptr;
}

} // namespace

class TestScopeMenuColumn final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void column_data();
    void column();
    void choosingSetsTheScope();
    void addRowOpensTheSubjectsPage();
    void switcher_data();
    void switcher();

private:
    void loadSubjects(const QStringList& triples);

    DioTestSupport::Fixture m_fixture;
    std::unique_ptr<ScopeContextViewModel> m_scope;
};

KELD_TEST(TestScopeMenuColumn);

void TestScopeMenuColumn::init()
{
    m_fixture.setUp();
    QVERIFY(m_fixture.ok());
    m_scope = std::make_unique<ScopeContextViewModel>();
}

void TestScopeMenuColumn::cleanup()
{
    m_scope.reset();
    m_fixture.tearDown();
}

void TestScopeMenuColumn::loadSubjects(const QStringList& triples)
{
    m_fixture.fake().on("GET", kSubjectsPath, FakeService::Reply::json(subjectsReply(triples)));
    TestAwait::awaitTask(m_scope->loadAvailable());
}

void TestScopeMenuColumn::column_data()
{
    QTest::addColumn<QStringList>("subjects");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("no subjects") << QStringList{}
                                 << QStringList{"What you run", "* Everything you run"};
    QTest::newRow("regions in lower-cased order, no label")
        << QStringList{"w9:Ward 9:REGION", "w10:ward 10:REGION", "w2:Ward 2:REGION"}
        << QStringList{
               "Pick a constituency",       "* Everything you run", "ward 10", "Ward 2", "Ward 9",
               "+ Add another constituency"};
    QTest::newRow("farms and places, each with its label and add row")
        << QStringList{"p1:Depot:PLACE", "f1:Acre:FARM", "f2:Barn:FARM"}
        << QStringList{"Pick a place you run",
                       "* Everything you run",
                       "[Farms]",
                       "Acre",
                       "Barn",
                       "+ Add another farm",
                       "[Sites]",
                       "Depot",
                       "+ Add another site"};
    QTest::newRow("lower-case category: own group, same nouns")
        << QStringList{"f1:Acre:FARM", "f2:Barn:farm"}
        << QStringList{"Pick a place you run",
                       "* Everything you run",
                       "[Farms]",
                       "Acre",
                       "+ Add another farm",
                       "[Farms]",
                       "Barn",
                       "+ Add another farm"};
}

void TestScopeMenuColumn::column()
{
    QFETCH(QStringList, subjects);
    QFETCH(QStringList, lines);
    loadSubjects(subjects);
    ScopeMenuColumn column(m_scope.get(), nullptr);
    QCOMPARE(reading(column), lines);
    QCOMPARE(column.header(), lines.first());
    QCOMPARE(column.width(), 280);
}

void TestScopeMenuColumn::choosingSetsTheScope()
{
    loadSubjects({"w9:Ward 9:REGION", "w2:Ward 2:REGION"});
    ScopeMenuColumn column(m_scope.get(), nullptr);
    column.resize(280, 700);
    column.show();
    QVERIFY(QTest::qWaitForWindowExposed(&column));

    ScopeChoiceRow* ward = rowLabelled(column, QStringLiteral("Ward 9"));
    QTest::mouseClick(ward, Qt::LeftButton, {}, ward->rect().center());
    QTRY_COMPARE_WITH_TIMEOUT(m_scope->currentSubjectId(), std::optional<QString>(u"w9"_qs), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(reading(column),
                              (QStringList{"Pick a constituency", "Everything you run", "Ward 2",
                                           "* Ward 9", "+ Add another constituency"}),
                              2000);
    QCOMPARE(rowLabelled(column, QStringLiteral("Ward 9"))->labelWeight(), 600);

    ScopeChoiceRow* all = rowLabelled(column, QStringLiteral("Everything you run"));
    all->setFocus(Qt::TabFocusReason);
    QTest::keyClick(all, Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(m_scope->currentSubjectId(), std::optional<QString>(), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(
        rowLabelled(column, QStringLiteral("Everything you run"))->isSelected(), 2000);
}

void TestScopeMenuColumn::addRowOpensTheSubjectsPage()
{
    loadSubjects({"f1:Acre:FARM"});
    MenuTestSupport::Router router(QStringLiteral("/scope"));
    ScopeMenuColumn column(m_scope.get(), &router);
    column.resize(280, 700);
    column.show();
    QVERIFY(QTest::qWaitForWindowExposed(&column));
    auto* add = column.findChild<ScopeAddRow*>();
    QCOMPARE(add->text(), QStringLiteral("+ Add another farm"));
    QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
    QCOMPARE(router.visited(), QStringList{"/profile/operates-subjects"});
}

void TestScopeMenuColumn::switcher_data()
{
    QTest::addColumn<QStringList>("subjects");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("everything current, two categories")
        << QStringList{"p1:Depot:PLACE", "f1:acre:FARM"} << ""
        << QStringList{"* Everything you run", "acre", "Depot", "+ Add another place you run"};
    QTest::newRow("one subject current")
        << QStringList{"w9:Ward 9:REGION", "w10:ward 10:REGION"} << "w9"
        << QStringList{"Everything you run", "ward 10", "* Ward 9", "+ Add another constituency"};
    QTest::newRow("no subjects") << QStringList{} << ""
                                 << QStringList{"* Everything you run", "+ Add another place"};
}

void TestScopeMenuColumn::switcher()
{
    QFETCH(QStringList, subjects);
    QFETCH(QString, current);
    QFETCH(QStringList, lines);
    QList<Subject> list;
    const ordered_json reply = subjectsReply(subjects);
    for (const ordered_json& entry : reply["data"]) {
        list.append(Subject::fromJson(entry));
    }
    QStringList chosen;
    ScopeSwitcherRows rows(
        list, current.isEmpty() ? std::nullopt : std::optional<QString>(current),
        [&chosen] { chosen.append(QStringLiteral("everything")); },
        [&chosen](const Subject& subject) { chosen.append(subject.id()); },
        [&chosen] { chosen.append(QStringLiteral("add")); });
    QCOMPARE(reading(rows), lines);

    rows.resize(320, rows.sizeHint().height());
    rows.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rows));
    for (ScopeChoiceRow* row : rows.findChildren<ScopeChoiceRow*>()) {
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    }
    auto* add = rows.findChild<ScopeAddRow*>();
    QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
    QStringList expected{QStringLiteral("everything")};
    for (const Subject& subject : ScopeMenuRules::alphabetical(list)) {
        expected.append(subject.id());
    }
    expected.append(QStringLiteral("add"));
    QCOMPARE(chosen, expected);
}

#include "tst_scope_menu_column.moc"
