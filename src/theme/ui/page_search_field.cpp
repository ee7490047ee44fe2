#include "theme/ui/page_search_field.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/ui/elegant/elegant_pressable.h"
#include "theme/zoom_scope.h"
#include "utils/text_controller.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
// The round icon button that empties the field.
class ClearButton final : public ElegantPressable {
public:
    explicit ClearButton(QWidget* parent)
        : ElegantPressable(parent)
    {
        setObjectName(QStringLiteral("clear"));
        setToolTip(QStringLiteral("Clear"));
        setAccessibleName(QStringLiteral("Clear"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        if (isHovered() || isPressed()) {
            QPainterPath disc;
            disc.addEllipse(box);
            p.fillPath(disc, AppTheme::subtleOverlay(this, isPressed() ? 0.10 : 0.06));
        }
        if (showsFocusRing()) {
            const double w = ZoomScope::px(this, 2);
            p.setPen(QPen(AppTheme::withOpacity(AppTheme::accent, 0.7), w));
            p.drawEllipse(box.adjusted(w / 2, w / 2, -w / 2, -w / 2));
        }
        const double icon = ZoomScope::px(this, PageSearchField::kClearIconSize);
        const QRectF iconBox(box.center().x() - icon / 2, box.center().y() - icon / 2, icon, icon);
        AppIcons::paint(p, iconBox, AppIcons::close, AppTheme::txtSecondary(this));
    }
};
} // namespace

PageSearchField::PageSearchField(TextController* controller, const QString& hint, QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("PageSearchField"));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_edit->setFrame(false);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->setPlaceholderText(hint);
    m_edit->setAccessibleName(hint.isEmpty() ? QStringLiteral("Search") : hint);
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    auto* clear = new ClearButton(this);
    connect(clear, &ElegantPressable::tapped, this, &PageSearchField::clear);
    m_clear = clear;
    m_clear->hide();
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_controller) {
            m_controller->setText(text);
        }
    });
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            &PageSearchField::restyle);
    setController(controller);
    restyle();
}

PageSearchField::~PageSearchField() = default;

void PageSearchField::setController(TextController* controller)
{
    if (m_controller == controller) {
        return;
    }
    if (m_controller) {
        disconnect(m_controller, nullptr, this, nullptr);
    }
    m_controller = controller;
    if (m_controller) {
        connect(m_controller, &TextController::textChanged, this,
                &PageSearchField::syncFromController);
    }
    syncFromController();
}

void PageSearchField::setHint(const QString& hint)
{
    m_edit->setPlaceholderText(hint);
    m_edit->setAccessibleName(hint.isEmpty() ? QStringLiteral("Search") : hint);
}

QString PageSearchField::hint() const
{
    return m_edit->placeholderText();
}

void PageSearchField::setOnClear(std::function<void()> onClear)
{
    m_onClear = std::move(onClear);
}

void PageSearchField::setFillColor(ColorSource fill)
{
    m_fill = std::move(fill);
    update();
}

bool PageSearchField::isEditorFocused() const
{
    return m_edit->hasFocus();
}

double PageSearchField::borderWidth() const
{
    return isEditorFocused() ? 2 : 1;
}

QColor PageSearchField::borderColor() const
{
    return isEditorFocused() ? AppTheme::color(AppTheme::accent) : AppTheme::bdrLight(this);
}

void PageSearchField::syncFromController()
{
    const QString text = m_controller ? m_controller->text() : QString();
    if (m_edit->text() != text) {
        m_edit->setText(text);
    }
    const bool showClear = !text.isEmpty();
    if (m_clear->isVisibleTo(this) != showClear) {
        m_clear->setVisible(showClear);
        relayout();
    }
    update();
}

void PageSearchField::clear()
{
    if (m_controller) {
        m_controller->clear();
    } else {
        m_edit->clear();
        syncFromController();
    }
    // A copy: the callback may delete the field.
    const std::function<void()> onClear = m_onClear;
    if (onClear) {
        onClear();
    }
}

void PageSearchField::restyle()
{
    QPalette palette = m_edit->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, AppTheme::txtPrimary(this));
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Window, Qt::transparent);
        palette.setColor(group, QPalette::PlaceholderText, AppTheme::txtTertiary(this));
        palette.setColor(group, QPalette::Highlight, AppTheme::withOpacity(AppTheme::accent, 0.3));
        palette.setColor(group, QPalette::HighlightedText, AppTheme::txtPrimary(this));
    }
    m_edit->setPalette(palette);
    m_edit->setFont(ZoomScope::font(this, AppTheme::bodyMedium));
    updateGeometry();
    relayout();
    update();
}

QSize PageSearchField::sizeHint() const
{
    return {ZoomScope::pxi(this, 280), ZoomScope::pxi(this, kHeight)};
}

int PageSearchField::hintFitWidth() const
{
    // The editor keeps a margin of its own on each side of the text.
    constexpr int kEditorMargins = 12;
    const QMargins text = m_edit->textMargins();
    const double hint = QFontMetricsF(m_edit->font()).horizontalAdvance(m_edit->placeholderText());
    return int(std::ceil(ZoomScope::px(this, 2 * kPadH + kIconSize + kIconGap) + hint)) +
           kEditorMargins + text.left() + text.right();
}

QSize PageSearchField::minimumSizeHint() const
{
    return {ZoomScope::pxi(this, 2 * kPadH + kIconSize + kIconGap + 48),
            ZoomScope::pxi(this, kHeight)};
}

void PageSearchField::relayout()
{
    const double padH = ZoomScope::px(this, kPadH);
    const double left = padH + ZoomScope::px(this, kIconSize + kIconGap);
    double right = padH;
    if (m_clear->isVisibleTo(this)) {
        const int side = ZoomScope::pxi(this, kClearSize);
        const int x = int(std::round(width() - ZoomScope::px(this, 8) - side));
        m_clear->setGeometry(x, (height() - side) / 2, side, side);
        right = width() - x + ZoomScope::px(this, 4);
    }
    const int editHeight = m_edit->sizeHint().height();
    m_edit->setGeometry(int(std::round(left)), (height() - editHeight) / 2,
                        std::max(0, int(std::round(width() - left - right))), editHeight);
}

void PageSearchField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double border = ZoomScope::px(this, borderWidth());
    const double radius = ZoomScope::px(this, kRadius);
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath outline;
    outline.addRoundedRect(box, radius, radius);
    p.fillPath(outline, m_fill ? m_fill(this) : AppTheme::chatBubbleUser(this));
    p.setPen(QPen(borderColor(), border));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    const double icon = ZoomScope::px(this, kIconSize);
    AppIcons::paint(p, QRectF(ZoomScope::px(this, kPadH), (height() - icon) / 2, icon, icon),
                    AppIcons::search, AppTheme::txtSecondary(this));
}

void PageSearchField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void PageSearchField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        restyle();
    }
}

void PageSearchField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    restyle();
}

void PageSearchField::mousePressEvent(QMouseEvent* event)
{
    m_edit->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

bool PageSearchField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    return QWidget::eventFilter(watched, event);
}
