#include "widgets/chat_preset_grid.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/chat/chat_box_decoration.h"

#include <QBoxLayout>

ChatPresetGrid::ChatPresetGrid(QList<InteractionPreset> presets,
                               std::function<void(const QString&)> onTap, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ChatPresetGrid"));
    auto* column = new QVBoxLayout(this);
    const int side = ZoomScope::pxi(this, kSidePadding);
    column->setContentsMargins(side, 0, side, 0);
    column->setSpacing(ZoomScope::pxi(this, kGap));
    if (presets.isEmpty()) {
        setVisible(false);
        return;
    }
    for (const InteractionPreset& preset : presets.mid(0, kMaxCards)) {
        auto* card = new DecoratedTapSurface(
            Qt::Horizontal, QMarginsF(16, 14, 16, 14), [](const QWidget* c) {
                return ChatBoxDecoration::make(
                    c, AppTheme::bgCard(c), AppTheme::warmBorderSubtleClr(c), CornerRadii::all(12),
                    ChatBoxDecoration::Shadow::faint);
            });
        card->setObjectName(QStringLiteral("ChatPresetCard"));
        card->setRadius(CornerRadii::all(12));
        card->setAccessibleName(preset.label);
        auto* label =
            new StyledTextLabel(preset.label, TextStyles::rowHeading.withWeight(500),
                                [](const QWidget* c) { return AppTheme::warmTextNearBlackClr(c); });
        label->setAlignment(Qt::AlignHCenter);
        card->box()->addWidget(label, 1);
        const QString prompt = preset.prompt;
        card->setOnTap([onTap, prompt] {
            if (onTap) {
                onTap(prompt);
            }
        });
        column->addWidget(card);
        m_cards.append(card);
    }
}
