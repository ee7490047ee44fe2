#include "widgets/media_controls/media_viewer.h"

#include "services/artifacts/artifact_io.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/zoom_scope.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"
#include "widgets/media_controls/media_viewer_pages.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace MediaViewerParts {

constexpr int kIcon = 20;
constexpr int kButton = 40;
// A horizontal drag at least this long turns the page.
constexpr int kSwipe = 60;

QString& saveFolderOverride()
{
    static QString folder;
    return folder;
}

// Raised when the pictures folder cannot be had or written to.
struct FolderRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QPushButton* barButton(const AppIcon& icon, const QString& tip, const QString& name,
                       QWidget* parent, int iconSize = kIcon)
{
    auto* button = new QPushButton(AppIcons::icon(icon, AppTheme::tokens(parent).onMedia, iconSize),
                                   QString(), parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFlat(true);
    const int side = std::max(kButton, iconSize + 16);
    button->setFixedSize(side, side);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return button;
}

IndeterminateSpinner* buttonSpinner(QPushButton* button)
{
    auto* spinner = new IndeterminateSpinner(kIcon, 2, button);
    spinner->setColor(AppTheme::tokens(button).onMedia);
    const QSize box = spinner->sizeHint();
    spinner->setGeometry((kButton - box.width()) / 2, (kButton - box.height()) / 2, box.width(),
                         box.height());
    spinner->hide();
    return spinner;
}

// A file name safe for the folder: no path separators, reserved or control characters.
QString sanitised(const QString& name)
{
    QString out;
    for (const QChar c : name) {
        out.append(c.category() == QChar::Other_Control || QStringLiteral("\\/:*?\"<>|").contains(c)
                       ? QLatin1Char('_')
                       : c);
    }
    out = out.trimmed();
    while (out.startsWith(QLatin1Char('.'))) {
        out.remove(0, 1);
    }
    return out.isEmpty() ? QStringLiteral("image.jpg") : out;
}

// Writes `bytes` into `folder` under `name`, or "stem (2).ext" and so on when taken; never over
// an existing file. Gives the path written.
QString writeUnique(const QString& folder, const QString& name, const QByteArray& bytes)
{
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        throw FolderRefused("no pictures folder");
    }
    const QFileInfo info(name);
    const QString stem = info.completeBaseName().isEmpty() ? name : info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() || info.completeBaseName().isEmpty()
                               ? QString()
                               : QLatin1Char('.') + info.suffix();
    const QDir dir(folder);
    for (int n = 1; n < 10000; ++n) {
        const QString candidate =
            n == 1 ? stem + suffix : stem + QStringLiteral(" (%1)").arg(n) + suffix;
        QFile file(dir.filePath(candidate));
        if (file.exists()) {
            continue;
        }
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.error() == QFileDevice::PermissionsError || !QFileInfo(folder).isWritable()) {
                throw FolderRefused("pictures folder not writable");
            }
            if (file.exists()) {
                continue;
            }
            throw std::runtime_error(file.errorString().toStdString());
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            const QString error = file.errorString();
            file.remove();
            throw std::runtime_error(error.toStdString());
        }
        return file.fileName();
    }
    throw std::runtime_error("no free file name");
}

// The position ("4 / 7") in white on the style's pill, centred, the pill sized to its text.
class PositionPill final : public QWidget {
public:
    PositionPill(const MediaViewerStyle& style, QWidget* parent)
        : QWidget(parent)
        , m_style(style)
    {
        setObjectName(QStringLiteral("mediaViewerPosition"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setText(const QString& text)
    {
        m_text = text;
        setAccessibleName(text);
        const QFontMetricsF metrics(ZoomScope::font(this, m_style.pillText));
        const double padX = ZoomScope::px(this, 12);
        const double padY = ZoomScope::px(this, 6);
        setFixedSize(int(std::ceil(metrics.horizontalAdvance(text) + 2 * padX)),
                     int(std::ceil(metrics.height() + 2 * padY)));
        update();
    }
    [[nodiscard]] const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(m_style.pillFill));
        const QRectF box = QRectF(rect());
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.setFont(ZoomScope::font(this, m_style.pillText));
        painter.setPen(AppTheme::tokens(this).onMedia);
        painter.drawText(box, Qt::AlignCenter, m_text);
    }

private:
    const MediaViewerStyle& m_style;
    QString m_text;
};

} // namespace MediaViewerParts

MediaViewer::MediaViewer(QList<MediaAsset> assets, int startIndex, QWidget* parent,
                         const MediaViewerStyle& style)
    : QWidget(parent)
    , m_style(&style)
    , m_assets(std::move(assets))
{
    setObjectName(QStringLiteral("mediaViewer"));
    setAccessibleName(QStringLiteral("Media viewer"));
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_style->topBar) {
        buildTopBar();
        column->addWidget(m_topBar);
    }
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("mediaViewerPages"));
    for (int i = 0; i < m_assets.size(); ++i) {
        const MediaAsset& asset = m_assets.at(i);
        QWidget* page = nullptr;
        if (asset.type == MediaAssetType::video) {
            const QString poster = asset.thumbnailUrl && !asset.thumbnailUrl->isEmpty()
                                       ? *asset.thumbnailUrl
                                       : asset.url;
            page = new MediaVideoPage(poster, asset.url);
        } else {
            auto* imagePage = new MediaImagePage(asset.url);
            imagePage->picture()->setBrokenAlpha(m_style->brokenAlpha);
            page = imagePage;
        }
        page->setProperty("pageKey", pageKey(i));
        m_pages->addWidget(page);
    }
    column->addWidget(m_pages, 1);
    m_index = m_assets.isEmpty() ? 0 : std::clamp(startIndex, 0, int(m_assets.size() - 1));
    if (!m_assets.isEmpty()) {
        m_pages->setCurrentIndex(m_index);
    }
    if (!m_style->topBar) {
        buildCornerControls();
    }
    refreshTopBar();
}

void MediaViewer::buildCornerControls()
{
    using namespace MediaViewerParts;
    m_cornerClose = barButton(AppIcons::close, QStringLiteral("Close"),
                              QStringLiteral("mediaViewerClose"), this, int(m_style->closeIcon));
    connect(m_cornerClose, &QPushButton::clicked, this, &QWidget::close);
    m_pill = new PositionPill(*m_style, this);
    m_cornerClose->raise();
    m_pill->raise();
}

void MediaViewer::placeCornerControls()
{
    if (m_cornerClose) {
        m_cornerClose->move(width() - m_cornerClose->width() - 8, 8);
    }
    if (m_pill) {
        m_pill->move((width() - m_pill->width()) / 2,
                     height() - m_pill->height() - int(m_style->pillBottom));
    }
}

void MediaViewer::closeEvent(QCloseEvent* event)
{
    // Before the viewer hides: else the focus moves on to the next control of the window, which
    // may be a caption button.
    if (m_returnFocus && m_returnFocus != this) {
        m_returnFocus->setFocus(Qt::OtherFocusReason);
    }
    QWidget::closeEvent(event);
}

void MediaViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCornerControls();
}

void MediaViewer::buildTopBar()
{
    using namespace MediaViewerParts;
    m_topBar = new QWidget(this);
    m_topBar->setObjectName(QStringLiteral("mediaViewerTopBar"));
    auto* row = new QHBoxLayout(m_topBar);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(4);
    auto* close = barButton(AppIcons::close, QStringLiteral("Close"),
                            QStringLiteral("mediaViewerClose"), m_topBar);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    row->addWidget(close);
    m_title = new QLabel(m_topBar);
    m_title->setObjectName(QStringLiteral("mediaViewerTitle"));
    m_title->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
    row->addWidget(m_title, 1);
    m_share = barButton(AppIcons::upload, QStringLiteral("Share"),
                        QStringLiteral("mediaViewerShare"), m_topBar);
    m_shareSpinner = buttonSpinner(m_share);
    connect(m_share, &QPushButton::clicked, this, &MediaViewer::shareCurrent);
    row->addWidget(m_share);
    m_save = barButton(AppIcons::arrowDownToLine, QStringLiteral("Save to photos"),
                       QStringLiteral("mediaViewerSave"), m_topBar);
    m_saveSpinner = buttonSpinner(m_save);
    connect(m_save, &QPushButton::clicked, this, &MediaViewer::saveCurrent);
    row->addWidget(m_save);
}

MediaViewer* MediaViewer::open(QWidget* context, const QList<MediaAsset>& assets, int startIndex,
                               const MediaViewerStyle& style)
{
    QWidget* window = context ? context->window() : nullptr;
    auto* viewer = new MediaViewer(assets, startIndex, window, style);
    QWidget* focused = QApplication::focusWidget();
    viewer->m_returnFocus = focused && focused->window() == window ? focused : context;
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    if (window) {
        viewer->setGeometry(window->rect());
        window->installEventFilter(viewer);
        viewer->raise();
        viewer->QWidget::show();
    } else {
        viewer->showFullScreen();
    }
    viewer->setFocus();
    return viewer;
}

QString MediaViewer::filenameFor(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid()) {
        return QStringLiteral("image.jpg");
    }
    const QStringList segments = parsed.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return segments.isEmpty() ? QStringLiteral("image.jpg") : segments.last();
}

QString MediaViewer::mimeTypeFor(const QString& filename)
{
    const qsizetype dot = filename.lastIndexOf(QLatin1Char('.'));
    const QString extension = (dot < 0 ? filename : filename.mid(dot + 1)).toLower();
    if (extension == QLatin1String("png")) {
        return QStringLiteral("image/png");
    }
    if (extension == QLatin1String("gif")) {
        return QStringLiteral("image/gif");
    }
    if (extension == QLatin1String("webp")) {
        return QStringLiteral("image/webp");
    }
    if (extension == QLatin1String("heic")) {
        return QStringLiteral("image/heic");
    }
    return QStringLiteral("image/jpeg");
}

void MediaViewer::setSaveFolderForTesting(const QString& folder)
{
    MediaViewerParts::saveFolderOverride() = folder;
}

QString MediaViewer::titleText() const
{
    return QString::number(m_index + 1) + QStringLiteral(" / ") + QString::number(m_assets.size());
}

QString MediaViewer::pageKey(int index) const
{
    const MediaAsset& asset = m_assets.at(index);
    return (asset.type == MediaAssetType::video ? QStringLiteral("video:")
                                                : QStringLiteral("image:")) +
           QString::number(index) + QLatin1Char(':') + asset.url;
}

void MediaViewer::goTo(int index)
{
    if (m_assets.isEmpty()) {
        return;
    }
    m_index = std::clamp(index, 0, int(m_assets.size() - 1));
    m_pages->setCurrentIndex(m_index);
    refreshTopBar();
}

void MediaViewer::refreshTopBar()
{
    if (m_pill) {
        static_cast<MediaViewerParts::PositionPill*>(m_pill)->setText(titleText());
        m_pill->setVisible(m_assets.size() > 1);
        placeCornerControls();
    }
    if (!m_topBar) {
        return;
    }
    m_title->setText(titleText());
    const bool image = !m_assets.isEmpty() && m_assets.at(m_index).type == MediaAssetType::image;
    m_share->setVisible(image);
    m_save->setVisible(image);
    const bool idle = m_action == Action::none;
    m_share->setEnabled(idle);
    m_save->setEnabled(idle);
    const QColor white = AppTheme::tokens(this).onMedia;
    m_share->setIcon(m_action == Action::share
                         ? QIcon()
                         : AppIcons::icon(AppIcons::upload, white, MediaViewerParts::kIcon));
    m_save->setIcon(m_action == Action::save ? QIcon()
                                             : AppIcons::icon(AppIcons::arrowDownToLine, white,
                                                              MediaViewerParts::kIcon));
    m_shareSpinner->setVisible(m_action == Action::share);
    m_saveSpinner->setVisible(m_action == Action::save);
}

void MediaViewer::setAction(Action action)
{
    m_action = action;
    refreshTopBar();
}

void MediaViewer::shareCurrent()
{
    if (m_action != Action::none || m_assets.isEmpty() ||
        m_assets.at(m_index).type != MediaAssetType::image) {
        return;
    }
    setAction(Action::share);
    AsyncErrors::detach(runShare(m_assets.at(m_index)));
}

void MediaViewer::saveCurrent()
{
    if (m_action != Action::none || m_assets.isEmpty() ||
        m_assets.at(m_index).type != MediaAssetType::image) {
        return;
    }
    setAction(Action::save);
    AsyncErrors::detach(runSave(m_assets.at(m_index)));
}

QCoro::Task<void> MediaViewer::runShare(MediaAsset asset)
{
    QPointer<MediaViewer> self(this);
    bool shared = false;
    try {
        const QString url = asset.url;
        const QByteArray bytes = co_await ArtifactIO::fetchUrl(url, false, true);
        if (!self) {
            co_return;
        }
        const QString name = filenameFor(asset.url);
        const QString mime = mimeTypeFor(name);
        auto* data = new QMimeData;
        data->setData(mime, bytes);
        const QImage image = QImage::fromData(bytes);
        if (!image.isNull()) {
            data->setImageData(image);
        }
        QApplication::clipboard()->setMimeData(data);
        shared = true;
    } catch (const std::exception& error) {
        qCWarning(lcUi, "[MediaViewer] share failed: %s", error.what());
    }
    if (!self) {
        co_return;
    }
    if (shared) {
        showSuccess(this, QStringLiteral("Copied to the clipboard"),
                    QStringLiteral("Paste it where you want to share it."));
    } else {
        showError(this, QStringLiteral("Couldn't share this image"));
    }
    setAction(Action::none);
    Q_EMIT actionEnded();
}

QCoro::Task<void> MediaViewer::runSave(MediaAsset asset)
{
    QPointer<MediaViewer> self(this);
    enum class Outcome { saved, refused, failed } outcome = Outcome::failed;
    try {
        const QString url = asset.url;
        const QByteArray bytes = co_await ArtifactIO::fetchUrl(url, false, true);
        if (!self) {
            co_return;
        }
        const QString folder =
            MediaViewerParts::saveFolderOverride().isEmpty()
                ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
                : MediaViewerParts::saveFolderOverride();
        const QString written = MediaViewerParts::writeUnique(
            folder, MediaViewerParts::sanitised(filenameFor(asset.url)), bytes);
        qCInfo(lcUi, "[MediaViewer] saved %s", qPrintable(QFileInfo(written).fileName()));
        outcome = Outcome::saved;
    } catch (const MediaViewerParts::FolderRefused& error) {
        qCWarning(lcUi, "[MediaViewer] save refused: %s", error.what());
        outcome = Outcome::refused;
    } catch (const std::exception& error) {
        qCWarning(lcUi, "[MediaViewer] save failed: %s", error.what());
    }
    if (!self) {
        co_return;
    }
    switch (outcome) {
    case Outcome::saved:
        showSuccess(this, QStringLiteral("Saved to your photos"));
        break;
    case Outcome::refused:
        showError(this, QStringLiteral("Allow photo access to save"));
        break;
    case Outcome::failed:
        showError(this, QStringLiteral("Couldn't save this image"));
        break;
    }
    setAction(Action::none);
    Q_EMIT actionEnded();
}

void MediaViewer::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(m_style->page));
}

void MediaViewer::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Left:
        goTo(m_index - 1);
        return;
    case Qt::Key_Right:
        goTo(m_index + 1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void MediaViewer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressAt = event->position().toPoint();
    }
}

void MediaViewer::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressAt || event->button() != Qt::LeftButton) {
        return;
    }
    const int dx = event->position().toPoint().x() - m_pressAt->x();
    m_pressAt.reset();
    if (dx <= -MediaViewerParts::kSwipe) {
        goTo(m_index + 1);
    } else if (dx >= MediaViewerParts::kSwipe) {
        goTo(m_index - 1);
    } else if (m_style->tapCloses) {
        close();
    }
}

bool MediaViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}
