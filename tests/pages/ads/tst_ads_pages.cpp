#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/painted_ink.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "pages/ads/ad_detail_page.h"
#include "pages/ads/ads_dialogs.h"
#include "pages/ads/ads_page.h"
#include "pages/analytics/campaigns_analytics_page.h"
#include "models/screen_snapshot_module.h"
#include "state/ads_view_model.h"
#include "state/theme_provider.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_stat_tile.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/elegant_table/elegant_table.h"
#include "theme/ui/elegant_table/elegant_table_header_cell.h"
#include "theme/ui/elegant_table/elegant_table_row.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"
#include "widgets/ads/rejection_indicator.h"

#include <QLineEdit>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <cmath>

using nlohmann::ordered_json;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace AdsPagesTest {

const QString kStats = u"/ads-analytics/stats"_s;
const QString kDaily = u"/ads-analytics/daily"_s;

ordered_json campaign(const char* id, const char* status, qint64 impressions, qint64 clicks,
                      double spend)
{
    ordered_json c = {{"id", id},
                      {"name", std::string("Campaign ") + id},
                      {"metrics",
                       {{"impressions", impressions},
                        {"clicks", clicks},
                        {"spend", spend},
                        {"ctr", impressions ? 100.0 * double(clicks) / double(impressions) : 0.0}}},
                      {"createdAt", "2025-03-05T10:00:00Z"}};
    if (status) {
        c["status"] = status;
    }
    return c;
}

// Meta spends 1,200 at 3 % CTR, Google 200 at 1 %, LinkedIn nothing; one locked account, one
// dormant campaign and one rejected.
ordered_json statsFor(const QString& platform)
{
    ordered_json accounts = ordered_json::array();
    if (platform == u"meta") {
        ordered_json rejected = campaign("m2", "REJECTED", 2000, 60, 200);
        rejected["rejection"] = {{"platformReason", "POLICY_1"},
                                 {"plainEnglish", "The image has too much text."},
                                 {"suggestedAction", "Use a cleaner image."}};
        accounts.push_back(
            {{"adAccountId", "act-m"},
             {"displayName", "Shop"},
             {"totalStats", {{"impressions", 10000}, {"clicks", 300}, {"spend", 1200}}},
             {"campaigns",
              {campaign("m1", "ACTIVE", 8000, 240, 1000), rejected,
               campaign("m3", "PAUSED", 0, 0, 0)}}});
    } else if (platform == u"google") {
        accounts.push_back(
            {{"adAccountId", "act-g"},
             {"displayName", "Shop Google"},
             {"accountLocked", true},
             {"totalStats", {{"impressions", 10000}, {"clicks", 100}, {"spend", 200}}},
             {"campaigns", {campaign("g1", "ACTIVE", 10000, 100, 200)}}});
    }
    return {{"success", true}, {"data", accounts}};
}

FakeService::Handler statsHandler()
{
    return [](const FakeService::RecordedRequest& request) {
        return FakeService::Reply::json(statsFor(request.query.queryItemValue(u"platform"_s)));
    };
}

ordered_json dailyFor(const QString& platform)
{
    ordered_json days = ordered_json::array();
    if (platform == u"meta") {
        const int values[] = {300, 420, 380, 610, 540, 700, 650, 820};
        for (int i = 0; i < 8; ++i) {
            days.push_back({{"date", QDate(2025, 3, 1 + i).toString(Qt::ISODate).toStdString()},
                            {"impressions", values[i]}});
        }
    }
    return {{"success", true},
            {"data", ordered_json::array({{{"adAccountId", "a"}, {"daily", days}}})}};
}

bool showsText(QWidget* root, const QString& text)
{
    for (auto* label : root->findChildren<StyledTextLabel*>()) {
        if (label->text() == text && label->isVisibleTo(root)) {
            return true;
        }
    }
    for (auto* label : root->findChildren<ClampedTextLabel*>()) {
        if (label->text() == text && label->isVisibleTo(root)) {
            return true;
        }
    }
    return false;
}

// The table shown (a replaced one stays hidden until it is deleted).
ElegantTable<AdCampaignMetrics>* tableOf(QWidget* page)
{
    for (auto* table : page->findChildren<ElegantTable<AdCampaignMetrics>*>(u"adsTable"_s)) {
        if (!table->isHidden() && table->isVisibleTo(page)) {
            return table;
        }
    }
    return nullptr;
}

QStringList rowIds(QWidget* page)
{
    QStringList ids;
    if (auto* table = tableOf(page)) {
        for (auto* row : table->rows()) {
            ids.append(row->accessibleName().section(u", "_s, 0, 0).section(u' ', 1));
        }
    }
    return ids;
}

AdCampaignMetrics record(const QString& platform, const QString& currency = {})
{
    AdCampaignMetrics c;
    c.id = u"cmp-1"_s;
    c.name = u"Spring sale"_s;
    c.platform = platform;
    c.adAccountId = u"act-1"_s;
    c.status = CampaignStatus::active;
    c.metrics.impressions = 12400;
    c.metrics.clicks = 310;
    c.metrics.ctr = 2.5;
    c.metrics.spend = 84.2;
    if (!currency.isEmpty()) {
        c.metrics.currency = currency;
    }
    return c;
}

using Series = QList<std::pair<QString, qint64>>;

// Eight days from 1 March 2025 with these sums.
Series days(const QList<qint64>& values)
{
    Series series;
    for (int i = 0; i < values.size(); ++i) {
        series.append({QDate(2025, 3, 1 + i).toString(Qt::ISODate), values[i]});
    }
    return series;
}

// A chart of `series` painted as `beside` is: same parent (so the same fonts and theme) and size.
QImage paintedAs(AdsSparkline* beside, const Series& series)
{
    AdsSparkline fresh(series, beside->parentWidget());
    fresh.resize(beside->size());
    return PaintedInk::painted(&fresh);
}

// The chart the page shows (a replaced body may still hold a hidden one until it is deleted).
AdsSparkline* shownChart(QWidget* page)
{
    for (auto* chart : page->findChildren<AdsSparkline*>()) {
        if (chart->isVisibleTo(page)) {
            return chart;
        }
    }
    return nullptr;
}

} // namespace AdsPagesTest

// The ads pages against the fake service: what each state shows, the row menu and the dialogs,
// and the gallery of their screens in light and dark.
class TestAdsPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        FakeService& fake = m_fixture.fake();
        fake.on("POST", AdsPagesTest::kStats, AdsPagesTest::statsHandler());
        fake.on("POST", AdsPagesTest::kDaily, [](const FakeService::RecordedRequest& request) {
            return FakeService::Reply::json(
                AdsPagesTest::dailyFor(request.query.queryItemValue(u"platform"_s)));
        });
        m_ads = std::make_unique<AdsViewModel>();
    }
    void cleanup()
    {
        ReducedMotion::instance().setReducedForTesting(std::nullopt);
        m_host.reset();
        m_ads.reset();
        m_fixture.tearDown();
    }

    // The first frame loads; the synthesis names the biggest spend and the advice; Reload
    // fetches again; a second visit shows the figures without a request.
    void overviewLoadsOnceAndSummarises()
    {
        using namespace AdsPagesTest;
        FakeService& fake = m_fixture.fake();
        auto* page = show(adsPage());
        QTRY_VERIFY(page->findChild<QWidget*>(u"adsBody"_s));
        QTRY_VERIFY(!m_ads->isLoading());
        QVERIFY(showsText(page, u"Meta is your biggest spend at $1.2K."_s));
        QVERIFY(page->findChild<ElegantAdvisoryCard*>(u"adsAdvisory"_s));
        QCOMPARE(page->findChild<ElegantAdvisoryCard*>(u"adsAdvisory"_s)->chip()->label(),
                 u"This week"_s);
        QCOMPARE(fake.count("POST", kStats), 3);

        AsyncErrors::detach(page->controller().reload());
        QTRY_COMPARE(fake.count("POST", kStats), 6);
        QTRY_VERIFY(!m_ads->isLoading());

        auto* again = show(adsPage());
        QTRY_VERIFY(again->findChild<QWidget*>(u"adsBody"_s));
        QTest::qWait(50);
        QCOMPARE(fake.count("POST", kStats), 6);
        QCOMPARE(again->snapshotView()->inputs().itemCount(), 4);
    }

    // Three taps on "Spend", dormant dashes, the locked chip, the filter and the snapshot.
    void campaignsTable()
    {
        using namespace AdsPagesTest;
        auto* page = show(adsPage());
        QTRY_VERIFY(tableOf(page));
        const QStringList given = rowIds(page);
        QCOMPARE(given, (QStringList{u"g1"_s, u"m1"_s, u"m2"_s, u"m3"_s}));
        const auto tapSpend = [page] {
            for (auto* cell : tableOf(page)->headerCells()) {
                if (cell->label() == u"Spend") {
                    cell->tap();
                    return;
                }
            }
            QFAIL("no Spend column");
        };
        tapSpend();
        QCOMPARE(rowIds(page), (QStringList{u"m1"_s, u"g1"_s, u"m2"_s, u"m3"_s}));
        tapSpend();
        QCOMPARE(rowIds(page), (QStringList{u"m3"_s, u"g1"_s, u"m2"_s, u"m1"_s}));
        tapSpend();
        QCOMPARE(rowIds(page), given);

        QCOMPARE(tableOf(page)->headerCells().size(), 8);
        QVERIFY(showsText(page, u"\u2014"_s));
        bool lockedShown = false;
        for (auto* chip : tableOf(page)->findChildren<ElegantToneChip*>()) {
            lockedShown = lockedShown || chip->label() == u"Locked";
        }
        QVERIFY(lockedShown);
        // The locked google campaign is active, but its status never shows: "Running" appears
        // only once, for m1.
        int running = 0;
        for (auto* chip : tableOf(page)->findChildren<ElegantToneChip*>(u"adsStatusChip"_s)) {
            running += chip->label() == u"Running" ? 1 : 0;
        }
        QCOMPARE(running, 1);
        QVERIFY(tableOf(page)->findChild<RejectionIndicator*>());

        page->controller().togglePlatform(AdsPlatform::google);
        QTRY_COMPARE(rowIds(page), QStringList{u"g1"_s});
        QVERIFY(showsText(page, u"Google campaigns"_s));
        QCOMPARE(page->snapshotView()->inputs().itemCount(), 4);
        QVERIFY(page->snapshotView()->inputs().summary.startsWith(u"4 campaigns \u00B7 spend "_s));
        // Made only when asked, the snapshot holds every campaign as it did when serialised at
        // each change: the filter leaves it as it is.
        const ContextualListView::Inputs eager = ContextualListView::inputsFor<AdCampaignMetrics>(
            u"ads.list"_s, u"ads.list"_s, u"Ad campaigns"_s, u"campaigns"_s,
            page->controller().allCampaigns(), AdsRules::snapshotItem, AdsRules::snapshotSummary,
            AdsRules::emptySnapshotSummary());
        QCOMPARE(eager.items.size(), 4);
        const std::optional<ScreenSnapshot> made = page->snapshotView()->buildSnapshot();
        QVERIFY(made);
        QCOMPARE(made->source(), u"ads.list"_s);
        QCOMPARE(made->modules().size(), 1);
        QCOMPARE(made->modules().first().itemCount(), 4);
        QCOMPARE(made->modules().first().summary(), std::optional<QString>(eager.summary));
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const JsonObject& item : eager.items) {
            list.push_back(item.json());
        }
        QCOMPARE(QString::fromStdString(made->modules().first().envelope().json().dump()),
                 QString::fromStdString(nlohmann::ordered_json{{"campaigns", list}}.dump()));
    }

    // In a narrow window the table cuts what does not fit: a status chip stays on one line
    // inside its cell (cut with an ellipsis, not clipped), and the campaign name, the chip and
    // the column titles show their whole text on hover.
    void cutCellsShowTheirWholeTextOnHover()
    {
        using namespace AdsPagesTest;
        auto* page = adsPage();
        m_host.reset(openOverlayWindow(page, QSize(900, 1000)));
        QTRY_VERIFY(tableOf(page));
        QTRY_VERIFY(tableOf(page)->width() < 720);
        QCoreApplication::processEvents();
        const auto chips = tableOf(page)->findChildren<ElegantToneChip*>(u"adsStatusChip"_s);
        QVERIFY(!chips.isEmpty());
        bool someCut = false;
        for (ElegantToneChip* chip : chips) {
            StyledTextLabel* label = chip->labelWidget();
            QCOMPARE(chip->toolTip(), chip->label());
            QWidget* cell = chip->parentWidget();
            QVERIFY2(chip->geometry().right() <= cell->rect().right(), qPrintable(chip->label()));
            QVERIFY2(label->height() <= std::ceil(label->lineHeight()) + 1,
                     qPrintable(chip->label()));
            someCut = someCut || label->width() < label->sizeHint().width();
        }
        QVERIFY(someCut);
        // The name and the account take the hover their tooltips need (labels otherwise let the
        // pointer through to the row).
        bool nameSeen = false;
        for (auto* label : tableOf(page)->findChildren<ClampedTextLabel*>()) {
            if (label->text() == u"\u2014") {
                continue;
            }
            QCOMPARE(label->toolTip(), label->text());
            QVERIFY2(!label->testAttribute(Qt::WA_TransparentForMouseEvents),
                     qPrintable(label->text()));
            nameSeen = nameSeen || label->text() == u"Campaign m1";
        }
        QVERIFY(nameSeen);
        for (auto* cell : tableOf(page)->headerCells()) {
            QCOMPARE(cell->toolTip(), cell->label());
        }
    }

    // A figure of the detail page is never cut: its tile grows past 140 to hold it.
    void detailFiguresAreWhole()
    {
        using namespace AdsPagesTest;
        AdCampaignMetrics campaign = record(u"meta"_s);
        campaign.metrics.spend = 910.2;
        campaign.metrics.cpm = 23.83;
        auto* page = show(detail(u"meta"_s, u"m1"_s, campaign));
        QCOMPARE(page->states()->phase(), PageStates::Phase::content);
        const auto tiles = page->findChildren<ElegantStatTile*>(u"adDetailStat"_s);
        QVERIFY(!tiles.isEmpty());
        bool spendShown = false;
        for (ElegantStatTile* tile : tiles) {
            StyledTextLabel* value = tile->valueLabel();
            QVERIFY(tile->width() >= 140);
            QVERIFY2(value->width() >= value->sizeHint().width(), qPrintable(value->text()));
            spendShown = spendShown || value->text() == u"$910.20";
        }
        QVERIFY(spendShown);
    }

    // The platform filter's card spans exactly the campaigns table under it.
    void filterCardLinesUpWithTheTable()
    {
        using namespace AdsPagesTest;
        auto* page = show(adsPage());
        QTRY_VERIFY(tableOf(page));
        QApplication::processEvents();
        auto* filter = page->findChild<ElegantListControls*>(u"adsFilter"_s);
        QVERIFY(filter);
        QTRY_VERIFY(filter->card() && filter->card()->isVisible());
        const QWidget* card = filter->card();
        const QWidget* table = tableOf(page);
        const int cardLeft = card->mapTo(page, QPoint(0, 0)).x();
        const int tableLeft = table->mapTo(page, QPoint(0, 0)).x();
        QCOMPARE(cardLeft, tableLeft);
        QCOMPARE(cardLeft + card->width(), tableLeft + table->width());
    }

    // The platform menu stays open while several platforms are picked: each pick filters the
    // table at once and the menu shows both picks until it is dismissed.
    void platformMenuStaysOpenForSeveralPicks()
    {
        using namespace AdsPagesTest;
        auto* page = show(adsPage());
        QTRY_VERIFY(tableOf(page));
        auto* filter = page->findChild<ElegantListControls*>(u"adsFilter"_s);
        QVERIFY(filter && !filter->filterPills().isEmpty());
        ElegantDropdownButton* pill = filter->filterPills().first();
        QTest::mouseClick(pill, Qt::LeftButton);
        QPointer<ElegantPopupMenu> menu;
        QTRY_VERIFY((menu = m_host->findChild<ElegantPopupMenu*>()));
        const auto rowOf = [&menu](AdsPlatform platform) {
            for (int i = 0; i < menu->items().size(); ++i) {
                if (menu->items().at(i).value.toInt() == int(platform)) {
                    return i;
                }
            }
            return -1;
        };
        const int google = rowOf(AdsPlatform::google);
        const int meta = rowOf(AdsPlatform::meta);
        QVERIFY(google >= 0 && meta >= 0);

        QTest::mouseClick(menu->rowWidget(google), Qt::LeftButton);
        QTRY_COMPARE(rowIds(page), QStringList{u"g1"_s});
        QTest::qWait(50);
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(m_host->findChild<ElegantPopupMenu*>(), menu.data());
        QCOMPARE(filter->filterPills().first(), pill);
        QCOMPARE(pill->label(), AdsRules::platformLabel(AdsPlatform::google));

        QTest::mouseClick(menu->rowWidget(meta), Qt::LeftButton);
        QTRY_COMPARE(rowIds(page), (QStringList{u"g1"_s, u"m1"_s, u"m2"_s, u"m3"_s}));
        QVERIFY(menu && menu->isVisible());
        QVERIFY(menu->isRowSelected(google) && menu->isRowSelected(meta));
        QCOMPARE(page->controller().selectedPlatforms(),
                 (QList<AdsPlatform>{AdsPlatform::google, AdsPlatform::meta}));
        QCOMPARE(pill->label(), u"2 platforms"_s);
        QVERIFY(showsText(page, u"Meta is your biggest spend at $1.2K."_s));

        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!m_host->findChild<ElegantPopupMenu*>());
    }

    void withoutManagementNoMenu()
    {
        using namespace AdsPagesTest;
        auto* page = show(adsPage(false));
        QTRY_VERIFY(tableOf(page));
        QCOMPARE(tableOf(page)->headerCells().size(), 7);
        QVERIFY(!page->findChild<QWidget*>(u"adsKebab"_s));
    }

    // Every platform failing: the error banner and neither empty text.
    void failedLoadShowsTheError()
    {
        using namespace AdsPagesTest;
        m_fixture.fake().on("POST", kStats, FakeService::Reply::empty(500));
        auto* page = show(adsPage());
        QTRY_VERIFY(page->findChild<QWidget*>(u"adsErrorBanner"_s));
        QVERIFY(showsText(page, u"Could not load your ads right now"_s));
        QVERIFY(!page->findChild<QWidget*>(u"adsEmptyCampaigns"_s));
    }

    // The menu of a locked campaign offers only the editor; a dismissed delete sends nothing.
    void rowMenu()
    {
        using namespace AdsPagesTest;
        auto* page = show(adsPage());
        QTRY_VERIFY(tableOf(page));
        AdCampaignMetrics locked = record(u"google"_s);
        locked.accountLocked = true;
        auto* anchor = page->findChild<QWidget*>(u"adsKebab"_s);
        QVERIFY(anchor);
        page->openMenu(anchor, locked);
        ElegantPopupMenu* menu = nullptr;
        QTRY_VERIFY((menu = m_host->findChild<ElegantPopupMenu*>()));
        QStringList enabled;
        for (const auto& item : menu->items()) {
            if (item.enabled) {
                enabled.append(item.label);
            }
        }
        QCOMPARE(enabled, QStringList{u"Edit in Ads Manager"_s});
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!m_host->findChild<ElegantPopupMenu*>());

        page->runAction(record(u"meta"_s), u"delete"_s);
        ElegantDialogSurface* confirm = nullptr;
        QTRY_VERIFY((confirm = m_host->findChild<ElegantDialogSurface*>()));
        QVERIFY(showsText(confirm, u"I'll archive \"Spring sale\" on meta. The platforms don't "
                                   u"allow hard deletion, so the campaign stays in their records "
                                   u"\u2014 but it stops running and falls out of your list."_s));
        ElegantDialogSurface::popWith(confirm->findChild<QWidget*>(u"dialogCancel"_s));
        QTRY_VERIFY(!m_host->findChild<ElegantDialogSurface*>());
        QTest::qWait(50);
        QCOMPARE(m_fixture.fake().count("DELETE", u"/ads-management/campaigns/cmp-1"_s), 0);

        QStringList opened;
        m_openedExternal = &opened;
        page->runAction(record(u"linkedin"_s), u"edit"_s);
        QCOMPARE(opened, QStringList{u"https://l.test/campaignmanager/accounts/act-1/campaigns/"
                                     u"cmp-1/edit"_s});
        m_openedExternal = nullptr;
    }

    // The amount field keeps digits and "." only; a bad amount stays in the dialog and sends
    // nothing; a good one closes it after the change.
    void budgetDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::newRow("dotted") << u"1.2.3"_s << u"Enter an amount greater than zero."_s;
        QTest::newRow("zero") << u"0"_s << u"Enter an amount greater than zero."_s;
        QTest::newRow("good") << u"25x00"_s << QString();
    }
    void budgetDialog()
    {
        using namespace AdsPagesTest;
        QFETCH(QString, typed);
        QFETCH(QString, error);
        m_fixture.fake().on("PUT", u"/ads-management/campaigns/cmp-1"_s,
                            FakeService::Reply::json({{"success", true}}));
        std::optional<AdsNotice> finished;
        auto* dialog = new BudgetDialog(record(u"google"_s, u"eur"_s), AdsChanges(*m_ads),
                                        [&finished](const AdsNotice& n) { finished = n; });
        show(dialog);
        auto* edit = dialog->amountField()->findChild<QLineEdit*>();
        QVERIFY(edit);
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        QCOMPARE(dialog->amountField()->text(), AdsRules::amountCharacters(typed));
        dialog->save();
        if (!error.isEmpty()) {
            QCOMPARE(dialog->errorText(), error);
            QTest::qWait(50);
            QVERIFY(!finished);
            QCOMPARE(m_fixture.fake().count("PUT", u"/ads-management/campaigns/cmp-1"_s), 0);
            return;
        }
        QTRY_VERIFY(finished.has_value());
        QCOMPARE(finished->text, u"Bumped to \u20AC2.5K/day on Google."_s);
    }

    // The cadence toggle changes with the quick timing; a tap on "Lifetime cap" ends with the
    // thumb painted under it, at once with less motion.
    void budgetCadenceToggle_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("motion") << false;
        QTest::newRow("less motion") << true;
    }
    void budgetCadenceToggle()
    {
        using namespace AdsPagesTest;
        QFETCH(bool, reduced);
        const struct Reset {
            ~Reset() { ReducedMotion::instance().setReducedForTesting(std::nullopt); }
        } reset;
        auto* dialog = new BudgetDialog(record(u"google"_s, u"eur"_s), AdsChanges(*m_ads), {});
        show(dialog);
        auto* toggle = dialog->findChild<ElegantSegmentedControl*>(u"budgetCadence"_s);
        QVERIFY(toggle);
        QVERIFY(toggle->timing() == ElegantSegmentedTiming::quick());
        QTRY_VERIFY(toggle->isVisible());
        const auto thumbUnder = [toggle](int index) {
            const QColor backdrop(0x80, 0x80, 0x80);
            const QImage image = PaintedInk::painted(toggle, backdrop);
            const QRectF segment = toggle->segmentRect(index);
            const QColor pixel(image.pixel(int(segment.left()) + 6, int(segment.center().y())));
            const QColor card = AppTheme::bgCard(toggle);
            return std::abs(pixel.red() - card.red()) < 6 &&
                   std::abs(pixel.green() - card.green()) < 6 &&
                   std::abs(pixel.blue() - card.blue()) < 6;
        };
        QVERIFY(thumbUnder(0));
        ReducedMotion::instance().setReducedForTesting(reduced);
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->segmentRect(1).center().toPoint());
        QCOMPARE(dialog->cadence(), u"LIFETIME"_s);
        QCOMPARE(toggle->isMoving(), !reduced);
        QCOMPARE(thumbUnder(1), reduced);
        finishAnimations(toggle);
        QVERIFY(!toggle->isMoving());
        QVERIFY(thumbUnder(1));
        QVERIFY(!thumbUnder(0));
    }

    // Windows: the second window's equal times are named; the LinkedIn dialog only explains.
    void daypartingDialog()
    {
        using namespace AdsPagesTest;
        std::optional<AdsNotice> finished;
        auto* dialog = new DaypartingDialog(record(u"meta"_s), AdsChanges(*m_ads),
                                            [&finished](const AdsNotice& n) { finished = n; });
        show(dialog);
        dialog->addWindow();
        dialog->setStart(1, 17 * 60);
        dialog->setEnd(1, 17 * 60);
        dialog->save();
        QCOMPARE(dialog->errorText(), u"Window 2: end time must be after the start time."_s);
        QTRY_VERIFY(showsText(dialog, u"Window 2: end time must be after the start time."_s));
        QVERIFY(!finished);
        for (int i = 0; i < 6; ++i) {
            dialog->addWindow();
        }
        QCOMPARE(dialog->windows().size(), 8);
        QTRY_VERIFY(!dialog->findChild<QWidget*>(u"daypartingAdd"_s) ||
                    !dialog->findChild<QWidget*>(u"daypartingAdd"_s)->isVisibleTo(dialog));

        auto* linkedIn = new DaypartingDialog(record(u"linkedin"_s), AdsChanges(*m_ads), {});
        show(linkedIn);
        QTRY_VERIFY(!linkedIn->findChild<QWidget*>(u"daypartingSave"_s));
        QVERIFY(!linkedIn->findChild<QWidget*>(u"daypartingWindow"_s));
    }

    void scheduleDialog()
    {
        using namespace AdsPagesTest;
        auto* dialog = new ScheduleDialog(record(u"meta"_s), AdsChanges(*m_ads), {});
        show(dialog);
        dialog->save();
        QCOMPARE(dialog->errorText(), u"Pick a start, an end, or both."_s);
        dialog->pickEnd(QDate(2031, 4, 9));
        QCOMPARE(dialog->errorText(), QString());
        dialog->pickStart(QDate(2031, 5, 1));
        QVERIFY(!dialog->end());
    }

    // From the table the record shows before any load; by path "Loading…", then the body.
    void detailPage()
    {
        using namespace AdsPagesTest;
        auto* handed = show(detail(u"meta"_s, u"m1"_s, record(u"meta"_s)));
        QCOMPARE(handed->states()->phase(), PageStates::Phase::content);
        QVERIFY(showsText(handed, u"Reached 12.4K people on Meta, drew 310 clicks (2.50% CTR) and "
                                  u"cost $84.20."_s));
        QCOMPARE(handed->title(), u"Spring sale"_s);

        auto* byPath = show(detail(u"meta"_s, u"m1"_s, std::nullopt));
        QCOMPARE(byPath->title(), u"Loading\u2026"_s);
        QCOMPARE(byPath->states()->phase(), PageStates::Phase::loading);
        QTRY_COMPARE(byPath->states()->phase(), PageStates::Phase::content);
        QCOMPARE(byPath->title(), u"Campaign m1"_s);
        QVERIFY(byPath->findChild<AdsSparkline*>());
        QCOMPARE(byPath->findChild<AdsSparkline*>()->points().size(), 8);
    }

    // New daily figures move the chart the page already shows: the same widget, first drawing
    // the old curve, then ending on the new one; with less motion it lands there at once.
    void chartMovesToNewFigures_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("motion") << false;
        QTest::newRow("less motion") << true;
    }
    void chartMovesToNewFigures()
    {
        using namespace AdsPagesTest;
        QFETCH(bool, reduced);
        ReducedMotion::instance().setReducedForTesting(reduced);
        auto* page = show(detail(u"meta"_s, u"m1"_s, std::nullopt));
        QTRY_VERIFY(shownChart(page));
        QPointer<AdsSparkline> chart = shownChart(page);
        QTRY_COMPARE(chart->points().size(), 8);
        finishAnimations(page);
        const Series before = chart->points();

        m_fixture.fake().on("POST", kDaily, [](const FakeService::RecordedRequest&) {
            ordered_json rows = ordered_json::array();
            const int values[] = {900, 100, 50, 1200, 80, 60, 1500, 40, 700, 30};
            for (int i = 0; i < 10; ++i) {
                rows.push_back({{"date", QDate(2025, 3, 1 + i).toString(Qt::ISODate).toStdString()},
                                {"impressions", values[i]}});
            }
            return FakeService::Reply::json(
                {{"success", true},
                 {"data", ordered_json::array({{{"adAccountId", "a"}, {"daily", rows}}})}});
        });
        AsyncErrors::detach(m_ads->load(true));
        QTRY_VERIFY(chart && chart->points().size() == 10);
        QTRY_VERIFY(!m_ads->isLoading());
        QVERIFY(chart);
        QCOMPARE(shownChart(page), chart.data());
        if (!reduced) {
            finishAnimations(page);
        }
        QVERIFY(chart->points() != before);
        QCOMPARE(PaintedInk::painted(chart), paintedAs(chart, chart->points()));
        QVERIFY(PaintedInk::painted(chart) != paintedAs(chart, before));
    }

    // The first frame after a change is the old curve (scale and labels included); the last is
    // the new one. Reduced motion shows the new one at once.
    void chartChangeStartsFromTheOldCurve_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("motion") << false;
        QTest::newRow("less motion") << true;
    }
    void chartChangeStartsFromTheOldCurve()
    {
        using namespace AdsPagesTest;
        QFETCH(bool, reduced);
        ReducedMotion::instance().setReducedForTesting(reduced);
        const Series before = days({300, 420, 380, 610, 540, 700, 650, 820});
        const Series after = days({2000, 100, 1500, 90, 3000, 40, 60, 2500});
        QWidget root;
        auto* chart = new AdsSparkline(before, &root);
        chart->resize(420, 180);
        const QImage old = PaintedInk::painted(chart);
        chart->setPoints(after);
        auto* change = chart->findChild<QVariantAnimation*>(u"adsSparklineChange"_s);
        QVERIFY(change);
        if (reduced) {
            QCOMPARE(change->state(), QAbstractAnimation::Stopped);
        } else {
            QCOMPARE(change->state(), QAbstractAnimation::Running);
            QCOMPARE(PaintedInk::painted(chart), old);
            finishAnimations(&root);
        }
        QCOMPARE(PaintedInk::painted(chart), paintedAs(chart, after));
        QVERIFY(PaintedInk::painted(chart) != old);
        // And back: a second change ends on its figures as well.
        chart->setPoints(before);
        finishAnimations(&root);
        QCOMPARE(PaintedInk::painted(chart), old);
    }

    // A single day is drawn as a dot in the accent (a line through one point draws nothing).
    void loneDayIsADot()
    {
        using namespace AdsPagesTest;
        QWidget root;
        auto* chart = new AdsSparkline(days({500}), &root);
        chart->resize(420, 180);
        const QImage image = PaintedInk::painted(chart);
        const QPoint centre(36 + (420 - 42) / 2, 6 + int((180 - 28) / 1.1 * 0.1));
        const QColor dot = image.pixelColor(centre);
        QVERIFY2(dot.red() > dot.blue() + 60, qPrintable(dot.name()));
    }

    // Hovering a day shows its date and count in a bubble painted on the chart (not the system
    // tooltip): white semi-bold 11-px text, each line centred, on the primary text colour at
    // 92 %, the text at most 120 px wide.
    void hoverTipIsPainted_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void hoverTipIsPainted()
    {
        using namespace AdsPagesTest;
        QFETCH(bool, dark);
        QWidget root;
        Gallery::applyLook(&root, dark, 1.0);
        auto* chart = new AdsSparkline(days({300, 420, 380, 610, 540, 700, 650, 820}), &root);
        chart->resize(420, 180);
        QVERIFY(chart->tipRect().isEmpty());
        const QPointF over(36 + (420 - 42) * 3.0 / 7.0, 90);
        QMouseEvent move(QEvent::MouseMove, over, chart->mapToGlobal(over), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(chart, &move);
        QCOMPARE(chart->hoveredIndex(), 3);
        QVERIFY(!QToolTip::isVisible());
        const QRect box = chart->tipRect().toAlignedRect();
        QVERIFY(!box.isEmpty());

        const QColor ground = Qt::white;
        const QImage image = PaintedInk::painted(chart, ground);
        QColor expected = AppTheme::txtPrimary(chart);
        const auto blend = [&](int a, int b) { return int(std::lround(0.92 * a + 0.08 * b)); };
        expected =
            QColor(blend(expected.red(), ground.red()), blend(expected.green(), ground.green()),
                   blend(expected.blue(), ground.blue()));
        const QColor fill = image.pixelColor(box.left() + 3, box.top() + 3);
        QVERIFY2(std::abs(fill.red() - expected.red()) <= 3 &&
                     std::abs(fill.green() - expected.green()) <= 3 &&
                     std::abs(fill.blue() - expected.blue()) <= 3,
                 qPrintable(fill.name() + u" vs "_s + expected.name()));

        // The text's ink inside the bubble (clear of its rounded corners), line by line: white
        // in the light theme, the page's ground on the light bubble of the dark one.
        const QColor textInk = chart->tipTextColor();
        QCOMPARE(textInk, dark ? AppTheme::tokens(chart).bg : QColor(Qt::white));
        QList<QRect> lines;
        QRect line;
        for (int y = box.top() + 3; y <= box.bottom() - 3; ++y) {
            QRect row;
            for (int x = box.left() + 3; x <= box.right() - 3; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - textInk.red()) <= 5 &&
                    std::abs(c.green() - textInk.green()) <= 5 &&
                    std::abs(c.blue() - textInk.blue()) <= 5) {
                    row |= QRect(x, y, 1, 1);
                }
            }
            if (!row.isEmpty()) {
                line |= row;
            } else if (!line.isEmpty()) {
                lines.append(line);
                line = {};
            }
        }
        if (!line.isEmpty()) {
            lines.append(line);
        }
        QCOMPARE(lines.size(), 2);
        for (const QRect& ink : lines) {
            QVERIFY(ink.width() <= AdsSparkline::kTipTextWidth);
            const int leftGap = ink.left() - box.left();
            const int rightGap = box.right() - ink.right();
            QVERIFY2(std::abs(leftGap - rightGap) <= 2,
                     qPrintable(QString::number(leftGap) + u" / "_s + QString::number(rightGap)));
        }
        // The date line as an 11-px semi-bold face sets it.
        QFont face = TextStyles::caption.withSize(11).withWeight(600).font();
        const QRectF tight = QFontMetricsF(face).tightBoundingRect(u"2025-03-04"_s);
        QVERIFY2(std::abs(lines[0].width() - tight.width()) <= 2,
                 qPrintable(QString::number(lines[0].width()) + u" vs "_s +
                            QString::number(tight.width())));

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(chart, &leave);
        QVERIFY(chart->tipRect().isEmpty());
    }

    void detailAfterAFailedLoad()
    {
        using namespace AdsPagesTest;
        m_fixture.fake().on("POST", kStats, FakeService::Reply::empty(500));
        auto* page = show(detail(u"meta"_s, u"m1"_s, std::nullopt));
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::error);
        QCOMPARE(page->states()->errorMessage(), u"Could not load your ads right now"_s);
        m_fixture.fake().on("POST", kStats, statsHandler());
        page->controller().retry();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
    }

    void gallery_data() { Gallery::addLookRows(); }
    void gallery()
    {
        using namespace AdsPagesTest;
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough for these pages");
        }
        FakeService& fake = m_fixture.fake();
        fake.on(
            "GET", u"/ads-management/adsets"_s,
            FakeService::Reply::json(
                {{"success", true},
                 {"data",
                  {{{"adAccountId", "a"},
                    {"adSets",
                     {{{"id", "s1"},
                       {"name", "Women 25-40, Chennai"},
                       {"status", "ACTIVE"},
                       {"dailyBudget", 1500},
                       {"optimizationGoal", "LINK_CLICKS"},
                       {"metrics", {{"impressions", 6400}, {"spend", 52.5}, {"ctr", 2.8}}}},
                      {{"id", "s2"},
                       {"name", "Lookalike 1%"},
                       {"status", "PAUSED"},
                       {"lifetimeBudget", 900},
                       {"rejection", {{"platformReason", "P"}, {"plainEnglish", "Too much text"}}},
                       {"metrics", {{"impressions", 1200}, {"spend", 0}, {"ctr", 0.4}}}}}}},
                   {{"displayName", "Second account"}, {"error", "token expired"}}}}}));
        fake.on("GET", u"/ads-management/ads"_s,
                FakeService::Reply::json(
                    {{"success", true},
                     {"data",
                      {{{"ads",
                         {{{"id", "ad1"},
                           {"name", "Carousel \u2014 summer"},
                           {"status", "ACTIVE"},
                           {"creativeType", "CAROUSEL"},
                           {"metrics",
                            {{"impressions", 3000}, {"clicks", 90}, {"spend", 30}, {"ctr", 3}}}},
                          {{"id", "ad2"}, {"name", ""}, {"status", "IN_REVIEW"}}}}}}}}));
        ThemeProvider theme;
        theme.setThemeMode(dark ? ThemeMode::dark : ThemeMode::light);
        const QString tag = Gallery::tag(dark, zoom);
        const auto failing = [this] {
            m_fixture.fake().on("POST", kStats, FakeService::Reply::empty(500));
            m_ads = std::make_unique<AdsViewModel>();
        };
        const auto fresh = [this] {
            m_fixture.fake().on("POST", kStats, statsHandler());
            m_ads = std::make_unique<AdsViewModel>();
        };
        const QList<std::pair<QString, std::function<QWidget*()>>> pages{
            {u"ads_overview"_s,
             [&] {
                 fresh();
                 return adsPage();
             }},
            {u"ads_overview_google"_s,
             [&] {
                 auto* page = adsPage();
                 page->controller().togglePlatform(AdsPlatform::google);
                 return page;
             }},
            {u"ads_overview_error"_s,
             [&] {
                 failing();
                 return adsPage();
             }},
            {u"ads_detail"_s,
             [&] {
                 fresh();
                 AsyncErrors::detach(m_ads->load());
                 auto* page = detail(u"meta"_s, u"cmp-1"_s, record(u"meta"_s));
                 page->controller().toggleAdSet(u"s1"_s);
                 return page;
             }},
            {u"ads_detail_chart_tip"_s,
             [&] {
                 auto* frame = new QWidget;
                 auto* layout = new QVBoxLayout(frame);
                 layout->setContentsMargins(24, 24, 24, 24);
                 auto* chart =
                     new AdsSparkline(days({300, 420, 380, 610, 540, 700, 650, 820}), nullptr);
                 layout->addWidget(new ElegantCard(chart));
                 layout->addStretch(1);
                 // Once laid out: the pointer over the fourth day.
                 QTimer::singleShot(100, chart, [chart] {
                     const QPointF at(36 + (chart->width() - 42) * 3.0 / 7.0, 90);
                     QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton,
                                      Qt::NoButton, Qt::NoModifier);
                     QCoreApplication::sendEvent(chart, &move);
                 });
                 return frame;
             }},
            {u"ads_detail_not_found"_s,
             [&] { return detail(u"google"_s, u"nope"_s, std::nullopt); }},
            {u"ads_budget_dialog"_s,
             [&] {
                 return dialogFrame(
                     new BudgetDialog(record(u"google"_s, u"eur"_s), AdsChanges(*m_ads), {}));
             }},
            {u"ads_schedule_dialog"_s,
             [&] {
                 auto* dialog = new ScheduleDialog(record(u"meta"_s), AdsChanges(*m_ads), {});
                 dialog->pickStart(QDate(2031, 4, 1));
                 return dialogFrame(dialog);
             }},
            {u"ads_dayparting_dialog"_s,
             [&] {
                 auto* dialog = new DaypartingDialog(record(u"meta"_s), AdsChanges(*m_ads), {});
                 dialog->addWindow();
                 dialog->setEnd(1, 10 * 60);
                 dialog->save();
                 return dialogFrame(dialog);
             }},
            {u"ads_dayparting_linkedin"_s,
             [&] {
                 return dialogFrame(
                     new DaypartingDialog(record(u"linkedin"_s), AdsChanges(*m_ads), {}));
             }},
            {u"campaigns_analytics"_s, [] { return new CampaignsAnalyticsPage; }},
        };
        for (const auto& [name, make] : pages) {
            Gallery::Backdrop root;
            Gallery::applyLook(&root, dark, zoom);
            auto* layout = new QVBoxLayout(&root);
            layout->setContentsMargins(0, 0, 0, 0);
            QWidget* page = make();
            layout->addWidget(page);
            root.resize(kPage);
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            QTest::qWait(300);
            QTRY_VERIFY_WITH_TIMEOUT(!m_ads->isLoading(), 3000);
            QTest::qWait(200);
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, name + QLatin1Char('_') + tag, kPage).isEmpty());
        }
    }

private:
    static constexpr QSize kPage{1200, 1000};

    template <class Page> Page* show(Page* page)
    {
        m_host.reset(openOverlayWindow(page, QSize(1200, 1000)));
        return page;
    }
    AdsPage* adsPage(bool canManage = true)
    {
        AdsPage::Environment environment;
        environment.controller =
            std::make_unique<AdsPageController>(*m_ads, [canManage] { return canManage; });
        environment.openExternal = [this](const QUrl& url) {
            if (m_openedExternal) {
                m_openedExternal->append(url.toString());
            }
            return true;
        };
        environment.editorHosts = {u"https://m.test"_s, u"https://g.test"_s, u"https://l.test"_s};
        return new AdsPage(std::move(environment));
    }
    AdDetailPage* detail(const QString& platform, const QString& id,
                         std::optional<AdCampaignMetrics> handed)
    {
        AdDetailPage::Environment environment;
        environment.controller =
            std::make_unique<AdDetailController>(m_ads.get(), platform, id, std::move(handed));
        return new AdDetailPage(std::move(environment));
    }
    // A dialog's content on its card, centred as the dialog surface shows it.
    static QWidget* dialogFrame(QWidget* content)
    {
        auto* frame = new QWidget;
        auto* layout = new QVBoxLayout(frame);
        auto* surface = new ElegantDialogSurface(content, 520);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(surface);
        return frame;
    }

    DioTestSupport::Fixture m_fixture;
    std::unique_ptr<OverlayHost> m_host;
    std::unique_ptr<AdsViewModel> m_ads;
    QStringList* m_openedExternal = nullptr;
};

KELD_TEST(TestAdsPages);
#include "tst_ads_pages.moc"
