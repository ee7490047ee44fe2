#pragma once

#include "models/interaction_preset.h"

#include <QList>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class SuggestionChipPill;

// The row of prompt pills on the empty home feed: one horizontally scrolling row, 16 in at both
// ends, a pill per preset followed by 8 of space. A tap hands the preset to the host. The host
// drives the row's fade through setOpacity().
class PromptSuggestions final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSidePadding = 16;
    static constexpr double kGap = 8;

    PromptSuggestions(QList<InteractionPreset> presets,
                      std::function<void(const InteractionPreset&)> onTap,
                      QWidget* parent = nullptr);

    [[nodiscard]] QList<SuggestionChipPill*> pills() const { return m_pills; }
    // 0 (hidden) to 1.
    void setOpacity(double opacity);
    [[nodiscard]] double opacity() const;

private:
    QList<SuggestionChipPill*> m_pills;
    QGraphicsOpacityEffect* m_fade = nullptr;
};
