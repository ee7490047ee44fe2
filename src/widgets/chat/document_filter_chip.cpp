#include "widgets/chat/document_filter_chip.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QBoxLayout>

DocumentFilterChip::DocumentFilterChip(const QString& label, bool selected,
                                       std::function<void()> onTap, QWidget* parent)
    : DecoratedTapSurface(
          Qt::Horizontal, QMarginsF(12, 0, 12, 0),
          [](const QWidget* c) {
              const auto* chip = static_cast<const DocumentFilterChip*>(c);
              BoxDecoration d;
              d.radius = CornerRadii::all(kRadius);
              d.borderWidth = 1;
              if (chip->isSelected()) {
                  const QColor accent = AppTheme::tokens(c).accent;
                  d.fill = AppTheme::withOpacity(accent, 0.12);
                  d.borderColor = accent;
              } else {
                  d.fill = Qt::transparent;
                  d.borderColor = AppTheme::bdrHairline(c);
              }
              return d;
          },
          parent)
    , m_selected(selected)
{
    setObjectName(QStringLiteral("DocumentFilterChip"));
    setRadius(CornerRadii::all(kRadius));
    setAccessibleName(label);
    setFixedHeight(ZoomScope::pxi(this, kHeight));
    m_label = new StyledTextLabel(label, TextStyles::chipLabel, [this](const QWidget* c) {
        return m_selected ? AppTheme::tokens(c).accent : AppTheme::txtSecondary(c);
    });
    m_label->setWordWrap(false);
    box()->addWidget(m_label, 0, Qt::AlignVCenter);
    setOnTap(std::move(onTap));
}

QString DocumentFilterChip::label() const
{
    return m_label->text();
}

void DocumentFilterChip::setSelected(bool selected)
{
    if (m_selected == selected) {
        return;
    }
    m_selected = selected;
    setAccessibleDescription(selected ? tr("Selected") : QString());
    m_label->update();
    update();
}
