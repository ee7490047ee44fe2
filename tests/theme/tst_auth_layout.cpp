#include "support/test_registry.h"

#include "services/platform/app_version.h"
#include "state/shell_chrome_state.h"
#include "state/theme_provider.h"
#include "support/await_task.h"
#include "support/image_compare.h"
#include "support/pooled_threads.h"
#include "theme/app_theme.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/shell/debug_console.h"
#include "theme/ui/shell/debug_console_mount.h"
#include "theme/ui/shell/help_action.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/shell/terminal_toggle_action.h"
#include "theme/ui/shell/theme_toggle_action.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/auth_decorative_background.h"
#include "widgets/auth_layout.h"
#include "widgets/brand_footer.h"
#include "widgets/dot_grid_painter.h"
#include "widgets/fine_lines_painter.h"
#include "widgets/icon_grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {

AuthLayout::Params signInParams(QWidget* form)
{
    AuthLayout::Params params;
    params.title = QStringLiteral("Welcome back");
    params.subtitle = QStringLiteral("Sign in to continue");
    params.child = form;
    return params;
}

QStringList actionNames(const PageTopBar* bar)
{
    QStringList names;
    for (const auto& action : bar->actions()) {
        names.append(action ? action->objectName() : QString());
    }
    return names;
}

} // namespace

class TestAuthLayout final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        ShellChromeState::instance().setConsoleVisible(false);
        AppVersion::resetForTesting();
    }

    void dotGridCentres_data()
    {
        QTest::addColumn<QSizeF>("canvas");
        QTest::addColumn<QList<QPointF>>("centres");
        QTest::newRow("100 by 60 holds one row of two")
            << QSizeF(100, 60) << QList<QPointF>{{20, 20}, {60, 20}};
        QTest::newRow("an edge at the grid point excludes it")
            << QSizeF(20, 60) << QList<QPointF>{};
        QTest::newRow("61 by 61 holds two rows")
            << QSizeF(61, 61) << QList<QPointF>{{20, 20}, {60, 20}, {20, 60}, {60, 60}};
    }

    void dotGridCentres()
    {
        QFETCH(QSizeF, canvas);
        QFETCH(QList<QPointF>, centres);
        QCOMPARE(DotGridPainter::centres(canvas), centres);
    }

    // The grid drawn from its dot pictures looks as the dots rasterised one by one do, at whole
    // and fractional scales and sub-pixel offsets, under a clip, and when the painter is rotated
    // (drawn one by one). A dot put one pixel off differs by far more than the tolerance.
    void dotGridFromPicturesMatchesEachDot_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QPointF>("translation");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QRect>("clip");
        QTest::addColumn<QColor>("dots");
        QTest::addColumn<QColor>("background");
        const QColor faint(40, 60, 90, 60);
        const QColor light(250, 248, 244);
        QTest::newRow("at 1") << 1.0 << QPointF() << 0.0 << QRect() << faint << light;
        QTest::newRow("at 2, opaque dots on dark")
            << 2.0 << QPointF() << 0.0 << QRect() << QColor(220, 220, 230) << QColor(18, 18, 24);
        QTest::newRow("at 1.5, a sub-pixel offset")
            << 1.5 << QPointF(0.3, 0.7) << 0.0 << QRect() << faint << light;
        QTest::newRow("at 1.1: each column has its own phase")
            << 1.1 << QPointF(0.25, 0) << 0.0 << QRect() << faint << light;
        QTest::newRow("under a clip that cuts dots in half")
            << 1.0 << QPointF() << 0.0 << QRect(59, 10, 82, 131) << faint << light;
        QTest::newRow("rotated") << 1.0 << QPointF(30, -20) << 12.0 << QRect() << faint << light;
    }

    void dotGridFromPicturesMatchesEachDot()
    {
        QFETCH(double, ratio);
        QFETCH(QPointF, translation);
        QFETCH(double, degrees);
        QFETCH(QRect, clip);
        QFETCH(QColor, dots);
        QFETCH(QColor, background);

        const QSize size(420, 260);
        const DotGridPainter grid(dots);
        const auto draw = [&](bool eachDot) {
            QImage image = ImageCompare::canvas(size, ratio, background);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            if (!clip.isNull()) {
                painter.setClipRect(clip);
            }
            painter.translate(translation);
            painter.rotate(degrees);
            if (eachDot) {
                grid.paintEachDot(painter, QSizeF(size));
            } else {
                grid.paint(painter, QSizeF(size));
            }
            return image;
        };
        const QImage fromPictures = draw(false);
        const QImage eachDot = draw(true);
        QVERIFY(eachDot != ImageCompare::canvas(size, ratio, background));
        const int difference = ImageCompare::largestDifference(fromPictures, eachDot);
        QVERIFY2(difference <= 2, qPrintable(QString::number(difference)));
    }

    void fineLineOffsets_data()
    {
        QTest::addColumn<QSizeF>("canvas");
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("last");
        QTest::newRow("a 200 by 120 patch draws 15 lines") << QSizeF(200, 120) << 15 << 112.0;
        QTest::newRow("a height of 8 draws only the top line") << QSizeF(50, 8) << 1 << 0.0;
        QTest::newRow("a height of 8.5 draws two") << QSizeF(50, 8.5) << 2 << 8.0;
    }

    void fineLineOffsets()
    {
        QFETCH(QSizeF, canvas);
        QFETCH(int, lines);
        QFETCH(double, last);
        const QList<double> offsets = FineLinesPainter::lineOffsets(canvas);
        QCOMPARE(offsets.size(), qsizetype(lines));
        QCOMPARE(offsets.first(), 0.0);
        QCOMPARE(offsets.last(), last);
    }

    void backgroundFollowsTheme()
    {
        const auto light = AuthDecorativeBackground::colorsFor(false);
        const auto dark = AuthDecorativeBackground::colorsFor(true);
        QCOMPARE(light.dots, AppTheme::withOpacity(0xFFCCC0A8, 0.18));
        QCOMPARE(dark.dots, AppTheme::withOpacity(Qt::white, 0.05));
        QCOMPARE(dark.lines, AppTheme::withOpacity(Qt::white, 0.03));
        const QSizeF page(1000, 800);
        QCOMPARE(AuthDecorativeBackground::warmGlowBox(page), QRectF(740, -80, 320, 320));
        QCOMPARE(AuthDecorativeBackground::secondGlowBox(page), QRectF(-80, 500, 400, 400));
        QCOMPARE(AuthDecorativeBackground::secondLinePatch(page).box, QRectF(790, 640, 180, 100));
        QCOMPARE(AuthDecorativeBackground::secondLinePatch(page).degrees, 36.0);
        QCOMPARE(AuthDecorativeBackground::firstLinePatch(page).degrees, -30.0);
    }

    // The sign-in page's background is painted at every repaint of the page, and its two glows
    // are hundreds of rows tall: neither a whole paint nor a repaint of a part hands any of it to
    // the raster engine's pool of threads. A glow tints its circle and leaves the corners of its
    // square beyond the circle as the page is.
    void backgroundPaintsOnThePaintingThread()
    {
        AuthDecorativeBackground background;
        const QSize size(1000, 800);
        background.resize(size);
        const QColor page(246, 243, 238);
        const auto rendered = [&](const QRegion& region) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(page);
            background.render(&image, QPoint(), region, QWidget::DrawChildren);
            return image;
        };
        // The dots' pictures are made by the first paint.
        rendered(QRegion());
        QThreadPool::globalInstance()->waitForDone();
        const QSet<QString> before = pooledThreads();
        const QImage whole = rendered(QRegion());
        const QImage part = rendered(QRegion(700, 0, 300, 200) + QRegion(0, 560, 240, 40));
        QVERIFY2(before.contains(pooledThreads()), "a pooled thread was started");
        QCOMPARE(AuthDecorativeBackground::warmGlowBox(QSizeF(size)), QRectF(740, -80, 320, 320));
        QVERIFY(whole.pixel(900, 80) != page.rgb());
        QCOMPARE(whole.pixel(745, 235), page.rgb());
        QCOMPARE(AuthDecorativeBackground::secondGlowBox(QSizeF(size)), QRectF(-80, 500, 400, 400));
        QVERIFY(whole.pixel(120, 700) != page.rgb());
        QCOMPARE(whole.pixel(315, 505), page.rgb());
        QCOMPARE(part.pixel(900, 80), whole.pixel(900, 80));
        QCOMPARE(part.pixel(100, 580), whole.pixel(100, 580));
        QCOMPARE(part.pixel(500, 400), page.rgb());
    }

    void iconGridWrapsFourToARow()
    {
        QList<IconGridItem> items;
        int tapped = -1;
        for (int i = 0; i < 5; ++i) {
            items.append({QStringLiteral("website"), QStringLiteral("Source %1").arg(i),
                          [&tapped, i] { tapped = i; }});
        }
        IconGrid grid(items);
        grid.resize(448, grid.heightForWidth(448));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QList<QWidget*> tiles = grid.tiles();
        QCOMPARE(tiles.at(0)->width(), 100);
        QCOMPARE(tiles.at(1)->x(), 116);
        QCOMPARE(tiles.at(3)->y(), 0);
        QCOMPARE(tiles.at(4)->x(), 0);
        QCOMPARE(tiles.at(4)->y(), tiles.at(0)->height() + 20);
        QCOMPARE(grid.heightForWidth(448), 2 * tiles.at(0)->height() + 20);
        QTest::mouseClick(tiles.at(4), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(tapped, 4, 1000);
        QCOMPARE(tiles.at(2)->accessibleName(), QStringLiteral("Source 2"));
    }

    void badgeColour_data()
    {
        QTest::addColumn<std::optional<QColor>>("given");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("absent takes the accent")
            << std::optional<QColor>() << QColor::fromRgba(0xFFD97548);
        QTest::newRow("given is kept") << std::optional<QColor>(QColor(Qt::red)) << QColor(Qt::red);
    }

    void badgeColour()
    {
        QFETCH(std::optional<QColor>, given);
        QFETCH(QColor, shown);
        IconGridItem item{QStringLiteral("x"), QStringLiteral("X"), {}, true, given};
        QCOMPARE(item.effectiveBadgeColor(), shown);
    }

    void brandFooterTakesNoSpaceBeforeTheVersion()
    {
        AppVersion::resetForTesting(
            []() -> AppVersion::PackageInfo { throw std::runtime_error("not read yet"); });
        BrandFooter footer;
        QCOMPARE(footer.text(), QString());
        QCOMPARE(footer.sizeHint(), QSize(0, 0));

        AppVersion::resetForTesting([] {
            return AppVersion::PackageInfo{QStringLiteral("2.4.0"), QStringLiteral("57")};
        });
        TestAwait::awaitTask(AppVersion::initialize());
        footer.refresh();
        QCOMPARE(footer.text(), QStringLiteral("v2.4.0 (57)"));
        QVERIFY(footer.sizeHint().height() > 0);
    }

    void frameLayout()
    {
        AuthLayout layout(signInParams(new QLineEdit));
        layout.resize(1200, 1000);
        layout.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layout));

        const int barBottom =
            layout.topBar()->mapTo(&layout, QPoint(0, 0)).y() + layout.topBar()->height();
        QCOMPARE(layout.logo()->mapTo(&layout, QPoint(0, 0)).y() - barBottom, 80);
        QCOMPARE(layout.logo()->size(), QSize(120, 120));
        QCOMPARE(layout.card()->width(), 440 - 48);
        QCOMPARE(layout.card()->mapTo(&layout, QPoint(0, 0)).x(), (1200 - 392) / 2);
        QCOMPARE(layout.titleLabel()->text(), QStringLiteral("Welcome back"));
        QCOMPARE(layout.subtitleLabel()->text(), QStringLiteral("Sign in to continue"));
        QVERIFY(layout.card()->isAncestorOf(layout.child()));
        QVERIFY(!layout.topBar()->backButton() || !layout.topBar()->backButton()->isVisible());

        // Narrower than the column: the column takes the whole width less its padding.
        layout.resize(360, 700);
        QTRY_COMPARE_WITH_TIMEOUT(layout.card()->width(),
                                  layout.scrollArea()->viewport()->width() - 48, 1000);
    }

    void topBarActions_data()
    {
        QTest::addColumn<bool>("withHelp");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("without onHelp: theme and console")
            << false
            << QStringList{QStringLiteral("ThemeToggleAction"),
                           QStringLiteral("TerminalToggleAction")};
        QTest::newRow("with onHelp the help action comes last")
            << true
            << QStringList{QStringLiteral("ThemeToggleAction"),
                           QStringLiteral("TerminalToggleAction"), QStringLiteral("HelpAction")};
    }

    void topBarActions()
    {
        QFETCH(bool, withHelp);
        QFETCH(QStringList, actions);
        int helped = 0;
        ThemeProvider theme;
        auto params = signInParams(new QWidget);
        params.theme = &theme;
        if (withHelp) {
            params.onHelp = [&helped] { ++helped; };
        }
        AuthLayout layout(params);
        QCOMPARE(actionNames(layout.topBar()), actions);
        if (withHelp) {
            auto* help = qobject_cast<HelpAction*>(layout.topBar()->actions().last().data());
            QCOMPARE(help->toolTip(), QStringLiteral("Contact us"));
            help->click();
            QCOMPARE(helped, 1);
        }
        auto* toggle = qobject_cast<ThemeToggleAction*>(layout.topBar()->actions().first().data());
        theme.setThemeMode(ThemeMode::light);
        QCOMPARE(toggle->toolTip(), QStringLiteral("Theme: Light"));
        toggle->click();
        QCOMPARE(theme.themeMode(), ThemeMode::dark);
        QCOMPARE(toggle->toolTip(), QStringLiteral("Theme: Dark"));
    }

    void consoleOpensOnTheSignInFrame()
    {
        AuthLayout layout(signInParams(new QWidget));
        layout.resize(1000, 800);
        layout.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layout));
        QVERIFY(!layout.consoleMount()->console());
        auto* terminal =
            qobject_cast<TerminalToggleAction*>(layout.topBar()->actions().at(1).data());
        QCOMPARE(terminal->toolTip(), QStringLiteral("Show console"));
        terminal->click();
        QVERIFY(layout.consoleMount()->console());
        QVERIFY(layout.consoleMount()->isVisible());
        QCOMPARE(terminal->toolTip(), QStringLiteral("Hide console"));
        QCOMPARE(terminal->iconColor(), QColor::fromRgba(TerminalToggleAction::kActiveColor));
        QCOMPARE(layout.consoleMount()->geometry().bottom(), layout.height() - 1);
    }

    void pressOutsideAFieldDropsTheFocus()
    {
        auto* form = new QWidget;
        auto* field = new QLineEdit(form);
        (new QVBoxLayout(form))->addWidget(field);
        AuthLayout layout(signInParams(form));
        layout.resize(900, 800);
        layout.show();
        layout.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&layout));
        field->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), 1000);
        QTest::mouseClick(layout.titleLabel(), Qt::LeftButton);
        QVERIFY(!field->hasFocus());

        field->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), 1000);
        QTest::mouseClick(layout.scrollArea()->viewport(), Qt::LeftButton, {}, QPoint(5, 600));
        QVERIFY(!field->hasFocus());
    }
};

KELD_TEST(TestAuthLayout);
#include "tst_auth_layout.moc"
