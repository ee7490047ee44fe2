#include "pages/profile/widgets/competitors_section.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_list_section_card.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/styled_text_label.h"

#include <QVBoxLayout>

CompetitorsSection::CompetitorsSection(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CompetitorsSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* title =
        new StyledTextLabel(QStringLiteral("WHO ARE YOUR COMPETITORS?"), TextStyles::overline,
                            [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    auto* titleBox = new QWidget;
    auto* titleLayout = new QVBoxLayout(titleBox);
    titleLayout->setContentsMargins(4, 0, 0, 12);
    titleLayout->addWidget(title);
    layout->addWidget(titleBox);
    auto* empty = new StyledTextLabel(tr("No competitors tracked yet."), AppTheme::bodySmall,
                                      [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    layout->addWidget(new ElegantCard(empty));
}
