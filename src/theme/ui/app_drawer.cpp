#include "theme/ui/app_drawer.h"

#include "config/brand_config.h"
#include "services/app_wide/service_locator.h"
#include "services/rest/auth/auth_service.h"
#include "state/navigation_sink.h"
#include "state/role_based_navigation.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/keld_palette.h"
#include "theme/theme_animator.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/design_button.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/modal_presence.h"
#include "utils/shared_result.h"

#include <QDesktopServices>
#include <QEasingCurve>
#include <QFile>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#ifndef KELD_WEBSITE_URL
#define KELD_WEBSITE_URL "https://quobel.com"
#endif

namespace {
constexpr int kInset = 20;
constexpr int kTileMargin = 8;
constexpr double kIconSize = 22;
constexpr double kLogoWidth = 180;
constexpr QRgb kLogoStart = KeldPalette::indigo700;
constexpr QRgb kLogoEnd = KeldPalette::violet800;

QColor iconColour(const QWidget* context)
{
    QColor colour = AppTheme::txtSecondary(context);
    colour.setAlphaF(colour.alphaF() * 0.8);
    return colour;
}

// The header: card background, a faint bottom shadow in the light theme, the brand's logo
// centred and painted with the brand gradient (the app's name as a word mark when the brand
// has no logo drawing).
class DrawerHeader final : public QWidget {
public:
    explicit DrawerHeader(double height, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("AppDrawerHeader"));
        setFixedHeight(int(std::lround(height)));
        const QString logo = QStringLiteral(":/") + BrandConfig::asset(QStringLiteral("tlogo.svg"));
        if (QFile::exists(logo)) {
            m_logo.load(logo);
        }
        setAccessibleName(BrandConfig::appName());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int shadow = AppTheme::isDark(this) ? 0 : 4;
        const QRectF card(0, 0, width(), height() - shadow);
        if (shadow > 0) {
            QLinearGradient fade(0, card.bottom(), 0, height());
            fade.setColorAt(0, AppTheme::tokens(this).drawerShadow);
            fade.setColorAt(1, AppTheme::withAlpha(KeldPalette::black, 0));
            p.fillRect(QRectF(0, card.bottom(), width(), shadow), fade);
        }
        p.fillRect(card, AppTheme::bgCard(this));

        const double logoWidth = ZoomScope::px(this, kLogoWidth);
        QLinearGradient brand(0, 0, 1, 1);
        brand.setCoordinateMode(QGradient::ObjectMode);
        brand.setColorAt(0, QColor(kLogoStart));
        brand.setColorAt(1, QColor(kLogoEnd));
        if (m_logo.isValid()) {
            const QSizeF natural = m_logo.defaultSize();
            const double h = natural.width() > 0 ? logoWidth * natural.height() / natural.width()
                                                 : logoWidth / 4;
            const QRectF box((width() - logoWidth) / 2, (card.height() - h) / 2, logoWidth, h);
            QImage mask(box.size().toSize() * devicePixelRatioF(),
                        QImage::Format_ARGB32_Premultiplied);
            mask.setDevicePixelRatio(devicePixelRatioF());
            mask.fill(Qt::transparent);
            QPainter mp(&mask);
            m_logo.render(&mp, QRectF(QPointF(0, 0), box.size()));
            mp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            mp.fillRect(QRectF(QPointF(0, 0), box.size()), brand);
            mp.end();
            p.drawImage(box.topLeft(), mask);
            return;
        }
        QFont font = ZoomScope::font(this, AppTheme::displaySmall);
        const QString word = BrandConfig::appName();
        QFontMetricsF metrics(font);
        const double natural = metrics.horizontalAdvance(word);
        if (natural > logoWidth) {
            font.setPixelSize(std::max(1, int(font.pixelSize() * logoWidth / natural)));
            metrics = QFontMetricsF(font);
        }
        QPainterPath path;
        const double textWidth = metrics.horizontalAdvance(word);
        path.addText(QPointF((width() - textWidth) / 2,
                             (card.height() + metrics.ascent() - metrics.descent()) / 2),
                     font, word);
        p.fillPath(path, brand);
    }

private:
    QSvgRenderer m_logo;
};

class DrawerDivider final : public QWidget {
public:
    explicit DrawerDivider(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedHeight(33);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRectF(kInset, 16, width() - 2 * kInset, 1), AppTheme::dividerClr(this));
    }
};

// One destination: the icon, the label and an optional trailing icon on a row 48 high, the
// contents 20 from both drawer edges; hovered or pressed, a rounded wash inset 8 fills it.
class DrawerTile final : public DesignButton {
public:
    static constexpr double kHeight = 48;
    static constexpr double kIconGap = 16;
    static constexpr double kRadius = 8;

    DrawerTile(const QString& label, QWidget* icon, QWidget* trailing, QColor danger,
               std::function<void()> onPressed)
    {
        setObjectName(QStringLiteral("AppDrawerTile"));
        setAccessibleName(label);
        setText(label);
        setPressedCallback(std::move(onPressed));
        m_row = new QHBoxLayout(this);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_row->addWidget(icon, 0, Qt::AlignVCenter);
        auto* text = new StyledTextLabel(label, AppTheme::labelLarge, [danger](const QWidget* w) {
            return danger.isValid() ? danger : AppTheme::txtPrimary(w);
        });
        text->setWordWrap(false);
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_row->addWidget(text, 1, Qt::AlignVCenter);
        if (trailing) {
            trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_row->addWidget(trailing, 0, Qt::AlignVCenter);
        }
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        applyMetrics();
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        return {m_row->sizeHint().width(), ZoomScope::pxi(this, kHeight)};
    }
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        return {0, ZoomScope::pxi(this, kHeight)};
    }

protected:
    void applyMetrics() override
    {
        const int inset = ZoomScope::pxi(this, kInset);
        m_row->setContentsMargins(inset, 0, inset, 0);
        m_row->setSpacing(ZoomScope::pxi(this, kIconGap));
        setFixedHeight(ZoomScope::pxi(this, kHeight));
        updateGeometry();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double margin = ZoomScope::px(this, kTileMargin);
        const QRectF box = QRectF(rect()).adjusted(margin, 2, -margin, -2);
        const CornerRadii radii = CornerRadii::all(ZoomScope::px(this, kRadius));
        if (isDown() || isHovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::subtleOverlay(this, isDown() ? 0.09 : 0.05));
            const double r = ZoomScope::px(this, kRadius);
            p.drawRoundedRect(box, r, r);
        }
        if (showsFocusRing()) {
            paintFocusRing(p, box, radii, false);
        }
    }

private:
    QHBoxLayout* m_row;
};

// The small-capitals heading of a group, 20 from the drawer's left edge, 6 above its tiles.
QWidget* sectionHeading(const QString& text)
{
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(kInset, 0, kInset, 6);
    auto* label = new StyledTextLabel(text, AppTheme::sectionLabel,
                                      [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    label->setWordWrap(false);
    label->setAccessibleName(text);
    layout->addWidget(label, 1);
    return holder;
}

// The whole window under the drawer: the barrier, darkening with the slide, and the drawer at
// its slid position. A press on the barrier closes the drawer.
class DrawerScrim final : public QWidget {
public:
    explicit DrawerScrim(AppDrawer* drawer)
        : m_drawer(drawer)
    {
        setObjectName(QStringLiteral("AppDrawerScrim"));
        setAccessibleName(QObject::tr("Dismiss"));
        drawer->setParent(this);
        connect(drawer, &AppDrawer::slideChanged, this, [this] {
            place();
            update();
        });
    }

    [[nodiscard]] AppDrawer* drawer() const { return m_drawer; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QColor barrier = QColor::fromRgba(AppDrawer::kBarrier);
        barrier.setAlphaF(barrier.alphaF() * m_drawer->slide());
        p.fillRect(rect(), barrier);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (!m_drawer->geometry().contains(event->position().toPoint())) {
            m_drawer->close();
        }
        event->accept();
    }

private:
    void place()
    {
        const int w = int(std::min<double>(AppDrawer::kWidth, std::max(0, width() - 56)));
        const int x = int(std::lround(-w * (1.0 - m_drawer->slide())));
        m_drawer->setGeometry(x, 0, w, height());
    }

    AppDrawer* m_drawer;
};
} // namespace

AppDrawer::AppDrawer(double headerHeight, Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_environment(std::move(environment))
    , m_destinations(destinationsFor(m_environment.navigation))
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("AppDrawer"));
    setAccessibleName(tr("Navigation menu"));
    if (!m_environment.go) {
        m_environment.go = [](const QString& location) { NavigationSink::instance().go(location); };
    }
    if (!m_environment.signOut) {
        m_environment.signOut = [](QString reason) -> QCoro::Task<void> {
            co_await ServiceLocator::instance().authService().signOut(std::move(reason));
        };
    }
    if (!m_environment.openUrl) {
        m_environment.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }
    if (m_environment.website.isEmpty()) {
        m_environment.website = websiteAddress();
    }
    m_animation->setDuration(kSlideMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setSlide(value.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (m_closing) {
            Q_EMIT closeRequested();
        }
    });
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));

    auto* scroll = new QScrollArea(this);
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("AppDrawerList"));
    list->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    scroll->setWidget(list);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    column->addWidget(new DrawerHeader(headerHeight));
    const auto sectionLabel = [&](const QString& text, int top) {
        column->addSpacing(top);
        column->addWidget(sectionHeading(text));
    };
    const auto iconFor = [](const QString& name) {
        return new AssetIconView(QStringLiteral("assets/icons/") + name + QStringLiteral(".svg"),
                                 kIconSize, iconColour);
    };

    QString section;
    for (const Destination& destination : std::as_const(m_destinations)) {
        if (destination.section != section) {
            if (!section.isEmpty()) {
                column->addWidget(new DrawerDivider);
                sectionLabel(destination.section, 0);
            } else {
                sectionLabel(destination.section, 8);
            }
            section = destination.section;
        }
        const QString route = destination.route;
        column->addWidget(addTile(
            list, destination.label, iconFor(destination.icon), nullptr,
            [this, route] { navigateAndClose(route); }, false));
    }

    column->addWidget(new DrawerDivider);
    sectionLabel(tr("LEGAL & INFO"), 0);
    const struct {
        QString label;
        QString icon;
        QString path;
    } links[] = {{tr("Privacy Policy"), QStringLiteral("privacy"), QStringLiteral("/privacy")},
                 {tr("Terms of Use"), QStringLiteral("terms"), QStringLiteral("/terms")},
                 {tr("About"), QStringLiteral("about"), QStringLiteral("/about")}};
    for (const auto& link : links) {
        const QString path = link.path;
        auto* trailing = new LineIconView(AppIcons::externalLink, 16, iconColour);
        column->addWidget(addTile(
            list, link.label, iconFor(link.icon), trailing,
            [this, path] { launchExternalUrl(path); }, false));
    }

    column->addWidget(new DrawerDivider);
    auto* logoutIcon = new AssetIconView(QStringLiteral("assets/icons/logout.svg"), kIconSize,
                                         [](const QWidget*) { return QColor(kLogoutRed); });
    column->addWidget(addTile(
        list, tr("Logout"), logoutIcon, nullptr, [this] { AsyncErrors::detach(handleLogout()); },
        true));
    column->addSpacing(96);
    column->addStretch(1);
}

QString AppDrawer::websiteAddress()
{
    return QStringLiteral(KELD_WEBSITE_URL);
}

QList<AppDrawer::Destination> AppDrawer::destinationsFor(const NavigationContext& navigation)
{
    const QString nav = tr("NAVIGATION");
    QList<Destination> all;
    all.append({nav, tr("Home"), QStringLiteral("home"),
                RoleBasedNavigation::getHomeRouteSync(navigation)});
    all.append({nav, tr("Updates"), QStringLiteral("updates"), QStringLiteral("/updates")});
    const struct {
        QString label;
        QString icon;
        QString route;
    } gated[] = {{tr("Office"), QStringLiteral("office"), QStringLiteral("/office")},
                 {tr("Goals"), QStringLiteral("target"), QStringLiteral("/goals")},
                 {tr("Content"), QStringLiteral("conversation"), QStringLiteral("/content")}};
    for (const auto& entry : gated) {
        if (RoleBasedNavigation::canAccessRoute(navigation, entry.route)) {
            all.append({nav, entry.label, entry.icon, entry.route});
        }
    }
    all.append({nav, tr("Profile"), QStringLiteral("profile"), QStringLiteral("/profile")});
    all.append({tr("SUPPORT"), tr("Contact us"), QStringLiteral("help"),
                QStringLiteral("/settings/contact")});
    return all;
}

QWidget* AppDrawer::addTile(QWidget* list, const QString& label, QWidget* icon, QWidget* trailing,
                            std::function<void()> onPressed, bool danger)
{
    Q_UNUSED(list)
    auto* tile = new DrawerTile(label, icon, trailing, danger ? QColor(kLogoutRed) : QColor(),
                                std::move(onPressed));
    m_tiles.append({label, tile});
    return tile;
}

QWidget* AppDrawer::tile(const QString& label) const
{
    for (const auto& [name, widget] : m_tiles) {
        if (name == label) {
            return widget;
        }
    }
    return nullptr;
}

void AppDrawer::setSlide(double value)
{
    m_slide = value;
    Q_EMIT slideChanged(value);
}

void AppDrawer::close()
{
    if (m_closing) {
        return;
    }
    m_closing = true;
    m_animation->stop();
    m_animation->setStartValue(m_slide);
    m_animation->setEndValue(0.0);
    m_animation->setDuration(int(std::lround(kSlideMs * m_slide)));
    m_animation->start();
}

void AppDrawer::closeNow()
{
    if (m_closing && m_animation->state() != QAbstractAnimation::Running) {
        return;
    }
    m_closing = true;
    m_animation->stop();
    setSlide(0);
    Q_EMIT closeRequested();
}

void AppDrawer::navigateAndClose(const QString& route)
{
    const auto go = m_environment.go;
    close();
    // After the slide has run; the drawer is gone by then.
    QTimer::singleShot(kNavigateDelayMs, qApp, [go, route] { go(route); });
}

void AppDrawer::launchExternalUrl(const QString& path)
{
    QPointer<QWidget> context(parentWidget());
    const auto openUrl = m_environment.openUrl;
    const QUrl url(m_environment.website + path, QUrl::StrictMode);
    close();
    bool opened = false;
    QString error;
    try {
        opened = url.isValid() && !url.scheme().isEmpty() && openUrl(url);
        if (!opened) {
            error = url.isValid() ? QStringLiteral("no application opens ") + url.toString()
                                  : url.errorString();
        }
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    }
    if (opened) {
        return;
    }
    consolePrint(lcUi(), QStringLiteral("Error launching URL: ") + error);
    if (context) {
        showError(context, tr("Could not open link"));
    }
}

QCoro::Task<void> AppDrawer::handleLogout()
{
    QPointer<AppDrawer> self(this);
    QPointer<OverlayHost> host(OverlayHost::of(this));
    QPointer<OverlayHost::Entry> spinner;
    if (host) {
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->addWidget(new IndeterminateSpinner(36, 3), 0, Qt::AlignCenter);
        OverlayHost::Options options;
        options.modal = true;
        options.barrier = QColor::fromRgba(kBarrier);
        options.dismissOnEscape = false;
        spinner = host->push(OverlayHost::Layer::sheet, box, std::move(options));
    }
    const auto signOut = m_environment.signOut;
    const auto go = m_environment.go;
    bool failed = false;
    try {
        co_await signOut(QStringLiteral("user_manual_drawer"));
        consolePrint(lcUi(), QStringLiteral("Sign out completed, navigating to login."));
    } catch (...) {
        failed = true;
    }
    if (host) {
        host->remove(spinner);
    }
    if (!self) {
        co_return;
    }
    if (failed) {
        showError(self, tr("Logout failed"), tr("Please try again."));
        co_return;
    }
    // The drawer lies on the window's overlay, not on the page: it leaves with the session.
    self->closeNow();
    QTimer::singleShot(0, qApp, [go] { go(QStringLiteral("/login")); });
}

void AppDrawer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bg(this));
}

QCoro::Task<void> openAppDrawer(QWidget* context, AppDrawer::Environment environment)
{
    OverlayHost* host = OverlayHost::of(context);
    if (!host) {
        co_return;
    }
    ModalPresence::instance().enter();
    auto* drawer = new AppDrawer(AppDrawer::kHeaderHeight, std::move(environment));
    auto* scrim = new DrawerScrim(drawer);
    OverlayHost::Options options;
    options.modal = true;
    options.dismissOnEscape = true;
    QPointer<OverlayHost::Entry> entry = host->push(OverlayHost::Layer::sheet, scrim, options);
    QPointer<OverlayHost> hostGuard(host);
    QObject::connect(drawer, &AppDrawer::closeRequested, host, [hostGuard, entry] {
        // Queued: the drawer that asks is inside the entry.
        QTimer::singleShot(0, hostGuard, [hostGuard, entry] {
            if (hostGuard && entry) {
                hostGuard->remove(entry);
            }
        });
    });
    SharedResult<void> closed;
    QObject::connect(scrim, &QObject::destroyed, qApp, [closed]() mutable { closed.complete(); });
    auto* slide = new QVariantAnimation(drawer);
    slide->setDuration(AppDrawer::kSlideMs);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setStartValue(0.0);
    slide->setEndValue(1.0);
    QObject::connect(slide, &QVariantAnimation::valueChanged, drawer, [drawer](const QVariant& v) {
        if (!drawer->isClosing()) {
            drawer->setSlide(v.toDouble());
        }
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    co_await closed.wait();
    ModalPresence::instance().exit();
}
