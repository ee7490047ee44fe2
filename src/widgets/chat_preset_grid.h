#pragma once

#include "models/interaction_preset.h"

#include <QList>
#include <QWidget>

#include <functional>

// The preset cards of a new chat: the first three presets (never more) as full-width cards,
// 8 apart and 16 in from both sides, each with its label centred. A tap hands the preset's
// prompt to the host. An empty list shows nothing.
class ChatPresetGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxCards = 3;
    static constexpr double kGap = 8;
    static constexpr double kSidePadding = 16;

    ChatPresetGrid(QList<InteractionPreset> presets, std::function<void(const QString&)> onTap,
                   QWidget* parent = nullptr);

    [[nodiscard]] QList<QWidget*> cards() const { return m_cards; }

private:
    QList<QWidget*> m_cards;
};
