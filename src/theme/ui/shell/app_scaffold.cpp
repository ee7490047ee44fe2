#include "theme/ui/shell/app_scaffold.h"

#include "state/navigation_sink.h"
#include "state/role_based_navigation.h"
#include "state/root_state_holders.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/app_drawer.h"
#include "theme/ui/band_box.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/desktop_shell_v2.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/scroll_gutters.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_scaffold.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/shell/window_drag.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/window_resize_watch.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/page_band_width.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kBarInset = 12;
constexpr double kBarGap = 8;
constexpr double kSheetBottom = 20;
constexpr double kSheetGap = 16;
constexpr double kSheetSideInset = 20;
constexpr AppIcon kMenuIcon = AppIcons::menu;
constexpr AppIcon kIntroHelpIcon = AppIcons::circleHelp;

std::optional<AppScaffold::Environment>& environmentOverride()
{
    static std::optional<AppScaffold::Environment> value;
    return value;
}

QColor primaryText(const QWidget* context)
{
    return AppTheme::txtPrimary(context);
}

// A frameless vertical scroll view over the surface behind it, holding `content`, with the
// theme's thin bar instead of the platform's (its arrows and its groove, in light colours on a
// dark page too).
QScrollArea* verticalScroll(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("AppScaffoldScroll"));
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

// A surface in the page background; the theme blend repaints it.
class PageSurface : public QWidget {
public:
    explicit PageSurface(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
                qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

// The body at centeredBodyWidth() of the width it is given, centred. Scrollable: in a vertical
// scroll view, top-aligned. Otherwise in ScrollGutters, so the wheel over the empty gutters
// scrolls the body's own list; a body that does not grow vertically is centred vertically too.
// The body widget itself is only reparented, so its own state (scroll position, focus) survives.
class CenteredBody final : public QWidget {
public:
    CenteredBody(QWidget* body, double maxWidth, bool scrollable)
    {
        setObjectName(QStringLiteral("AppScaffoldCenteredBody"));
        auto* band = new BandBox(body, [maxWidth](const QWidget* context, int available) {
            const double zoom = ZoomScope::of(context);
            const double logical =
                AppScaffold::centeredBodyWidth(available / zoom, maxWidth) * zoom;
            return int(std::lround(std::min<double>(logical, available)));
        });
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        if (scrollable) {
            // The scroll view reads the policy's flag to give the band the height its width
            // needs (wrapped text grows the page); without it the band gets its minimum height.
            QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            policy.setHeightForWidth(true);
            band->setSizePolicy(policy);
            layout->addWidget(verticalScroll(band));
            return;
        }
        auto* area = new QWidget;
        auto* column = new QVBoxLayout(area);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        const bool grows = !body || (body->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag);
        if (grows) {
            column->addWidget(band, 1);
        } else {
            band->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            column->addWidget(band, 1, Qt::AlignVCenter);
        }
        layout->addWidget(new ScrollGutters(area));
    }
};

// A transparent strip along the left edge of its parent that watches drags starting in it
// without taking them: the page under it gets every press and move as before. A drag starts at
// a left press inside the strip (distance 0, not fired); each move adds its horizontal movement;
// past kEdgeSwipeDistance the callback runs, once for that drag.
//
// The application-wide filter sees an event once per widget it propagates through; the
// distance is taken between absolute positions, so a repeated event adds nothing.
class DrawerEdgeSwipeDetector final : public QWidget {
public:
    DrawerEdgeSwipeDetector(std::function<void()> onOpen, QWidget* parent)
        : QWidget(parent)
        , m_onOpen(std::move(onOpen))
    {
        setObjectName(QStringLiteral("DrawerEdgeSwipeDetector"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        qApp->installEventFilter(this);
    }

    void place()
    {
        // No safe-area inset on a desktop window.
        const int strip = ZoomScope::pxi(this, AppScaffold::kEdgeStripWidth);
        setGeometry(0, 0, strip, parentWidget() ? parentWidget()->height() : 0);
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && startsInStrip(mouse)) {
                m_tracking = true;
                m_distance = 0;
                m_fired = false;
                m_lastX = mouse->globalPosition().x();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!m_tracking) {
                break;
            }
            if (!(mouse->buttons() & Qt::LeftButton)) {
                m_tracking = false;
                break;
            }
            const double x = mouse->globalPosition().x();
            const double dx = x - m_lastX;
            m_lastX = x;
            if (m_fired) {
                break;
            }
            m_distance += dx / ZoomScope::of(this);
            if (m_distance > AppScaffold::kEdgeSwipeDistance) {
                m_fired = true;
                // Later: the callback may open an overlay that reparents or deletes the page.
                QTimer::singleShot(0, this, [this] { m_onOpen(); });
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                m_tracking = false;
            }
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    [[nodiscard]] bool startsInStrip(const QMouseEvent* mouse) const
    {
        if (!isVisible() || !parentWidget()) {
            return false;
        }
        const QPoint local = mapFromGlobal(mouse->globalPosition().toPoint());
        return rect().contains(local);
    }

    std::function<void()> m_onOpen;
    double m_distance = 0;
    double m_lastX = 0;
    bool m_fired = false;
    bool m_tracking = false;
};

// The narrow body: the body filling it, the edge strip over its left edge.
class EdgeSwipeStack final : public QWidget {
public:
    EdgeSwipeStack(QWidget* content, std::function<void()> onOpen)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        m_detector = new DrawerEdgeSwipeDetector(std::move(onOpen), this);
        m_detector->place();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_detector->place();
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange) {
            m_detector->place();
        }
        QWidget::changeEvent(event);
    }

private:
    DrawerEdgeSwipeDetector* m_detector;
};

// The narrow layout's app bar: flat, in the page background, the leading control, the title
// and the actions, kept clear of the window's caption buttons; a window drag area like every
// top bar.
class NarrowAppBar final : public PageSurface {
public:
    NarrowAppBar(QWidget* leading, const QString& title, const QList<QWidget*>& actions)
    {
        setObjectName(QStringLiteral("AppScaffoldAppBar"));
        m_row = new QHBoxLayout(this);
        m_row->addWidget(leading, 0, Qt::AlignVCenter);
        m_title = new StyledTextLabel(title, TextStyles::nameTitle, primaryText);
        m_title->setObjectName(QStringLiteral("AppScaffoldTitle"));
        m_title->setWordWrap(false);
        m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_row->addWidget(m_title, 1, Qt::AlignVCenter);
        for (QWidget* action : actions) {
            m_row->addWidget(action, 0, Qt::AlignVCenter);
        }
        setAccessibleName(title);
        applyMetrics();
    }

    void setTitle(const QString& title)
    {
        m_title->setText(title);
        setAccessibleName(title);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (!WindowDrag::press(this, event)) {
            QWidget::mousePressEvent(event);
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (!WindowDrag::doubleClick(this, event)) {
            QWidget::mouseDoubleClickEvent(event);
        }
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange) {
            applyMetrics();
        }
        QWidget::changeEvent(event);
    }

private:
    void applyMetrics()
    {
        setFixedHeight(ZoomScope::pxi(this, AppScaffold::kAppBarHeight));
        const int inset = ZoomScope::pxi(this, kBarInset);
        m_row->setContentsMargins(inset, 0, ZoomScope::pxi(this, PageTopBar::kCaptionRoom), 0);
        m_row->setSpacing(ZoomScope::pxi(this, kBarGap));
    }

    QHBoxLayout* m_row;
    StyledTextLabel* m_title;
};

TopBarIconButton* narrowIconButton(const AppIcon& icon, const QString& name,
                                   std::function<void()> onPressed)
{
    auto* button = new TopBarIconButton(icon, name, std::move(onPressed));
    button->setIconColor(primaryText);
    return button;
}
} // namespace

AppScaffold::AppScaffold(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_body(m_params.body)
    , m_fab(m_params.floatingActionButton)
{
    setObjectName(QStringLiteral("AppScaffold"));
    // The frame keeps only the parts; the pointers in the parameters are not read again.
    m_params.body = nullptr;
    m_params.floatingActionButton = nullptr;
    if (m_body) {
        m_body->setParent(this);
    }
    if (m_params.intro) {
        m_intro = new PageIntroCard(*m_params.intro, this);
    }
    if (m_fab) {
        m_fab->setParent(this);
    }
    setAccessibleName(m_params.title);
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
    new WindowResizeWatch(this, [this] {
        if (WidgetResponsive::isExpanded(this) != m_expanded) {
            rebuild();
        }
    });
    m_expanded = WidgetResponsive::isExpanded(this);
    rebuild();
}

AppScaffold::~AppScaffold() = default;

double AppScaffold::centeredBodyWidth(double available, double maxWidth)
{
    return pageBandWidth(available, maxWidth, kBodyGutter);
}

NavigationContext AppScaffold::navigationFor(const QWidget* context)
{
    NavigationContext navigation;
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (const auto* shell = qobject_cast<const DesktopShellV2*>(w)) {
            if (RootStateHolders* holders = shell->holders()) {
                navigation.teamContext = &holders->teamContext();
            }
            break;
        }
    }
    navigation.windowWidth = WidgetResponsive::windowWidth(context);
    navigation.owner = context;
    return navigation;
}

void AppScaffold::setEnvironmentOverride(std::optional<Environment> environment)
{
    environmentOverride() = std::move(environment);
}

void AppScaffold::setTitle(const QString& title)
{
    if (title == m_params.title) {
        return;
    }
    m_params.title = title;
    setAccessibleName(title);
    if (m_pageScaffold) {
        m_pageScaffold->setTitle(title);
    }
    if (auto* bar = static_cast<NarrowAppBar*>(m_appBar.data())) {
        bar->setTitle(title);
    }
}

void AppScaffold::setShowBack(bool showBack)
{
    if (showBack == m_params.showBack) {
        return;
    }
    m_params.showBack = showBack;
    rebuild();
}

void AppScaffold::setActions(QList<PageChrome::ActionFactory> actions)
{
    m_params.actions = std::move(actions);
    rebuild();
}

void AppScaffold::setIntro(std::optional<PageIntroCard::Params> intro)
{
    // Out of the frame first: the old card goes before the frame that lays it out is rebuilt.
    releaseParts();
    delete m_intro.data();
    m_params.intro = std::move(intro);
    if (m_params.intro) {
        m_intro = new PageIntroCard(*m_params.intro, this);
    }
    rebuild();
}

PageIntroCard* AppScaffold::introCard() const
{
    return m_expanded ? m_intro.data() : nullptr;
}

PageScaffold* AppScaffold::pageScaffold() const
{
    return m_pageScaffold.data();
}

QWidget* AppScaffold::appBar() const
{
    return m_appBar.data();
}

QWidget* AppScaffold::leadingButton() const
{
    return m_leading.data();
}

QWidget* AppScaffold::introHelpButton() const
{
    return m_introHelp.data();
}

QList<QWidget*> AppScaffold::appBarActions() const
{
    QList<QWidget*> out;
    for (const auto& action : m_barActions) {
        if (action) {
            out.append(action.data());
        }
    }
    return out;
}

void AppScaffold::releaseParts()
{
    // Out of the old frame before it goes: the parts outlive every layout.
    for (QWidget* part : {m_body.data(), static_cast<QWidget*>(m_intro.data()), m_fab.data()}) {
        if (part) {
            part->hide();
            part->setParent(this);
        }
    }
}

void AppScaffold::rebuild()
{
    m_expanded = WidgetResponsive::isExpanded(this);
    releaseParts();
    delete m_frame;
    m_barActions.clear();
    m_frame = m_expanded ? buildExpanded() : buildNarrow();
    m_frame->setParent(this);
    m_frame->setGeometry(rect());
    m_frame->show();
    if (m_fab) {
        m_fab->show();
        placeFab();
    }
}

QWidget* AppScaffold::wrapBody(bool centred)
{
    if (!m_body) {
        return new QWidget;
    }
    m_body->show();
    if (!centred) {
        if (!m_params.scrollable) {
            return m_body;
        }
        return verticalScroll(m_body);
    }
    return new CenteredBody(m_body, m_params.maxContentWidth, m_params.scrollable);
}

QWidget* AppScaffold::buildExpanded()
{
    auto* page = new PageSurface;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_intro) {
        m_intro->show();
        column->addWidget(m_intro);
    }
    column->addWidget(wrapBody(!m_params.fullWidth), 1);

    PageChrome chrome;
    chrome.title = m_params.title;
    chrome.actions = m_params.actions.isEmpty() ? PageChrome::noActions()
                                                : PageChrome::makeActions(m_params.actions);
    if (m_params.showBack) {
        chrome.showBack = true;
    }
    chrome.onBack = PageChrome::makeBack(m_params.onBack);
    chrome.hideShellToggles = false;
    m_pageScaffold = new PageScaffold(page, std::move(chrome));
    m_appBar = nullptr;
    m_leading = nullptr;
    m_introHelp = nullptr;
    return m_pageScaffold;
}

QWidget* AppScaffold::buildNarrow()
{
    m_pageScaffold = nullptr;
    QPointer<AppScaffold> self(this);
    QWidget* leading = nullptr;
    if (m_params.showBack) {
        auto* back = new PageBackButton(m_params.onBack,
                                        RoleBasedNavigation::getHomeRouteSync(navigationFor(this)));
        back->setIconColor(primaryText);
        leading = back;
    } else {
        leading = narrowIconButton(kMenuIcon, tr("Menu"), [self] {
            if (self) {
                self->openDrawer();
            }
        });
    }
    m_leading = leading;

    QList<QWidget*> actions;
    for (const PageChrome::ActionFactory& factory : std::as_const(m_params.actions)) {
        if (QWidget* action = factory ? factory(this) : nullptr) {
            actions.append(action);
            m_barActions.append(action);
        }
    }
    m_introHelp = nullptr;
    if (m_params.intro && !m_params.hideIntroHelp) {
        const PageIntroCard::Params intro = *m_params.intro;
        auto* help = narrowIconButton(kIntroHelpIcon, tr("What is this page?"), [self, intro] {
            if (self) {
                AsyncErrors::detach(showPageIntroSheet(self, intro));
            }
        });
        help->setObjectName(QStringLiteral("AppScaffoldIntroHelp"));
        actions.append(help);
        m_barActions.append(help);
        m_introHelp = help;
    }

    auto* page = new PageSurface;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new NarrowAppBar(leading, m_params.title, actions);
    column->addWidget(m_appBar);
    QWidget* body = wrapBody(false);
    if (!m_params.showBack) {
        body = new EdgeSwipeStack(body, [self] {
            if (self) {
                self->openDrawer();
            }
        });
    }
    column->addWidget(body, 1);
    return page;
}

void AppScaffold::openDrawer()
{
    const auto& override = environmentOverride();
    if (override && override->openDrawer) {
        override->openDrawer(this);
        return;
    }
    AppDrawer::Environment environment;
    environment.navigation = navigationFor(this);
    AsyncErrors::detach(openAppDrawer(this, std::move(environment)));
}

void AppScaffold::placeFab()
{
    if (!m_fab) {
        return;
    }
    const QSize size =
        m_fab->sizeHint().expandedTo(m_fab->minimumSize()).boundedTo(m_fab->maximumSize());
    const int margin = ZoomScope::pxi(this, kFabMargin);
    m_fab->setGeometry(width() - size.width() - margin, height() - size.height() - margin,
                       size.width(), size.height());
    m_fab->raise();
}

void AppScaffold::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bg(this));
}

void AppScaffold::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_frame) {
        m_frame->setGeometry(rect());
    }
    placeFab();
}

QCoro::Task<void> showPageIntroSheet(QWidget* context, PageIntroCard::Params intro)
{
    intro.inSheet = true;
    ElegantRawSheetOptions options;
    options.backgroundColor = AppTheme::bg(context);
    options.showDragHandle = true;
    // Named: a temporary function object given inside a co_await expression is destroyed twice.
    ElegantSheetBuilder builder = [intro](QWidget*) -> QWidget* {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setSpacing(0);
        column->addWidget(new PageIntroCard(intro));
        column->addWidget(new ScaledGap(kSheetGap));
        auto* more = new PrimaryButton(QObject::tr("Need more help"));
        more->setWidth(PrimaryButton::kFill);
        more->setHeight(44);
        more->setRadius(CornerRadii::all(8));
        QPointer<QWidget> guard(content);
        more->setOnPressed([guard] {
            if (ElegantRoute* route = guard ? ElegantRoute::of(guard) : nullptr) {
                route->pop();
            }
            // The router's only way in from here replaces the location.
            NavigationSink::instance().go(QStringLiteral("/help"));
        });
        auto* button = new QWidget;
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new ScaledGap(0, kSheetSideInset));
        row->addWidget(more, 1);
        row->addWidget(new ScaledGap(0, kSheetSideInset));
        column->addWidget(button);
        column->addWidget(new ScaledGap(kSheetBottom));
        column->setContentsMargins(0, 0, 0, 0);
        return content;
    };
    co_await showElegantRawSheetValue(context, std::move(builder), std::move(options));
}
