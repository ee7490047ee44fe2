#include "theme/ui/shell/onboarding_chrome_shell.h"

#include "theme/app_theme.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/shell/debug_console_mount.h"
#include "theme/ui/shell/help_action.h"
#include "theme/ui/shell/onboarding_skip_action.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/shell/terminal_toggle_action.h"
#include "theme/ui/shell/theme_toggle_action.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

OnboardingChromeShell::OnboardingChromeShell(Params params, QWidget* parent)
    : QWidget(parent)
    , m_body(params.body)
    , m_progress(params.progressStrip)
    , m_ingestion(params.ingestionStrip)
{
    setObjectName(QStringLiteral("OnboardingChromeShell"));

    PageTopBar::Params bar;
    bar.showBack = params.showBack;
    bar.onBack = std::move(params.onBack);
    bar.fallbackRoute = QStringLiteral("/dashboard");
    if (params.showSkip) {
        bar.actions.append(new OnboardingSkipAction);
    }
    bar.actions.append(new ThemeToggleAction(params.theme));
    bar.actions.append(new TerminalToggleAction);
    bar.actions.append(new HelpAction);
    m_topBar = new PageTopBar(std::move(bar));

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(m_topBar);
    if (m_progress) {
        m_column->addWidget(m_progress);
    }
    if (m_ingestion) {
        m_column->addWidget(m_ingestion);
    }
    if (!m_body) {
        m_body = new QWidget;
    }
    m_column->addWidget(m_body, 1);

    m_console = new DebugConsoleMount(this);
    if (m_ingestion) {
        m_ingestion->installEventFilter(this);
    }
    placeIngestion();
}

bool OnboardingChromeShell::eventFilter(QObject* watched, QEvent* event)
{
    // A floating strip has no layout to follow its content: place it again when it changes.
    if (watched == m_ingestion && m_floating &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)) {
        QMetaObject::invokeMethod(
            this, [this] { placeIngestion(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void OnboardingChromeShell::placeIngestion()
{
    if (!m_ingestion) {
        return;
    }
    const bool floating = WidgetResponsive::isWindowExpanded(this);
    if (floating != m_floating) {
        m_floating = floating;
        if (floating) {
            // A strip that hid itself (nothing to show) stays hidden.
            const bool hiddenByItself =
                m_ingestion->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
                m_ingestion->isHidden();
            m_column->removeWidget(m_ingestion);
            m_ingestion->setParent(this);
            if (!hiddenByItself) {
                m_ingestion->show();
            }
        } else {
            // Back under the progress strip (or the top bar), above the body.
            m_column->insertWidget(m_progress ? 2 : 1, m_ingestion);
        }
    }
    if (m_floating) {
        // A strip without a layout has no size hint of its own: its minimum size stands in.
        QSize size = m_ingestion->sizeHint();
        if (!size.isValid()) {
            size = m_ingestion->minimumSize();
        }
        size = size.expandedTo(m_ingestion->minimumSize()).boundedTo(m_ingestion->maximumSize());
        const int inset = static_cast<int>(kIngestionInset);
        const int width = std::min(size.width(), std::max(0, this->width() - 2 * inset));
        m_ingestion->setGeometry(inset, height() - inset - size.height(), width, size.height());
        m_ingestion->raise();
        m_console->raise();
    }
}

void OnboardingChromeShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeIngestion();
}

void OnboardingChromeShell::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeIngestion();
}

void OnboardingChromeShell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
    const KeldTokens& tokens = AppTheme::tokens(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, tokens.onboardingGlowTop);
    gradient.setColorAt(0.55, Qt::transparent);
    gradient.setColorAt(1, tokens.onboardingGlowFoot);
    painter.fillRect(rect(), gradient);
}
