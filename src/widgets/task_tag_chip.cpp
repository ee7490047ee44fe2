#include "widgets/task_tag_chip.h"

#include "theme/app_theme.h"
#include "theme/data_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/padded_box.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/scaled_square.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/wrap_layout.h"
#include "utils/task_tag_color.h"

#include <QBoxLayout>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double kDotSize = 6;

class Dot final : public ScaledSquare {
public:
    explicit Dot(QRgb color)
        : ScaledSquare(kDotSize)
        , m_color(color)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::color(m_color));
        p.drawEllipse(QRectF(rect()));
    }

private:
    QRgb m_color;
};

} // namespace

TaskTagChip::TaskTagChip(QString tag, QWidget* parent)
    : DecoratedTapSurface(
          Qt::Horizontal, QMarginsF(8, 4, 8, 4),
          [color = DataColours::taskTag(tag)](const QWidget*) {
              BoxDecoration d;
              d.fill = AppTheme::withOpacity(color, 0.16);
              d.borderColor = AppTheme::withOpacity(color, 0.32);
              d.borderWidth = 1;
              d.radius = CornerRadii::all(6);
              return d;
          },
          parent)
    , m_tag(std::move(tag))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    box()->addWidget(new Dot(DataColours::taskTag(m_tag)), 0, Qt::AlignVCenter);
    box()->addWidget(new ScaledGap(0, 8));
    auto* label = new StyledTextLabel(m_tag, TextStyles::tagLabel,
                                      [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    label->setWordWrap(false);
    box()->addWidget(label, 0, Qt::AlignVCenter);
    setAccessibleName(m_tag);
}

QColor TaskTagChip::tagColor() const
{
    return AppTheme::color(DataColours::taskTag(m_tag));
}

TaskTagChipRow::TaskTagChipRow(QStringList tags, int maxVisible, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new WrapLayout(this, 4, 4);
    layout->setContentsMargins(0, 0, 0, 0);
    const int shown = std::clamp(maxVisible, 0, int(tags.size()));
    for (int i = 0; i < shown; ++i) {
        auto* chip = new TaskTagChip(tags[i]);
        m_chips.append(chip);
        layout->addWidget(chip);
    }
    if (tags.size() > shown) {
        auto* box = new PaddedBox(Qt::Horizontal, QMarginsF(4, 4, 4, 4));
        m_overflow = new StyledTextLabel(QStringLiteral("+") + QString::number(tags.size() - shown),
                                         AppTheme::labelSmall,
                                         [](const QWidget* w) { return AppTheme::txtTertiary(w); });
        m_overflow->setWordWrap(false);
        box->box()->addWidget(m_overflow);
        layout->addWidget(box);
    }
    if (tags.isEmpty()) {
        setMaximumSize(0, 0);
    }
}

QStringList TaskTagChipRow::shownTags() const
{
    QStringList shown;
    for (const TaskTagChip* chip : m_chips) {
        shown.append(chip->tag());
    }
    return shown;
}

QString TaskTagChipRow::overflowText() const
{
    return m_overflow ? m_overflow->text() : QString();
}

QSize TaskTagChipRow::sizeHint() const
{
    return m_chips.isEmpty() && !m_overflow ? QSize(0, 0) : QWidget::sizeHint();
}

QSize TaskTagChipRow::minimumSizeHint() const
{
    return m_chips.isEmpty() && !m_overflow ? QSize(0, 0) : QWidget::minimumSizeHint();
}
