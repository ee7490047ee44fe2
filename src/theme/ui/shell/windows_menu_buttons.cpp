#include "theme/ui/shell/windows_menu_buttons.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/compact_mode_controller.h"
#include "state/navigation_sink.h"
#include "state/root_state_holders.h"
#include "state/shell_chrome_state.h"
#include "state/theme_provider.h"
#include "state/zoom_provider.h"
#include "theme/app_theme.h"
#include "theme/text_style.h"
#include "theme/text_styles.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/shell/user_initiated_update_check.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {
constexpr double kPadH = 8;
constexpr double kPadV = 5;
constexpr double kRadius = 6;
constexpr double kMenuButtonGap = 2;

ElegantPopupItem entry(const char* value, const QString& label, const QString& shortcut = {},
                       bool dividerBefore = false)
{
    ElegantPopupItem item;
    item.value = QString::fromLatin1(value);
    item.label = label;
    item.shortcut = shortcut;
    item.dividerBefore = dividerBefore;
    return item;
}
} // namespace

MenuBarLabel::MenuBarLabel(const QString& text, std::function<void()> onPressed, QWidget* parent)
    : DesignButton(parent)
{
    setText(text);
    setAccessibleName(text);
    setAccessibleDescription(tr("Opens the %1 menu").arg(text));
    setCursor(Qt::PointingHandCursor);
    setPressedCallback(std::move(onPressed));
    applyMetrics();
}

QSize MenuBarLabel::sizeHint() const
{
    const QFontMetricsF metrics(ZoomScope::font(this, TextStyles::labelMedium));
    const double width = metrics.horizontalAdvance(text()) + 2 * ZoomScope::px(this, kPadH);
    const double height = metrics.height() + 2 * ZoomScope::px(this, kPadV);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void MenuBarLabel::applyMetrics()
{
    setFixedSize(sizeHint());
}

void MenuBarLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const CornerRadii radii = CornerRadii::all(ZoomScope::px(this, kRadius));
    const bool hovered = isHovered() || isDown();
    if (hovered) {
        painter.fillPath(roundedRectPath(box, radii), AppTheme::bgCard(this));
    }
    painter.setFont(ZoomScope::font(this, TextStyles::labelMedium));
    painter.setPen(hovered ? AppTheme::txtPrimary(this) : AppTheme::txtSecondary(this));
    painter.drawText(box, Qt::AlignCenter, text());
    if (showsFocusRing()) {
        paintFocusRing(painter, box, radii, false);
    }
}

WindowsMenuButtons::WindowsMenuButtons(RootStateHolders* holders, QWidget* parent)
    : QWidget(parent)
    , m_holders(holders)
    , m_file(new MenuBarLabel(tr("File"), [this] { openFileMenu(); }))
    , m_view(new MenuBarLabel(tr("View"), [this] { openViewMenu(); }))
{
    setObjectName(QStringLiteral("WindowsMenuButtons"));
    m_file->setObjectName(QStringLiteral("FileMenuLabel"));
    m_view->setObjectName(QStringLiteral("ViewMenuLabel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_file, 0, Qt::AlignVCenter);
    row->addWidget(m_view, 0, Qt::AlignVCenter);
    row->addStretch(1);
    applyMetrics();
}

QList<ElegantPopupItem> WindowsMenuButtons::fileMenuItems()
{
    return {
        entry("check-updates", tr("Check for Updates…")),
        entry("settings", tr("Settings…"), QStringLiteral("Ctrl+,")),
        entry("exit", tr("Exit"), QStringLiteral("Alt+F4"), true),
    };
}

QList<ElegantPopupItem> WindowsMenuButtons::viewMenuItems()
{
    return {
        entry("dark-mode", tr("Toggle Dark Mode"), QStringLiteral("Ctrl+Shift+D")),
        entry("document-panel", tr("Toggle Document Panel"), QStringLiteral("Ctrl+.")),
        entry("console", tr("Toggle Console"), QStringLiteral("Ctrl+`")),
        entry("zoom-in", tr("Zoom In"), QStringLiteral("Ctrl+="), true),
        entry("zoom-out", tr("Zoom Out"), QStringLiteral("Ctrl+-")),
        entry("actual-size", tr("Actual Size"), QStringLiteral("Ctrl+0")),
        entry("compact", tr("Compact Mode"), QStringLiteral("Ctrl+Shift+M"), true),
    };
}

ElegantPopupHandle WindowsMenuButtons::openFileMenu()
{
    return openMenu(m_file, fileMenuItems(), kFileMenuWidth);
}

ElegantPopupHandle WindowsMenuButtons::openViewMenu()
{
    return openMenu(m_view, viewMenuItems(), kViewMenuWidth);
}

ElegantPopupHandle WindowsMenuButtons::openMenu(QWidget* label, QList<ElegantPopupItem> items,
                                                double width)
{
    ElegantPopupOptions options;
    options.menuWidth = width;
    return showElegantPopup(
        label, std::move(items),
        [self = QPointer<WindowsMenuButtons>(this)](const QVariant& value) {
            if (self) {
                self->runEntry(value.toString());
            }
        },
        options);
}

void WindowsMenuButtons::runEntry(const QString& value)
{
    if (value == QLatin1String("check-updates")) {
        AsyncErrors::detach(runUserInitiatedUpdateCheck(this));
    } else if (value == QLatin1String("settings")) {
        NavigationSink::instance().go(QStringLiteral("/settings/accounts"));
    } else if (value == QLatin1String("exit")) {
        // The ordinary close: the application quits through its event loop, so whatever
        // saves on the way out still runs.
        window()->close();
    } else if (value == QLatin1String("dark-mode")) {
        if (m_holders) {
            m_holders->theme().cycle();
        }
    } else if (value == QLatin1String("document-panel")) {
        if (m_holders) {
            m_holders->artifactPanel().toggleVisibility();
        }
    } else if (value == QLatin1String("console")) {
        ShellChromeState::toggleConsole();
    } else if (value == QLatin1String("zoom-in")) {
        if (m_holders) {
            m_holders->zoom().zoomIn();
        }
    } else if (value == QLatin1String("zoom-out")) {
        if (m_holders) {
            m_holders->zoom().zoomOut();
        }
    } else if (value == QLatin1String("actual-size")) {
        if (m_holders) {
            m_holders->zoom().reset();
        }
    } else if (value == QLatin1String("compact")) {
        CompactModeController::instance().enter();
    }
}

QSize WindowsMenuButtons::sizeHint() const
{
    return {ZoomScope::pxi(this, kWidth),
            std::max(m_file->sizeHint().height(), m_view->sizeHint().height())};
}

void WindowsMenuButtons::applyMetrics()
{
    layout()->setSpacing(ZoomScope::pxi(this, kMenuButtonGap));
    setFixedWidth(ZoomScope::pxi(this, kWidth));
}

void WindowsMenuButtons::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        applyMetrics();
    }
}
