#include "theme/ui/elegant/form_card.h"

FormCard::FormCard(QWidget* child, double padding, QWidget* parent)
    : ElegantCard(child, parent)
{
    setObjectName(QStringLiteral("FormCard"));
    setPadding(QMarginsF(padding, padding, padding, padding));
    setElevation(ElegantElevation::standard);
    setRadius(kRadius);
}
