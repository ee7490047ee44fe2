#include "theme/ui/shell/debug_console_mount.h"

#include "state/shell_chrome_state.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/shell/debug_console.h"

#include <QEvent>
#include <QVBoxLayout>

#include <cmath>

DebugConsoleMount::DebugConsoleMount(QWidget* stack)
    : QWidget(stack)
{
    setObjectName(QStringLiteral("DebugConsoleMount"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (stack) {
        stack->installEventFilter(this);
    }
    auto& chrome = ShellChromeState::instance();
    connect(&chrome, &ShellChromeState::consoleVisibleChanged, this, &DebugConsoleMount::rebuild);
    connect(&chrome, &ShellChromeState::consoleHeightChanged, this, &DebugConsoleMount::place);
    rebuild();
}

DebugConsole* DebugConsoleMount::console() const
{
    return m_console;
}

bool DebugConsoleMount::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        const bool docked = WidgetResponsive::windowWidth(this) >= kDockedMinWindowWidth;
        if (docked != m_docked && m_console) {
            rebuild();
        } else {
            place();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DebugConsoleMount::rebuild()
{
    if (m_console) {
        // Later: the console's own close button may be what runs this.
        m_console->hide();
        m_console->deleteLater();
        m_console.clear();
    }
    const auto& chrome = ShellChromeState::instance();
    if (!chrome.consoleVisible()) {
        hide();
        return;
    }
    m_docked = WidgetResponsive::windowWidth(this) >= kDockedMinWindowWidth;
    std::function<void(double)> onHeight;
    if (m_docked) {
        onHeight = [](double height) { ShellChromeState::instance().setConsoleHeight(height); };
    }
    const double height = m_docked ? chrome.consoleHeight() : parentWidget()->height();
    m_console =
        new DebugConsole(height, std::move(onHeight), [] { ShellChromeState::toggleConsole(); });
    layout()->addWidget(m_console);
    show();
    raise();
    place();
}

void DebugConsoleMount::place()
{
    QWidget* stack = parentWidget();
    if (!stack || !m_console) {
        return;
    }
    const int height =
        m_docked ? int(std::lround(ShellChromeState::instance().consoleHeight())) : stack->height();
    m_console->setConsoleHeight(height);
    setGeometry(0, stack->height() - height, stack->width(), height);
    raise();
}
