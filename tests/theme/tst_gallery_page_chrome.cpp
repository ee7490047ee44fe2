#include "support/test_registry.h"

#include "support/gallery_support.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/zoom_scope.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

TopBarIconButton* action(const AppIcon& icon, const QString& name)
{
    return new TopBarIconButton(icon, name, [] {});
}

// The window menus a shell puts in the leading slot.
QWidget* windowMenus()
{
    auto* menus = new QWidget;
    auto* row = new QHBoxLayout(menus);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (const QString& name :
         {QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("View")}) {
        row->addWidget(new StyledTextLabel(name, AppTheme::labelMedium, &AppTheme::txtSecondary));
    }
    return menus;
}

struct Sheet {
    Gallery::Backdrop root;
    QList<PageTopBar*> bars;
    TopBarIconButton* hovered = nullptr;
    TopBarIconButton* focused = nullptr;
    PageBackButton* hoveredBack = nullptr;

    explicit Sheet(double zoom)
    {
        auto* column = new QVBoxLayout(&root);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(int(24 * zoom));

        // 1. Back control, title and three actions: the one in the middle hovered, the last
        //    disabled.
        PageTopBar::Params full;
        full.title = QStringLiteral("Contacts");
        full.showBack = true;
        auto* refresh = action(AppIcons::refreshCw, QStringLiteral("Refresh"));
        hovered = action(AppIcons::filter, QStringLiteral("Filter"));
        auto* more = action(AppIcons::moreHorizontal, QStringLiteral("More"));
        more->setEnabled(false);
        full.actions = {refresh, hovered, more};
        bars.append(new PageTopBar(full));

        // 2. No back control (its 32 slot stays), the back hovered on a third bar.
        PageTopBar::Params plain;
        plain.title = QStringLiteral("Tasks");
        focused = action(AppIcons::plus, QStringLiteral("New task"));
        plain.actions = {focused, action(AppIcons::settings, QStringLiteral("Settings"))};
        bars.append(new PageTopBar(plain));

        // 3. Window menus in the leading slot, a centre control and a title cut short.
        PageTopBar::Params shell;
        shell.title = QStringLiteral("Quarterly strategy review for the northern region team");
        shell.showBack = true;
        shell.leading = windowMenus();
        shell.leadingWidth = 120;
        shell.center = new StyledTextLabel(QStringLiteral("Draft saved"), AppTheme::caption,
                                           &AppTheme::txtTertiary);
        shell.actions = {action(AppIcons::bell, QStringLiteral("Notifications"))};
        bars.append(new PageTopBar(shell));
        hoveredBack = bars.last()->backButton();

        for (PageTopBar* bar : std::as_const(bars)) {
            column->addWidget(bar);
        }
        column->addStretch(1);
    }
};

} // namespace

class TestGalleryPageChrome final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void topBars_data();
    void topBars();
};

void TestGalleryPageChrome::topBars_data()
{
    Gallery::addLookRows();
}

void TestGalleryPageChrome::topBars()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    AppFonts::ensureLoaded();
    Sheet sheet(zoom);
    Gallery::applyLook(&sheet.root, dark, zoom);
    const QSize size(int(1000 * zoom), int(260 * zoom));
    sheet.root.resize(size);
    sheet.root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet.root));

    for (PageTopBar* bar : std::as_const(sheet.bars)) {
        QCOMPARE(bar->height(), qRound(52 * zoom));
        QCOMPARE(bar->actionsRow()->geometry().right() + 1, size.width() - qRound(138 * zoom));
    }
    QCOMPARE(sheet.bars.first()->backButton()->size(), QSize(qRound(32 * zoom), qRound(32 * zoom)));
    // The third bar's title is cut at min(W/2 − 120, W − 138) − 60 − 132 = 188.
    QVERIFY(sheet.bars.last()->titleLabel()->width() <= qRound(188 * zoom));

    Gallery::hover(sheet.hovered);
    Gallery::hover(sheet.hoveredBack);
    sheet.focused->setFocus(Qt::TabFocusReason);
    QVERIFY(sheet.focused->hasFocus());

    const QString tag = Gallery::tag(dark, zoom);
    const QString path = Gallery::save(&sheet.root, QStringLiteral("page_chrome_") + tag, size);
    QVERIFY(QFileInfo(path).size() > 0);
    ZoomScope::clear(&sheet.root);
}

KELD_TEST(TestGalleryPageChrome);
#include "tst_gallery_page_chrome.moc"
