#include "theme/ui/shell/screen_frame.h"

#include "theme/ui/kit/list_host.h"
#include "theme/ui/rebuilt_part.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/log_categories.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QVBoxLayout>

ScreenFrame::ScreenFrame(QWidget* page, const QList<ScreenAction>& actions)
    : QObject(page)
    , m_page(page)
    , m_actions(actions)
{
}

ScreenFrame* ScreenFrame::install(QWidget* page, Params params)
{
    auto* frame = new ScreenFrame(page, params.actions);
    if (params.plainBody && (params.onRefresh || params.states.content || params.content)) {
        qCWarning(lcUi) << "ScreenFrame: a plain body has no phases nor refresh; both are left out";
    }
    QPointer<QWidget> content = params.content;
    if (!params.plainBody) {
        if (content) {
            Q_ASSERT(!params.states.content);
            // Kept, so that a rebuild asked of the content shows the same body instead of
            // handing over a widget the host deletes.
            params.states.keepContent = true;
            params.states.content = [content] { return content.data(); };
        }
        frame->m_list = new ListHost(std::move(params.states));
        frame->m_states = frame->m_list->states();
        if (content) {
            frame->m_states->showContent();
        }
    }
    if (params.onRefresh && frame->m_list) {
        ListHost* list = frame->m_list;
        list->setOnRefresh(std::move(params.onRefresh));
        if (params.refreshAction) {
            frame->m_actions.prepend({.icon = AppIcons::refreshCw,
                                      .tooltip = QStringLiteral("Refresh"),
                                      .accessibleName = QStringLiteral("Refresh"),
                                      .onPressed = [list] { list->refresh(); },
                                      .enabled = [list] { return !list->isRefreshing(); },
                                      .objectName = QStringLiteral("screenRefresh")});
            frame->m_refreshLeads = true;
            connect(list, &ListHost::refreshingChanged, frame, &ScreenFrame::refreshActions);
        }
    }
    QWidget* body = params.plainBody ? params.plainBody : frame->m_list;
    if (params.scrolledStates && frame->m_list) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(params.scrolledStates->margins);
        column->setSpacing(0);
        column->addWidget(frame->m_list, params.scrolledStates->fill ? 1 : 0);
        if (!params.scrolledStates->fill) {
            column->addStretch(1);
        }
        auto* scroll = new QScrollArea;
        ThemedScrollBar::install(scroll);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(content);
        body = scroll;
    }
    if (params.header) {
        body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(params.header);
        column->addWidget(params.plainBody ? params.plainBody : frame->m_list, 1);
    }
    if (params.wrapBody) {
        body = params.wrapBody(body);
    }
    // The body takes the page's height: a centred body that did not grow would sit in the
    // middle of the page, and its phases with it. A plain body keeps its own policy.
    if (!params.plainBody) {
        body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    }
    AppScaffold::Params scaffold;
    scaffold.title = params.title;
    scaffold.body = body;
    scaffold.intro = std::move(params.intro);
    scaffold.floatingActionButton = params.floatingActionButton;
    for (int i = 0; i < frame->m_actions.size(); ++i) {
        scaffold.actions.append(frame->factoryFor(i));
    }
    frame->m_extraActions = params.extraActions;
    scaffold.actions.append(params.extraActions);
    scaffold.showBack = params.showBack;
    scaffold.onBack = std::move(params.onBack);
    scaffold.maxContentWidth = params.maxContentWidth;
    scaffold.scrollable = params.scrollable;
    scaffold.fullWidth = params.fullWidth;
    scaffold.hideIntroHelp = params.hideIntroHelp;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    frame->m_scaffold = new AppScaffold(std::move(scaffold));
    layout->addWidget(frame->m_scaffold);
    return frame;
}

PageChrome::ActionFactory ScreenFrame::factoryFor(int index)
{
    const QPointer<ScreenFrame> frame(this);
    return [frame, index](QWidget* parent) -> QWidget* {
        if (!frame) {
            return nullptr;
        }
        // A bar built from the actions before setActions() replaced them.
        if (index >= frame->m_actions.size()) {
            return nullptr;
        }
        auto* button = actionButton(frame->m_actions.at(index), frame->m_page, parent);
        frame->m_buttons.removeIf([](const Built& built) { return !built.button; });
        frame->m_buttons.append({button, index});
        return button;
    };
}

void ScreenFrame::setTitle(const QString& title)
{
    m_scaffold->setTitle(title);
}

void ScreenFrame::setShowBack(bool showBack)
{
    m_scaffold->setShowBack(showBack);
}

void ScreenFrame::setActions(QList<ScreenAction> actions)
{
    if (m_refreshLeads) {
        actions.prepend(m_actions.first());
    }
    m_actions = std::move(actions);
    m_buttons.clear();
    QList<PageChrome::ActionFactory> factories;
    for (int i = 0; i < m_actions.size(); ++i) {
        factories.append(factoryFor(i));
    }
    factories.append(m_extraActions);
    m_scaffold->setActions(std::move(factories));
}

void ScreenFrame::setIntro(std::optional<PageIntroCard::Params> intro)
{
    m_scaffold->setIntro(std::move(intro));
}

void ScreenFrame::refresh()
{
    if (m_states) {
        applyPhase(m_states, m_source);
    }
    refreshActions();
}

void ScreenFrame::refreshActions()
{
    for (const Built& built : m_buttons) {
        if (built.button) {
            applyActionState(built.button, m_actions.at(built.action));
        }
    }
}

TopBarIconButton* ScreenFrame::actionButton(const ScreenAction& action, const QObject* context,
                                            QWidget* parent)
{
    // The context is the page: the handler never runs once the page is gone.
    auto* button = TopBarIconButton::opening(
        action.icon, action.accessibleName, context,
        [pressed = action.onPressed, pressedAt = action.onPressedAt](QWidget* self) {
            // Copies: the handler may rebuild the bar and delete this button.
            if (pressedAt) {
                const std::function<void(QWidget*)> run = pressedAt;
                run(self);
            } else if (pressed) {
                const std::function<void()> run = pressed;
                run();
            }
        },
        parent);
    if (!action.currentTooltip && !action.currentName && !action.tooltip.isEmpty()) {
        button->setToolTip(action.tooltip);
    }
    if (!action.objectName.isEmpty()) {
        button->setObjectName(action.objectName);
    }
    applyActionState(button, action);
    return button;
}

void ScreenFrame::applyActionState(TopBarIconButton* button, const ScreenAction& action)
{
    if (action.enabled) {
        button->setEnabled(action.enabled());
    }
    if (action.visible) {
        button->setVisible(action.visible());
    }
    if (action.currentIcon) {
        button->setAppIcon(action.currentIcon());
    }
    if (action.currentName) {
        const QString name = action.currentName();
        button->setAccessibleName(name);
        button->setToolTip(name);
    }
    if (action.currentTooltip) {
        button->setToolTip(action.currentTooltip());
    }
}

QList<TopBarIconButton*> ScreenFrame::actionButtons() const
{
    QList<TopBarIconButton*> buttons;
    for (const Built& built : m_buttons) {
        if (built.button) {
            buttons.append(built.button);
        }
    }
    return buttons;
}

void ScreenFrame::swapPart(QPointer<QWidget>& current, QWidget* fresh, QBoxLayout* layout)
{
    swapRebuiltPart(current, fresh, layout);
}
