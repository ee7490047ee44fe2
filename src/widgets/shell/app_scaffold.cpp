#include "widgets/shell/app_scaffold.h"

#include "state/navigation_history.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/common/context_utils.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr TextStyle kTitleStyle{17, 600, 0.1, 1.3};
constexpr double kBarHeight = 52;
constexpr double kBarPadH = 12;
constexpr double kBackBox = 36;
} // namespace

AppScaffold::AppScaffold(const Options& options, QWidget* parent)
    : QWidget(parent)
    , m_title(options.title)
    , m_onBack(options.onBack)
    , m_body(options.body)
    , m_introCard(options.introCard)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new QWidget;
    auto* bar = new QHBoxLayout(m_bar);
    bar->setSpacing(ZoomScope::pxi(this, 4));
    if (options.showBack) {
        auto* back = new InkTapSurface;
        back->setRadius(CornerRadii::all(8));
        auto* backLayout = new QHBoxLayout(back);
        backLayout->setContentsMargins(0, 0, 0, 0);
        backLayout->addWidget(
            new LineIconView(AppIcons::arrowLeft, 20,
                             [](const QWidget* w) { return AppTheme::txtPrimary(w); }),
            0, Qt::AlignCenter);
        QPointer<AppScaffold> self(this);
        back->setOnTap([self] {
            if (self) {
                self->goBack();
            }
        });
        back->setAccessibleName(QStringLiteral("Back"));
        m_back = back;
        bar->addWidget(back, 0, Qt::AlignVCenter);
    }
    auto* title = new StyledTextLabel(options.title, kTitleStyle,
                                      [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    title->setWordWrap(false);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(title, 1, Qt::AlignVCenter);
    column->addWidget(m_bar);
    if (m_introCard) {
        column->addWidget(m_introCard);
    }
    if (m_body) {
        column->addWidget(m_body, 1);
    }
    setAccessibleName(options.title);
    applyMetrics();
}

void AppScaffold::goBack()
{
    if (m_onBack) {
        // Copied first: the callback may close the page.
        const auto onBack = m_onBack;
        onBack();
        return;
    }
    if (NavigationHistory::instance().previousLocation()) {
        NavigationHistory::instance().goBack();
    } else {
        ContextUtils::safeNavigate(this, QStringLiteral("/"));
    }
}

void AppScaffold::applyMetrics()
{
    const int pad = ZoomScope::pxi(this, kBarPadH);
    m_bar->layout()->setContentsMargins(pad, 0, pad, 0);
    m_bar->setFixedHeight(ZoomScope::pxi(this, kBarHeight));
    if (m_back) {
        const int box = ZoomScope::pxi(this, kBackBox);
        m_back->setFixedSize(box, box);
    }
}

void AppScaffold::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bg(this));
    const QRect bar = m_bar->geometry();
    p.fillRect(QRect(bar.left(), bar.bottom(), bar.width(), 1), AppTheme::sidebarBorderColor(this));
}

void AppScaffold::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}
