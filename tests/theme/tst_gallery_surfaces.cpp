#include "support/test_registry.h"
#include "animation_clock.h"

#include "support/gallery_support.h"
#include "theme/app_fonts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_hitl_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_stat_tile.h"
#include "theme/ui/elegant/surfaces/elegant_stats_row.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/pagination/pagination_loading_indicator.h"
#include "theme/ui/pagination/shimmer_list_item.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/pagination/tracker_item_skeleton.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"

#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {
StyledTextLabel* caption(const QString& text)
{
    return new StyledTextLabel(text, AppTheme::caption,
                               [](const QWidget* w) { return AppTheme::txtTertiary(w); });
}

QWidget* row(const QList<QWidget*>& items, int spacing = 16)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget* item : items) {
        l->addWidget(item, 0, Qt::AlignTop);
    }
    l->addStretch(1);
    return w;
}

QWidget* labelled(const QString& text, QWidget* item)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    l->addWidget(item, 0, Qt::AlignLeft);
    l->addWidget(caption(text));
    return w;
}

ElegantCard* card(const QString& title, ElegantElevation elevation,
                  std::optional<QColor> accent = {})
{
    auto* c = new ElegantCard(new StyledTextLabel(title, AppTheme::labelLarge));
    c->setElevation(elevation);
    c->setAccent(accent);
    c->setFixedWidth(170);
    c->bodyLayout()->addWidget(
        new StyledTextLabel(QStringLiteral("Weekly digest"), AppTheme::bodySmall,
                            [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    return c;
}

struct GallerySurfacesBuilt {
    QWidget* page = nullptr;
    PrimaryButton* primaryFocus = nullptr;
    TextActionButton* textFocus = nullptr;
    CleanButton* cleanFocus = nullptr;
    ElegantCard* cardFocus = nullptr;
    PrimaryButton* primary = nullptr;
    PrimaryButton* topBar = nullptr;
    ElegantCard* plainCard = nullptr;
};

// Everything at rest first; hover and press are forced after the page is shown.
GallerySurfacesBuilt gallerySurfacesBuild(bool dark, double zoom)
{
    GallerySurfacesBuilt b;
    auto* page = new Gallery::Backdrop;
    b.page = page;
    AppTheme::setScopeTheme(page, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(14);

    column->addWidget(new ElegantSectionLabel(QStringLiteral("Cards")));
    b.plainCard = card(QStringLiteral("Flat"), ElegantElevation::flat);
    auto* hoverCard = card(QStringLiteral("Tappable, hovered"), ElegantElevation::standard);
    hoverCard->setOnTap([] {});
    hoverCard->setObjectName(QStringLiteral("hoverCard"));
    b.cardFocus = card(QStringLiteral("Tappable, focused"), ElegantElevation::standard);
    b.cardFocus->setOnTap([] {});
    column->addWidget(
        row({b.plainCard, card(QStringLiteral("Standard"), ElegantElevation::standard),
             card(QStringLiteral("Lifted"), ElegantElevation::lifted),
             card(QStringLiteral("Accent"), ElegantElevation::standard,
                  AppTheme::color(AppTheme::infoBlue)),
             hoverCard, b.cardFocus}));

    column->addWidget(new ElegantSectionLabel(QStringLiteral("Chips")));
    QList<QWidget*> chips;
    for (const auto& [name, tone] :
         {std::pair{"Critical", ElegantTone::critical}, std::pair{"Warning", ElegantTone::warning},
          std::pair{"Success", ElegantTone::success}, std::pair{"Info", ElegantTone::info},
          std::pair{"Neutral", ElegantTone::neutral}}) {
        chips.append(new ElegantToneChip(QString::fromLatin1(name), tone, false));
        chips.append(new ElegantToneChip(QString::fromLatin1(name), tone, true));
    }
    column->addWidget(row(chips, 8));

    auto* advisory = new ElegantAdvisoryCard(
        QStringLiteral("Conflict"),
        QStringLiteral("Two campaign posts are scheduled for the same hour on Thursday; move one "
                       "of them so both reach the feed."),
        ElegantTone::critical);
    auto* stats = new ElegantStatsRow(
        {new ElegantStatTile(QStringLiteral("1,204"), QStringLiteral("Supporters")),
         new ElegantStatTile(QStringLiteral("87%"), QStringLiteral("Reply rate"),
                             ElegantTone::success),
         new ElegantStatTile(QStringLiteral("3"), QStringLiteral("Overdue"),
                             ElegantTone::critical)});
    auto* surfaces = new QWidget;
    auto* surfacesLayout = new QHBoxLayout(surfaces);
    surfacesLayout->setContentsMargins(0, 0, 0, 0);
    surfacesLayout->setSpacing(24);
    auto* left = new QVBoxLayout;
    left->setSpacing(12);
    left->addWidget(advisory);
    left->addWidget(stats);
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    auto* hitl = new ElegantHitlCard(QMarginsF(16, 14, 16, 14));
    hitl->column()->addWidget(
        new StyledTextLabel(QStringLiteral("Approve the draft reply?"), AppTheme::labelLarge));
    hitl->column()->addWidget(new ElegantBulletRow(QStringLiteral("Answers the press question")));
    hitl->column()->addWidget(new ElegantDivider(QMarginsF(0, 8, 0, 8)));
    hitl->column()->addWidget(new ElegantBulletRow(
        QStringLiteral("Mentions the town hall date, which is not confirmed yet")));
    right->addWidget(hitl);
    right->addSpacing(12);
    auto* clean = new CleanContainer(
        new StyledTextLabel(QStringLiteral("Clean container"), AppTheme::bodyMedium));
    clean->setPadding(QMarginsF(16, 12, 16, 12));
    right->addWidget(clean, 0, Qt::AlignLeft);
    surfacesLayout->addLayout(left, 3);
    surfacesLayout->addLayout(right, 2);
    column->addWidget(surfaces);

    column->addWidget(new ElegantSectionLabel(QStringLiteral("Buttons")));
    b.primary = new PrimaryButton(QStringLiteral("Publish"), [] {});
    auto* primaryHover = new PrimaryButton(QStringLiteral("Hovered"), [] {});
    primaryHover->setObjectName(QStringLiteral("primaryHover"));
    auto* primaryPressed = new PrimaryButton(QStringLiteral("Pressed"), [] {});
    primaryPressed->setObjectName(QStringLiteral("primaryPressed"));
    auto* primaryIcon = new PrimaryButton(QStringLiteral("Add card"), [] {});
    primaryIcon->setAppIcon(AppIcons::plus);
    b.primaryFocus = new PrimaryButton(QStringLiteral("Focused"), [] {});
    b.topBar = PrimaryButton::topBar(QStringLiteral("Export"), [] {});
    column->addWidget(
        row({labelled(QStringLiteral("rest"), b.primary),
             labelled(QStringLiteral("hover"), primaryHover),
             labelled(QStringLiteral("pressed"), primaryPressed),
             labelled(QStringLiteral("disabled"), new PrimaryButton(QStringLiteral("Disabled"))),
             labelled(QStringLiteral("icon"), primaryIcon),
             labelled(QStringLiteral("focus"), b.primaryFocus),
             labelled(QStringLiteral("topBar"), b.topBar)}));

    const auto textButton = [](const QString& text, bool enabled) {
        auto* t = new TextActionButton(text, AppTheme::labelMedium.withWeight(600),
                                       [](const QWidget* w) { return AppTheme::txtPrimary(w); });
        if (enabled) {
            t->setOnPressed([] {});
        }
        return t;
    };
    auto* textHover = textButton(QStringLiteral("Hovered"), true);
    textHover->setObjectName(QStringLiteral("textHover"));
    auto* textPressed = textButton(QStringLiteral("Pressed"), true);
    textPressed->setObjectName(QStringLiteral("textPressed"));
    b.textFocus = textButton(QStringLiteral("Focused"), true);
    column->addWidget(
        row({labelled(QStringLiteral("rest"), textButton(QStringLiteral("Skip"), true)),
             labelled(QStringLiteral("hover"), textHover),
             labelled(QStringLiteral("pressed"), textPressed),
             labelled(QStringLiteral("disabled"), textButton(QStringLiteral("Disabled"), false)),
             labelled(QStringLiteral("focus"), b.textFocus)}));

    QList<QWidget*> cleans;
    for (const auto& [name, variant] : {std::pair{"Primary", CleanButtonVariant::primary},
                                        std::pair{"Secondary", CleanButtonVariant::secondary},
                                        std::pair{"Outline", CleanButtonVariant::outline},
                                        std::pair{"Ghost", CleanButtonVariant::ghost}}) {
        cleans.append(labelled(QString::fromLatin1(name).toLower(),
                               new CleanButton(QString::fromLatin1(name), variant, [] {})));
    }
    auto* cleanHover =
        new CleanButton(QStringLiteral("Hovered"), CleanButtonVariant::outline, [] {});
    cleanHover->setObjectName(QStringLiteral("cleanHover"));
    cleans.append(labelled(QStringLiteral("outline hover"), cleanHover));
    cleans.append(
        labelled(QStringLiteral("disabled"),
                 new CleanButton(QStringLiteral("Disabled"), CleanButtonVariant::secondary)));
    auto* loading = new CleanButton(QStringLiteral("Saving"), CleanButtonVariant::primary, [] {});
    loading->setLoading(true);
    cleans.append(labelled(QStringLiteral("loading"), loading));
    b.cleanFocus = new CleanButton(QStringLiteral("Focused"), CleanButtonVariant::secondary, [] {});
    cleans.append(labelled(QStringLiteral("focus"), b.cleanFocus));
    column->addWidget(row(cleans, 12));

    column->addWidget(new ElegantSectionLabel(QStringLiteral("Loading")));
    QList<QWidget*> loaders;
    for (const double progress : {0.0, 0.35, 1.0}) {
        auto* loader = new CircularLoader;
        loader->setObjectName(QStringLiteral("circular"));
        loader->setProperty("galleryProgress", progress);
        loaders.append(labelled(QString::number(progress), loader));
    }
    auto* shimmerColumn = new QWidget;
    shimmerColumn->setFixedWidth(260);
    auto* shimmerLayout = new QVBoxLayout(shimmerColumn);
    shimmerLayout->setContentsMargins(0, 0, 0, 0);
    shimmerLayout->setSpacing(0);
    shimmerLayout->addWidget(new ShimmerLoader(std::nullopt, 14, 4, ShimmerLoader::Shape::rectangle,
                                               QMarginsF(0, 0, 0, 6)));
    shimmerLayout->addWidget(
        new ShimmerLoader(180, 14, 4, ShimmerLoader::Shape::rectangle, QMarginsF(0, 0, 0, 8)), 0,
        Qt::AlignLeft);
    shimmerLayout->addWidget(new ShimmerLoader(std::nullopt, 60, 10));
    loaders.append(shimmerColumn);
    loaders.append(new ShimmerLoader(44, 44, 0, ShimmerLoader::Shape::circle));
    loaders.append(new PaginationLoadingIndicator);
    column->addWidget(row(loaders, 24));
    auto* skeletons = new QWidget;
    auto* skeletonLayout = new QHBoxLayout(skeletons);
    skeletonLayout->setContentsMargins(0, 0, 0, 0);
    skeletonLayout->addWidget(new ShimmerListItem(88, QMarginsF(16, 16, 16, 16), true, 2), 1,
                              Qt::AlignTop);
    skeletonLayout->addWidget(new TrackerItemSkeleton, 1, Qt::AlignTop);
    column->addWidget(skeletons);
    column->addStretch(1);
    // After the tree is built: controls read the factor of the scope they are in when it is set.
    if (zoom != 1.0) {
        ZoomScope::setFactor(page, zoom);
    }
    return b;
}

// Hover and press looks, and the shimmer and arc at fixed positions so pictures are stable.
void forceStates(QWidget* page)
{
    for (const char* name : {"hoverCard", "primaryHover", "primaryPressed", "textHover",
                             "textPressed", "cleanHover"}) {
        Gallery::hover(page->findChild<QWidget*>(QString::fromLatin1(name)));
    }
    for (const char* name : {"primaryPressed", "textPressed"}) {
        page->findChild<QAbstractButton*>(QString::fromLatin1(name))->setDown(true);
    }
    // setDown() bypasses the pointer path: hover again so the look is recomputed.
    Gallery::hover(page->findChild<QWidget*>(QStringLiteral("primaryPressed")));
    for (CircularLoader* loader : page->findChildren<CircularLoader*>(QStringLiteral("circular"))) {
        loader->setProgressForTest(loader->property("galleryProgress").toDouble());
    }
    for (ShimmerLoader* block : page->findChildren<ShimmerLoader*>()) {
        block->setValueForTest(-0.2);
    }
}
} // namespace

class TestGallerySurfaces final : public QObject {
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

    void rendersEveryControl_data() { Gallery::addLookRows(); }

    void rendersEveryControl()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        GallerySurfacesBuilt b = gallerySurfacesBuild(dark, zoom);
        std::unique_ptr<QWidget> owner(b.page);
        const QString suffix = Gallery::tag(dark, zoom);
        b.page->resize(int(1240 * zoom), int(1180 * zoom));
        b.page->show();
        QVERIFY(QTest::qWaitForWindowActive(b.page));

        // The measures the pages rely on, at this zoom.
        QCOMPARE(b.primary->height(), int(std::lround(44 * zoom)));
        QCOMPARE(b.topBar->height(), int(std::lround(34 * zoom)));
        QCOMPARE(b.plainCard->child()->x(), int(std::lround(16 * zoom)));

        forceStates(b.page);
        auto* pressed = b.page->findChild<PrimaryButton*>(QStringLiteral("primaryPressed"));
        QTRY_COMPARE_WITH_TIMEOUT(pressed->overlayAlpha(), PrimaryButton::kPressedOverlayAlpha,
                                  1000);
        const QString path =
            Gallery::save(b.page, QStringLiteral("surfaces_") + suffix, b.page->size());
        QVERIFY(QFileInfo(path).size() > 0);

        // Keyboard focus: one control at a time.
        const QList<std::pair<QString, QWidget*>> focused{
            {QStringLiteral("primary"), b.primaryFocus},
            {QStringLiteral("text"), b.textFocus},
            {QStringLiteral("clean"), b.cleanFocus},
            {QStringLiteral("card"), b.cardFocus}};
        for (const auto& [name, widget] : focused) {
            widget->setFocus(Qt::TabFocusReason);
            QWidget* holder = widget->parentWidget();
            const QString focusPath =
                QDir(Gallery::folder())
                    .filePath(QStringLiteral("surfaces_focus_%1_%2.png").arg(name, suffix));
            QVERIFY(holder->grab().save(focusPath));
            qInfo("%s", qPrintable(focusPath));
        }
    }
};

KELD_TEST(TestGallerySurfaces);
#include "tst_gallery_surfaces.moc"
