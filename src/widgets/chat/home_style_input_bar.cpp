#include "widgets/chat/home_style_input_bar.h"

#include "theme/app_theme.h"
#include "theme/ui/styled_text_label.h"

#include <QBoxLayout>

HomeStyleInputBar::HomeStyleInputBar(const ComposerInputs& inputs, const QString& hint,
                                     const QString& disclaimer, QWidget* modeToggle,
                                     QWidget* parent)
    : ChatInputBar(Variant::homeStyle, inputs, hint, parent)
    , m_toggle(modeToggle)
{
    setObjectName(QStringLiteral("HomeStyleInputBar"));
    if (m_toggle) {
        cardColumn()->addWidget(m_toggle, 0, Qt::AlignHCenter);
    }
    if (inputs.showDisclaimer && !disclaimer.isEmpty()) {
        m_disclaimer = new StyledTextLabel(
            disclaimer, TextStyle{11, 400, 0.1, 1.4},
            [](const QWidget* c) { return AppTheme::txtTertiary(c); });
        m_disclaimer->setObjectName(QStringLiteral("ComposerDisclaimer"));
        m_disclaimer->setAlignment(Qt::AlignHCenter);
        cardColumn()->addWidget(m_disclaimer);
    }
}
