#include "support/test_registry.h"

#include "theme/ui/elegant/elegant_accordion.h"
#include "theme/ui/styled_text_label.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {
struct AccordionStage {
    QWidget root;
    ElegantAccordion* accordion = nullptr;
    std::unique_ptr<QSignalSpy> reports;

    explicit AccordionStage(const ElegantAccordion::Options& options)
    {
        auto* layout = new QVBoxLayout(&root);
        auto* body = new StyledTextLabel(QStringLiteral("Body text of the section"),
                                         AppTheme::bodyMedium, &AppTheme::txtPrimary);
        body->setMinimumHeight(80);
        accordion = new ElegantAccordion(
            new StyledTextLabel(QStringLiteral("Section"), AppTheme::headlineSmall), body, options);
        layout->addWidget(accordion);
        layout->addStretch(1);
        reports = std::make_unique<QSignalSpy>(accordion, &ElegantAccordion::expansionChanged);
        root.resize(420, 400);
        root.show();
    }

    void tap() const { QTest::mouseClick(accordion->headerArea(), Qt::LeftButton); }

    [[nodiscard]] QList<bool> reported() const
    {
        QList<bool> out;
        for (const auto& args : *reports) {
            out.append(args.at(0).toBool());
        }
        return out;
    }
};
} // namespace

class TestAccordion final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsWithoutAnimating_data()
    {
        QTest::addColumn<bool>("initiallyExpanded");
        QTest::addColumn<std::optional<bool>>("expanded");
        QTest::addColumn<double>("progress");
        QTest::newRow("collapsed") << false << std::optional<bool>() << 0.0;
        QTest::newRow("initially expanded") << true << std::optional<bool>() << 1.0;
        QTest::newRow("controlled expanded wins") << false << std::optional<bool>(true) << 1.0;
        QTest::newRow("controlled collapsed wins") << true << std::optional<bool>(false) << 0.0;
    }

    void startsWithoutAnimating()
    {
        QFETCH(bool, initiallyExpanded);
        QFETCH(std::optional<bool>, expanded);
        QFETCH(double, progress);
        ElegantAccordion::Options options;
        options.initiallyExpanded = initiallyExpanded;
        options.expanded = expanded;
        const AccordionStage stage(options);
        QCOMPARE(stage.accordion->progress(), progress);
        QVERIFY(!stage.accordion->isAnimating());
        QCOMPARE(stage.accordion->chevronTurns(), progress / 2);
        QCOMPARE(stage.accordion->body()->isVisible(), progress > 0);
    }

    void uncontrolledTapsAnimateAndReport()
    {
        const AccordionStage stage(ElegantAccordion::Options{});
        stage.tap();
        QCOMPARE(stage.reported(), QList<bool>{true});
        QVERIFY(stage.accordion->isAnimating());
        QTRY_COMPARE_WITH_TIMEOUT(stage.accordion->progress(), 1.0, 1000);
        QCOMPARE(stage.accordion->chevronTurns(), 0.5);
        QVERIFY(stage.accordion->body()->isVisible());
        QVERIFY(stage.accordion->height() > stage.accordion->headerArea()->height() + 60);
        stage.tap();
        QCOMPARE(stage.reported(), (QList<bool>{true, false}));
        QTRY_COMPARE_WITH_TIMEOUT(stage.accordion->progress(), 0.0, 1000);
        QVERIFY(!stage.accordion->body()->isVisible());
    }

    void quickSecondTapReverses()
    {
        const AccordionStage stage(ElegantAccordion::Options{});
        stage.tap();
        QTRY_VERIFY_WITH_TIMEOUT(stage.accordion->progress() > 0.1, 1000);
        stage.tap();
        const double reversedFrom = stage.accordion->progress();
        QVERIFY(reversedFrom > 0 && reversedFrom < 1);
        QTRY_COMPARE_WITH_TIMEOUT(stage.accordion->progress(), 0.0, 1000);
        QVERIFY(!stage.accordion->isExpanded());
        QCOMPARE(stage.reported(), (QList<bool>{true, false}));
    }

    void controlledFollowsTheCaller()
    {
        ElegantAccordion::Options options;
        options.expanded = false;
        AccordionStage stage(options);
        stage.tap();
        QCOMPARE(stage.reported(), QList<bool>{true});
        QVERIFY(!stage.accordion->isAnimating());
        QCOMPARE(stage.accordion->progress(), 0.0);
        stage.accordion->setExpanded(true);
        QVERIFY(stage.accordion->isAnimating());
        QTRY_COMPARE_WITH_TIMEOUT(stage.accordion->progress(), 1.0, 1000);
        stage.accordion->setExpanded(true); // the same value again: nothing moves
        QVERIFY(!stage.accordion->isAnimating());
        stage.tap();
        QCOMPARE(stage.reported(), (QList<bool>{true, false}));
        QCOMPARE(stage.accordion->progress(), 1.0);
        // Dropping the flag keeps the state and hands it to the section.
        stage.accordion->setExpanded(std::nullopt);
        QVERIFY(!stage.accordion->isControlled());
        stage.tap();
        QVERIFY(!stage.accordion->isExpanded());
    }

    void headerRowPieces_data()
    {
        QTest::addColumn<bool>("leading");
        QTest::addColumn<bool>("trailing");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("header, 8, chevron")
            << false << false << QStringList{"header", "gap 8", "chevron"};
        QTest::newRow("all pieces")
            << true << true
            << QStringList{"icon", "gap 12", "header", "gap 12", "trailing", "gap 8", "chevron"};
    }

    void headerRowPieces()
    {
        QFETCH(bool, leading);
        QFETCH(bool, trailing);
        QFETCH(QStringList, pieces);
        ElegantAccordion::Options options;
        if (leading) {
            options.leading = AppIcons::lightbulb;
        }
        if (trailing) {
            options.trailing = new StyledTextLabel(QStringLiteral("3"), AppTheme::labelSmall);
        }
        const AccordionStage stage(options);
        QStringList shown;
        QHBoxLayout* row = stage.accordion->headerRow();
        for (int i = 0; i < row->count(); ++i) {
            QLayoutItem* item = row->itemAt(i);
            if (item->spacerItem()) {
                shown.append(item->sizeHint().width() == 18 && item->sizeHint().height() == 18
                                 ? QStringLiteral("chevron")
                                 : QStringLiteral("gap %1").arg(item->sizeHint().width()));
            } else if (item->widget() == stage.accordion->headerContent()) {
                shown.append(QStringLiteral("header"));
            } else if (item->widget() == options.trailing) {
                shown.append(QStringLiteral("trailing"));
            } else {
                shown.append(QStringLiteral("icon"));
            }
        }
        QCOMPARE(shown, pieces);
    }
};

KELD_TEST(TestAccordion);
#include "tst_accordion.moc"
