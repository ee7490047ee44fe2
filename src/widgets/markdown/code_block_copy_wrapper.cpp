#include "widgets/markdown/code_block_copy_wrapper.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/delayed_tooltip.h"
#include "theme/zoom_scope.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

CodeBlockCopyWrapper::CodeBlockCopyWrapper(QString code, QWidget* parent)
    : QWidget(parent)
    , m_code(std::move(code))
{
    setObjectName(QStringLiteral("codeBlockCopyButton"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setToolTip(QStringLiteral("Copy"));
    DelayedTooltip::install(this, kTooltipDelayMs);
    setAccessibleName(QStringLiteral("Copy code"));
    m_reset.setSingleShot(true);
    m_reset.setInterval(kResetMs);
    connect(&m_reset, &QTimer::timeout, this, [this] {
        if (isVisible()) {
            setCopied(false);
        } else {
            m_copied = false;
            m_fade.stop();
        }
    });
    m_fade.setDuration(kFadeMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    resize(sizeHint());
}

QString CodeBlockCopyWrapper::copyText(const QString& code)
{
    qsizetype end = code.size();
    while (end > 0 && code.at(end - 1).isSpace()) {
        --end;
    }
    return code.left(end);
}

void CodeBlockCopyWrapper::handleCopy()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(copyText(m_code));
    }
    setCopied(true);
    m_reset.start();
}

void CodeBlockCopyWrapper::setCopied(bool copied)
{
    if (m_copied == copied) {
        return;
    }
    m_copied = copied;
    setToolTip(copied ? QStringLiteral("Copied") : QStringLiteral("Copy"));
    m_fade.stop();
    m_fade.setDirection(copied ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    m_fade.start();
}

QSize CodeBlockCopyWrapper::sizeHint() const
{
    const int side = ZoomScope::pxi(this, kSize);
    return {side, side};
}

void CodeBlockCopyWrapper::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor ground = AppTheme::bgCard(this);
    ground.setAlphaF(m_hovered ? 0.95 : 0.8);
    QPainterPath path;
    const double radius = ZoomScope::px(this, 6);
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, ground);
    painter.setPen(QPen(AppTheme::withOpacity(AppTheme::txtSecondary(this), 0.15), 1));
    painter.drawPath(path);
    if (hasFocus()) {
        painter.setPen(QPen(AppTheme::tokens(this).focusRing, 1.5));
        painter.drawPath(path);
    }
    const double progress = m_fade.state() == QAbstractAnimation::Running
                                ? m_fade.currentValue().toDouble()
                                : (m_copied ? 1.0 : 0.0);
    const double icon = ZoomScope::px(this, 14);
    const QRectF iconRect((width() - icon) / 2, (height() - icon) / 2, icon, icon);
    if (progress < 1) {
        painter.setOpacity(1 - progress);
        AppIcons::paint(painter, iconRect, AppIcons::copy, AppTheme::txtSecondary(this));
    }
    if (progress > 0) {
        painter.setOpacity(progress);
        AppIcons::paint(painter, iconRect, AppIcons::check, AppTheme::tokens(this).brand);
    }
}

void CodeBlockCopyWrapper::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void CodeBlockCopyWrapper::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        handleCopy();
    }
    event->accept();
}

void CodeBlockCopyWrapper::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        handleCopy();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CodeBlockCopyWrapper::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void CodeBlockCopyWrapper::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}
