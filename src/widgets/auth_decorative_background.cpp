#include "widgets/auth_decorative_background.h"

#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/ui/row_bands.h"
#include "widgets/dot_grid_painter.h"
#include "widgets/fine_lines_painter.h"

#include <QPainter>
#include <QRadialGradient>

namespace {

void paintGlow(QPainter& painter, const QRectF& box, const QColor& color, double ratio)
{
    // The glow fades to nothing at its circle's rim and stays clear beyond it (the gradient pads
    // with its last colour), so its square is filled as a whole: a span to a row, where the
    // circle's antialiased rim made dozens along its top and bottom rows. It is hundreds of rows
    // tall and painted at every repaint of the page: in bands of rows, so that the raster engine
    // keeps each band on this thread.
    QRadialGradient gradient(box.center(), box.width() / 2);
    QColor rim = color;
    rim.setAlphaF(0);
    gradient.setColorAt(0, color);
    gradient.setColorAt(1, rim);
    RowBands::paint(painter, box, ratio, [&] { painter.fillRect(box, gradient); });
}

void paintPatch(QPainter& painter, const AuthDecorativeBackground::LinePatch& patch,
                const FineLinesPainter& lines)
{
    painter.save();
    painter.translate(patch.box.center());
    painter.rotate(patch.degrees);
    painter.translate(-patch.box.width() / 2, -patch.box.height() / 2);
    lines.paint(painter, patch.box.size());
    painter.restore();
}

} // namespace

AuthDecorativeBackground::AuthDecorativeBackground(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AuthDecorativeBackground"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
}

AuthDecorativeBackground::Colors AuthDecorativeBackground::colorsFor(bool dark)
{
    return colorsOf(dark ? KeldTokens::dark() : KeldTokens::light());
}

AuthDecorativeBackground::Colors AuthDecorativeBackground::colorsOf(const KeldTokens& tokens)
{
    return {tokens.authShape1, tokens.authShape2, tokens.authShape3, tokens.authShape4};
}

QRectF AuthDecorativeBackground::warmGlowBox(const QSizeF& size)
{
    return {size.width() + 60 - 320, -80, 320, 320};
}

QRectF AuthDecorativeBackground::secondGlowBox(const QSizeF& size)
{
    return {-80, size.height() + 100 - 400, 400, 400};
}

AuthDecorativeBackground::LinePatch AuthDecorativeBackground::firstLinePatch(const QSizeF&)
{
    return {QRectF(20, 40, 200, 120), -30};
}

AuthDecorativeBackground::LinePatch AuthDecorativeBackground::secondLinePatch(const QSizeF& size)
{
    return {QRectF(size.width() - 30 - 180, size.height() - 60 - 100, 180, 100), 36};
}

void AuthDecorativeBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF canvas = size();
    const Colors colors = colorsOf(AppTheme::tokens(this));
    paintGlow(painter, warmGlowBox(canvas), colors.warmGlow, devicePixelRatioF());
    paintGlow(painter, secondGlowBox(canvas), colors.secondGlow, devicePixelRatioF());
    DotGridPainter(colors.dots).paint(painter, canvas);
    const FineLinesPainter lines(colors.lines);
    paintPatch(painter, firstLinePatch(canvas), lines);
    paintPatch(painter, secondLinePatch(canvas), lines);
}
