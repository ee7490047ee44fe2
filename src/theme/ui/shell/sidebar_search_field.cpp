#include "theme/ui/shell/sidebar_search_field.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/shell/sidebar_header_button.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace {
constexpr double kPadLeft = 10;
constexpr double kIconGap = 8;
} // namespace

SidebarSearchField::SidebarSearchField(const QString& hint, QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit)
    , m_clear(new SidebarHeaderButton(
          AppIcons::close, QStringLiteral("Clear search"),
          [](const QWidget* w) { return AppTheme::txtTertiary(w); },
          [this] {
              m_edit->clear();
              Q_EMIT cleared();
          }))
{
    setObjectName(QStringLiteral("SidebarSearchField"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_edit->setObjectName(QStringLiteral("SidebarSearchEditor"));
    m_edit->setPlaceholderText(hint);
    m_edit->setAccessibleName(QStringLiteral("Search conversations"));
    m_edit->setFrame(false);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { Q_EMIT submitted(m_edit->text()); });

    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->addWidget(m_edit, 1);
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this, [this] {
        applyPalette();
        update();
    });
    applyMetrics();
    applyPalette();
}

QWidget* SidebarSearchField::clearButton() const
{
    return m_clear;
}

QString SidebarSearchField::text() const
{
    return m_edit->text();
}

void SidebarSearchField::setText(const QString& text)
{
    m_edit->setText(text);
}

void SidebarSearchField::focusEditor()
{
    m_edit->setFocus(Qt::OtherFocusReason);
}

QSize SidebarSearchField::sizeHint() const
{
    return {ZoomScope::pxi(this, 200), ZoomScope::pxi(this, kHeight)};
}

void SidebarSearchField::applyMetrics()
{
    setFixedHeight(ZoomScope::pxi(this, kHeight));
    const int left = ZoomScope::pxi(this, kPadLeft + kIconSize + kIconGap);
    layout()->setContentsMargins(left, 0, ZoomScope::pxi(this, 2), 0);
    m_edit->setFont(ZoomScope::font(this, TextStyles::compactText.withHeight(1.35)));
}

void SidebarSearchField::applyPalette()
{
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, AppTheme::txtPrimary(this));
    palette.setColor(QPalette::PlaceholderText, AppTheme::txtTertiary(this));
    m_edit->setPalette(palette);
}

void SidebarSearchField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto px = [this](double v) { return ZoomScope::px(this, v); };
    const bool focused = m_edit->hasFocus();
    const double border = px(1);
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    const QPainterPath path = roundedRectPath(box, CornerRadii::all(px(kRadius)));
    p.fillPath(path, AppTheme::bgCard(this));
    p.setPen(QPen(focused ? AppTheme::color(AppTheme::accent) : AppTheme::sidebarBorderColor(this),
                  border));
    p.drawPath(path);
    const double icon = px(kIconSize);
    AppIcons::paint(p, QRectF(px(kPadLeft), (height() - icon) / 2, icon, icon), AppIcons::search,
                    AppTheme::txtTertiary(this));
}

bool SidebarSearchField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void SidebarSearchField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        applyMetrics();
    }
}
