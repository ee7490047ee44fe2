#include "widgets/prompt_suggestions.h"

#include "theme/zoom_scope.h"
#include "widgets/suggestion_chip_pill.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QScrollArea>

PromptSuggestions::PromptSuggestions(QList<InteractionPreset> presets,
                                     std::function<void(const InteractionPreset&)> onTap,
                                     QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PromptSuggestions"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    // Shadows need a little room above and below the pills.
    row->setContentsMargins(ZoomScope::pxi(this, kSidePadding), 6, 0, 8);
    row->setSpacing(0);
    for (const InteractionPreset& preset : presets) {
        auto* pill =
            new SuggestionChipPill(preset.label, SuggestionChipPill::Look::prompt, [onTap, preset] {
                if (onTap) {
                    onTap(preset);
                }
            });
        row->addWidget(pill, 0, Qt::AlignVCenter);
        row->addSpacing(ZoomScope::pxi(this, kGap));
        m_pills.append(pill);
    }
    row->addSpacing(ZoomScope::pxi(this, kSidePadding));
    row->addStretch(1);
    scroll->setWidget(content);
    // setWidget turns the fill on; the feed shows through.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    outer->addWidget(scroll);
    setFixedHeight(content->sizeHint().height());
    m_fade = new QGraphicsOpacityEffect(this);
    m_fade->setOpacity(1.0);
    setGraphicsEffect(m_fade);
}

void PromptSuggestions::setOpacity(double opacity)
{
    m_fade->setOpacity(opacity);
}

double PromptSuggestions::opacity() const
{
    return m_fade->opacity();
}
