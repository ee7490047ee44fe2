#include "support/test_registry.h"

#include "../services/event_waits.h"
#include "../theme/animation_clock.h"
#include "data/persona_catalogue.h"
#include "models/home_widget.h"
#include "pages/settings/connectors/setup_wizard_frame.h"
#include "theme/keld_palette.h"
#include "theme/motion.h"
#include "theme/ui/elegant/question_card/question_option_pill.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/shell/animated_width_box.h"
#include "widgets/artifact_panel/formats/deck_artifact_view.h"
#include "widgets/dashboard/dashboard_card_grid.h"
#include "widgets/dashboard/dashboard_page_parts.h"
#include "widgets/home_v2/tile_parts.h"
#include "widgets/onboarding/legacy/onboarding_progress.h"
#include "widgets/onboarding/onboarding_flavor_strip.h"
#include "widgets/onboarding/onboarding_progress_strip.h"
#include "widgets/onboarding/onboarding_tile_surface.h"
#include "widgets/pulsing_dot.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

namespace {
namespace MotionTransitionsTest {

// One control's transition as the table drives it: `start` sets it off, `read` gives the
// value it shows now, which runs from `from` to `to` over `ms`.
struct Probe {
    std::unique_ptr<QWidget> host;
    // Brings the control to its resting look first (the pointer may stand over a new window).
    std::function<void()> rest = [] {};
    std::function<void()> start;
    std::function<double()> read;
    double from = 0;
    double to = 1;
    int ms = 0;
};

QWidget* hosted(QWidget* host, QWidget* control)
{
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control);
    return control;
}

void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

HomeWidget card(const QString& id)
{
    HomeWidget::Fields fields;
    fields.id = id;
    fields.title = QStringLiteral("In the news");
    fields.metadata = std::make_shared<const nlohmann::ordered_json>(
        nlohmann::ordered_json::object({{"previewItems", nlohmann::ordered_json::array()}}));
    return HomeWidget(std::move(fields));
}

// The step-list header over two steps, "a" current.
OnboardingProgress::Data stepListData(const QString& current, double progress)
{
    OnboardingProgress::Data data;
    for (const char* id : {"a", "b"}) {
        OnboardingStep step;
        step.id = QString::fromLatin1(id);
        step.title = QStringLiteral("Step ") + step.id;
        data.steps.append(step);
    }
    data.progress = progress;
    data.currentStepId = current;
    return data;
}

Probe probe(const QString& control)
{
    Probe p;
    p.host = std::make_unique<QWidget>();
    p.host->resize(300, 200);
    QWidget* host = p.host.get();
    if (control == u"drop border") {
        WidgetTile::Params params;
        params.card = card(QStringLiteral("news_feed"));
        auto* cell = new DashboardCardCell(params.card, QStringLiteral("news_feed"), params,
                                           [](const QString&) {});
        hosted(host, cell);
        p.start = [cell] {
            QMimeData mime;
            mime.setData(QStringLiteral("application/x-keld-dashboard-card"), "another_card");
            QDragEnterEvent event(QPoint(4, 4), Qt::MoveAction, &mime, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(cell, &event);
        };
        p.read = [cell] { return cell->glowStrength(); };
        p.ms = DashboardCardCell::kGlowMs;
    } else if (control == u"deck zone") {
        auto* zone = new DeckTapZone(DeckTapZone::Side::left, [] {});
        hosted(host, zone);
        p.rest = [zone] { leave(zone); };
        p.start = [zone] { enter(zone); };
        p.read = [zone] { return zone->glyphOpacity(); };
        p.from = DeckTapZone::kRestOpacity;
        p.to = DeckTapZone::kHoverOpacity;
        p.ms = DeckTapZone::kFadeMs;
    } else if (control == u"onboarding tile") {
        auto* tile = new OnboardingTileSurface(QColor(0x3D, 0x4A, 0x94), 220);
        hosted(host, tile);
        p.rest = [tile] { leave(tile); };
        p.start = [tile] { enter(tile); };
        p.read = [tile] { return tile->hoverMix(); };
        p.ms = 220;
    } else if (control == u"progress fill") {
        auto* strip = new OnboardingProgressStrip({WalkerProgress{0, 4}, {}, {}});
        hosted(host, strip);
        p.start = [strip] { strip->setProgress(WalkerProgress{2, 4}); };
        p.read = [strip] { return strip->shownFraction(); };
        p.to = 0.5;
        p.ms = OnboardingProgressStrip::kFillMs;
    } else if (control == u"panel slot") {
        auto* box = new AnimatedWidthBox;
        auto* layout = new QHBoxLayout(host);
        layout->addWidget(box);
        layout->addStretch(1);
        p.start = [box] { box->setTargetWidth(200, true); };
        p.read = [box] { return double(box->width()); };
        p.to = 200;
        p.ms = AnimatedWidthBox::kDurationMs;
    } else if (control == u"wizard pager") {
        auto* pager = new SetupStepPager;
        pager->addPage(new QWidget);
        pager->addPage(new QWidget);
        hosted(host, pager);
        p.start = [pager] { pager->setPage(1); };
        // The second page comes in from the right edge.
        p.read = [pager] { return double(pager->pageAt(1)->x()); };
        p.from = 300;
        p.to = 0;
        p.ms = SetupStepPager::kSlideMs;
    } else if (control == u"disclosure chevron") {
        // Made on each toggle, it turns from the angle it had.
        auto* layout = new QVBoxLayout(host);
        auto chevron = std::make_shared<QPointer<TileParts::TurningChevron>>();
        p.start = [layout, chevron] {
            *chevron = new TileParts::TurningChevron(AppIcons::chevronDown, 18,
                                                     TileParts::fixed(Qt::black), 0, 180, 180);
            layout->addWidget(chevron->data());
        };
        p.read = [chevron] { return *chevron ? (*chevron)->angle() : 0.0; };
        p.to = 180;
        p.ms = 180;
    } else if (control == u"answer chip") {
        auto* chip =
            new QuestionOptionPill(QuestionCardOption(QStringLiteral("a"), QStringLiteral("A")),
                                   QuestionOptionPill::Look::multiSelect, false);
        chip->setBlendMs(120);
        hosted(host, chip);
        p.start = [chip] { chip->setSelected(true); };
        p.read = [chip] { return chip->blend(); };
        p.ms = 120;
    } else if (control == u"appearing detail") {
        auto* detail = new QWidget;
        hosted(host, detail);
        p.start = [detail] { Motion::fadeIn(detail, 200, QEasingCurve::Linear); };
        p.read = [detail] {
            auto* effect = qobject_cast<QGraphicsOpacityEffect*>(detail->graphicsEffect());
            return effect ? effect->opacity() : 1.0;
        };
        p.ms = 200;
    } else if (control == u"step-list bar") {
        auto* header = new OnboardingProgress(stepListData(QStringLiteral("a"), 0));
        hosted(host, header);
        p.start = [header] { header->setData(stepListData(QStringLiteral("a"), 0.5)); };
        p.read = [header] { return header->shownFraction(); };
        p.to = 0.5;
        p.ms = 300;
    } else if (control == u"step-list chip") {
        // The step that becomes current changes its look over 150 ms.
        auto* header = new OnboardingProgress(stepListData(QStringLiteral("a"), 0));
        hosted(host, header);
        p.start = [header] { header->setData(stepListData(QStringLiteral("b"), 0)); };
        p.read = [header] { return header->chipChange(1); };
        p.ms = OnboardingProgress::kChipChangeMs;
    } else if (control == u"flavour line") {
        const PersonaRole* role = findRoleById(u"founder");
        auto* strip = new OnboardingFlavorStrip(role);
        hosted(host, strip);
        p.start = [strip] { strip->tick(); };
        p.read = [strip] { return strip->crossFade(); };
        p.ms = OnboardingFlavorStrip::kCrossFadeMs;
    }
    return p;
}

// The repeating animations: whether each runs now.
std::pair<std::unique_ptr<QWidget>, std::function<bool()>> repeating(const QString& control)
{
    auto host = std::make_unique<QWidget>();
    host->resize(200, 100);
    std::function<bool()> runs;
    if (control == u"refresh glyph") {
        auto* button = new DashboardPageParts::RefreshButton(false, [] {});
        hosted(host.get(), button);
        button->setBusy(true);
        runs = [button] { return button->isSpinning(); };
    } else if (control == u"skeleton sweep") {
        auto* block = new ShimmerLoader(std::nullopt, 14, 4);
        hosted(host.get(), block);
        runs = [block] { return block->isAnimating(); };
    } else if (control == u"pulsing dot") {
        auto* dot = new PulsingDot({KeldPalette::indigo700, 6, 0.45, 0.35, 600});
        hosted(host.get(), dot);
        runs = [dot] { return dot->isPulsing(); };
    }
    return {std::move(host), runs};
}

} // namespace MotionTransitionsTest
} // namespace

// The design system's timed transitions, on the animation clock: each moves from where it stands
// to its end over its time, and lands at once while the desktop asks for less motion.
class TestMotionTransitions final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { ReducedMotion::instance().setReducedForTesting(std::nullopt); }

    void transitionsMoveOverTheirTime_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("reduced");
        for (const char* control :
             {"drop border", "deck zone", "onboarding tile", "progress fill", "panel slot",
              "wizard pager", "disclosure chevron", "answer chip", "appearing detail",
              "flavour line", "step-list bar", "step-list chip"}) {
            QTest::newRow(control) << QString::fromLatin1(control) << false;
            QTest::newRow(
                qPrintable(QString::fromLatin1(control) + QStringLiteral(", less motion")))
                << QString::fromLatin1(control) << true;
        }
    }

    void transitionsMoveOverTheirTime()
    {
        using namespace MotionTransitionsTest;
        QFETCH(QString, control);
        QFETCH(bool, reduced);
        if (control == u"flavour line" && !findRoleById(u"founder")) {
            QSKIP("The catalogue has no founder role");
        }
        AnimationClock::Driver clock;
        clock.take();
        Probe p = probe(control);
        p.host->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.host.get()));
        EventWaits::runQueued();
        p.rest();
        AnimationClock::finishRunning();
        ReducedMotion::instance().setReducedForTesting(reduced);
        p.start();
        if (reduced) {
            // At once, before any time passes.
            QCOMPARE(p.read(), p.to);
            return;
        }
        QCOMPARE(p.read(), p.from);
        EventWaits::runQueued();
        clock.jump(p.ms / 2);
        const double midway = p.read();
        QVERIFY2(std::min(p.from, p.to) < midway && midway < std::max(p.from, p.to),
                 qPrintable(QString::number(midway)));
        clock.jump(p.ms);
        QCOMPARE(p.read(), p.to);
    }

    void repeatsStandStillWithLessMotion_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("reduced");
        for (const char* control : {"refresh glyph", "skeleton sweep", "pulsing dot"}) {
            QTest::newRow(control) << QString::fromLatin1(control) << false;
            QTest::newRow(
                qPrintable(QString::fromLatin1(control) + QStringLiteral(", less motion")))
                << QString::fromLatin1(control) << true;
        }
    }

    void repeatsStandStillWithLessMotion()
    {
        QFETCH(QString, control);
        QFETCH(bool, reduced);
        AnimationClock::Driver clock;
        clock.take();
        ReducedMotion::instance().setReducedForTesting(reduced);
        auto [host, runs] = MotionTransitionsTest::repeating(control);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        EventWaits::runQueued();
        QCOMPARE(runs(), !reduced);
        clock.jump(60'000);
        QCOMPARE(runs(), !reduced);
    }
};

KELD_TEST(TestMotionTransitions);
#include "tst_motion_transitions.moc"
