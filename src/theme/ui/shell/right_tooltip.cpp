#include "theme/ui/shell/right_tooltip.h"

#include "theme/app_theme.h"
#include "theme/text_style.h"
#include "theme/text_styles.h"
#include "theme/ui/tooltip_look.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
// The one tooltip look, which the platform's tooltips get too.
constexpr double kRadius = ToolTipLook::kRadius;
constexpr double kPadX = ToolTipLook::kPadX;
constexpr double kPadY = ToolTipLook::kPadY;
constexpr double kFillOpacity = ToolTipLook::kFillOpacity;

// The label: primary-text fill with the message in the background colour.
class TooltipLabel final : public QWidget {
public:
    TooltipLabel(QString text, const QWidget* zoomSource)
        : m_text(std::move(text))
        , m_zoom(ZoomScope::of(zoomSource))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("RightTooltipLabel"));
        setAccessibleName(m_text);
        setAccessibleDescription(QStringLiteral("tooltip"));
    }

    [[nodiscard]] const QString& text() const { return m_text; }

    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetricsF metrics(TextStyles::captionEmphasis.font(m_zoom));
        const double width = metrics.horizontalAdvance(m_text) + 2 * kPadX * m_zoom;
        const double height = TextStyles::captionEmphasis.lineHeight(m_zoom) + 2 * kPadY * m_zoom;
        return {int(std::ceil(width)), int(std::ceil(height))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), kRadius * m_zoom, kRadius * m_zoom);
        p.fillPath(box, AppTheme::withOpacity(AppTheme::txtPrimary(this), kFillOpacity));
        p.setFont(TextStyles::captionEmphasis.font(m_zoom));
        p.setPen(AppTheme::bg(this));
        p.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    double m_zoom;
};
} // namespace

RightTooltip::RightTooltip(QWidget* child, QString message)
    : QObject(child)
    , m_child(child)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kShowDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &RightTooltip::show);
    child->installEventFilter(this);
    setMessage(message);
}

RightTooltip::~RightTooltip()
{
    m_timer.stop();
    hide();
}

void RightTooltip::setMessage(const QString& message)
{
    m_message = message;
    if (m_message.isEmpty()) {
        m_timer.stop();
        hide();
        return;
    }
    if (auto* label = static_cast<TooltipLabel*>(this->label());
        label && label->text() != m_message) {
        hide();
        show();
    }
}

QWidget* RightTooltip::label() const
{
    return m_entry ? m_entry->content() : nullptr;
}

bool RightTooltip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_child || m_message.isEmpty()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Enter:
        m_timer.start();
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        m_timer.stop();
        hide();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (m_entry) {
            m_entry->reposition();
        }
        break;
    default:
        break;
    }
    return false;
}

void RightTooltip::show()
{
    if (!m_child || !m_child->isVisible() || m_entry || m_message.isEmpty()) {
        return;
    }
    OverlayHost* host = OverlayHost::of(m_child);
    if (!host) {
        return;
    }
    auto* label = new TooltipLabel(m_message, m_child);
    OverlayHost::Options options;
    QPointer<QWidget> child = m_child;
    QPointer<OverlayHost> hostRef = host;
    options.placement = [child, hostRef, label](const QSize&) {
        if (!child || !hostRef) {
            return QRect();
        }
        const QSize size = label->sizeHint();
        const QPoint topLeft = child->mapTo(hostRef, QPoint(0, 0));
        const int x = topLeft.x() + child->width() + ZoomScope::pxi(child, kGap);
        const int y = topLeft.y() + (child->height() - size.height()) / 2;
        return QRect(QPoint(x, y), size);
    };
    options.onDismiss = [this] { m_entry.clear(); };
    m_entry = host->push(OverlayHost::Layer::popup, label, std::move(options));
    // The entry covers only the label; it must not catch a click meant for the controls.
    m_entry->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RightTooltip::hide()
{
    if (!m_entry) {
        return;
    }
    if (auto* host = OverlayHost::of(m_entry)) {
        host->remove(m_entry);
    }
    m_entry.clear();
}
