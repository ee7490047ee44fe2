#include "support/test_registry.h"

#include "support/screenshot.h"
#include "theme/app_fonts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <QWidget>

namespace {
// Swatches, the type ramp and the icon registry, painted through the helpers only.
class ThemeGallery final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), AppTheme::bg(this));
        AppTheme::cleanCardDecorationThemed(
            this, {std::nullopt, std::nullopt, 12, AppTheme::shadowThemedMd(this)})
            .paint(p, QRectF(24, 24, width() - 48, height() - 48));

        const QList<std::pair<const char*, QColor>> swatches{
            {"bg", AppTheme::bg(this)},
            {"bgSecondary", AppTheme::bgSecondary(this)},
            {"bgCard", AppTheme::bgCard(this)},
            {"canvas", AppTheme::documentCanvas(this)},
            {"txtPrimary", AppTheme::txtPrimary(this)},
            {"txtSecondary", AppTheme::txtSecondary(this)},
            {"txtTertiary", AppTheme::txtTertiary(this)},
            {"bdrLight", AppTheme::bdrLight(this)},
            {"accent", AppTheme::color(AppTheme::accent)},
            {"success", AppTheme::successClr(this)},
            {"warning", AppTheme::warningClr(this)},
            {"info", AppTheme::infoClr(this)}};
        double x = 48;
        for (const auto& [name, colour] : swatches) {
            BoxDecoration d{colour, AppTheme::bdrHairline(this), 0.5, CornerRadii::all(8), {}};
            d.paint(p, QRectF(x, 48, 64, 40));
            p.setFont(AppTheme::caption.font());
            p.setPen(AppTheme::txtTertiary(this));
            p.drawText(QRectF(x, 92, 72, 16), QString::fromLatin1(name));
            x += 76;
        }

        const QList<std::pair<const char*, TextStyle>> styles{
            {"displayLarge", AppTheme::displayLarge},     {"displaySmall", AppTheme::displaySmall},
            {"headlineMedium", AppTheme::headlineMedium}, {"bodyLarge", AppTheme::bodyLarge},
            {"bodyMedium", AppTheme::bodyMedium},         {"bodySmall", AppTheme::bodySmall},
            {"labelLarge", AppTheme::labelLarge},         {"labelSmall", AppTheme::labelSmall},
            {"sectionLabel", AppTheme::sectionLabel},     {"compactTitle", AppTheme::compactTitle}};
        double y = 128;
        for (const auto& [name, style] : styles) {
            p.setFont(style.font());
            p.setPen(AppTheme::txtPrimary(this));
            p.drawText(
                QPointF(48, y + style.size),
                QStringLiteral("%1 — Warm paper, one accent").arg(QString::fromLatin1(name)));
            y += style.lineHeight() + 6;
        }

        x = 48;
        y += 16;
        for (const AppIcon& icon : AppIcons::all()) {
            AppIcons::paint(p, QRectF(x, y, 20, 20), icon, AppTheme::txtSecondary(this));
            x += 32;
            if (x > width() - 72) {
                x = 48;
                y += 32;
            }
        }
    }
};
} // namespace

class TestThemeGallery final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rendersLightAndDark_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void rendersLightAndDark()
    {
        QFETCH(bool, dark);
        AppFonts::ensureLoaded();
        ThemeGallery gallery;
        AppTheme::setScopeTheme(&gallery, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        const QString path = Screenshot::save(&gallery,
                                              dark ? QStringLiteral("theme_gallery_dark")
                                                   : QStringLiteral("theme_gallery_light"),
                                              QSize(1000, 640));
        QVERIFY(QFileInfo(path).size() > 0);
    }
};

KELD_TEST(TestThemeGallery);
#include "tst_theme_gallery.moc"
