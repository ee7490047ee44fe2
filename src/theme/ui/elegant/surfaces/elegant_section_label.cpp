#include "theme/ui/elegant/surfaces/elegant_section_label.h"

#include "theme/app_theme.h"

ElegantSectionLabel::ElegantSectionLabel(const QString& text, QWidget* parent)
    : StyledTextLabel(
          text, AppTheme::sectionLabel, [](const QWidget* w) { return AppTheme::txtPrimary(w); },
          parent)
{
}
