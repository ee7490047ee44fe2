#pragma once

#include "theme/app_icons.h"
#include "theme/ui/kit/phase_binding.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/pull_to_refresh.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/shell/page_intro_card.h"

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class ListHost;
class QBoxLayout;
class TopBarIconButton;

// One action of a page's top bar: an icon button with a tooltip and an accessible name. The
// handler runs with the page as its context: it is not called once the page is gone, so it may
// use the page freely (no guard). `enabled` and `visible` are read when the bar builds the button
// and on every ScreenFrame::refresh() or refreshActions(); none means always.
struct ScreenAction {
    AppIcon icon;
    QString tooltip;
    QString accessibleName;
    std::function<void()> onPressed;
    std::function<bool()> enabled = {};
    std::function<bool()> visible = {};
    // The button's object name (for tests and the focus kept over rebuilds); empty for none.
    QString objectName = {};
    // A tooltip that follows the page's state: read instead of `tooltip` when the bar builds the
    // button and on every refresh; none for the fixed one.
    std::function<QString()> currentTooltip = {};
    // An icon and a name (accessible name and tooltip both) that follow the page's state, as a
    // toggle's do: read instead of `icon` and `accessibleName` when the bar builds the button and
    // on every refresh; none for the fixed ones.
    std::function<AppIcon()> currentIcon = {};
    std::function<QString()> currentName = {};
    // A handler given the button pressed (a menu that opens under it), run instead of
    // `onPressed` when set, with the same context.
    std::function<void(QWidget* button)> onPressedAt = {};
};

// The frame of a screen: it lays the app scaffold out as the page's only child, with the page's
// title, intro card and back control, the top bar built from plain actions, and the body: an
// optional header (search controls) above the list host (ListHost) that holds the one
// PageStates of the page's phases and the page's pull to refresh, or a page's plain body.
//
// The frame is a QObject child of the page. It keeps the keyboard focus in the page when parts
// are built anew: PageStates does so for its phases, and swapPart() for the parts a page
// rebuilds inside its content. bind() follows a controller: on each changed() it shows the
// phase the source gives and updates the actions' enabled states. The connection's context is
// the page; a page that owns its controller disconnects it in its destructor
// (`disconnect(controller, nullptr, this, nullptr)`), as the controller goes before the page's
// children.
class ScreenFrame final : public QObject {
    Q_OBJECT
public:
    struct Params {
        QString title;
        std::optional<PageIntroCard::Params> intro = {};
        bool showBack = false;
        // Replaces the back control's default steps; empty for the defaults.
        std::function<void()> onBack = {};
        double maxContentWidth = AppScaffold::kDefaultMaxContentWidth;
        bool scrollable = false;
        bool fullWidth = false;
        bool hideIntroHelp = false;
        // Taken over; may be null.
        QWidget* floatingActionButton = nullptr;
        QList<ScreenAction> actions = {};
        // Further controls of the bar that are not icon buttons (a text button, a menu), after
        // the actions.
        QList<PageChrome::ActionFactory> extraActions = {};
        // Taken over; shown above the states when set.
        QWidget* header = nullptr;
        // Taken over: the whole body of a page of content alone, without phases or refresh (a
        // form). It stands as the scaffold's body itself, with its own size policy: no list host
        // and no PageStates come between it and the scroll view, so a field whose height
        // follows its width (a multi-line field) settles in the same turn as the page. The
        // frame then has no states() nor listHost(); `states` and `onRefresh` are left out.
        QWidget* plainBody = nullptr;
        // Wraps the body (the header and the states) in a view of the page's that shows it
        // unchanged, such as one that publishes the list to the assistant; none for the body as
        // it is.
        std::function<QWidget*(QWidget* body)> wrapBody = {};
        PageStates::Builders states = {};
        // The states in a scroll view of the body's own (inside the centred band, its bar at the
        // band's edge), `margins` around them (device pixels, as the page's own column had
        // them); at the top at their own height with room under them, or with `fill` as high
        // as the view. None for the states as the body itself.
        struct ScrolledStates {
            QMargins margins;
            bool fill = false;
        };
        std::optional<ScrolledStates> scrolledStates = {};
        // Taken over: the body of a page without phases, shown at once as the content of the
        // states (whose content builder is then left unset); null for a page of phases. Unlike
        // `plainBody` it stands in the list host, so the page can still rebuild it through
        // states()->showContent() and keep the focus as the phases do.
        QWidget* content = nullptr;
        // The page's refresh: pull to refresh over every phase; none for a page without one.
        PullToRefresh::Action onRefresh = {};
        // With onRefresh: a "Refresh" button leads the top bar's actions, disabled while a
        // refresh runs.
        bool refreshAction = false;
    };

    // Builds the frame into `page` (which has no layout yet).
    [[nodiscard]] static ScreenFrame* install(QWidget* page, Params params);

    // Null for a frame of a plain body.
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] ListHost* listHost() const { return m_list; }
    [[nodiscard]] AppScaffold* scaffold() const { return m_scaffold; }
    [[nodiscard]] QWidget* page() const { return m_page; }

    // Follows `controller` (any QObject with a changed() signal) through `source` from its next
    // change on (refresh() shows the phase it gives now).
    template <class Controller> void bind(Controller* controller, PhaseSource source)
    {
        m_source = std::move(source);
        connect(controller, &Controller::changed, m_page, [this] { refresh(); });
    }
    // A new title for the page, through the scaffold (a title that follows the page's data).
    void setTitle(const QString& title);
    // Shows or hides the back control (a page whose back belongs to one of its phases).
    void setShowBack(bool showBack);
    // Replaces the top bar's actions (a page whose set of actions follows its data): the bars
    // are built anew around the same body; the frame's own refresh action stays first.
    void setActions(QList<ScreenAction> actions);
    // A new intro card through the scaffold (a card that follows the page's data); none for no
    // card.
    void setIntro(std::optional<PageIntroCard::Params> intro);
    // Shows the phase the bound source gives and updates the actions' enabled states.
    void refresh();
    // Updates the actions' enabled and visible states only.
    void refreshActions();

    // Puts `fresh` in the place of `current` at the end of `layout` (a part of the content
    // rebuilt from new data), keeping the focus as PageStates does for its phases.
    static void swapPart(QPointer<QWidget>& current, QWidget* fresh, QBoxLayout* layout);

    // The buttons the bars built from the actions, in order; those of one bar come together.
    [[nodiscard]] QList<TopBarIconButton*> actionButtons() const;

    // The bar's button of `action` for a bar that stands outside a frame (a page with a top bar
    // of its own), with `context` as the handler's context. Its state is read once, when the
    // button is built.
    [[nodiscard]] static TopBarIconButton* actionButton(const ScreenAction& action,
                                                        const QObject* context, QWidget* parent);
    // Reads the state of `action` into `button` again: enabled, visible, icon, name, tooltip.
    static void applyActionState(TopBarIconButton* button, const ScreenAction& action);

private:
    ScreenFrame(QWidget* page, const QList<ScreenAction>& actions);
    [[nodiscard]] PageChrome::ActionFactory factoryFor(int index);

    QWidget* m_page;
    QList<ScreenAction> m_actions;
    QList<PageChrome::ActionFactory> m_extraActions;
    bool m_refreshLeads = false;
    struct Built {
        QPointer<TopBarIconButton> button;
        int action = 0;
    };
    QList<Built> m_buttons;
    ListHost* m_list = nullptr;
    PageStates* m_states = nullptr;
    AppScaffold* m_scaffold = nullptr;
    PhaseSource m_source;
};
