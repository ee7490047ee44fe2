#include "theme/ui/top_aligned_box.h"

#include "theme/ui/scaled_gap.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

QWidget* topAlignedBox(QWidget* item, double top, double left)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ScaledGap(top));
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    if (left > 0) {
        row->addWidget(new ScaledGap(0, left));
    }
    row->addWidget(item);
    column->addLayout(row);
    column->addStretch(1);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return box;
}
