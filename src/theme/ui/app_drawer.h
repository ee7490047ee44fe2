#pragma once

#include "state/navigation_context.h"
#include "theme/keld_palette.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <qcorotask.h>

#include <functional>

class QVariantAnimation;

// The narrow layout's navigation drawer: a header with the brand's logo, the main destinations
// the user may open, the contact page, the product website's legal pages and sign-out. Which
// destinations it lists is decided when it is built, from the route permissions of
// `Environment::navigation`. Opened only through openAppDrawer().
class AppDrawer final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kHeaderHeight = 140;
    static constexpr double kWidth = 304;
    static constexpr int kSlideMs = 246;
    static constexpr int kNavigateDelayMs = 200;
    static constexpr QRgb kBarrier = KeldPalette::alpha(KeldPalette::black, 0x8A); // black at 54 %
    static constexpr QRgb kLogoutRed = KeldPalette::red500;

    // What the drawer reads and drives; each empty member takes the application's own.
    struct Environment {
        // Route permissions and the home route.
        NavigationContext navigation;
        // Replaces the location (default: NavigationSink).
        std::function<void(const QString& location)> go;
        // Default: AuthService::signOut through ServiceLocator.
        std::function<QCoro::Task<void>(QString reason)> signOut;
        // Opens an address outside the application; false when it cannot (default: the
        // system's URL handler).
        std::function<bool(const QUrl& url)> openUrl;
        // The product website; empty: websiteAddress().
        QString website;
    };

    struct Destination {
        QString section;
        QString label;
        QString icon;
        QString route;
    };

    AppDrawer(double headerHeight, Environment environment, QWidget* parent = nullptr);

    // The website of the build (KELD_WEBSITE_URL when defined).
    [[nodiscard]] static QString websiteAddress();
    // The destinations listed for `navigation`, in order ("NAVIGATION" then "SUPPORT").
    [[nodiscard]] static QList<Destination> destinationsFor(const NavigationContext& navigation);

    [[nodiscard]] const QList<Destination>& destinations() const { return m_destinations; }
    // The tile of a label ("Home", "Privacy Policy", "Logout"), or null.
    [[nodiscard]] QWidget* tile(const QString& label) const;

    // Slides out, then closes (what the barrier, a tile and a link do).
    void close();
    // Closes at once, without the slide.
    void closeNow();
    [[nodiscard]] bool isClosing() const { return m_closing; }

    // Slide position: 0 off-screen to the left, 1 in place.
    void setSlide(double value);
    [[nodiscard]] double slide() const { return m_slide; }

Q_SIGNALS:
    // The drawer wants its overlay removed; emitted once.
    void closeRequested();
    void slideChanged(double value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void navigateAndClose(const QString& route);
    void launchExternalUrl(const QString& path);
    QCoro::Task<void> handleLogout();
    QWidget* addTile(QWidget* list, const QString& label, QWidget* icon, QWidget* trailing,
                     std::function<void()> onPressed, bool danger);

    Environment m_environment;
    QList<Destination> m_destinations;
    QList<QPair<QString, QPointer<QWidget>>> m_tiles;
    QVariantAnimation* m_animation;
    double m_slide = 0;
    bool m_closing = false;
};

// Opens the drawer over the window of `context` and completes when it has closed, however it was
// closed. ModalPresence counts it while it is open. An empty environment takes the defaults
// (the navigation read from the root's workspace holder is the caller's to give).
QCoro::Task<void> openAppDrawer(QWidget* context, AppDrawer::Environment environment = {});
