#include "widgets/suggestion_chip_pill.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/chat_box_decoration.h"

#include <QBoxLayout>

namespace {

BoxDecoration pillDecoration(const QWidget* c, SuggestionChipPill::Look look)
{
    const bool chip = look == SuggestionChipPill::Look::chip;
    return ChatBoxDecoration::make(
        c, AppTheme::bgCard(c), chip ? AppTheme::warmBorderSubtleClr(c) : AppTheme::bdrNeutral(c),
        CornerRadii::all(18),
        chip ? ChatBoxDecoration::Shadow::faint : ChatBoxDecoration::Shadow::softInLight);
}

} // namespace

SuggestionChipPill::SuggestionChipPill(const QString& label, Look look, std::function<void()> onTap,
                                       QWidget* parent)
    : DecoratedTapSurface(
          Qt::Horizontal, QMarginsF(16, 8, 16, 8),
          [look](const QWidget* c) { return pillDecoration(c, look); }, parent)
{
    setObjectName(look == Look::chip ? QStringLiteral("SuggestionChipPill")
                                     : QStringLiteral("PromptPill"));
    setRadius(CornerRadii::all(18));
    setAccessibleName(label);
    m_label = new StyledTextLabel(
        label, TextStyles::actionLabel.withWeight(500), [look](const QWidget* c) {
            return look == Look::chip ? AppTheme::warmTextNearBlackClr(c) : AppTheme::txtPrimary(c);
        });
    m_label->setWordWrap(false);
    box()->addWidget(m_label, 0, Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setOnTap(std::move(onTap));
}

QString SuggestionChipPill::label() const
{
    return m_label->text();
}
