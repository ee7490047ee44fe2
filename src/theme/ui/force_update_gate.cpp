#include "theme/ui/force_update_gate.h"

#include <QVBoxLayout>

ForceUpdateGate::ForceUpdateGate(QWidget* child, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) {
        layout->addWidget(child);
    }
}
