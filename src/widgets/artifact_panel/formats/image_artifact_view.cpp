#include "widgets/artifact_panel/formats/image_artifact_view.h"

#include "services/artifacts/artifact_io.h"
#include "services/artifacts/image_editor_page_args.h"
#include "services/net/remote_image_loader.h"
#include "services/net/translate_error.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "state/navigation_sink.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/artifact_panel/panel_chrome.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/uri_components.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace imageartifactview {

QWidget* centredColumn(QWidget* parent, AppIcon icon, bool ring, const QString& text,
                       const TextStyle& style)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 0, 24, 0);
    column->addStretch(1);
    if (ring) {
        auto* loader = new CircularLoader(24, 1.5, AppTheme::tokens(box).accent, 1200, box);
        loader->setObjectName(QStringLiteral("ImageProgressRing"));
        column->addWidget(loader, 0, Qt::AlignHCenter);
    } else {
        column->addWidget(
            new LineIconView(
                icon, 40, [](const QWidget* w) { return AppTheme::txtTertiary(w); }, box),
            0, Qt::AlignHCenter);
    }
    column->addSpacing(12);
    auto* label = new StyledTextLabel(
        text, style, [](const QWidget* w) { return AppTheme::txtSecondary(w); }, box);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    column->addWidget(label);
    column->addStretch(1);
    return box;
}

} // namespace imageartifactview

ImageZoomCanvas::ImageZoomCanvas(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Image"));
}

void ImageZoomCanvas::setImage(QImage image)
{
    m_image = std::move(image);
    m_scale = 1;
    m_pan = {};
    update();
}

void ImageZoomCanvas::setScale(double scale)
{
    m_scale = std::clamp(scale, kMinScale, kMaxScale);
    update();
}

void ImageZoomCanvas::paintEvent(QPaintEvent*)
{
    if (m_image.isNull()) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QSizeF shown = fitted * m_scale;
    const QPointF topLeft(QPointF(width() - shown.width(), height() - shown.height()) / 2 + m_pan);
    p.drawImage(QRectF(topLeft, shown), m_image);
}

void ImageZoomCanvas::wheelEvent(QWheelEvent* event)
{
    const double steps = event->angleDelta().y() / 120.0;
    setScale(m_scale * std::pow(1.15, steps));
    event->accept();
}

void ImageZoomCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragFrom = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
}

void ImageZoomCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragFrom) {
        m_pan += event->position() - *m_dragFrom;
        m_dragFrom = event->position();
        update();
    }
}

void ImageZoomCanvas::mouseReleaseEvent(QMouseEvent*)
{
    m_dragFrom.reset();
    unsetCursor();
}

void ImageZoomCanvas::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setScale(m_scale * 1.25);
        return;
    case Qt::Key_Minus:
        setScale(m_scale / 1.25);
        return;
    case Qt::Key_Left:
        m_pan.rx() += 40;
        break;
    case Qt::Key_Right:
        m_pan.rx() -= 40;
        break;
    case Qt::Key_Up:
        m_pan.ry() += 40;
        break;
    case Qt::Key_Down:
        m_pan.ry() -= 40;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    update();
}

ImageArtifactView::ImageArtifactView(std::shared_ptr<ImageArtifact> artifact, QWidget* parent)
    : QWidget(parent)
    , m_artifact(std::move(artifact))
    , m_stack(new QStackedLayout(this))
    , m_canvas(new ImageZoomCanvas(this))
{
    setObjectName(QStringLiteral("ImageArtifactView"));
    m_loading = imageartifactview::centredColumn(
        this, AppIcons::image, true, QStringLiteral("Loading image\u2026"), TextStyles::caption);
    m_loading->setObjectName(QStringLiteral("ImageSkeleton"));
    m_ring = m_loading->findChild<CircularLoader*>();
    m_error = imageartifactview::centredColumn(this, AppIcons::image, false,
                                               QStringLiteral("Couldn't load image"),
                                               TextStyles::labelMedium);
    m_error->setObjectName(QStringLiteral("ImageError"));
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_canvas);
    m_stack->addWidget(m_error);
    setState(State::loading);
    load();
}

void ImageArtifactView::setState(State state)
{
    m_state = state;
    m_stack->setCurrentWidget(state == State::loading ? m_loading
                              : state == State::shown ? static_cast<QWidget*>(m_canvas)
                                                      : m_error);
}

void ImageArtifactView::load()
{
    QPointer self(this);
    AsyncErrors::detach([](QPointer<ImageArtifactView> view, QString url) -> QCoro::Task<void> {
        QImage image;
        bool failed = false;
        // The arguments are made before the await: GCC 12 destroys temporaries of a co_await
        // expression twice.
        const QUrl address(url);
        std::function<void(qint64, qint64)> progress = [view](qint64 received, qint64 total) {
            if (view) {
                view->m_fraction = total > 0
                                       ? std::optional<double>(double(received) / double(total))
                                       : std::nullopt;
                // Without a total the ring keeps turning.
                view->m_ring->setFraction(view->m_fraction);
            }
        };
        try {
            QCoro::Task<QImage> loading = RemoteImageLoader::load(address, {}, std::move(progress));
            image = co_await std::move(loading);
        } catch (const std::exception&) {
            failed = true;
        }
        if (!view) {
            co_return;
        }
        if (failed || image.isNull()) {
            view->setState(State::failed);
            co_return;
        }
        view->m_canvas->setImage(std::move(image));
        view->setState(State::shown);
    }(self, m_artifact->url()));
}

void ImageArtifactView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::documentCanvas(this));
}

ImageHeaderActions::ImageHeaderActions(std::shared_ptr<ImageArtifact> artifact,
                                       std::optional<QString> backendArtifactId, QString title,
                                       std::optional<QString> conversationId, QWidget* parent)
    : QWidget(parent)
    , m_artifact(std::move(artifact))
    , m_documentId(std::move(backendArtifactId))
    , m_title(std::move(title))
    , m_conversationId(std::move(conversationId))
    , m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("ImageHeaderActions"));
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(4);
    rebuild();
}

void ImageHeaderActions::rebuild()
{
    while (QLayoutItem* item = m_row->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const bool stored = m_documentId && !m_documentId->isEmpty();
    m_edit = new PanelTextActionButton(
        AppIcons::pencil, QStringLiteral("Edit"),
        stored ? std::function<void()>([this] { openEditor(); }) : std::function<void()>(), this);
    m_edit->setAccessibleName(QStringLiteral("Edit"));
    m_row->addWidget(m_edit);
    m_download = new PanelTextActionButton(
        AppIcons::arrowDownToLine,
        m_busy ? QStringLiteral("Saving\u2026") : QStringLiteral("Download"),
        m_busy ? std::function<void()>() : std::function<void()>([this] { download(); }), this);
    m_download->setAccessibleName(QStringLiteral("Download"));
    m_row->addWidget(m_download);
}

void ImageHeaderActions::openEditor()
{
    if (!m_documentId || m_documentId->isEmpty()) {
        return;
    }
    ImageEditorPageArgs args{*m_documentId, m_artifact->url(), m_title, m_conversationId};
    NavigationSink::instance().pushWithExtra(QStringLiteral("/documents/image/") +
                                                 UriComponents::encodePathComponent(*m_documentId) +
                                                 QStringLiteral("/editor"),
                                             std::move(args));
}

void ImageHeaderActions::download()
{
    if (m_busy) {
        return;
    }
    AsyncErrors::detach(runDownload());
}

QString ImageHeaderActions::extensionOfBytes(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer).toLower();
    if (format.isEmpty()) {
        return QStringLiteral("png");
    }
    if (format == "jpeg") {
        return QStringLiteral("jpg");
    }
    return QString::fromLatin1(format);
}

QCoro::Task<void> ImageHeaderActions::runDownload()
{
    QPointer self(this);
    m_busy = true;
    rebuild();
    try {
        const QByteArray bytes = co_await ArtifactIO::fetchUrl(m_artifact->url(), false, true);
        if (!self) {
            co_return;
        }
        // The bytes are written unchanged, so the name takes the extension of what they are.
        const QString extension = extensionOfBytes(bytes);
        const std::optional<QString> path = co_await ArtifactIO::saveRawBytesAs(
            bytes, extension, ArtifactIO::documentFilenameWithExtension(m_title, extension));
        if (!self) {
            co_return;
        }
        if (path) {
            showSuccess(this, QStringLiteral("Saved"));
        }
    } catch (const std::exception& error) {
        if (self) {
            showError(this, QStringLiteral("Couldn't download this image"),
                      friendlyErrorMessage(error));
        }
    }
    if (self) {
        m_busy = false;
        rebuild();
    }
}
