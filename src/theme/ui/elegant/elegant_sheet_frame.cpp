#include "theme/ui/elegant/elegant_sheet_frame.h"

#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr double kTitleSide = 16;
constexpr double kTitleGap = 12;
constexpr double kDividerOpacity = 0.04;
} // namespace

ElegantSheetFrame::ElegantSheetFrame(Kind kind, QWidget* child, const QString& title,
                                     bool scrollable, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_child(child)
{
    setObjectName(QStringLiteral("ElegantSheetFrame"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    if (kind == Kind::standard && !title.isEmpty()) {
        m_titleRow = new QWidget(this);
        m_titleRow->setObjectName(QStringLiteral("sheetTitleRow"));
        auto* row = new QVBoxLayout(m_titleRow);
        row->setSpacing(0);
        auto* label = new ElegantSectionLabel(title, m_titleRow);
        label->setObjectName(QStringLiteral("sheetTitle"));
        row->addWidget(label, 0, Qt::AlignLeading);
        m_column->addWidget(m_titleRow);
        auto* divider = new ElegantDivider(m_titleRow);
        divider->setOpacity(kDividerOpacity);
        divider->setObjectName(QStringLiteral("sheetDivider"));
        m_divider = divider;
        m_column->addWidget(m_divider);
    }

    if (kind == Kind::full) {
        if (child) {
            m_column->addWidget(child, 1);
        } else {
            m_column->addStretch(1);
        }
    } else {
        m_bodyPad = new QWidget;
        m_bodyPad->setObjectName(QStringLiteral("sheetBody"));
        auto* pad = new QVBoxLayout(m_bodyPad);
        pad->setSpacing(0);
        if (child) {
            pad->addWidget(child);
        }
        if (scrollable) {
            m_scroll = new QScrollArea(this);
            ThemedScrollBar::install(m_scroll);
            m_scroll->setObjectName(QStringLiteral("sheetScroll"));
            m_scroll->setFrameShape(QFrame::NoFrame);
            m_scroll->setWidgetResizable(true);
            m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_scroll->setAutoFillBackground(false);
            m_scroll->viewport()->setAutoFillBackground(false);
            m_scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
            m_scroll->setWidget(m_bodyPad);
            m_bodyPad->setAutoFillBackground(false);
            // The scroll view keeps the body's new layouts to itself; the frame passes them on,
            // so whatever places the frame can give it its new height.
            m_bodyPad->installEventFilter(this);
            m_column->addWidget(m_scroll, 1);
        } else {
            m_bodyPad->setParent(this);
            m_bodyPad->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
            m_column->addWidget(m_bodyPad, 1);
        }
    }
    applyMetrics();
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
    connect(&ZoomScope::notifier(), &ZoomScope::factorChanged, this, [this](QWidget* scope) {
        if (scope && (scope == this || scope->isAncestorOf(this))) {
            applyMetrics();
        }
    });
}

void ElegantSheetFrame::applyMetrics()
{
    const int handleBlock = ZoomScope::pxi(this, kHandleTop + kHandleHeight);
    m_column->setContentsMargins(0, handleBlock, 0, 0);
    if (m_titleRow) {
        const int side = ZoomScope::pxi(this, kTitleSide);
        const int gap = ZoomScope::pxi(this, kTitleGap);
        m_titleRow->layout()->setContentsMargins(side, gap, side, gap);
    }
    if (m_bodyPad) {
        const int pad = ZoomScope::pxi(this, kBodyPadding);
        m_bodyPad->layout()->setContentsMargins(pad, pad, pad, pad);
    }
    updateGeometry();
}

int ElegantSheetFrame::naturalHeight(int width) const
{
    if (m_kind == Kind::full) {
        return height();
    }
    int total = m_column->contentsMargins().top();
    if (m_titleRow) {
        total += m_titleRow->hasHeightForWidth() ? m_titleRow->heightForWidth(width)
                                                 : m_titleRow->sizeHint().height();
        total += m_divider->sizeHint().height();
    }
    if (m_bodyPad) {
        QLayout* pad = m_bodyPad->layout();
        pad->activate();
        total += pad->hasHeightForWidth() ? pad->totalHeightForWidth(width)
                                          : pad->totalSizeHint().height();
    }
    return total;
}

QRectF ElegantSheetFrame::handleRect() const
{
    const double w = ZoomScope::px(this, kHandleWidth);
    return {(width() - w) / 2.0, ZoomScope::px(this, kHandleTop), w,
            ZoomScope::px(this, kHandleHeight)};
}

void ElegantSheetFrame::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const SheetStyle& style = SheetStyles::frame;
    const KeldTokens& tokens = AppTheme::tokens(this);
    const auto px = [this](double v) { return ZoomScope::px(this, v); };
    BoxDecoration box;
    box.fill = roleColor(tokens, style.fill);
    box.radius = {px(style.radius.topLeft), px(style.radius.topRight), px(style.radius.bottomRight),
                  px(style.radius.bottomLeft)};
    box.paint(painter, QRectF(rect()));
    const double r = px(style.handleRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::withOpacity(roleColor(tokens, style.handle), style.handleOpacity));
    painter.drawRoundedRect(handleRect(), r, r);
}

bool ElegantSheetFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bodyPad && event->type() == QEvent::LayoutRequest) {
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
    return QWidget::eventFilter(watched, event);
}

bool ElegantSheetFrame::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::FontChange) {
        applyMetrics();
    }
    return QWidget::event(event);
}
