#include "support/test_registry.h"
#include "support/pooled_threads.h"
#include "animation_clock.h"

#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_stat_tile.h"
#include "theme/ui/elegant/surfaces/elegant_stats_row.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/shadow_underlay.h"
#include "theme/ui/styled_text_label.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

Q_DECLARE_METATYPE(BoxShadow)

namespace {
// A themed page that counts the presses that reach it.
class CardsPage final : public QWidget {
public:
    explicit CardsPage(bool dark)
    {
        AppTheme::setScopeTheme(this, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        resize(600, 400);
    }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

QColor rgba(QRgb value)
{
    return QColor::fromRgba(value);
}
} // namespace

class TestCards final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase()
    {
        m_animations.take();
        AppFonts::ensureLoaded();
    }
    void cleanupTestCase() { m_animations.release(); }

    void cardBoxFollowsAccentElevationAndTheme_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<int>("elevation");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<double>("borderWidth");
        QTest::addColumn<QList<BoxShadow>>("shadows");

        const QList<BoxShadow> standard{{rgba(0x0D000000), {0, 1}, 6, 0}};
        QTest::newRow("flat without accent is a plain filled box")
            << false << QColor() << int(ElegantElevation::flat) << rgba(0xFFFAF7F0) << QColor()
            << 0.0 << QList<BoxShadow>{};
        QTest::newRow("lifted casts black 9 % at 0,3 blur 14")
            << false << QColor() << int(ElegantElevation::lifted) << rgba(0xFFFAF7F0) << QColor()
            << 0.0 << QList<BoxShadow>{{rgba(0x17000000), {0, 3}, 14, 0}};
        QTest::newRow("translucent accent border is redrawn at 0.28")
            << false << rgba(0x330078D4) << int(ElegantElevation::standard) << rgba(0xFFFAF7F0)
            << rgba(0x470078D4) << 1.0 << standard;
        QTest::newRow("dark fill with the same black shadow")
            << true << QColor() << int(ElegantElevation::standard) << rgba(0xFF2B2720) << QColor()
            << 0.0 << standard;
    }

    void cardBoxFollowsAccentElevationAndTheme()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, accent);
        QFETCH(int, elevation);
        CardsPage page(dark);
        auto* card = new ElegantCard(nullptr, &page);
        if (accent.isValid()) {
            card->setAccent(accent);
        }
        card->setElevation(ElegantElevation(elevation));
        const BoxDecoration d = card->decoration();
        QTEST(d.fill, "fill");
        QFETCH(QColor, border);
        QFETCH(double, borderWidth);
        QCOMPARE(d.borderWidth, borderWidth);
        if (border.isValid()) {
            QCOMPARE(d.borderColor.rgba(), border.rgba());
        }
        QCOMPARE(d.radius, CornerRadii::all(6));
        QFETCH(QList<BoxShadow>, shadows);
        QCOMPARE(d.shadows.size(), shadows.size());
        for (qsizetype i = 0; i < shadows.size(); ++i) {
            QCOMPARE(d.shadows[i].color.rgba(), shadows[i].color.rgba());
            QCOMPARE(d.shadows[i].offset, shadows[i].offset);
            QCOMPARE(d.shadows[i].blur, shadows[i].blur);
        }
    }

    void shadowIsPaintedOutsideTheCardAndFollowsIt()
    {
        CardsPage page(false);
        auto* card = new ElegantCard(nullptr, &page);
        card->setGeometry(40, 40, 200, 100);
        page.show();
        auto* underlay = page.findChild<ShadowUnderlay*>();
        QVERIFY(underlay);
        QVERIFY(underlay->isVisible());
        QVERIFY(underlay->geometry().contains(card->geometry()));
        QVERIFY(underlay->geometry() != card->geometry());
        const QMargins around(underlay->geometry().left() - card->geometry().left(),
                              underlay->geometry().top() - card->geometry().top(),
                              card->geometry().right() - underlay->geometry().right(),
                              card->geometry().bottom() - underlay->geometry().bottom());
        card->move(100, 120);
        QCOMPARE(underlay->geometry(), card->geometry() + (-around));
        card->setGeometry(20, 30, 320, 180);
        QCOMPARE(underlay->geometry(), card->geometry() + (-around));
        card->resize(150, 60);
        QCOMPARE(underlay->geometry(), card->geometry() + (-around));
        card->hide();
        QVERIFY(!underlay->isVisible());
        card->show();
        card->setElevation(ElegantElevation::flat);
        QVERIFY(!underlay->isVisible());
        delete card;
        QTRY_VERIFY_WITH_TIMEOUT(!page.findChild<ShadowUnderlay*>(), 500);
    }

    // A card hidden before its page is first shown (a floating card that waits for its moment)
    // shows no shadow of its own when the page shows.
    void aCardHiddenBeforeThePageShowsCastsNoShadow()
    {
        CardsPage page(false);
        auto* card = new ElegantCard(nullptr, &page);
        card->hide();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* underlay = page.findChild<ShadowUnderlay*>();
        QVERIFY(underlay);
        QVERIFY(!underlay->isVisible());
        card->setGeometry(40, 40, 200, 100);
        card->show();
        QVERIFY(underlay->isVisible());
    }

    // A shown card's shadows are drawn ahead of the window's first frame, on a thread of the pool:
    // the frame finds their picture and hands nothing to the pool, and the shadow lies below the
    // card.
    void aShownCardsShadowsAreDrawnBeforeItsFirstFrame()
    {
        CardsPage page(false);
        // A window too small for the raster engine to hand its own fills to the pool.
        page.resize(260, 90);
        auto* card = new ElegantCard(nullptr, &page);
        // A size no other test gives a card, so that no picture of its shadows is kept yet.
        card->setGeometry(37, 14, 173, 41);
        QThreadPool* pool = QThreadPool::globalInstance();
        pool->waitForDone();
        page.show();
        pool->waitForDone();
        const QSet<QString> before = pooledThreads();
        const QImage frame = page.grab().toImage();
        QVERIFY2(before.contains(pooledThreads()), "the first frame drew the shadows' picture");
        const QPoint belowCard = card->geometry().bottomLeft() + QPoint(card->width() / 2, 3);
        const QColor open = frame.pixelColor(4, 4);
        QVERIFY2(frame.pixelColor(belowCard).lightness() < open.lightness(),
                 qPrintable(frame.pixelColor(belowCard).name()));
    }

    void styledCardPaintsItsRecord_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light casts the soft shadow") << false;
        QTest::newRow("dark casts none") << true;
    }

    // A card built from a style record paints the record's fill, its corners of 16 and, where the
    // record's shadow layers are visible, a shadow under the box; the padding is the record's.
    void styledCardPaintsItsRecord()
    {
        QFETCH(bool, dark);
        CardsPage page(dark);
        const QColor background = dark ? Qt::black : Qt::white;
        auto* card = new ElegantCard(CardStyles::clean, &page);
        card->setGeometry(40, 40, 200, 100);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(card->padding(), CardStyles::clean.padding);
        QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        page.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const KeldTokens& tokens = AppTheme::tokens(&page);
        QCOMPARE(image.pixelColor(140, 90).rgb(), tokens.bgCard.rgb());
        // Inside the corner of radius 16, outside the rounding: the page shows through.
        QCOMPARE(image.pixelColor(42, 42).rgb(), background.rgb());
        // Below the bottom edge, clear of the box.
        const bool shaded = image.pixelColor(140, 146).rgb() != background.rgb();
        QCOMPARE(shaded, !dark);
    }

    void untappableCardLetsPressesThrough()
    {
        CardsPage page(false);
        auto* card = new ElegantCard(nullptr, &page);
        card->setGeometry(10, 10, 200, 100);
        page.show();
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(page.presses, 1);
        QVERIFY(!card->isRippling());
        QCOMPARE(card->focusPolicy(), Qt::NoFocus);
    }

    void tappableCardTapsOnlyOnACompletedTap_data()
    {
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<int>("taps");
        QTest::newRow("release inside taps") << QPoint(60, 40) << 1;
        QTest::newRow("release outside cancels") << QPoint(400, 300) << 0;
    }

    void tappableCardTapsOnlyOnACompletedTap()
    {
        QFETCH(QPoint, releaseAt);
        CardsPage page(false);
        auto* card = new ElegantCard(nullptr, &page);
        card->setGeometry(10, 10, 200, 100);
        int taps = 0;
        card->setOnTap([&taps] { ++taps; });
        page.show();
        QTest::mousePress(card, Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(card->isRippling());
        QCOMPARE(page.presses, 0);
        QTest::mouseRelease(card, Qt::LeftButton, {}, releaseAt);
        QTEST(taps, "taps");
        QTRY_VERIFY_WITH_TIMEOUT(!card->isRippling(), 1000);
    }

    void tappableCardActivatesFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("space") << int(Qt::Key_Space);
    }

    void tappableCardActivatesFromTheKeyboard()
    {
        QFETCH(int, key);
        CardsPage page(false);
        auto* card = new ElegantCard(nullptr, &page);
        card->setAccessibleName(QStringLiteral("Open report"));
        QSignalSpy tapped(card, &ElegantCard::tapped);
        card->setOnTap([] {});
        QVERIFY(card->focusPolicy() & Qt::TabFocus);
        QTest::keyClick(card, Qt::Key(key));
        QCOMPARE(tapped.count(), 1);
    }

    // A surface makes its wash's fade on the first hover: a fade time set before then is the one
    // that hover runs with, so a fade of none shows and clears the full wash at once.
    void aFadeTimeSetBeforeTheFirstHoverHolds()
    {
        CardsPage page(false);
        auto* card = new ElegantCard(nullptr, &page);
        auto* twin = new ElegantCard(nullptr, &page);
        for (ElegantCard* one : {card, twin}) {
            one->setElevation(ElegantElevation::flat);
            one->setOnTap([] {});
        }
        card->setGeometry(10, 10, 200, 100);
        twin->setGeometry(10, 200, 200, 100);
        card->setHoverFadeMs(0);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        twin->setHoveredForTest(false);
        const QImage rest = twin->grab().toImage();
        twin->setHoveredForTest(true);
        const QImage hovered = twin->grab().toImage();
        QVERIFY(hovered != rest);
        // The pointer may rest over the card already: it leaves first.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(card, &leave);
        QCOMPARE(card->grab().toImage(), rest);
        const QPointF inside(50, 50);
        QEnterEvent enter(inside, inside, card->mapToGlobal(inside));
        QCoreApplication::sendEvent(card, &enter);
        QCOMPARE(card->grab().toImage(), hovered);
        QCoreApplication::sendEvent(card, &leave);
        QCOMPARE(card->grab().toImage(), rest);
    }

    void toneChipColours_data()
    {
        QTest::addColumn<int>("tone");
        QTest::addColumn<bool>("solid");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("label");
        QTest::newRow("warning soft is the accent at 12 %")
            << int(ElegantTone::warning) << false << rgba(0x1FD97548) << rgba(0xFFD97548);
        QTest::newRow("neutral soft looks like warning")
            << int(ElegantTone::neutral) << false << rgba(0x1FD97548) << rgba(0xFFD97548);
        QTest::newRow("solid critical has a white label")
            << int(ElegantTone::critical) << true << rgba(0xFFD9534F) << rgba(0xFFFFFFFF);
        QTest::newRow("solid info has a white label")
            << int(ElegantTone::info) << true << rgba(0xFF0078D4) << rgba(0xFFFFFFFF);
        QTest::newRow("success soft")
            << int(ElegantTone::success) << false << rgba(0x1F2D8B3D) << rgba(0xFF2D8B3D);
    }

    void toneChipColours()
    {
        QFETCH(int, tone);
        QFETCH(bool, solid);
        QFETCH(QColor, fill);
        QFETCH(QColor, label);
        ElegantToneChip chip(QStringLiteral("Needs review"), ElegantTone(tone), solid);
        QCOMPARE(chip.fillColor().rgba(), fill.rgba());
        QCOMPARE(chip.labelColor().rgba(), label.rgba());
        QCOMPARE(chip.label(), QStringLiteral("Needs review"));
    }

    void toneChipKeepsItsCaseAndWraps()
    {
        CardsPage page(false);
        auto* chip = new ElegantToneChip(QStringLiteral("awaiting the leader's approval today"),
                                         ElegantTone::info, false, &page);
        QCOMPARE(chip->label(), QStringLiteral("awaiting the leader's approval today"));
        const int oneLine = chip->heightForWidth(2000);
        QVERIFY(chip->heightForWidth(90) > oneLine);
        // 3 above and below the label's line box.
        QCOMPARE(oneLine, 6 + int(std::ceil(11 * 1.21)));
    }

    void reportCardPaintsItsRecord_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("accent");
        QTest::newRow("light, plain") << false << false;
        QTest::newRow("dark, plain") << true << false;
        QTest::newRow("light, with an accent bar") << false << true;
        QTest::newRow("dark, with an accent bar") << true << true;
    }

    // The report card: the card surface inside a neutral hairline, corners of 8, no shadow; its
    // body a row with 8 between its widgets; an accent bar 4 wide over the left edge that moves
    // the content right by as much.
    void reportCardPaintsItsRecord()
    {
        QFETCH(bool, dark);
        QFETCH(bool, accent);
        CardsPage page(dark);
        const QColor background = dark ? Qt::black : Qt::white;
        auto* card = new ElegantCard(CardStyles::reportRow, &page);
        const QColor bar(0x12, 0x80, 0xC0);
        if (accent) {
            card->setAccentBar([bar](const QWidget*) { return bar; });
        }
        auto* first = new QWidget;
        first->setFixedSize(30, 20);
        auto* second = new QWidget;
        second->setFixedSize(30, 20);
        card->bodyLayout()->addWidget(first);
        card->bodyLayout()->addWidget(second);
        card->bodyLayout()->addStretch(1);
        card->setGeometry(40, 40, 200, 100);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const int left = 16 + (accent ? 4 : 0);
        QCOMPARE(first->geometry().topLeft(), QPoint(left, 16 + (68 - 20) / 2));
        QCOMPARE(second->x(), left + 30 + 8);

        QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        page.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const KeldTokens& tokens = AppTheme::tokens(&page);
        QCOMPARE(image.pixelColor(200, 90).rgb(), tokens.bgCard.rgb());
        // The hairline along the bottom edge is neither the fill nor the page.
        const QRgb edge = image.pixelColor(140, 139).rgb();
        QVERIFY(edge != tokens.bgCard.rgb());
        QVERIFY(edge != background.rgb());
        // No shadow below the box; the corner of 8 lets the page show unless the bar (too narrow
        // for the whole rounding) covers it.
        QCOMPARE(image.pixelColor(140, 143).rgb(), background.rgb());
        QCOMPARE(image.pixelColor(41, 139).rgb() == background.rgb(), !accent);
        QCOMPARE(image.pixelColor(42, 90).rgb() == bar.rgb(), accent);
        QCOMPARE(image.pixelColor(45, 90).rgb(), tokens.bgCard.rgb());
    }

    void reportChipPaintsItsRecord_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("picked");
        QTest::newRow("light") << false << false;
        QTest::newRow("dark") << true << false;
        QTest::newRow("light, picked") << false << true;
        QTest::newRow("dark, picked") << true << true;
    }

    // The report chip: the secondary surface in a neutral hairline with default text, or picked,
    // the info colour adapted to the theme at 12 % in a hairline of it with a bold label of it;
    // corners of 16 and a single line of label size inside 12×6.
    void reportChipPaintsItsRecord()
    {
        QFETCH(bool, dark);
        QFETCH(bool, picked);
        CardsPage page(dark);
        const QColor background = dark ? Qt::black : Qt::white;
        auto* chip =
            new ElegantToneChip(QStringLiteral("Last thirty days of reports"),
                                picked ? ChipStyles::reportPicked : ChipStyles::report, &page);
        chip->move(40, 40);
        chip->resize(chip->sizeHint());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const KeldTokens& tokens = AppTheme::tokens(&page);
        const QColor info = AppTheme::accentAdapted(&page, tokens.statusInfo);
        const QColor text = picked ? info : tokens.txtPrimary;
        QCOMPARE(chip->labelColor().rgba(), text.rgba());
        // Bold when picked: wider than the plain chip of the same label.
        ElegantToneChip plain(chip->label(), ChipStyles::report);
        QCOMPARE(chip->sizeHint().width() > plain.sizeHint().width(), picked);
        QCOMPARE(chip->height(), 12 + int(std::ceil(14 * 1.4)));
        QCOMPARE(chip->labelWidget()->geometry().topLeft(), QPoint(12, 6));

        QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        page.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QImage expected(1, 1, QImage::Format_ARGB32_Premultiplied);
        expected.fill(background);
        {
            QPainter painter(&expected);
            painter.fillRect(expected.rect(),
                             picked ? AppTheme::withOpacity(info, 0.12) : tokens.bgSecondary);
        }
        // Left of the label, clear of the hairline.
        QCOMPARE(image.pixelColor(40 + 8, 40 + chip->height() / 2).rgb(),
                 expected.pixelColor(0, 0).rgb());
        // Inside the round end, outside the box: the page.
        QCOMPARE(image.pixelColor(41, 41).rgb(), background.rgb());
        // The hairline along the top edge is neither the fill nor the page.
        const QRgb edge = image.pixelColor(40 + chip->width() / 2, 40).rgb();
        QVERIFY(edge != background.rgb());
        QVERIFY(edge != expected.pixelColor(0, 0).rgb());
    }

    void reportChipIsAButtonWhenTappable_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("space") << int(Qt::Key_Space);
    }

    // With an onTap the chip is a button named by its label that Enter and Space press; without
    // one it is only a box and takes no focus.
    void reportChipIsAButtonWhenTappable()
    {
        QFETCH(int, key);
        CardsPage page(false);
        auto* inert = new ElegantToneChip(QStringLiteral("tag"), ChipStyles::reportPicked, &page);
        auto* chip = new ElegantToneChip(QStringLiteral("Overview"), ChipStyles::report, &page);
        int taps = 0;
        chip->setOnTap([&taps] { ++taps; });
        page.show();
        QCOMPARE(inert->focusPolicy(), Qt::NoFocus);
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(inert);
        QVERIFY(box);
        QVERIFY(box->role() != QAccessible::Button);
        QVERIFY(chip->focusPolicy() & Qt::TabFocus);
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(chip);
        QVERIFY(button);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Overview"));
        QTest::keyClick(chip, Qt::Key(key));
        QCOMPARE(taps, 1);
    }

    void statTileValueColour_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QColor>("value");
        QTest::newRow("neutral is primary text, light")
            << false << int(ElegantTone::neutral) << rgba(0xFF201C16);
        QTest::newRow("neutral is primary text, dark")
            << true << int(ElegantTone::neutral) << rgba(0xFFEFEAE0);
        QTest::newRow("success is green") << false << int(ElegantTone::success) << rgba(0xFF2D8B3D);
        QTest::newRow("warning is the accent")
            << true << int(ElegantTone::warning) << rgba(0xFFD97548);
    }

    void statTileValueColour()
    {
        QFETCH(bool, dark);
        QFETCH(int, tone);
        QFETCH(QColor, value);
        CardsPage page(dark);
        auto* tile = new ElegantStatTile(QStringLiteral("42"), QStringLiteral("Open tasks"),
                                         ElegantTone(tone), &page);
        QCOMPARE(tile->valueColor().rgba(), value.rgba());
        QCOMPARE(tile->padding(), QMarginsF(16, 12, 16, 12));
        QVERIFY(!tile->accent());
    }

    void statsRowSharesTheWidthWithGapsOf8_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one tile at full width") << 1;
        QTest::newRow("three tiles, two gaps") << 3;
    }

    void statsRowSharesTheWidthWithGapsOf8()
    {
        QFETCH(int, count);
        CardsPage page(false);
        QList<ElegantStatTile*> tiles;
        for (int i = 0; i < count; ++i) {
            tiles.append(new ElegantStatTile(i == 0 ? QStringLiteral("1,204") : QStringLiteral("7"),
                                             QStringLiteral("Label %1").arg(i)));
        }
        auto* row = new ElegantStatsRow(tiles, &page);
        row->setGeometry(0, 0, 424, 120);
        page.show();
        QCOMPARE(tiles.first()->x(), 0);
        QCOMPARE(tiles.last()->geometry().right(), 423);
        for (int i = 1; i < count; ++i) {
            QCOMPARE(tiles[i]->x() - (tiles[i - 1]->geometry().right() + 1), 8);
            QCOMPARE(tiles[i]->width(), tiles[0]->width());
        }
    }

    void advisoryCardFramesItsTone()
    {
        CardsPage page(false);
        auto* card = new ElegantAdvisoryCard(QStringLiteral("Heads up"),
                                             QStringLiteral("Two posts go out at the same hour."),
                                             ElegantTone::critical, &page);
        QCOMPARE(card->decoration().borderColor.rgba(), rgba(0x47D9534F).rgba());
        QCOMPARE(card->padding(), QMarginsF(12, 12, 12, 12));
        QVERIFY(card->chip()->isSolid());
        QCOMPARE(card->chip()->tone(), ElegantTone::critical);
    }

    void dividerStaysBlackInDark_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void dividerStaysBlackInDark()
    {
        QFETCH(bool, dark);
        CardsPage page(dark);
        auto* divider = new ElegantDivider(QMarginsF(0, 8, 0, 8), 0.04, &page);
        QCOMPARE(divider->lineColor().rgba(), rgba(0x0A000000).rgba());
        QCOMPARE(divider->sizeHint().height(), 17);
    }

    void cleanContainerKeepsTheHairlineAndSizesToItsChild()
    {
        CardsPage page(false);
        auto* child = new QWidget;
        child->setFixedSize(100, 40);
        auto* box = new CleanContainer(child, &page);
        box->setPadding(QMarginsF(12, 8, 12, 8));
        box->setBackgroundColor(rgba(0xFFFFFFFF));
        const BoxDecoration d = box->decoration();
        QCOMPARE(d.fill.rgba(), 0xFFFFFFFFu);
        QCOMPARE(d.borderWidth, 0.5);
        QCOMPARE(d.borderColor.rgba(), rgba(0x4D000000).rgba());
        QCOMPARE(d.radius, CornerRadii::all(16));
        QVERIFY(!d.shadows.isEmpty());
        QCOMPARE(box->sizeHint(), QSize(124, 56));

        CardsPage dark(true);
        auto* darkBox = new CleanContainer(nullptr, &dark);
        QVERIFY(darkBox->decoration().shadows.isEmpty());
    }

    // Wrapped text needs more lines in a column narrower than the text's own hint: the
    // container must get the height for the width it is given, not its hint's height.
    void cleanContainerGrowsForTextWrappedNarrowerThanItsHint()
    {
        CardsPage page(false);
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        auto* text = new QLabel(QStringLiteral("Invalid email or password. Please check your "
                                               "credentials and try again, then sign in."));
        text->setWordWrap(true);
        auto* box = new CleanContainer(text);
        box->setFixedLogicalWidth(CleanContainer::kFill);
        box->setPadding(QMarginsF(10, 10, 10, 10));
        column->addWidget(box);
        column->addStretch(1);
        page.resize(160, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(text->heightForWidth(text->width()) > text->sizeHint().height());
        QCOMPARE(text->height(), text->heightForWidth(text->width()));
    }
    // A frame drawn as it is on each paint looks as the kept picture of it does: fill, hairline
    // and corners alike, up to the rounding of composing the picture first.
    void cleanContainerFrameLooksTheSameWithoutAKeptPicture_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("border");
        QTest::newRow("light, hairline") << false << QColor();
        QTest::newRow("dark, hairline") << true << QColor();
        QTest::newRow("light, coloured border") << false << QColor(0x20, 0x60, 0xC0);
    }

    void cleanContainerFrameLooksTheSameWithoutAKeptPicture()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, border);
        const auto framed = [&](bool kept) {
            CardsPage page(dark);
            page.resize(340, 260);
            auto* box = new CleanContainer(nullptr, &page);
            box->setFixedLogicalWidth(300);
            box->setFixedLogicalHeight(220);
            box->move(20, 20);
            if (border.isValid()) {
                box->setBorderColor(border);
            }
            box->setFramePictureKept(kept);
            QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(dark ? Qt::black : Qt::white);
            page.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        const QImage kept = framed(true);
        const QImage drawn = framed(false);
        int differing = 0;
        int worst = 0;
        for (int y = 0; y < kept.height(); ++y) {
            for (int x = 0; x < kept.width(); ++x) {
                const QRgb a = kept.pixel(x, y);
                const QRgb b = drawn.pixel(x, y);
                const int d =
                    std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                differing += d > 0 ? 1 : 0;
                worst = std::max(worst, d);
            }
        }
        QVERIFY2(worst <= 2, qPrintable(QStringLiteral("a pixel differs by %1").arg(worst)));
        // Only antialiased edge pixels may round differently: a small part of the outline.
        QVERIFY2(differing < 300, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
        // The frame is drawn at all: its fill differs from the page's background somewhere.
        QVERIFY(drawn.pixel(170, 130) != kept.pixel(2, 2) || border.isValid());
    }
};

KELD_TEST(TestCards);
#include "tst_cards.moc"
