#pragma once

#include "theme/keld_palette.h"
#include "theme/ui/elegant/camera_feed_view.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class IndeterminateSpinner;
class QAbstractButton;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class StyledTextLabel;

// One live camera feed in a box of `aspectRatio` (width / height) with corners of radius 6:
// a tint gradient of the feed colour, the feed's web view, a spinner while loading, the
// "Feed unreachable" panel with "Reload" once failed, and, with showChrome, the bottom bar of
// the caption and the control buttons (reload, wide view, full screen, open in the browser, copy
// the embed address), which fades out (160 ms) while it is not needed when autoHideChrome.
//
// A direct picture stream (streamUrl, http or https only) is wrapped in a document of its own;
// otherwise the embed page is requested and its own chrome hidden by a style sheet after each
// load. A load that has not finished within the watchdog's 10 seconds, a load error or an HTTP
// error response fails the feed and removes its web view. Each reload (the buttons, the
// application returning to the foreground) creates a fresh web view. An embed address that is
// not an http(s) link is never loaded and fails at once; "Open in browser" opens http(s) links
// only. The tile does not follow new parameters: give each feed a tile of its own.
class LiveCameraTile final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRadius = 6;
    static constexpr int kFadeMs = 160;

    using ViewFactory = std::function<CameraFeedView*(QWidget* parent)>;

    struct Params {
        QString embedUrl;
        // Empty: none.
        QString streamUrl = {};
        QString feedCaption = {};
        QColor feedColor = QColor::fromRgba(KeldPalette::grey400);
        double aspectRatio = 16.0 / 9.0;
        bool isWide = false;
        // Given: the bar has the wide-view button.
        std::function<void()> onToggleWide = {};
        // Given: the bar has the "Full screen" button.
        std::function<void()> onFullScreen = {};
        bool autoHideChrome = false;
        bool showChrome = true;
        // Makes the web view; empty: the web module's (the feed fails when it is missing).
        ViewFactory viewFactory = {};
    };

    explicit LiveCameraTile(Params params, QWidget* parent = nullptr);
    ~LiveCameraTile() override;

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isFailed() const { return m_failed; }
    [[nodiscard]] int reloadCount() const { return m_reloadCount; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    // The stream in use, or empty for the embed page.
    [[nodiscard]] const QString& stream() const { return m_stream; }
    // What the view shows: the stream, else the embed address.
    [[nodiscard]] QString source() const;
    // "camera-<source>-<reload count>": each key is one web view.
    [[nodiscard]] QString viewKey() const;
    [[nodiscard]] bool chromeVisible() const;

    // Null while failed.
    [[nodiscard]] CameraFeedView* view() const { return m_view; }
    [[nodiscard]] QTimer* watchdog() { return &m_watchdog; }
    [[nodiscard]] QWidget* bar() const { return m_bar; }
    [[nodiscard]] QWidget* failurePanel() const { return m_failurePanel; }
    [[nodiscard]] IndeterminateSpinner* spinner() const { return m_spinner; }
    // The bar's buttons in order (empty without the bar).
    [[nodiscard]] QList<QAbstractButton*> barButtons() const { return m_barButtons; }
    [[nodiscard]] QAbstractButton* failureReloadButton() const { return m_failureReload; }
    // The bar's opacity now (0 to 1).
    [[nodiscard]] double barOpacity() const;

    void reload();
    // The caption follows the feed's state; the view stays as it is.
    void setFeedCaption(const QString& caption);
    [[nodiscard]] QString feedCaption() const { return m_params.feedCaption; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void buildBar();
    void buildFailurePanel();
    void createView();
    void dropView();
    void startWatchdog();
    void settleLoaded();
    void settleFailed();
    void setHovered(bool hovered);
    void copyUrl();
    void openExternal();
    void refresh();
    void place();

    Params m_params;
    QString m_stream;
    bool m_loading = true;
    bool m_failed = false;
    int m_reloadCount = 0;
    bool m_hovered = false;
    QTimer m_watchdog;
    QPointer<CameraFeedView> m_view;
    IndeterminateSpinner* m_spinner = nullptr;
    QWidget* m_failurePanel = nullptr;
    QAbstractButton* m_failureReload = nullptr;
    QWidget* m_bar = nullptr;
    QList<QAbstractButton*> m_barButtons;
    QGraphicsOpacityEffect* m_barOpacity = nullptr;
    QPropertyAnimation* m_barFade = nullptr;
    bool m_barShown = true;
    Qt::ApplicationState m_appState = Qt::ApplicationActive;
    QPointer<StyledTextLabel> m_caption;
};
