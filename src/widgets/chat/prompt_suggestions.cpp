#include "widgets/chat/prompt_suggestions.h"

#include "theme/app_theme.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/styled_text_label.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

PromptSuggestions::PromptSuggestions(QList<InteractionPreset> presets,
                                     std::function<void(const InteractionPreset& preset)> onChoose,
                                     QWidget* parent)
    : QWidget(parent)
    , m_presets(std::move(presets))
{
    setAccessibleName(tr("Suggestions"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    for (const InteractionPreset& preset : std::as_const(m_presets)) {
        auto* pill = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(14, 8, 14, 8),
                                             [](const QWidget* w) {
                                                 BoxDecoration d;
                                                 d.fill = AppTheme::bgCard(w);
                                                 d.borderColor = AppTheme::bdrLight(w);
                                                 d.borderWidth = 1;
                                                 d.radius = CornerRadii::all(18);
                                                 return d;
                                             });
        pill->box()->addWidget(new StyledTextLabel(
            preset.label, AppTheme::labelMedium,
            [](const QWidget* w) { return AppTheme::txtPrimary(w); }));
        pill->setAccessibleName(preset.label);
        pill->setOnTap([onChoose, preset] {
            if (onChoose) {
                onChoose(preset);
            }
        });
        row->addWidget(pill);
        m_pills.append(pill);
    }
    row->addStretch(1);
    scroll->setWidget(strip);
    // setWidget turns the fill on; the row lies on the page's own background.
    scroll->viewport()->setAutoFillBackground(false);
    strip->setAutoFillBackground(false);
    scroll->setFixedHeight(strip->sizeHint().height());
    outer->addWidget(scroll);
    m_effect = new QGraphicsOpacityEffect(this);
    m_effect->setOpacity(1);
    setGraphicsEffect(m_effect);
}

void PromptSuggestions::setFade(double opacity)
{
    m_fade = std::clamp(opacity, 0.0, 1.0);
    m_effect->setOpacity(m_fade);
    setAttribute(Qt::WA_TransparentForMouseEvents, m_fade <= 0.01);
}
