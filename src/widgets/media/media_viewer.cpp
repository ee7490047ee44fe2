#include "widgets/media/media_viewer.h"

#include "services/remote_image_loader.h"
#include "theme/app_icons.h"
#include "theme/keld_palette.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

MediaViewer::MediaViewer(QList<MediaAsset> assets, int startIndex, QWidget* parent)
    : QWidget(parent)
    , m_assets(std::move(assets))
{
    setObjectName(QStringLiteral("mediaViewer"));
    setAccessibleName(QStringLiteral("Media viewer"));
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    auto* close = new QPushButton(
        AppIcons::icon(AppIcons::close, QColor::fromRgba(KeldPalette::white), 20), QString(), this);
    close->setObjectName(QStringLiteral("mediaViewerClose"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    column->addWidget(close, 0, Qt::AlignRight);
    m_picture = new QLabel(this);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setStyleSheet(QStringLiteral("color: white;"));
    column->addWidget(m_picture, 1);
    if (!m_assets.isEmpty()) {
        show(std::clamp(startIndex, 0, int(m_assets.size() - 1)));
    }
}

MediaViewer* MediaViewer::open(QWidget* context, const QList<MediaAsset>& assets, int startIndex)
{
    QWidget* window = context ? context->window() : nullptr;
    auto* viewer = new MediaViewer(assets, startIndex, window);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    if (window) {
        viewer->setGeometry(window->rect());
        viewer->raise();
        viewer->QWidget::show();
    } else {
        viewer->showFullScreen();
    }
    viewer->setFocus();
    return viewer;
}

void MediaViewer::show(int index)
{
    m_index = index;
    const MediaAsset asset = m_assets.at(index);
    m_picture->setText(asset.type == MediaAssetType::video ? asset.url : QString());
    if (asset.type != MediaAssetType::image) {
        return;
    }
    QPointer<MediaViewer> self(this);
    AsyncErrors::detach([](QPointer<MediaViewer> self, QUrl url) -> QCoro::Task<void> {
        try {
            const QImage image = co_await RemoteImageLoader::load(url);
            if (self) {
                self->m_picture->setPixmap(QPixmap::fromImage(image).scaled(
                    self->m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            }
        } catch (const std::exception& error) {
            qCWarning(lcUi, "[MediaViewer] picture failed: %s", error.what());
            if (self) {
                self->m_picture->setText(QStringLiteral("This picture could not be loaded."));
            }
        }
    }(self, QUrl(asset.url)));
}

void MediaViewer::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(KeldPalette::alpha(KeldPalette::black, 235)));
}

void MediaViewer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
