#include "widgets/composer/ai_status_row.h"

#include "state/composer_texts.h"
#include "theme/app_theme.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/chat_box_decoration.h"

#include <QBoxLayout>

AiStatusRow::AiStatusRow(AiStatusRowState state, const QString& recipientLabel,
                         const QString& channelLabel, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("AiStatusRow"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card =
        new DecoratedTapSurface(Qt::Horizontal, QMarginsF(16, 14, 16, 14), [](const QWidget* c) {
            return ChatBoxDecoration::make(c, AppTheme::bgCard(c), AppTheme::bdrHairline(c),
                                           CornerRadii::all(14),
                                           ChatBoxDecoration::Shadow::softInLight);
        });
    outer->addWidget(card);
    QBoxLayout* row = card->box();
    row->setSpacing(0);
    if (state == AiStatusRowState::drafting) {
        m_ring = new CircularLoader(kRingSize, 2, AppTheme::tokens(this).accent, 1200);
        m_ring->setObjectName(QStringLiteral("AiStatusRing"));
        row->addWidget(m_ring, 0, Qt::AlignVCenter);
        row->addWidget(new ScaledGap(0, kRingGap));
    }
    m_status = new StyledTextLabel(ComposerTexts::aiStatusText(state), AppTheme::labelMedium,
                                   [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    m_status->setWordWrap(false);
    row->addWidget(m_status, 1, Qt::AlignVCenter);
    row->addWidget(new ScaledGap(0, 12));
    m_target = new StyledTextLabel(recipientLabel + QStringLiteral(" · ") + channelLabel,
                                   AppTheme::caption,
                                   [](const QWidget* c) { return AppTheme::txtTertiary(c); });
    m_target->setWordWrap(false);
    row->addWidget(m_target, 0, Qt::AlignVCenter);
    setAccessibleName(statusText());
}

QString AiStatusRow::statusText() const
{
    return m_status->text();
}

QString AiStatusRow::targetText() const
{
    return m_target->text();
}
