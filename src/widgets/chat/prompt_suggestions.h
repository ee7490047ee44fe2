#pragma once

#include "widgets/chat/chat_widget.h"

#include <QList>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QScrollArea;

// A horizontally scrolling row of prompt pills, 16 px in from the sides and 8 px apart, drawn at
// the opacity setFade() gives. Tapping a pill (or Enter on it) calls `onChoose` with its preset.
class PromptSuggestions final : public QWidget {
    Q_OBJECT
public:
    PromptSuggestions(QList<InteractionPreset> presets,
                      std::function<void(const InteractionPreset& preset)> onChoose,
                      QWidget* parent = nullptr);

    [[nodiscard]] const QList<InteractionPreset>& presets() const { return m_presets; }
    [[nodiscard]] QList<QWidget*> pills() const { return m_pills; }
    // 0 invisible (and not tappable), 1 fully shown.
    void setFade(double opacity);
    [[nodiscard]] double fade() const { return m_fade; }

private:
    QList<InteractionPreset> m_presets;
    QList<QWidget*> m_pills;
    QGraphicsOpacityEffect* m_effect = nullptr;
    double m_fade = 1;
};
