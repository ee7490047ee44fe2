#include "widgets/proposals/edit_mode_toggle.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/text_action_button.h"

#include <QHBoxLayout>

QString EditModeToggle::textFor(bool editing)
{
    return editing ? QStringLiteral("Done editing") : QStringLiteral("Edit");
}

EditModeToggle::EditModeToggle(bool editing, std::function<void()> onToggle, QWidget* parent)
    : QWidget(parent)
    , m_editing(editing)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new TextActionButton(textFor(editing), TextStyles::smallAction.withWeight(500),
                                    [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_button->setPadding({8, 4, 8, 4});
    m_button->setAccessibleName(textFor(editing));
    // Copy the action: the toggle may be deleted while it runs.
    m_button->setOnPressed([action = std::move(onToggle)] {
        if (action) {
            const auto run = action;
            run();
        }
    });
    layout->addWidget(m_button);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString EditModeToggle::text() const
{
    return textFor(m_editing);
}
