#include "widgets/pagination_page_button.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/styled_text_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kPaginationPageButtonPadH = 12;
constexpr double kPaginationPageButtonPadV = 6;
constexpr double kRadius = 4;
} // namespace

PaginationPageButton::PaginationPageButton(const QString& label, bool enabled, bool selected,
                                           std::function<void()> onTap, QWidget* parent)
    : InkTapSurface(parent)
    , m_enabled(enabled)
    , m_selected(selected)
    , m_onTap(std::move(onTap))
{
    setRadius(CornerRadii::all(kRadius));
    m_label = new StyledTextLabel(label, TextStyles::labelEmphasis.withWeight(selected ? 600 : 500),
                                  [this](const QWidget*) { return labelColor(); });
    m_label->setWordWrap(false);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->addWidget(m_label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label);
    if (enabled && !selected) {
        setOnTap([this] { tap(); });
    }
    setPadding(QMarginsF(kPaginationPageButtonPadH, kPaginationPageButtonPadV,
                         kPaginationPageButtonPadH, kPaginationPageButtonPadV));
}

QString PaginationPageButton::label() const
{
    return m_label->text();
}

QColor PaginationPageButton::labelColor() const
{
    if (!m_enabled) {
        return AppTheme::withOpacity(AppTheme::txtTertiary(this), kDisabledOpacity);
    }
    return m_selected ? AppTheme::tokens(this).brand : AppTheme::txtPrimary(this);
}

void PaginationPageButton::setState(const QString& label, bool enabled, bool selected)
{
    if (label != m_label->text()) {
        m_label->setText(label);
        setAccessibleName(label);
    }
    if (enabled == m_enabled && selected == m_selected) {
        return;
    }
    if (selected != m_selected) {
        m_label->setTextStyle(TextStyles::labelEmphasis.withWeight(selected ? 600 : 500));
    }
    m_enabled = enabled;
    m_selected = selected;
    setOnTap(enabled && !selected ? std::function<void()>([this] { tap(); })
                                  : std::function<void()>());
    m_label->update();
    update();
}

void PaginationPageButton::tap()
{
    if (!m_enabled || m_selected || !m_onTap) {
        return;
    }
    // Copied first: the owner rebuilds the footer, deleting this button.
    const auto onTap = m_onTap;
    onTap();
}

void PaginationPageButton::paintBackground(QPainter& painter, const QPainterPath& outline)
{
    if (m_selected) {
        painter.fillPath(outline,
                         AppTheme::withOpacity(AppTheme::tokens(this).brand, kSelectedFillOpacity));
    }
}
