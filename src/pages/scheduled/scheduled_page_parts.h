#pragma once

#include "models/project.h"
#include "theme/app_icons.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/pull_to_refresh.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/shell/page_intro_card.h"

#include "utils/async_errors.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>
#include <utility>

class ElegantListControls;
class ScheduledScreen;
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
// One centred line in secondary text.
[[nodiscard]] QWidget* centredLine(const QString& text, const QString& objectName = {});
// A "Manage" icon button that opens `items()` anchored to itself and aligned to its end; an empty
// list opens nothing. `chosen` gets the value of the item picked. The button and its menu do
// nothing once `context` (the page whose state `items` and `chosen` use) is gone.
[[nodiscard]] QWidget* manageButton(const QObject* context,
                                    std::function<QList<ElegantPopupItem>()> items,
                                    std::function<void(const QVariant&)> chosen, bool enabled);
// A popup item.
[[nodiscard]] ElegantPopupItem item(const QString& label, int value, bool destructive = false);

// The words and tone of a row's status chip (an ElegantToneChip).
using ChipLook = std::pair<QString, ElegantTone>;
// Those of a project's status, on the list and on its own page.
[[nodiscard]] ChipLook projectLook(ProjectStatus status);

// The words of an action in a row's "Manage" menu.
struct ManageLabel {
    QString label;
    bool destructive = false;
};

// The "Manage" button of `page`'s row for `record`: the menu lists `actions` in their order under
// the words `labels` give them; picking `asking` runs (page->*confirm)(record), which asks
// first, any other the controller's act(record, action). Off while the controller is busy with
// the record.
template <typename Page, typename Record, typename Action>
[[nodiscard]] QWidget* manageRecord(Page* page, const Record& record, const QList<Action>& actions,
                                    const QList<std::pair<Action, ManageLabel>>& labels,
                                    Action asking, QCoro::Task<void> (Page::*confirm)(Record))
{
    QList<ElegantPopupItem> items;
    for (Action action : actions) {
        for (const auto& [labelled, words] : labels) {
            if (labelled == action) {
                items.append(item(words.label, int(action), words.destructive));
            }
        }
    }
    auto chosen = [page, record, asking, confirm](const QVariant& value) {
        const Action action = Action(value.toInt());
        if (action == asking) {
            AsyncErrors::detach((page->*confirm)(record));
        } else {
            AsyncErrors::detach(page->controller().act(record, action));
        }
    };
    return manageButton(
        page, [items] { return items; }, std::move(chosen),
        !page->controller().isBusy(record.id()));
}

// What a row asks before an act that cannot be taken back.
struct ActQuestion {
    QString title;
    QString confirmLabel;
    QString body;
    QString cancelLabel;
};

// Asks `question` in the destructive look; once confirmed, and while `page` stands, runs the
// controller's act(record, action).
template <typename Page, typename Record, typename Action>
QCoro::Task<void> confirmThenAct(Page* page, ActQuestion question, Record record, Action action)
{
    QPointer<Page> self(page);
    ElegantConfirmOptions options;
    options.body = std::move(question.body);
    options.cancelLabel = std::move(question.cancelLabel);
    options.destructive = true;
    auto asking = showElegantConfirm(page, std::move(question.title),
                                     std::move(question.confirmLabel), options);
    const std::optional<bool> answer = co_await std::move(asking);
    if (!self || answer != true) {
        co_return;
    }
    auto acting = self->controller().act(std::move(record), action);
    co_await std::move(acting);
}

// Shows the controller's feedback as toasts over `page`.
void feedbackToasts(QWidget* page, ScheduledScreen* controller);
// Follows the controller of a record's page through `frame` (installed into `page`): the content
// of `phases` built anew on each change, the bar's title the record's, the feedback as toasts;
// then shows the phase it gives now and starts the first load.
template <class Controller>
void followRecord(QWidget* page, ScreenFrame* frame, Controller* controller, PhaseSource phases)
{
    phases.rebuildContent = true;
    phases.changed = [frame, controller] { frame->setTitle(controller->title()); };
    frame->bind(controller, std::move(phases));
    feedbackToasts(page, controller);
    frame->refresh();
    AsyncErrors::detach(controller->load());
}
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
