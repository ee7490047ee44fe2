#include "theme/ui/desktop_shell_v2.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel_session_guard.h"
#include "state/compact_mode_controller.h"
#include "state/floating_composer_policy.h"
#include "state/location_router.h"
#include "state/root_state_holders.h"
#include "state/shell_chrome_state.h"
#include "state/theme_provider.h"
#include "state/zoom_provider.h"
#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/shell/desktop_sidebar.h"
#include "theme/ui/shell/animated_width_box.h"
#include "theme/ui/shell/artifact_panel_slot.h"
#include "theme/ui/shell/debug_console.h"
#include "theme/ui/shell/desktop_main_pane_top_bar.h"
#include "theme/ui/shell/left_rail.h"
#include "theme/ui/shell/menu_list_column.h"
#include "theme/ui/shell/scope_menu_column.h"
#include "theme/ui/shell/setup_menu_column.h"
#include "theme/ui/shell/shell_main_pane.h"
#include "theme/ui/shell/shell_menu_data.h"
#include "theme/ui/shell/update_progress_card.h"
#include "theme/ui/shell/update_toast_observer.h"
#include "theme/ui/shell/widget_failure_toast_observer.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {
QString pathOf(const QString& location)
{
    const qsizetype query = location.indexOf(QLatin1Char('?'));
    return query < 0 ? location : location.left(query);
}
} // namespace

DesktopShellV2::DesktopShellV2(QWidget* page, QWidget* composer, QWidget* parent)
    : QWidget(parent)
    , m_topBar(new DesktopMainPaneTopBar)
    , m_body(new QWidget)
    , m_rail(new LeftRail)
    , m_workColumn(new QWidget)
    , m_workColumnLayout(new QVBoxLayout(m_workColumn))
    , m_middleBox(new AnimatedWidthBox)
    , m_mainPane(new ShellMainPane(page))
    , m_slot(new ArtifactPanelSlot)
{
    setObjectName(QStringLiteral("DesktopShellV2"));
    setFocusPolicy(Qt::ClickFocus);
    m_middleBox->setObjectName(QStringLiteral("MiddleColumnBox"));
    m_middleBox->setContentWidth(kMiddleColumnWidth);

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(m_topBar);
    frame->addWidget(m_body, 1);

    auto* body = new QHBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_rail);
    body->addWidget(m_workColumn, 1);

    m_workColumnLayout->setContentsMargins(0, 0, 0, 0);
    m_workColumnLayout->setSpacing(0);
    m_workRow = new QHBoxLayout;
    m_workRow->setContentsMargins(0, 0, 0, 0);
    m_workRow->setSpacing(0);
    m_workRow->addWidget(m_middleBox);
    m_workRow->addWidget(m_mainPane, 1);
    m_workRow->addWidget(m_slot);
    m_workColumnLayout->addLayout(m_workRow, 1);

    setComposer(composer);
    new UpdateToastObserver(this);
    new WidgetFailureToastObserver(this);
    new UpdateProgressCard(this);

    auto& chrome = ShellChromeState::instance();
    connect(&chrome, &ShellChromeState::middleColumnCollapsedChanged, this,
            [this] { rebuildMiddleColumn(true); });
    connect(&chrome, &ShellChromeState::consoleVisibleChanged, this,
            &DesktopShellV2::rebuildConsole);
    connect(&chrome, &ShellChromeState::consoleHeightChanged, this, [this](double height) {
        if (m_console) {
            m_console->setConsoleHeight(height);
        }
    });
    connect(m_slot, &ArtifactPanelSlot::shownChanged, m_mainPane, &ShellMainPane::setSeamVisible);
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
    rebuild();
}

DesktopShellV2::~DesktopShellV2()
{
    qApp->removeEventFilter(this);
}

void DesktopShellV2::setComposer(QWidget* composer)
{
    m_mainPane->setComposer(composer);
}

void DesktopShellV2::wrapMainPane(const std::function<QWidget*(ShellMainPane* pane)>& wrap)
{
    if (m_mainPaneWrapper || !wrap) {
        return;
    }
    const int index = m_workRow->indexOf(m_mainPane);
    // Out of the row first: the wrapper takes the pane as its own child.
    m_workRow->removeWidget(m_mainPane);
    QWidget* wrapper = wrap(m_mainPane);
    if (!wrapper) {
        consolePrint(lcUi(), QStringLiteral("[SHELL] no wrapper for the main pane; it stays bare"));
        m_workRow->insertWidget(index, m_mainPane, 1);
        return;
    }
    m_mainPaneWrapper = wrapper;
    m_workRow->insertWidget(index, wrapper, 1);
    wrapper->show();
    m_mainPane->show();
}

QWidget* DesktopShellV2::page() const
{
    return m_mainPane->page();
}

QWidget* DesktopShellV2::composerWidget() const
{
    return m_mainPane->composer();
}

DebugConsole* DesktopShellV2::dockedConsole() const
{
    return m_console;
}

QWidget* DesktopShellV2::middleColumn() const
{
    return m_middleBox->child();
}

void DesktopShellV2::attach(LocationRouter* router, RootStateHolders* holders)
{
    if (m_router != router) {
        if (m_router) {
            disconnect(m_router, nullptr, this, nullptr);
        }
        m_router = router;
        m_rail->setRouter(router);
        if (router) {
            connect(router, &LocationRouter::locationChanged, this,
                    &DesktopShellV2::onLocationChanged);
        }
    }
    if (m_holders != holders) {
        if (m_holders) {
            disconnect(&m_holders->zoom(), nullptr, this, nullptr);
        }
        m_holders = holders;
        m_guard.reset();
        if (holders) {
            connect(&holders->zoom(), &ZoomProvider::changed, this, &DesktopShellV2::applyZoom);
        }
        m_slot->setController(holders ? &holders->artifactPanel() : nullptr);
    }
    m_topBar->attach(router, holders);
    applyZoom();
    onLocationChanged();
}

void DesktopShellV2::onLocationChanged()
{
    m_path = m_router ? pathOf(m_router->location()) : QString();
    m_mode = ShellModeRules::modeForPath(m_path);
    rebuild();
}

QWidget* DesktopShellV2::middleColumnForMode(std::optional<ShellMode> mode)
{
    if (!mode) {
        return nullptr;
    }
    switch (*mode) {
    case ShellMode::dashboard:
        return nullptr;
    case ShellMode::conversation:
        return new AppSidebar(kMiddleColumnWidth, m_router);
    case ShellMode::setup:
        return new SetupMenuColumn(m_router, m_holders ? &m_holders->teamContext() : nullptr);
    case ShellMode::commandCenter:
        return new MenuListColumn(QStringLiteral("commandCenter"), commandCenterMenuSections,
                                  m_router, m_holders ? &m_holders->teamContext() : nullptr);
    case ShellMode::settings:
        return new MenuListColumn(
            QStringLiteral("settings"), [] { return settingsMenuSections(); }, m_router,
            m_holders ? &m_holders->teamContext() : nullptr);
    case ShellMode::scope:
        break;
    }
    return new ScopeMenuColumn(m_holders ? &m_holders->scopeContext() : nullptr, m_router);
}

void DesktopShellV2::rebuild()
{
    const bool wide = WidgetResponsive::isExpanded(this);
    if (!wide) {
        m_frame = Frame::narrow;
    } else if (ShellModeRules::isBarePath(m_path)) {
        m_frame = Frame::bare;
    } else {
        m_frame = Frame::expanded;
    }
    const bool expanded = m_frame == Frame::expanded;
    m_topBar->setVisible(expanded);
    m_rail->setVisible(expanded);
    m_slot->setVisible(expanded);
    m_mainPane->setExpanded(expanded);
    m_mainPane->setComposerVisible(m_frame != Frame::bare);
    m_mainPane->setPillVisible(m_frame == Frame::narrow);
    m_mainPane->setComposerHiddenOnRoute(policyForRoute(m_path) == FloatingComposerPolicy::never);
    rebuildMiddleColumn(false);
    m_slot->refresh();
    rebuildConsole();
    updateGuard();
    if (!expanded) {
        m_focusTaken = false;
    } else if (!m_focusTaken && isVisible()) {
        m_focusTaken = true;
        setFocus(Qt::OtherFocusReason);
    }
}

void DesktopShellV2::rebuildMiddleColumn(bool animate)
{
    const bool hasColumn = m_frame == Frame::expanded && m_mode && *m_mode != ShellMode::dashboard;
    if (!hasColumn) {
        // A mode without a column has no animated box at all.
        m_middleBox->setChild(nullptr);
        m_middleBox->setTargetWidth(0, false);
        m_middleBox->hide();
        m_columnMode.reset();
        return;
    }
    // The settings menu is built anew on every build of the frame.
    if (m_columnMode != m_mode || *m_mode == ShellMode::settings || !m_middleBox->child()) {
        m_middleBox->setChild(middleColumnForMode(m_mode));
        m_columnMode = m_mode;
    }
    const bool wasVisible = m_middleBox->isVisible();
    m_middleBox->show();
    const bool collapsed = ShellChromeState::instance().middleColumnCollapsed();
    m_middleBox->setTargetWidth(collapsed ? 0 : kMiddleColumnWidth, animate && wasVisible);
}

void DesktopShellV2::rebuildConsole()
{
    const auto& chrome = ShellChromeState::instance();
    const bool wanted = m_frame == Frame::expanded && chrome.consoleVisible();
    if (wanted && !m_console) {
        m_console = new DebugConsole(
            chrome.consoleHeight(),
            [](double height) { ShellChromeState::instance().setConsoleHeight(height); },
            [] { ShellChromeState::toggleConsole(); });
        m_workColumnLayout->addWidget(m_console);
    } else if (!wanted && m_console) {
        // Later: the console's own close button may be what runs this.
        m_console->hide();
        m_console->deleteLater();
        m_console.clear();
    }
}

void DesktopShellV2::applyZoom()
{
    m_mainPane->setZoom(m_holders ? m_holders->zoom().zoom() : 1.0);
}

void DesktopShellV2::updateGuard()
{
    if (m_frame != Frame::expanded || !m_holders) {
        m_guard.reset();
        return;
    }
    if (!m_guard) {
        m_guard = std::make_unique<ArtifactPanelSessionGuard>(m_holders->artifactPanel());
        m_guard->setWorkspace(&m_holders->teamContext(), &m_holders->scopeContext());
    }
    m_guard->setRouter(m_router);
}

bool DesktopShellV2::handleShortcut(const QKeyEvent& event)
{
    if (m_frame != Frame::expanded) {
        return false;
    }
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
        switch (event.key()) {
        case Qt::Key_QuoteLeft:
            ShellChromeState::toggleConsole();
            return true;
        case Qt::Key_Comma:
            if (m_router) {
                m_router->goTo(QStringLiteral("/settings/accounts"));
            }
            return true;
        case Qt::Key_Period:
            if (m_holders) {
                m_holders->artifactPanel().toggleVisibility();
            }
            return true;
        default:
            return false;
        }
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        switch (event.key()) {
        case Qt::Key_D:
            if (m_holders) {
                m_holders->theme().cycle();
            }
            return true;
        case Qt::Key_M:
            CompactModeController::instance().enter();
            return true;
        case Qt::Key_R:
            // Bound to nothing on purpose: no control inside the shell receives it.
            return true;
        default:
            return false;
        }
    }
    return false;
}

void DesktopShellV2::keyPressEvent(QKeyEvent* event)
{
    if (handleShortcut(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DesktopShellV2::onWidthChanged()
{
    const Frame before = m_frame;
    const bool wide = WidgetResponsive::isExpanded(this);
    const bool wasWide = before != Frame::narrow;
    if (wide != wasWide) {
        rebuild();
        return;
    }
    m_slot->refresh();
}

void DesktopShellV2::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    onWidthChanged();
}

bool DesktopShellV2::eventFilter(QObject* watched, QEvent* event)
{
    // With no focused control (after a click on a control that takes no focus, or before the
    // first Tab) the window itself gets the key press, which never passes through the shell.
    if (event->type() == QEvent::KeyPress && watched == window() && isVisible() &&
        !QApplication::focusWidget() && handleShortcut(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DesktopShellV2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window the shell ends up in may not be the one it was first shown in: the key
    // presses of every window pass here, and only those of the shell's own window count.
    if (!m_keysWatched) {
        m_keysWatched = true;
        qApp->installEventFilter(this);
    }
    rebuild();
}

void DesktopShellV2::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bg(this));
}
