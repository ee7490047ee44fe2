#include "widgets/task_meta_chips.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"

#include <QBoxLayout>

TaskMetaIconLabel::TaskMetaIconLabel(const AppIcon& icon, const QString& label, Colour color,
                                     bool emphasized, QWidget* parent)
    : QWidget(parent)
    , m_emphasized(emphasized)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new LineIconView(icon, 12, color), 0, Qt::AlignVCenter);
    row->addWidget(new ScaledGap(0, 4));
    m_label = new StyledTextLabel(label, TextStyles::labelSmall.withWeight(emphasized ? 600 : 400),
                                  std::move(color));
    m_label->setWordWrap(false);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    setAccessibleName(label);
}

QString TaskMetaIconLabel::label() const
{
    return m_label->text();
}

TaskMetaSeparator::TaskMetaSeparator(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* dot = new StyledTextLabel(QStringLiteral("\u00B7"), AppTheme::labelSmall,
                                    [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    dot->setWordWrap(false);
    row->addWidget(dot);
}
