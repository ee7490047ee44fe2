#include "app/main_window.h"

#include "config/brand_config.h"
#include "theme/app_fonts.h"
#include "theme/theme_animator.h"
#include "theme/ui/caret_blink_rest.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/focus_keeper.h"
#include "theme/ui/tooltip_look.h"
#include "theme/ui/window_frame_pacer.h"

#include <QVBoxLayout>

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent)
{
    AppFonts::ensureLoaded();
    ToolTipLook::install();
    CaretBlinkRest::install();
    setWindowTitle(BrandConfig::appName());
    setAccessibleName(BrandConfig::appName());
    setMinimumSize(480, 400);
    resize(1280, 800);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_host = new OverlayHost(this);
    layout->addWidget(m_host);
    FocusKeeper::install(m_host);
    ThemeAnimator::instance().attach(this);
    // Streaming replies, fades and the theme change all repaint near 60 Hz: paint them together.
    WindowFramePacer::install(this);
}

void MainWindow::setContent(QWidget* content)
{
    if (m_content == content) {
        return;
    }
    m_content = content;
    m_host->setPage(content);
}
