#include "theme/ui/shell/page_top_bar.h"

#include "config/brand_config.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/window_drag.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

PageTopBar::PageTopBar(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("PageTopBar"));
    setAccessibleName(tr("Top bar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    if (m_params.leading) {
        m_leading = m_params.leading;
        m_leading->setParent(this);
    }
    if (m_params.showBack) {
        m_back = new PageBackButton(m_params.onBack, m_params.fallbackRoute, this);
    }
    if (const std::optional<QString> text = titleText(m_params.title)) {
        m_title = new StyledTextLabel(*text, TextStyles::labelLarge.withSpacing(0.1),
                                      LabelStyles::primary, this);
        m_title->setObjectName(QStringLiteral("PageTopBarTitle"));
        m_title->setWordWrap(false);
        m_title->setAccessibleName(*text);
        // The title is part of the drag area.
        m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_params.center) {
        m_center = m_params.center;
        m_center->setParent(this);
    }
    if (!m_params.actions.isEmpty()) {
        m_actionsRow = new QWidget(this);
        m_actionsRow->setObjectName(QStringLiteral("PageTopBarActions"));
        auto* row = new QHBoxLayout(m_actionsRow);
        row->setContentsMargins(0, 0, 0, 0);
        for (QWidget* action : std::as_const(m_params.actions)) {
            if (action) {
                row->addWidget(action, 0, Qt::AlignVCenter);
                m_actions.append(action);
            }
        }
    }
    // The bar owns the widgets now; only the measures stay in the parameters.
    m_params.actions.clear();
    m_params.center = nullptr;
    m_params.leading = nullptr;
    applyMetrics();
}

std::optional<QString> PageTopBar::titleText(const std::optional<QString>& title)
{
    if (!title) {
        return std::nullopt;
    }
    return *title + QStringLiteral(" | ") + BrandConfig::appName();
}

double PageTopBar::maxTitleWidth(double width, bool hasCenter, bool hasLeading, double leadingWidth)
{
    double room = width - kCaptionRoom;
    if (hasCenter) {
        room = std::min(room, width / 2 - kCenterRoom);
    }
    room -= kLeftInset + kBackSlot + kGap;
    if (hasLeading) {
        room -= leadingWidth + kGap;
    }
    return std::clamp(room, 0.0, kMaxTitleWidth);
}

QSize PageTopBar::sizeHint() const
{
    return {ZoomScope::pxi(this, 640), ZoomScope::pxi(this, kHeight)};
}

QSize PageTopBar::minimumSizeHint() const
{
    return {0, ZoomScope::pxi(this, kHeight)};
}

void PageTopBar::applyMetrics()
{
    setFixedHeight(ZoomScope::pxi(this, kHeight));
    if (m_actionsRow) {
        m_actionsRow->layout()->setSpacing(ZoomScope::pxi(this, kActionSpacing));
    }
    placeChildren();
}

void PageTopBar::placeChildren()
{
    const double zoom = ZoomScope::of(this);
    const int height = this->height();
    const auto centredY = [height](int h) { return (height - h) / 2; };
    const auto px = [this](double logical) { return ZoomScope::pxi(this, logical); };

    if (m_center) {
        const QSize hint = m_center->sizeHint();
        const int w = std::min(hint.width(), width());
        const int h = std::min(hint.height(), height);
        m_center->setGeometry((width() - w) / 2, centredY(h), w, h);
    }

    int x = px(kLeftInset);
    if (m_leading) {
        const QSize hint = m_leading->sizeHint();
        const int h = std::min(hint.height(), height);
        m_leading->setGeometry(x, centredY(h), hint.width(), h);
        x += hint.width() + px(kGap);
    }
    if (m_back) {
        const QSize hint = m_back->sizeHint();
        m_back->setGeometry(x, centredY(hint.height()), hint.width(), hint.height());
    }
    x += px(kBackSlot) + px(kGap);
    if (m_title) {
        const double logicalWidth = zoom > 0 ? width() / zoom : width();
        const int widest =
            static_cast<int>(std::floor(maxTitleWidth(logicalWidth, m_center != nullptr,
                                                      m_leading != nullptr, m_params.leadingWidth) *
                                        zoom));
        const QSize hint = m_title->sizeHint();
        const int w = std::min(hint.width(), widest);
        m_title->setGeometry(x, centredY(hint.height()), w, hint.height());
        m_title->setVisible(w > 0);
    }

    if (m_actionsRow) {
        const QSize hint = m_actionsRow->sizeHint();
        const int right = width() - px(kCaptionRoom);
        const int h = std::min(hint.height(), height);
        m_actionsRow->setGeometry(right - hint.width(), centredY(h), hint.width(), h);
    }
}

void PageTopBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
    const double line = ZoomScope::px(this, 1);
    painter.fillRect(QRectF(0, height() - line, width(), line), AppTheme::sidebarBorderColor(this));
}

void PageTopBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

bool PageTopBar::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange: // the zoom around the bar changed
        applyMetrics();
        break;
    case QEvent::LayoutRequest:
        placeChildren();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void PageTopBar::mousePressEvent(QMouseEvent* event)
{
    if (!WindowDrag::press(this, event)) {
        QWidget::mousePressEvent(event);
    }
}

void PageTopBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!WindowDrag::doubleClick(this, event)) {
        QWidget::mouseDoubleClickEvent(event);
    }
}
