#pragma once

#include "theme/app_icons.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/pull_to_refresh.h"
#include "theme/ui/shell/page_intro_card.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class ElegantListControls;
class ScreenFrame;
class TextController;
class QVBoxLayout;
class QWidget;

// The pieces the scheduled-work pages share: the placeholder shapes, the "Manage" menu, a centred
// list, avatars and pills. Their chips, cards and state cards are the design system's.
// Each builder returns a new widget the caller owns.
namespace ScheduledParts {

using ColorFn = std::function<QColor(const QWidget*)>;

// The shapes of the loading phase's cards: `cards` cards of `bars` bars each, `barHeight` high
// and 10 apart (the first bar 260 wide on the first card, 220 on the others, the next ones 160,
// 140, ... and at least 80), as data for the design system's skeleton cards (spaced 12, at most
// 1280 wide, in a column padded by 16).
[[nodiscard]] QList<QList<SkeletonShape>> loadingShapes(int cards, int bars, int barHeight = 12);
// The loading body of a scheduled-work page: the skeleton cards of loadingShapes(cards, bars) in
// the shimmer colour, in a column padded by 16 with a stretch below; named "scheduledSkeleton".
[[nodiscard]] QWidget* loadingBody(int cards, int bars);
// The error card of a scheduled-work page: the warning icon, `title`, the error's `message` and
// "Try again", which runs `retry`.
[[nodiscard]] QWidget* errorCard(const QString& title, const QString& message,
                                 std::function<void()> retry);
// One centred line in secondary text.
[[nodiscard]] QWidget* centredLine(const QString& text, const QString& objectName = {});
// A "Manage" icon button that opens `items()` anchored to itself and aligned to its end; an empty
// list opens nothing. `chosen` gets the value of the item picked.
[[nodiscard]] QWidget* manageButton(std::function<QList<ElegantPopupItem>()> items,
                                    std::function<void(const QVariant&)> chosen, bool enabled);
// A popup item.
[[nodiscard]] ElegantPopupItem item(const QString& label, int value, bool destructive = false);
// A list centred on wide windows, rows built lazily; `spacing` below every row.
[[nodiscard]] QWidget* list(int count, std::function<QWidget*(int index)> row, int spacing = 12);
// A column layout without margins on `box`.
QVBoxLayout* column(QWidget* box, int spacing = 8);
// A small circle on the brand gradient with the name's first letter.
[[nodiscard]] QWidget* avatar(const QString& name, int size);
// A pill with an icon and a label in `colour` on a 10 % tint of it.
[[nodiscard]] QWidget* tonePill(const AppIcon& icon, const QString& label, ColorFn colour,
                                bool small = false);

} // namespace ScheduledParts

// The frame of a scheduled-work list page: the screen frame with its intro card, the search
// controls (with one extra text action) shown only over rows as its header, and its phases
// below.
class ScheduledListShell final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString title;
        PageIntroCard::Params intro;
        QString searchHint;
        QString extraLabel;
        std::function<void()> onExtra;
        PageStates::Builders builders;
        // Pull to refresh over every phase; none for a page without one.
        PullToRefresh::Action onRefresh;
    };

    explicit ScheduledListShell(Params params, QWidget* parent = nullptr);

    [[nodiscard]] TextController* search() const { return m_search; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] ScreenFrame* frame() const { return m_frame; }
    [[nodiscard]] ElegantListControls* controls() const { return m_controls; }
    void setControlsVisible(bool visible);

private:
    TextController* m_search = nullptr;
    ElegantListControls* m_controls = nullptr;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
};
