#include "support/test_registry.h"
#include "animation_clock.h"

#include "services/platform/app_version.h"
#include "services/stores/console_log_service.h"
#include "state/shell_chrome_state.h"
#include "support/await_task.h"
#include "support/gallery_support.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/elegant/camera_feed_view.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/live_camera_tile.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/debug_console.h"
#include "theme/ui/shell/force_update_blocker.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/auth_layout.h"
#include "widgets/icon_grid.h"
#include "widgets/x_link_handoff_sheet.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A backdrop in another surface colour than the page's.
class Backdrop final : public QWidget {
public:
    explicit Backdrop(std::function<QColor(const QWidget*)> color)
        : m_color(std::move(color))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_color(this));
    }

private:
    std::function<QColor(const QWidget*)> m_color;
};

// A camera feed view that draws a still scene instead of a browser page.
class StillFeed final : public CameraFeedView {
public:
    using CameraFeedView::CameraFeedView;
    void applySettings(const CameraFeedRules::ViewSettings&) override {}
    void loadUrl(const QString&) override {}
    void loadDocument(const QString&, const QString&) override {}
    void injectStyleSheet(const QString&) override {}
    void finish() { Q_EMIT loadSucceeded(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient sky(0, 0, 0, height());
        sky.setColorAt(0, QColor(0x2B, 0x3A, 0x4A));
        sky.setColorAt(1, QColor(0x6B, 0x5A, 0x44));
        painter.fillRect(rect(), sky);
        painter.fillRect(QRect(0, height() * 2 / 3, width(), height() / 3),
                         QColor(0x3A, 0x34, 0x2C));
    }
};

QWidget* signInForm()
{
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* email = new ElegantTextField;
    email->setLabelText(QStringLiteral("E-mail"));
    email->setText(QStringLiteral("ada@example.com"));
    auto* password = new ElegantTextField;
    password->setLabelText(QStringLiteral("Password"));
    column->addWidget(email);
    column->addWidget(password);
    auto* button = new PrimaryButton(QStringLiteral("Sign in"), [] {});
    button->setWidth(PrimaryButton::kFill);
    column->addWidget(button);
    return form;
}

void seedConsole()
{
    auto& log = ConsoleLogService::instance();
    log.clear();
    log.info(QStringLiteral("Session restored for ada@example.com"), QStringLiteral("AuthService"));
    log.info(QStringLiteral("connect wss://ai.example.com/ws?token=eyJhbGciOi.secret&room=7"),
             QStringLiteral("Voice"));
    log.warn(QStringLiteral("Card cache is 3 days old; refreshing"), QStringLiteral("Dashboard"));
    log.error(QStringLiteral("GET /dashboard/widgets failed: 503 Service Unavailable"),
              QStringLiteral("DioClient"));
    log.info(QStringLiteral("accounts: 2"), QStringLiteral("Messaging"));
}

} // namespace

class TestGalleryAuth final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase()
    {
        m_animations.take();
        AppFonts::ensureLoaded();
    }

    void cleanupTestCase()
    {
        m_animations.release();
        ConsoleLogService::instance().clear();
        ShellChromeState::instance().setConsoleVisible(false);
        AppVersion::resetForTesting();
    }

    void pages_data() { Gallery::addLookRows(); }

    void pages()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        AppVersion::resetForTesting([] {
            return AppVersion::PackageInfo{QStringLiteral("2.4.0"), QStringLiteral("57")};
        });
        TestAwait::awaitTask(AppVersion::initialize());
        const QString tag = Gallery::tag(dark, zoom);

        // The sign-in frame with its form and a footer link.
        {
            AuthLayout::Params params;
            params.title = QStringLiteral("Welcome back");
            params.subtitle = QStringLiteral("Sign in to your strategist");
            params.child = signInForm();
            params.onHelp = [] {};
            auto* footer =
                new StyledTextLabel(QStringLiteral("New here? Ask your team admin for an invite."),
                                    AppTheme::labelMedium, &AppTheme::txtSecondary);
            footer->setAlignment(Qt::AlignHCenter);
            params.footer = footer;
            AuthLayout layout(params);
            Gallery::applyLook(&layout, dark, zoom);
            const QSize size(int(1200 * zoom), int(900 * zoom));
            const QString path = Gallery::save(&layout, QStringLiteral("auth_layout_") + tag, size);
            QVERIFY(!path.isEmpty());
            QCOMPARE(layout.topBar()->height(), qRound(52 * zoom));
            QCOMPARE(layout.logo()->width(), qRound(120 * zoom));
            QVERIFY(layout.card()->width() <= qRound(392 * zoom) + 1);
            ZoomScope::clear(&layout);
        }

        // The same frame with the console open (the docked strip over the bottom).
        if (zoom == 1.0) {
            seedConsole();
            ShellChromeState::instance().setConsoleHeight(240);
            ShellChromeState::instance().setConsoleVisible(true);
            AuthLayout layout({QStringLiteral("Set a new password"),
                               QStringLiteral("Choose at least 8 characters"), signInForm()});
            Gallery::applyLook(&layout, dark, zoom);
            Gallery::save(&layout, QStringLiteral("auth_layout_console_") + tag, QSize(1200, 900));
            ShellChromeState::instance().setConsoleVisible(false);
        }

        // Icon grid: badges with the default and a given colour; one tile hovered.
        {
            Backdrop root(&AppTheme::bgCard);
            auto* column = new QVBoxLayout(&root);
            column->setContentsMargins(int(24 * zoom), int(24 * zoom), int(24 * zoom),
                                       int(24 * zoom));
            QList<IconGridItem> items{
                {QStringLiteral("facebook"), QStringLiteral("Facebook"), [] {}, true},
                {QStringLiteral("instagram"), QStringLiteral("Instagram"), [] {}},
                {QStringLiteral("linkedin"), QStringLiteral("LinkedIn"), [] {}, true,
                 QColor(AppTheme::successGreen)},
                {QStringLiteral("youtube"), QStringLiteral("YouTube"), [] {}},
                {QStringLiteral("tiktok"), QStringLiteral("TikTok with a long name"), [] {}},
                {QStringLiteral("website"), QStringLiteral("Website"), {}},
            };
            auto* grid = new IconGrid(items);
            column->addWidget(grid);
            column->addStretch(1);
            Gallery::applyLook(&root, dark, zoom);
            const QSize size(int(496 * zoom), int(260 * zoom));
            root.resize(size);
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            QCOMPARE(grid->tiles().first()->width(), int((448 * zoom - 48 * zoom) / 4));
            Gallery::save(&root, QStringLiteral("icon_grid_") + tag, size);
            ZoomScope::clear(&root);
        }

        // The blocking update screen.
        {
            UpdateInfo info;
            info.version = QStringLiteral("2.4.0");
            info.required = true;
            info.releaseNotes = QStringLiteral(
                "Sign-in with X works again. Dashboards load faster on slow connections. Fixes a "
                "crash when a card is removed while it refreshes.");
            ForceUpdateBlocker blocker(info);
            Gallery::applyLook(&blocker, dark, zoom);
            Gallery::save(&blocker, QStringLiteral("force_update_") + tag,
                          QSize(int(1000 * zoom), int(700 * zoom)));
            ZoomScope::clear(&blocker);
        }

        // The X hand-off sheet's content on its sheet colour.
        {
            Backdrop root(&AppTheme::chatBubbleUser);
            auto* column = new QVBoxLayout(&root);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(XLinkHandoffSheet::buildContent());
            column->addStretch(1);
            Gallery::applyLook(&root, dark, zoom);
            Gallery::save(&root, QStringLiteral("x_handoff_sheet_") + tag,
                          QSize(int(520 * zoom), int(300 * zoom)));
            ZoomScope::clear(&root);
        }

        // Camera tiles: loading, loaded with the bar, failed.
        {
            Gallery::Backdrop root;
            auto* row = new QHBoxLayout(&root);
            row->setContentsMargins(24, 24, 24, 24);
            row->setSpacing(24);
            QList<LiveCameraTile*> tiles;
            for (int i = 0; i < 3; ++i) {
                LiveCameraTile::Params params;
                params.embedUrl = QStringLiteral("https://cams.example.com/embed/%1").arg(i);
                params.feedCaption =
                    QStringList{QStringLiteral("Front gate"), QStringLiteral("Loading dock"),
                                QStringLiteral("Roof")}[i];
                params.feedColor = QColor::fromRgba(
                    QList<QRgb>{AppTheme::brandPrimary, AppTheme::accent, AppTheme::infoBlue}[i]);
                params.onToggleWide = [] {};
                params.onFullScreen = [] {};
                params.viewFactory = [](QWidget* parent) { return new StillFeed(parent); };
                auto* tile = new LiveCameraTile(params);
                tiles.append(tile);
                row->addWidget(tile, 1, Qt::AlignTop);
            }
            static_cast<StillFeed*>(tiles[1]->view())->finish();
            tiles[2]->watchdog()->start(1);
            QTRY_VERIFY_WITH_TIMEOUT(tiles[2]->isFailed(), 1000);
            Gallery::applyLook(&root, dark, zoom);
            Gallery::save(&root, QStringLiteral("camera_tiles_") + tag,
                          QSize(int(1200 * zoom), int(260 * zoom)));
            QCOMPARE(tiles[0]->height(), qRound(tiles[0]->width() * 9.0 / 16.0));
            ZoomScope::clear(&root);
        }
    }

    void console()
    {
        seedConsole();
        DebugConsole console(
            240, [](double) {}, [] {});
        console.chip(LogLevel::info)->click();
        console.copyButton()->click();
        QCOMPARE(console.height(), 240);
        QVERIFY(
            !Gallery::save(&console, QStringLiteral("debug_console"), QSize(1000, 240)).isEmpty());
        console.filterField()->setText(QStringLiteral("nothing matches"));
        Gallery::save(&console, QStringLiteral("debug_console_empty"), QSize(1000, 160));
    }
};

KELD_TEST(TestGalleryAuth);
#include "tst_gallery_auth.moc"
