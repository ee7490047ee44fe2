#include "support/test_registry.h"
#include "../services/event_waits.h"

#include "theme/ui/elegant/setup_walkthrough/copyable_code_block.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/setup_walkthrough/surface_meta_line.h"
#include "theme/ui/elegant/setup_walkthrough/surface_verdict_row.h"
#include "theme/ui/elegant/setup_walkthrough/tracking_surface_tile.h"
#include "theme/ui/elegant/setup_walkthrough/walkthrough_step.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/morvesta_card.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

class TestSetupWalkthrough final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void metaLine_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("text");
        QTest::newRow("blank items are left out")
            << QStringList{"", "  ", "Checked hourly"} << QStringLiteral("Checked hourly");
        QTest::newRow("two items joined, no outer separator")
            << QStringList{"12 channels", "Checked hourly"}
            << QStringLiteral("12 channels  ·  Checked hourly");
        QTest::newRow("only blanks: nothing") << QStringList{"", " \t"} << QString();
    }

    void metaLine()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, text);
        QWidget root;
        auto* line = new SurfaceMetaLine(items, &root);
        root.show();
        QCOMPARE(line->text(), text);
        QCOMPARE(line->isVisible(), !text.isEmpty());
    }

    void walkthroughSteps()
    {
        QWidget root;
        auto* column = new QVBoxLayout(&root);
        column->setSpacing(0);
        QList<WalkthroughStep*> steps;
        for (int i = 1; i <= 3; ++i) {
            WalkthroughStep::Content content;
            content.number = i;
            content.title = QStringLiteral("Step %1").arg(i);
            content.description = QStringLiteral("Do the thing");
            content.isLast = i == 3;
            if (i == 2) {
                content.location = QStringLiteral("IAM → Policies");
                content.note = QStringLiteral("Takes a minute");
                content.codeBlock =
                    new CopyableCodeBlock(QStringLiteral("{}"), QStringLiteral("Policy"));
            }
            steps.append(new WalkthroughStep(content));
            column->addWidget(steps.last());
        }
        root.resize(500, 700);
        root.show();
        QCOMPARE(steps.at(0)->drawsConnector(), true);
        QCOMPARE(steps.at(1)->drawsConnector(), true);
        QCOMPARE(steps.at(2)->drawsConnector(), false);
        QCOMPARE(steps.at(0)->layout()->contentsMargins().bottom(), 16);
        QCOMPARE(steps.at(2)->layout()->contentsMargins().bottom(), 0);
        // The connector runs from 6 under the badge to 6 above the step's bottom spacing.
        const QLineF line = steps.at(0)->connectorLine();
        QCOMPARE(line.y1(), 34.0);
        QCOMPARE(line.y2(), steps.at(0)->height() - 16.0 - 6.0);
        QCOMPARE(steps.at(0)->shownTexts(), (QStringList{"Step 1", "Do the thing"}));
        QCOMPARE(steps.at(1)->shownTexts(), (QStringList{"Step 2", "IAM → Policies", "Do the thing",
                                                         "Takes a minute", "<code>"}));
    }

    void trackingTileSwitchesIcon()
    {
        QWidget root;
        int taps = 0;
        auto* tile = new TrackingSurfaceTile(
            QStringLiteral("Mentions"), QStringLiteral("Posts naming you"), false,
            [&taps] { ++taps; }, {QStringLiteral("X")}, QStringLiteral("Checked hourly"), &root);
        root.show();
        QCOMPARE(tile->checkIcon()->icon().codePoint, char16_t(0xE167));
        QCOMPARE(tile->checkIcon()->color(), AppTheme::txtSecondary(tile));
        QCOMPARE(tile->metaLine()->text(), QStringLiteral("X  ·  Checked hourly"));
        QTest::mouseClick(tile->card(), Qt::LeftButton);
        QCOMPARE(taps, 1);
        tile->setSelected(true);
        QCOMPARE(tile->checkIcon()->icon().codePoint, char16_t(0xE16A));
        QCOMPARE(tile->checkIcon()->color(), AppTheme::color(AppTheme::accent));
    }

    void verdictIcons_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("codePoint");
        QTest::addColumn<QRgb>("color");
        QTest::newRow("passed") << int(SurfaceVerdictStatus::passed) << 0xE226 << AppTheme::accent;
        QTest::newRow("failed") << int(SurfaceVerdictStatus::failed) << 0xE193
                                << AppTheme::errorRed;
    }

    void verdictIcons()
    {
        QFETCH(int, status);
        QFETCH(int, codePoint);
        QFETCH(QRgb, color);
        SurfaceVerdictRow row(QStringLiteral("Inbox"), SurfaceVerdictStatus(status),
                              QStringLiteral("Read access confirmed"));
        auto* icon = row.findChild<LineIconView*>(QStringLiteral("verdictIcon"));
        QVERIFY(icon);
        QCOMPARE(int(icon->icon().codePoint), codePoint);
        QCOMPARE(icon->color(), AppTheme::color(color));
    }

    void codeBlockBoxHeight_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("limited");
        QTest::newRow("short code: as high as its text") << 2 << false;
        QTest::newRow("long code: 260 high, scrolls both ways") << 60 << true;
    }

    void codeBlockBoxHeight()
    {
        QFETCH(int, lines);
        QFETCH(bool, limited);
        QStringList code;
        for (int i = 0; i < lines; ++i) {
            code.append(QStringLiteral("aws iam attach-role-policy --role-name keld-reader "
                                       "--policy-arn arn:aws:iam::aws:policy/ReadOnlyAccess #%1")
                            .arg(i));
        }
        QWidget root;
        auto* column = new QVBoxLayout(&root);
        auto* block = new CopyableCodeBlock(code.join('\n'), QStringLiteral("Commands"));
        column->addWidget(block);
        root.resize(420, 800);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QScrollArea* box = block->codeBox();
        if (limited) {
            QCOMPARE(box->height(), 260);
            QVERIFY(box->verticalScrollBar()->maximum() > 0);
            QVERIFY(box->horizontalScrollBar()->maximum() > 0);
        } else {
            QVERIFY(box->height() < 260);
            QCOMPARE(box->verticalScrollBar()->maximum(), 0);
        }
    }

    void codeBlockScrollBarsFollowTheTheme_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("zoom");
        QTest::newRow("light") << false << 1.0;
        QTest::newRow("dark at 150 %") << true << 1.5;
    }

    void codeBlockScrollBarsFollowTheTheme()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        QWidget root;
        AppTheme::setScopeTheme(&root, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        ZoomScope::setFactor(&root, zoom);
        auto* column = new QVBoxLayout(&root);
        QStringList code;
        for (int i = 0; i < 40; ++i) {
            code.append(QStringLiteral("gcloud projects add-iam-policy-binding keld-%1 "
                                       "--role=roles/billing.viewer")
                            .arg(i));
        }
        auto* block = new CopyableCodeBlock(code.join('\n'), QStringLiteral("Commands"));
        column->addWidget(block);
        root.resize(QSize(420, 800) * zoom);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        for (QScrollBar* bar :
             {block->codeBox()->verticalScrollBar(), block->codeBox()->horizontalScrollBar()}) {
            auto* themed = qobject_cast<ThemedScrollBar*>(bar);
            QVERIFY(themed);
            QVERIFY(bar->maximum() > 0);
            // Thin (a 6 handle, 2 from each edge), and the handle takes the whole track: no
            // arrow buttons.
            const int thickness = bar->orientation() == Qt::Vertical ? bar->width() : bar->height();
            QCOMPARE(thickness, qRound(10 * zoom));
            const QRectF handle = themed->handleRect();
            QCOMPARE(qRound(std::min(handle.width(), handle.height())), qRound(6 * zoom));
            QCOMPARE(themed->handleColor(), AppTheme::withOpacity(AppTheme::txtTertiary(bar),
                                                                  ThemedScrollBar::kRestOpacity));
            // Scrolled to the end, the handle reaches the end of the bar (less the edge gap).
            bar->setValue(bar->maximum());
            const QRectF end = themed->handleRect();
            const double reach = bar->orientation() == Qt::Vertical ? end.bottom() : end.right();
            const int length = bar->orientation() == Qt::Vertical ? bar->height() : bar->width();
            QVERIFY(reach >= length - 2 * zoom - 1.5);
        }
    }

    void copyConfirmsForTwoSeconds()
    {
        QWidget root;
        auto* column = new QVBoxLayout(&root);
        auto* block = new CopyableCodeBlock(QStringLiteral("echo hello"), QStringLiteral("Cmd"),
                                            QStringLiteral("Copied"));
        column->addWidget(block);
        root.show();
        QCOMPARE(block->buttonLabel(), QStringLiteral("Copy"));
        QTest::mouseClick(block->copyButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("echo hello"));
        QCOMPARE(block->buttonLabel(), QStringLiteral("Copied"));
        QTRY_COMPARE_WITH_TIMEOUT(block->buttonLabel(), QStringLiteral("Copy"), 3000);
        // Destroyed during the two seconds: nothing runs afterwards.
        QTest::mouseClick(block->copyButton(), Qt::LeftButton);
        delete block;
        EventWaits::runQueued();
    }

    void morvestaActions_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("inlineCount");
        QTest::addColumn<int>("overflowCount");
        QTest::newRow("three stand in the row") << 3 << 3 << 0;
        QTest::newRow("four: two and an overflow of two") << 4 << 2 << 2;
    }

    void morvestaActions()
    {
        QFETCH(int, count);
        QFETCH(int, inlineCount);
        QFETCH(int, overflowCount);
        QStringList pressed;
        DesignSystem::MorvestaCard::Content content;
        content.title = QStringLiteral("Ada Lovelace");
        content.subtitle = QString();
        content.description = QStringLiteral("Analyst");
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("Action %1").arg(i);
            auto* button = new TextActionButton(name, AppTheme::labelMedium, {},
                                                [&pressed, name] { pressed.append(name); });
            button->setAccessibleName(name);
            content.actions.append(button);
        }
        if (count == 4) {
            content.actions.last() = new QLabel(QStringLiteral("Not a button"));
        }
        DesignSystem::MorvestaCard card(content);
        card.show();
        QCOMPARE(card.inlineActions().size(), inlineCount);
        QCOMPARE(card.overflowActions().size(), overflowCount);
        QCOMPARE(card.overflowButton() != nullptr, overflowCount > 0);
        // An empty subtitle leaves its line out.
        QVERIFY(!card.findChild<QWidget*>(QStringLiteral("morvestaSubtitle")));
        QVERIFY(card.findChild<QWidget*>(QStringLiteral("morvestaDescription")));
        if (overflowCount > 0) {
            card.chooseOverflow(0);
            QCOMPARE(pressed, QStringList{"Action 2"});
            card.chooseOverflow(1); // a label: nothing happens
            QCOMPARE(pressed, QStringList{"Action 2"});
        }
        QVERIFY(!card.isTappable());
    }
};

KELD_TEST(TestSetupWalkthrough);
#include "tst_setup_walkthrough.moc"
