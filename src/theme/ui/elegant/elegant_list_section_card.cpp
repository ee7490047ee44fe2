#include "theme/ui/elegant/elegant_list_section_card.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_list_row_tile.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ElegantListSectionCard::ElegantListSectionCard(const QString& title,
                                               const QList<ElegantListRow>& rows, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    titleRow->addWidget(new ScaledGap(0, 4));
    auto* label = new StyledTextLabel(title, TextStyles::overline);
    label->setWordWrap(false);
    titleRow->addWidget(label, 1);
    column->addLayout(titleRow);
    column->addWidget(new ScaledGap(12));

    auto* card = new ElegantCard;
    card->setPadding(QMarginsF());
    card->setElevation(ElegantElevation::standard);
    card->setRadius(6);
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            card->bodyLayout()->addWidget(new ElegantDivider(QMarginsF(16, 0, 16, 0)));
            ++m_dividers;
        }
        auto* tile = new ElegantListRowTile(rows[i]);
        if (rows.size() == 1) {
            tile->setRadius(CornerRadii::all(6));
        } else if (i == 0) {
            tile->setRadius(CornerRadii::top(6));
        } else if (i == rows.size() - 1) {
            tile->setRadius({0, 0, 6, 6});
        }
        m_tiles.append(tile);
        card->bodyLayout()->addWidget(tile);
    }
    column->addWidget(card);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}
