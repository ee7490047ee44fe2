#include "support/test_registry.h"
#include "../animation_clock.h"

#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/camera_feed_view.h"
#include "theme/ui/elegant/live_camera_tile.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/environment/environment_fullscreen_stage.h"
#include "theme/ui/environment/environment_rail_row.h"
#include "theme/ui/environment/view_environment_scaffold.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// A camera picture without a browser engine: a dim room with a few shapes, loaded at once.
class SampleFeedView final : public CameraFeedView {
public:
    using CameraFeedView::CameraFeedView;

    void applySettings(const CameraFeedRules::ViewSettings&) override {}
    void loadUrl(const QString&) override { finishSoon(); }
    void loadDocument(const QString&, const QString&) override { finishSoon(); }
    void injectStyleSheet(const QString&) override {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(0x2B, 0x33, 0x3D));
        g.setColorAt(1, QColor(0x51, 0x4A, 0x3E));
        p.fillRect(rect(), g);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 28));
        p.drawRect(QRectF(width() * 0.08, height() * 0.55, width() * 0.84, height() * 0.06));
        p.setBrush(QColor(0xE8, 0xC1, 0x7A, 150));
        for (int i = 0; i < 4; ++i) {
            p.drawRoundedRect(
                QRectF(width() * (0.15 + i * 0.18), height() * 0.3, width() * 0.1, height() * 0.25),
                4, 4);
        }
    }

private:
    void finishSoon()
    {
        QTimer::singleShot(0, this, [this] { Q_EMIT loadSucceeded(); });
    }
};

LiveCameraTile* cameraTile(const QString& caption, bool chrome = true)
{
    LiveCameraTile::Params params;
    params.showChrome = chrome;
    params.embedUrl = QStringLiteral("https://cameras.example/embed/dock");
    params.feedCaption = caption;
    params.feedColor = QColor(0x3D, 0x4A, 0x94);
    params.onFullScreen = [] {};
    params.viewFactory = [](QWidget* parent) { return new SampleFeedView(parent); };
    return new LiveCameraTile(params);
}

QWidget* card(const QString& heading, const QStringList& lines)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(
        new StyledTextLabel(heading, AppTheme::sectionLabel, &AppTheme::txtSecondary));
    for (const QString& line : lines) {
        layout->addWidget(new ScaledGap(8));
        layout->addWidget(new StyledTextLabel(line, AppTheme::labelMedium, &AppTheme::txtPrimary));
    }
    return new ElegantCard(column);
}

QWidget* footer()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    const QList<std::pair<QString, QString>> metrics = {
        {QStringLiteral("PEOPLE"), QStringLiteral("14")},
        {QStringLiteral("ACTIVITY"), QStringLiteral("72%")},
        {QStringLiteral("ALERTS"), QStringLiteral("3")},
        {QStringLiteral("UPDATED"), QStringLiteral("just now")}};
    for (const auto& [label, value] : metrics) {
        auto* metric = new QWidget;
        auto* column = new QVBoxLayout(metric);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(
            new StyledTextLabel(label, AppTheme::sectionLabel, &AppTheme::txtTertiary));
        column->addWidget(
            new StyledTextLabel(value, TextStyle{20, 600, 0, 1.25}, &AppTheme::txtPrimary));
        layout->addWidget(metric);
    }
    layout->addStretch(1);
    return new ElegantCard(row);
}

QWidget* inspector()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(
        card(QStringLiteral("ALERTS"), {QStringLiteral("Pallet left in the fire lane"),
                                        QStringLiteral("Door 2 open for 20 minutes"),
                                        QStringLiteral("No hi-vis vest near the forklift")}));
    layout->addWidget(
        card(QStringLiteral("RIGHT NOW"), {QStringLiteral("Unloading the 14:00 delivery")}));
    layout->addWidget(card(QStringLiteral("ZONES"),
                           {QStringLiteral("Bay A · 6 people"), QStringLiteral("Bay B · 5 people"),
                            QStringLiteral("Office · 3 people")}));
    return column;
}

ViewEnvironmentScaffold::Params camerasEnvironment(EnvironmentViewMode mode, bool compact)
{
    ViewEnvironmentScaffold::Params p;
    p.title = QStringLiteral("Cameras");
    p.subtitle = QStringLiteral("3 cameras across 2 areas");
    p.statusChip = new ElegantToneChip(QStringLiteral("LIVE"), ElegantTone::success, true);
    if (!compact) {
        auto* toggle = new ElegantSegmentedControl(
            {{QStringLiteral("standard"), QStringLiteral("Standard")},
             {QStringLiteral("wide"), QStringLiteral("Wide")}},
            mode == EnvironmentViewMode::wide ? QStringLiteral("wide")
                                              : QStringLiteral("standard"));
        p.headerActions = {toggle};
    }
    p.railItems = {
        {QStringLiteral("dock"), QStringLiteral("Loading dock"), QStringLiteral("Warehouse"),
         ElegantTone::success, std::nullopt},
        {QStringLiteral("floor"), QStringLiteral("Shop floor"), QStringLiteral("Warehouse"),
         ElegantTone::critical, QStringLiteral("3")},
        {QStringLiteral("gate"), QStringLiteral("North gate entrance and car park"),
         QStringLiteral("Yard"), ElegantTone::warning, std::nullopt},
    };
    p.selectedId = QStringLiteral("floor");
    p.onSelect = [](const QString&) {};
    p.stage = cameraTile(QStringLiteral("Warehouse · Shop floor"));
    p.stageFooter = footer();
    p.inspector = inspector();
    p.viewMode = mode;
    p.compact = compact;
    return p;
}

QWidget* page(ViewEnvironmentScaffold* scaffold, bool compact)
{
    auto* root = new Gallery::Backdrop;
    auto* layout = new QVBoxLayout(root);
    const int inset = compact ? 16 : 32;
    layout->setContentsMargins(inset, compact ? 16 : 28, inset, 0);
    layout->addWidget(scaffold);
    return root;
}

} // namespace

class TestGalleryViewEnvironment final : public QObject {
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
    void environment_data();
    void environment();
    void fullscreen_data();
    void fullscreen();
};
KELD_TEST(TestGalleryViewEnvironment);

void TestGalleryViewEnvironment::environment_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("mode");
    for (const bool dark : {false, true}) {
        for (const char* mode : {"standard", "wide", "compact"}) {
            QTest::addRow("%s %s", dark ? "dark" : "light", mode)
                << dark << QString::fromLatin1(mode);
        }
    }
}

void TestGalleryViewEnvironment::environment()
{
    QFETCH(bool, dark);
    QFETCH(QString, mode);
    const bool compact = mode == QStringLiteral("compact");
    auto* scaffold = new ViewEnvironmentScaffold(camerasEnvironment(
        mode == QStringLiteral("wide") ? EnvironmentViewMode::wide : EnvironmentViewMode::standard,
        compact));
    std::unique_ptr<QWidget> root(page(scaffold, compact));
    Gallery::applyLook(root.get(), dark, 1.0);
    const QSize size =
        compact ? QSize(420, 1240) : QSize(1440, mode == QStringLiteral("wide") ? 1240 : 900);
    root->resize(size);
    root->show();
    QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    if (!compact) {
        // The row under the pointer.
        Gallery::hover(scaffold->railRows().at(2));
        QCOMPARE(scaffold->railRows().size(), 3);
    } else {
        QCOMPARE(scaffold->railChips().size(), 3);
    }
    AnimationClock::finishRunning();
    const QString name = QStringLiteral("view_environment_%1_%2")
                             .arg(mode, dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY(QFileInfo(Gallery::save(root.get(), name, size)).size() > 0);
}

void TestGalleryViewEnvironment::fullscreen_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestGalleryViewEnvironment::fullscreen()
{
    QFETCH(bool, dark);
    auto* scaffold =
        new ViewEnvironmentScaffold(camerasEnvironment(EnvironmentViewMode::standard, false));
    QWidget* content = page(scaffold, false);
    std::unique_ptr<OverlayHost> host(openOverlayWindow(content, QSize(1280, 800)));
    QVERIFY(host);
    Gallery::applyLook(host.get(), dark, 1.0);
    QCoro::Task<void> open = openEnvironmentFullscreen(
        scaffold, QStringLiteral("Warehouse · Shop floor"), cameraTile(QString(), false));
    auto* stage = host->findChild<EnvironmentFullscreenStage*>();
    QVERIFY(stage);
    // After the fade-in.
    AnimationClock::finishRunning();
    const QString name = QStringLiteral("view_environment_fullscreen_") +
                         (dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY(QFileInfo(Gallery::save(host.get(), name, host->size())).size() > 0);
    QTest::keyClick(stage, Qt::Key_Escape);
}

#include "tst_gallery_view_environment.moc"
