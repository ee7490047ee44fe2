#pragma once

#include "state/navigation_context.h"
#include "theme/ui/shell/page_chrome.h"
#include "theme/ui/shell/page_intro_card.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <limits>
#include <optional>

class PageScaffold;

// The frame nearly every page is drawn in. Which layout it draws follows the window's width
// (expanded from 840 logical pixels) and is chosen again whenever the window crosses that width:
// - expanded: the page background with the intro card above the body area; the body area is
//   the body itself with fullWidth, else the body centred at centeredBodyWidth(). Title,
//   actions and back control are published through PageScaffold for the shell's top bar
//   (showBack only when set, so the bar decides otherwise); no bar of its own.
// - narrow: its own flat app bar (the leading control, the title in 17 px semi-bold, the
//   actions, then the intro help action), the body under it (scrolling when `scrollable`),
//   the intro card never inline. Without showBack the leading control is "Menu" and a drag
//   from the left edge opens the app drawer as well.
// The floating action button sits 16 from the bottom-right corner in both layouts.
class AppScaffold final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDefaultMaxContentWidth = 1280;
    static constexpr double kNoWidthLimit = std::numeric_limits<double>::infinity();
    static constexpr double kBodyGutter = 96;
    static constexpr double kAppBarHeight = 52;
    static constexpr double kEdgeStripWidth = 20;
    static constexpr double kEdgeSwipeDistance = 24;
    static constexpr double kFabMargin = 16;

    struct Params {
        QString title;
        // Taken over; may be null.
        QWidget* body = nullptr;
        std::optional<PageIntroCard::Params> intro = {};
        // Taken over; may be null.
        QWidget* floatingActionButton = nullptr;
        // Each bar that shows the page builds its own controls from these, in order.
        QList<PageChrome::ActionFactory> actions = {};
        bool showBack = false;
        // Replaces the back control's default steps; empty for the defaults.
        std::function<void()> onBack = {};
        // The widest the centred body may be (logical pixels); kNoWidthLimit for none.
        double maxContentWidth = kDefaultMaxContentWidth;
        bool scrollable = false;
        bool fullWidth = false;
        bool hideIntroHelp = false;
    };

    // What the frame reads of the application; each empty member takes the default.
    struct Environment {
        // Opens the app drawer over the window of `context` (default: openAppDrawer with the
        // navigation of navigationFor(context)).
        std::function<void(QWidget* context)> openDrawer;
    };

    explicit AppScaffold(Params params, QWidget* parent = nullptr);
    ~AppScaffold() override;

    // The centred body's width for `available` logical pixels: available − 192 held to
    // maxWidth when that is positive, else maxWidth; never more than `available`.
    [[nodiscard]] static double centeredBodyWidth(double available, double maxWidth);
    // The home route, permissions and width the drawer and the back control read: the
    // workspace of the shell around `context` when there is one.
    [[nodiscard]] static NavigationContext navigationFor(const QWidget* context);
    // Tests only: replaces the default environment for every frame; nothing restores it.
    static void setEnvironmentOverride(std::optional<Environment> environment);

    [[nodiscard]] const Params& params() const { return m_params; }
    // A new title for the page: the narrow bar's title and accessible name, the title published
    // for the shell's top bar and the frame's accessible name follow; nothing is rebuilt.
    void setTitle(const QString& title);
    // Shows the back control in place of the menu (or the menu again): the bars are built anew
    // around the same body, intro card and floating button.
    void setShowBack(bool showBack);
    // New actions for the bars, built anew around the same body, intro card and floating
    // button, as setShowBack() does.
    void setActions(QList<PageChrome::ActionFactory> actions);
    // A new intro card (none: no card and no help action), for a page whose card follows its
    // data: the bars are built anew around the same body and floating button.
    void setIntro(std::optional<PageIntroCard::Params> intro);
    [[nodiscard]] bool isExpandedLayout() const { return m_expanded; }
    [[nodiscard]] QWidget* body() const { return m_body; }
    // The inline card (expanded layout only), else null.
    [[nodiscard]] PageIntroCard* introCard() const;
    // Expanded layout only, else null.
    [[nodiscard]] PageScaffold* pageScaffold() const;
    // Narrow layout only, else null.
    [[nodiscard]] QWidget* appBar() const;
    [[nodiscard]] QWidget* leadingButton() const;
    [[nodiscard]] QWidget* introHelpButton() const;
    [[nodiscard]] QList<QWidget*> appBarActions() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void releaseParts();
    [[nodiscard]] QWidget* buildExpanded();
    [[nodiscard]] QWidget* buildNarrow();
    [[nodiscard]] QWidget* wrapBody(bool centred);
    void openDrawer();
    void placeFab();

    Params m_params;
    QPointer<QWidget> m_body;
    QPointer<PageIntroCard> m_intro;
    QPointer<QWidget> m_fab;
    QWidget* m_frame = nullptr;
    QPointer<PageScaffold> m_pageScaffold;
    QPointer<QWidget> m_appBar;
    QPointer<QWidget> m_leading;
    QPointer<QWidget> m_introHelp;
    QList<QPointer<QWidget>> m_barActions;
    bool m_expanded = false;
};

// Shows the intro card in a bottom sheet of the window around `context`, in its sheet form
// (always shown, whatever was dismissed), above a "Need more help" button that closes the sheet
// and then goes to "/help". Completes when the sheet closes.
QCoro::Task<void> showPageIntroSheet(QWidget* context, PageIntroCard::Params intro);
