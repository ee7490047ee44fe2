#include "theme/ui/elegant/elegant_sheet_surface.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/keld_palette.h"
#include "theme/theme_animator.h"
#include "theme/ui/elegant/backdrop_blur.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/zoom_scope.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>

namespace {
constexpr int kSlideBackMs = 200;
} // namespace

ElegantSheetSurface::ElegantSheetSurface(QWidget* sheet, Placement placement, Options options,
                                         QImage behind, QWidget* parent)
    : QWidget(parent)
    , m_sheet(sheet)
    , m_placement(std::move(placement))
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("ElegantSheetSurface"));
    if (m_options.blurredPage && !behind.isNull()) {
        m_blurred = BackdropBlur::blurred(behind, kBlurSigma);
    }
    if (sheet) {
        sheet->setParent(this);
        // Content that grows or shrinks (an edit field shown, a row added) asks for a new layout;
        // the sheet is placed again at its new wanted height.
        sheet->installEventFilter(this);
    }
    m_enterAnimation = new QVariantAnimation(this);
    m_enterAnimation->setDuration(kEnterMs);
    m_enterAnimation->setStartValue(0.0);
    m_enterAnimation->setEndValue(1.0);
    m_enterAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_enterAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_enter = v.toDouble();
        applyOffset();
        update();
    });
    m_backAnimation = new QVariantAnimation(this);
    m_backAnimation->setDuration(kSlideBackMs);
    m_backAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_backAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_dragOffset = v.toDouble();
        applyOffset();
    });
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
    connect(QGuiApplication::inputMethod(), &QInputMethod::keyboardRectangleChanged, this,
            &ElegantSheetSurface::relayout);
}

QSize ElegantSheetSurface::area() const
{
    return {width(), std::max(0, height() - keyboardInset())};
}

int ElegantSheetSurface::keyboardInset() const
{
    const QInputMethod* input = QGuiApplication::inputMethod();
    if (!input || !input->isVisible()) {
        return 0;
    }
    const QRectF keyboard = input->keyboardRectangle();
    if (keyboard.isEmpty()) {
        return 0;
    }
    const QPoint top = mapFromGlobal(keyboard.topLeft().toPoint());
    return std::clamp(height() - top.y(), 0, height());
}

void ElegantSheetSurface::relayout()
{
    if (!m_sheet || !m_placement) {
        return;
    }
    m_home = m_placement(area(), m_sheet);
    applyOffset();
}

bool ElegantSheetSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sheet && event->type() == QEvent::LayoutRequest && m_started &&
        !m_relayoutQueued) {
        m_relayoutQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_relayoutQueued = false;
            relayout();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void ElegantSheetSurface::applyOffset()
{
    if (!m_sheet) {
        return;
    }
    const double rise = (1.0 - m_enter) * m_home.height();
    m_sheet->setGeometry(m_home.translated(0, qRound(rise + m_dragOffset)));
}

bool ElegantSheetSurface::isSettled() const
{
    return m_started && m_enterAnimation->state() != QAbstractAnimation::Running &&
           m_backAnimation->state() != QAbstractAnimation::Running && !m_dragging;
}

void ElegantSheetSurface::regrab()
{
    auto* entry = parentWidget();
    auto* host = entry ? entry->parentWidget() : nullptr;
    if (!m_options.blurredPage || !host) {
        return;
    }
    m_blurred = BackdropBlur::blurred(BackdropBlur::grabBehind(host, entry), kBlurSigma);
    update();
}

void ElegantSheetSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
    if (m_options.blurredPage && !m_blurred.isNull() &&
        m_blurred.deviceIndependentSize().toSize() != size()) {
        // After the page below has laid itself out for the new size.
        QTimer::singleShot(0, this, &ElegantSheetSurface::regrab);
    }
}

void ElegantSheetSurface::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        relayout();
        m_enterAnimation->start();
    }
}

void ElegantSheetSurface::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_blurred.isNull()) {
        painter.setOpacity(m_enter);
        painter.drawImage(QRectF(rect()), m_blurred);
        painter.fillRect(rect(), AppTheme::withOpacity(KeldPalette::black, kTintOpacity));
        painter.setOpacity(1);
    }
    if (m_options.barrier.alpha() > 0) {
        QColor barrier = m_options.barrier;
        barrier.setAlphaF(barrier.alphaF() * m_enter);
        painter.fillRect(rect(), barrier);
    }
    if (m_sheet && (m_options.sheetBackground || m_options.toolkitHandle)) {
        const QRectF box(m_sheet->geometry());
        if (m_options.sheetBackground && m_options.sheetBackground->alpha() > 0) {
            BoxDecoration decoration;
            decoration.fill = *m_options.sheetBackground;
            decoration.radius = m_options.sheetShape.value_or(CornerRadii{});
            decoration.paint(painter, box);
        }
        if (m_options.toolkitHandle) {
            // The raw bottom sheet's handle.
            const SheetStyle& style = SheetStyles::bottomSheet;
            const double w = ZoomScope::px(this, style.handleWidth);
            const double h = ZoomScope::px(this, style.handleHeight);
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::withOpacity(roleColor(AppTheme::tokens(this), style.handle),
                                                   style.handleOpacity));
            painter.drawRoundedRect(QRectF(box.center().x() - w / 2,
                                           box.top() + ZoomScope::px(this, style.handleTop), w, h),
                                    h / 2, h / 2);
        }
    }
}

void ElegantSheetSurface::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint at = event->position().toPoint();
    if (!m_sheet || !m_sheet->geometry().contains(at)) {
        if (auto* route = ElegantRoute::of(this)) {
            route->requestDismiss();
        }
        return;
    }
    if (!m_options.dragToClose) {
        return;
    }
    m_backAnimation->stop();
    m_dragging = true;
    m_pressY = event->position().y();
    m_pressOffset = m_dragOffset;
    m_velocity.reset();
    m_velocity.add(static_cast<qint64>(event->timestamp()), m_pressY);
}

void ElegantSheetSurface::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        return;
    }
    const double y = event->position().y();
    m_velocity.add(static_cast<qint64>(event->timestamp()), y);
    m_dragOffset = std::max(0.0, m_pressOffset + y - m_pressY);
    applyOffset();
}

void ElegantSheetSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        return;
    }
    m_dragging = false;
    const double velocity = m_velocity.velocityAt(static_cast<qint64>(event->timestamp()));
    const double h = std::max(1, m_home.height());
    if (velocity > kCloseFlingVelocity || m_dragOffset > kCloseFraction * h) {
        if (auto* route = ElegantRoute::of(this); route && route->maybePop()) {
            return;
        }
    }
    m_backAnimation->setStartValue(m_dragOffset);
    m_backAnimation->setEndValue(0.0);
    m_backAnimation->start();
}
