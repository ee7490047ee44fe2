#include "theme/ui/shell/desktop_main_pane_top_bar.h"

#include "models/help_topic.h"
#include "services/app_wide/service_locator.h"
#include "services/rest/auth/auth_service.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/location_router.h"
#include "state/navigation_sink.h"
#include "state/root_state_holders.h"
#include "state/shell_chrome_state.h"
#include "theme/ui/shell/conversation_files_icon.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_chrome_registry.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/shell/shell_glyph_button.h"
#include "theme/ui/shell/shell_top_bar_mounted.h"
#include "theme/ui/shell/team_pill.h"
#include "theme/ui/shell/team_switcher_popup.h"
#include "theme/ui/shell/top_bar_asset_button.h"
#include "theme/ui/shell/windows_menu_buttons.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

DesktopMainPaneTopBar::SessionSource& sessionOverride()
{
    static DesktopMainPaneTopBar::SessionSource source;
    return source;
}

std::function<bool()>& canPopOverride()
{
    static std::function<bool()> canPop;
    return canPop;
}

QString pathOf(const QString& location)
{
    const qsizetype query = location.indexOf(QLatin1Char('?'));
    return query < 0 ? location : location.left(query);
}

// Folds and unfolds the middle column.
ShellGlyphButton* makeMiddleColumnToggle()
{
    auto* button = new ShellGlyphButton(ShellGlyph::leftPanelClose, QString(),
                                        [] { ShellChromeState::toggleMiddleColumn(); });
    button->setObjectName(QStringLiteral("MiddleColumnToggle"));
    const auto sync = [button](bool collapsed) {
        if (collapsed) {
            button->setGlyph(ShellGlyph::leftPanelOpen, QObject::tr("Show conversation list"));
        } else {
            button->setGlyph(ShellGlyph::leftPanelClose, QObject::tr("Hide conversation list"));
        }
    };
    QObject::connect(&ShellChromeState::instance(), &ShellChromeState::middleColumnCollapsedChanged,
                     button, sync);
    sync(ShellChromeState::instance().middleColumnCollapsed());
    return button;
}

// Shows and hides the artifact panel; hidden while no artifact is open.
ShellGlyphButton* makeOpenArtifactAction(ArtifactPanelController* controller)
{
    QPointer<ArtifactPanelController> guard(controller);
    auto* button = new ShellGlyphButton(ShellGlyph::rightPanelOpen, QString(), [guard] {
        if (guard) {
            guard->toggleVisibility();
        }
    });
    button->setObjectName(QStringLiteral("OpenArtifactAction"));
    const auto sync = [button, guard] {
        const bool open = guard && guard->hasOpenArtifact();
        button->setVisible(open);
        if (guard && guard->isVisible()) {
            button->setGlyph(ShellGlyph::rightPanelClose, QObject::tr("Hide document panel"));
        } else {
            button->setGlyph(ShellGlyph::rightPanelOpen, QObject::tr("Show document panel"));
        }
    };
    if (controller) {
        QObject::connect(controller, &ArtifactPanelController::changed, button, sync);
    }
    sync();
    return button;
}

// Holds the files control of the conversation the panel is bound to; empty and hidden without
// one. The control is keyed by the conversation: another conversation gets a new one.
QWidget* makeConversationFilesSlot(ArtifactPanelController* controller)
{
    auto* slot = new QWidget;
    slot->setObjectName(QStringLiteral("ConversationFilesSlot"));
    auto* row = new QHBoxLayout(slot);
    row->setContentsMargins(0, 0, 0, 0);
    QPointer<ArtifactPanelController> guard(controller);
    const auto sync = [slot, row, guard] {
        const std::optional<QString> id = guard ? guard->activeConversationId() : std::nullopt;
        const QString key = id && !id->isEmpty() ? QStringLiteral("files-icon-") + *id : QString();
        auto* current =
            slot->findChild<ConversationFilesIcon*>(QString(), Qt::FindDirectChildrenOnly);
        if (current && current->objectName() == key) {
            return;
        }
        delete current;
        if (!key.isEmpty()) {
            auto* icon = new ConversationFilesIcon(*id, DesktopMainPaneTopBar::kFilesPopupWidth,
                                                   guard.data(), slot);
            icon->setObjectName(key);
            row->addWidget(icon);
        }
        slot->setVisible(!key.isEmpty());
    };
    if (controller) {
        QObject::connect(controller, &ArtifactPanelController::changed, slot, sync);
    }
    sync();
    return slot;
}

// Opens the help hub on the topic of the current page.
TopBarAssetButton* makeHelpAction(QPointer<LocationRouter> router)
{
    auto* button = new TopBarAssetButton(
        QStringLiteral("assets/icons/help.svg"), 18, QObject::tr("Help"), [router] {
            const QString location = router ? router->location() : QString();
            NavigationSink::instance().go(DesktopMainPaneTopBar::helpLocationFor(location));
        });
    button->setObjectName(QStringLiteral("ShellHelpAction"));
    return button;
}

} // namespace

DesktopMainPaneTopBar::DesktopMainPaneTopBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DesktopMainPaneTopBar"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(&PageChromeRegistry::instance(), &PageChromeRegistry::currentChanged, this,
            &DesktopMainPaneTopBar::scheduleRebuild);
    connect(&ServiceLocator::instance().authService(), &AuthService::sessionChanged, this,
            &DesktopMainPaneTopBar::scheduleRebuild);
    rebuild();
}

DesktopMainPaneTopBar::~DesktopMainPaneTopBar()
{
    if (m_mountedByThis) {
        shellTopBarMounted().setValue(false);
    }
}

TeamPill* DesktopMainPaneTopBar::teamPill() const
{
    return m_pill;
}

ShellTopBarMounted& DesktopMainPaneTopBar::shellTopBarMounted()
{
    return ShellTopBarMounted::instance();
}

void DesktopMainPaneTopBar::attach(LocationRouter* router, RootStateHolders* holders)
{
    m_router = router;
    m_holders = holders;
    rebuild();
}

QString DesktopMainPaneTopBar::helpLocationFor(const QString& location)
{
    const std::optional<HelpTopic> topic = routeToHelpTopic(pathOf(location));
    return topic ? QStringLiteral("/profile/help?topic=") + helpTopicName(*topic)
                 : QStringLiteral("/profile/help");
}

void DesktopMainPaneTopBar::setSessionSourceForTesting(SessionSource source)
{
    sessionOverride() = std::move(source);
}

void DesktopMainPaneTopBar::setCanPopForTesting(std::function<bool()> canPop)
{
    canPopOverride() = std::move(canPop);
}

std::optional<SessionContext> DesktopMainPaneTopBar::session() const
{
    if (sessionOverride()) {
        return sessionOverride()();
    }
    return ServiceLocator::instance().authService().sessionContext();
}

bool DesktopMainPaneTopBar::routerCanPop() const
{
    if (canPopOverride()) {
        return canPopOverride()();
    }
    const PageBackButton::Environment environment = PageBackButton::defaultEnvironment(this);
    return environment.canPop && environment.canPop();
}

// A minimised window hides and shows its widgets spontaneously: the bar stays mounted.
void DesktopMainPaneTopBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    // After the frame that shows the bar, and only if it is still on screen then.
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) {
            m_mountedByThis = true;
            shellTopBarMounted().setValue(true);
        }
    });
}

void DesktopMainPaneTopBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous() && m_mountedByThis) {
        m_mountedByThis = false;
        shellTopBarMounted().setValue(false);
    }
}

void DesktopMainPaneTopBar::scheduleRebuild()
{
    if (m_rebuildPending) {
        return;
    }
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildPending = false;
        rebuild();
    });
}

void DesktopMainPaneTopBar::openTeamSwitcher()
{
    const std::optional<SessionContext> current = session();
    QList<SessionTeamMembership> memberships =
        current ? current->teamMembershipsOrEmpty() : QList<SessionTeamMembership>();
    showTeamSwitcherPopup(m_pill, std::move(memberships),
                          m_holders ? &m_holders->teamContext() : nullptr);
}

void DesktopMainPaneTopBar::rebuild()
{
    const std::shared_ptr<const PageChrome> chrome = PageChromeRegistry::current();
    ArtifactPanelController* panel = m_holders ? &m_holders->artifactPanel() : nullptr;

    PageTopBar::Params params;
    params.title = chrome->title;
    params.showBack = chrome->showBack.value_or(routerCanPop() || chrome->onBack != nullptr);
    if (chrome->onBack) {
        params.onBack = [back = chrome->onBack] { (*back)(); };
    }
    for (const PageChrome::ActionFactory& factory : *chrome->actions) {
        if (QWidget* action = factory ? factory(nullptr) : nullptr) {
            params.actions.append(action);
        }
    }
    params.actions.append(makeConversationFilesSlot(panel));
    if (!chrome->hideShellToggles) {
        params.actions.append(makeMiddleColumnToggle());
        params.actions.append(makeOpenArtifactAction(panel));
    }
    params.actions.append(makeHelpAction(m_router));

    auto* pill = new TeamPill(
        m_holders ? &m_holders->teamContext() : nullptr, [this] { openTeamSwitcher(); },
        {.compact = false, .hoverable = true}, nullptr,
        [source = sessionOverride()] {
            return source ? source() : ServiceLocator::instance().authService().sessionContext();
        });
    pill->setObjectName(QStringLiteral("ShellTeamPill"));
    params.center = pill;
    params.fallbackRoute = QStringLiteral("/dashboard");
    auto* menus = new WindowsMenuButtons(m_holders);
    params.leading = menus;
    params.leadingWidth = kMenusWidth;

    auto* bar = new PageTopBar(std::move(params), this);
    if (m_bar) {
        // A rebuild may run from inside a handler of the old bar's controls.
        layout()->removeWidget(m_bar);
        m_bar->hide();
        m_bar->deleteLater();
    }
    m_bar = bar;
    m_pill = pill;
    layout()->addWidget(bar);
    bar->show();
}
