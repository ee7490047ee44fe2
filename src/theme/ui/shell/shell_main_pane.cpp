#include "theme/ui/shell/shell_main_pane.h"

#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/ui/shell/floating_status_chip_pill.h"
#include "theme/zoom_scope.h"
#include "utils/modal_presence.h"

#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace {
constexpr int kPillTop = 8;
constexpr int kPillRight = 12;
constexpr int kSeamWidth = 1;

class PanelSeam final : public QWidget {
public:
    explicit PanelSeam(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
                qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::sidebarBorderColor(this));
    }
};
} // namespace

ShellMainPane::ShellMainPane(QWidget* page, QWidget* parent)
    : QWidget(parent)
    , m_page(page)
    , m_pill(new FloatingStatusChipPill(this))
    , m_seam(new PanelSeam(this))
{
    setObjectName(QStringLiteral("ShellMainPane"));
    if (page) {
        page->setParent(this);
        page->show();
    }
    m_seam->hide();
    connect(&ModalPresence::instance(), &ModalPresence::countChanged, this, &ShellMainPane::place);
    place();
}

void ShellMainPane::setComposer(QWidget* composer)
{
    if (m_composer == composer) {
        return;
    }
    if (m_composer) {
        m_composer->hide();
        m_composer->deleteLater();
    }
    m_composer = composer;
    if (composer) {
        composer->setParent(this);
        composer->setVisible(m_composerVisible);
    }
    place();
}

QWidget* ShellMainPane::composer() const
{
    return m_composer;
}

void ShellMainPane::setComposerVisible(bool visible)
{
    m_composerVisible = visible;
    if (m_composer) {
        m_composer->setVisible(visible);
    }
    place();
}

void ShellMainPane::setExpanded(bool expanded)
{
    if (m_expanded == expanded) {
        return;
    }
    m_expanded = expanded;
    applyZoom();
    place();
}

void ShellMainPane::setComposerHiddenOnRoute(bool hidden)
{
    m_composerHiddenOnRoute = hidden;
    place();
}

void ShellMainPane::setZoom(double factor)
{
    m_zoom = factor > 0 ? factor : 1.0;
    applyZoom();
    place();
}

void ShellMainPane::applyZoom()
{
    if (m_expanded && m_zoom != 1.0) {
        ZoomScope::setFactor(this, m_zoom);
    } else {
        ZoomScope::clear(this);
    }
}

void ShellMainPane::setPillVisible(bool visible)
{
    m_pillVisible = visible;
    place();
}

void ShellMainPane::setSeamVisible(bool visible)
{
    m_seam->setVisible(visible);
    m_seam->raise();
}

double ShellMainPane::bottomPadding() const
{
    return dropsEnabled() ? kComposerRoom : 0.0;
}

bool ShellMainPane::dropsEnabled() const
{
    return m_expanded && !m_composerHiddenOnRoute && ModalPresence::instance().count() == 0;
}

QSizeF ShellMainPane::layoutSize() const
{
    const double z = m_expanded ? m_zoom : 1.0;
    return {width() / z, height() / z};
}

QSizeF ShellMainPane::mediaSize() const
{
    const double z = m_expanded ? m_zoom : 1.0;
    if (z == 1.0) {
        const QWidget* top = window();
        return top ? QSizeF(top->size()) : QSizeF(size());
    }
    return layoutSize();
}

void ShellMainPane::resizeEvent(QResizeEvent*)
{
    place();
}

bool ShellMainPane::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        place();
    }
    return QWidget::event(event);
}

void ShellMainPane::place()
{
    const double z = ZoomScope::of(this);
    const int room = int(std::lround(bottomPadding() * z));
    if (m_page) {
        m_page->setGeometry(0, 0, width(), std::max(0, height() - room));
    }
    if (m_composer && m_composerVisible) {
        const int h = std::min(m_composer->sizeHint().height(), height());
        m_composer->setGeometry(0, height() - h, width(), h);
        m_composer->raise();
    }
    m_pill->setPlaced(m_pillVisible);
    if (m_pillVisible) {
        const QSize hint = m_pill->sizeHint();
        const int margin = FloatingStatusChipPill::kShadowMargin;
        m_pill->setGeometry(width() - kPillRight - hint.width() + margin, kPillTop - margin,
                            hint.width(), hint.height());
        m_pill->raise();
    }
    m_seam->setGeometry(width() - kSeamWidth, 0, kSeamWidth, height());
    m_seam->raise();
    announceDrops();
}

void ShellMainPane::announceDrops()
{
    const bool enabled = dropsEnabled();
    if (enabled != m_dropsEnabled) {
        m_dropsEnabled = enabled;
        Q_EMIT dropsEnabledChanged(enabled);
    }
}
