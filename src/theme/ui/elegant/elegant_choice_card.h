#pragma once

#include "theme/app_icons.h"
#include "theme/control_styles.h"
#include "theme/ui/elegant/elegant_tile_surface.h"

#include <QList>
#include <QString>

#include <functional>

enum class ChoiceCardLayout { horizontal, vertical };

// The large option card of a choice between a few ways on: the icon in a bubble tinted with the
// accent, the title and its description; horizontal, the text takes the rest of the row and a
// chevron ends it (it moves a little to the right and takes the accent while hovered); vertical,
// the bubble stands above the text and there is no chevron. A completed tap (click, or Space /
// Enter with the focus) emits chosen(); a press dragged off the card emits nothing. Its
// accessible name is the title, its description the description.
class ElegantChoiceCard final : public ElegantTileSurface {
    Q_OBJECT
public:
    struct Data {
        QString title;
        QString description;
        AppIcon icon;
        QColor accent;
    };
    // A card of a list and what choosing it does.
    struct Choice {
        Data data;
        std::function<void()> onChosen;
    };
    // A list of that many cards or more lies in a grid.
    static constexpr int kGridFrom = 4;

    ElegantChoiceCard(const Data& data, ChoiceCardLayout layout,
                      const ChoiceCardStyle& style = ChoiceCardStyles::entry,
                      QWidget* parent = nullptr);

    // kGridFrom cards or more: vertical cards in a grid of two equal columns; fewer: horizontal
    // cards one under the other at full width. `onChosen` runs from a copy, so it may rebuild
    // (and delete) the list.
    [[nodiscard]] static QWidget* list(const QList<Choice>& choices,
                                       const ChoiceCardStyle& style = ChoiceCardStyles::entry);

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] ChoiceCardLayout cardLayout() const { return m_layout; }
    // Null in the vertical layout.
    [[nodiscard]] QWidget* chevron() const { return m_chevron; }

Q_SIGNALS:
    void chosen();

private:
    QString m_title;
    ChoiceCardLayout m_layout;
    QWidget* m_chevron = nullptr;
};
