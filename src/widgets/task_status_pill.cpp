#include "widgets/task_status_pill.h"

#include "theme/app_theme.h"
#include "theme/data_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "utils/task_visuals.h"

#include <QBoxLayout>

TaskStatusPill::TaskStatusPill(QString status, QWidget* trailing, QWidget* parent)
    : DecoratedTapSurface(
          Qt::Horizontal, QMarginsF(8, 3, 8, 3),
          [status](const QWidget* w) {
              const QColor tone = toneOf(status, w);
              BoxDecoration d;
              d.fill = AppTheme::withOpacity(tone, 0.1);
              d.borderColor = AppTheme::withOpacity(tone, 0.22);
              d.borderWidth = 0.5;
              d.radius = CornerRadii::all(6);
              return d;
          },
          parent)
    , m_status(std::move(status))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_label = new StyledTextLabel(formatTaskStatus(m_status), TextStyles::tagLabel,
                                  [s = m_status](const QWidget* w) { return toneOf(s, w); });
    m_label->setWordWrap(false);
    box()->addWidget(m_label, 0, Qt::AlignVCenter);
    if (trailing) {
        box()->addWidget(new ScaledGap(0, 2));
        box()->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    setAccessibleName(m_label->text());
}

QString TaskStatusPill::label() const
{
    return m_label->text();
}

QColor TaskStatusPill::toneOf(const QString& status, const QWidget* context)
{
    const TaskStatusTone tone = taskStatusTone(status);
    if (const std::optional<QRgb> fixed = DataColours::taskStatus(tone.kind)) {
        return AppTheme::color(*fixed);
    }
    switch (tone.kind) {
    case TaskStatusTone::Kind::done:
    case TaskStatusTone::Kind::inProgress:
    case TaskStatusTone::Kind::blocked:
        break;
    case TaskStatusTone::Kind::tertiaryText:
        return AppTheme::txtTertiary(context);
    case TaskStatusTone::Kind::secondaryText:
        break;
    }
    return AppTheme::txtSecondary(context);
}
