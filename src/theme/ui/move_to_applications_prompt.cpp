#include "theme/ui/move_to_applications_prompt.h"

#include <QVBoxLayout>

MoveToApplicationsPrompt::MoveToApplicationsPrompt(QWidget* child, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) {
        layout->addWidget(child);
    }
}
