#pragma once

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <memory>
#include <optional>

class CircularLoader;
class ImageArtifact;
class PanelTextActionButton;
class QHBoxLayout;
class QStackedLayout;

// The picture of an image artifact, fitted into its area with its proportions kept; the wheel,
// "+" and "-" zoom between half and six times the fitted size, dragging and the arrow keys pan.
class ImageZoomCanvas final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinScale = 0.5;
    static constexpr double kMaxScale = 6.0;

    explicit ImageZoomCanvas(QWidget* parent = nullptr);

    void setImage(QImage image);
    [[nodiscard]] const QImage& image() const { return m_image; }
    [[nodiscard]] double scale() const { return m_scale; }
    // Clamped to the bounds.
    void setScale(double scale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_image;
    double m_scale = 1;
    QPointF m_pan;
    std::optional<QPointF> m_dragFrom;
};

// An image artifact in the panel: the picture from its address, loaded without the session's
// token (only http and https), with "Loading image…" and the fraction loaded while it arrives
// and "Couldn't load image" when it cannot be loaded or decoded. No retry: reopening loads it
// again.
class ImageArtifactView final : public QWidget {
    Q_OBJECT
public:
    explicit ImageArtifactView(std::shared_ptr<ImageArtifact> artifact, QWidget* parent = nullptr);

    enum class State { loading, shown, failed };
    [[nodiscard]] State state() const { return m_state; }
    // The fraction loaded; none while the server gives no total.
    [[nodiscard]] std::optional<double> fraction() const { return m_fraction; }
    [[nodiscard]] ImageZoomCanvas* canvas() const { return m_canvas; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    void setState(State state);

    std::shared_ptr<ImageArtifact> m_artifact;
    QStackedLayout* m_stack;
    ImageZoomCanvas* m_canvas;
    QWidget* m_loading;
    // The loading column's ring: the fraction loaded, or turning without end.
    CircularLoader* m_ring = nullptr;
    QWidget* m_error;
    State m_state = State::loading;
    std::optional<double> m_fraction;
};

// The image's header actions: "Edit" (stored images only) opens the image editor on top of the
// current page; "Download" fetches the bytes (the token only for the API host) and saves them
// under the title with the extension of their real encoding.
class ImageHeaderActions final : public QWidget {
    Q_OBJECT
public:
    ImageHeaderActions(std::shared_ptr<ImageArtifact> artifact,
                       std::optional<QString> backendArtifactId, QString title,
                       std::optional<QString> conversationId, QWidget* parent = nullptr);

    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] PanelTextActionButton* editButton() const { return m_edit; }
    [[nodiscard]] PanelTextActionButton* downloadButton() const { return m_download; }
    void openEditor();
    void download();

    // The extension of an image's bytes ("png", "jpg", "gif", "webp", …); "png" when the bytes
    // name no format.
    [[nodiscard]] static QString extensionOfBytes(const QByteArray& bytes);

private:
    void rebuild();
    [[nodiscard]] QCoro::Task<void> runDownload();

    std::shared_ptr<ImageArtifact> m_artifact;
    std::optional<QString> m_documentId;
    QString m_title;
    std::optional<QString> m_conversationId;
    QHBoxLayout* m_row;
    PanelTextActionButton* m_edit = nullptr;
    PanelTextActionButton* m_download = nullptr;
    bool m_busy = false;
};
