#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "services/stores/preferences_store.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/shell/setup_list_page.h"
#include "theme/ui/styled_text_label.h"

#include <QTemporaryDir>
#include <QTest>

class TestSetupListPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void bodyByState_data();
    void bodyByState();
    void errorCardShowsTheTextAndPullsToRefresh();
    void errorBuilderReplacesTheCard();

private:
    QTemporaryDir m_dir;
};
KELD_TEST(TestSetupListPage);

namespace {
SetupListPage::Options options(bool loading, std::optional<QString> error, bool showControls)
{
    SetupListPage::Options o;
    o.title = QStringLiteral("Message templates");
    o.pageId = QStringLiteral("email-templates");
    o.introTitle = QStringLiteral("Message templates");
    o.description = QStringLiteral("Reusable messages for your replies.");
    o.isLoading = loading;
    o.error = std::move(error);
    o.itemCount = 5;
    o.itemBuilder = [](QWidget*, int index) {
        return new StyledTextLabel(QStringLiteral("Template %1").arg(index), AppTheme::bodyMedium);
    };
    o.skeletonCount = 4;
    o.controls = new ElegantListControls({});
    o.showControls = showControls;
    return o;
}
} // namespace

void TestSetupListPage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
}

void TestSetupListPage::bodyByState_data()
{
    QTest::addColumn<bool>("loading");
    QTest::addColumn<std::optional<QString>>("error");
    QTest::addColumn<bool>("showControls");
    QTest::addColumn<bool>("controls");
    QTest::addColumn<int>("rows");
    QTest::newRow("loaded with controls") << false << std::optional<QString>() << true << true << 5;
    QTest::newRow("showControls off hides the bar")
        << false << std::optional<QString>() << false << false << 5;
    QTest::newRow("loading: placeholder cards, no bar")
        << true << std::optional<QString>() << true << false << 4;
    QTest::newRow("error: one error card, no bar")
        << false << std::optional<QString>("Could not load templates") << true << false << 1;
}

void TestSetupListPage::bodyByState()
{
    QFETCH(bool, loading);
    QFETCH(std::optional<QString>, error);
    QFETCH(bool, showControls);
    QFETCH(bool, controls);
    QFETCH(int, rows);
    SetupListPage page(options(loading, error, showControls));
    page.resize(1000, 800);
    page.show();
    QCOMPARE(page.showsControls(), controls);
    QVERIFY(page.list());
    QCOMPARE(page.list()->rowCount(), rows);
    QCOMPARE(page.errorCard() != nullptr, error.has_value());
}

void TestSetupListPage::errorCardShowsTheTextAndPullsToRefresh()
{
    int refreshes = 0;
    SetupListPage::Options o = options(false, QStringLiteral("I couldn't load your kits."), true);
    o.onRefresh = [&refreshes]() -> QCoro::Task<void> {
        ++refreshes;
        co_return;
    };
    SetupListPage page(o);
    page.resize(800, 600);
    page.show();
    QCOMPARE(page.errorText(), QStringLiteral("I couldn't load your kits."));
    const QList<StyledTextLabel*> labels = page.errorCard()->findChildren<StyledTextLabel*>();
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->text(), QStringLiteral("I couldn't load your kits."));
    page.list()->triggerRefresh();
    QCOMPARE(refreshes, 1);
    QTRY_VERIFY_WITH_TIMEOUT(!page.list()->isRefreshing(), 1000);
}

void TestSetupListPage::errorBuilderReplacesTheCard()
{
    SetupListPage::Options o = options(false, QStringLiteral("offline"), false);
    QString built;
    o.errorBuilder = [&built](const QString& error) {
        built = error;
        return new QWidget;
    };
    SetupListPage page(o);
    page.resize(800, 600);
    page.show();
    QCOMPARE(built, QStringLiteral("offline"));
    QVERIFY(!page.errorCard());
}

#include "tst_setup_list_page.moc"
