#include "widgets/chat/link_cards/link_thumbnail.h"

#include "services/net/remote_image_loader.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <exception>

LinkThumbnail::LinkThumbnail(QString url, QWidget* parent)
    : QWidget(parent)
    , m_url(std::move(url))
{
    setObjectName(QStringLiteral("linkThumbnail"));
    setFixedSize(sizeHint());
    m_spinner = new IndeterminateSpinner(16, 2, this);
    m_spinner->setColorSource([](const QWidget* w) { return AppTheme::txtTertiary(w); });
    m_spinner->move((width() - m_spinner->sizeHint().width()) / 2,
                    (height() - m_spinner->sizeHint().height()) / 2);
    m_spinner->hide();
}

QSize LinkThumbnail::sizeHint() const
{
    const int side = ZoomScope::pxi(this, kSide);
    return {side, side};
}

void LinkThumbnail::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_state == State::idle) {
        start();
    }
}

void LinkThumbnail::setState(State state)
{
    m_state = state;
    m_spinner->setVisible(state == State::loading);
    update();
    Q_EMIT stateChanged();
}

void LinkThumbnail::start()
{
    setState(State::loading);
    const qreal ratio = devicePixelRatioF();
    const QSize target = sizeHint() * ratio;
    AsyncErrors::detach(
        [](QPointer<LinkThumbnail> self, QUrl url, QSize target) -> QCoro::Task<void> {
            try {
                QImage image = co_await RemoteImageLoader::load(url, target);
                if (self) {
                    self->m_image = std::move(image);
                    self->setState(State::loaded);
                }
            } catch (const std::exception& error) {
                qCInfo(lcUi, "[ImageLinkCard] thumbnail failed: %s", error.what());
                if (self) {
                    self->setState(State::failed);
                }
            }
        }(QPointer<LinkThumbnail>(this), QUrl(m_url), target));
}

void LinkThumbnail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double radius = ZoomScope::px(this, 8);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(clip, AppTheme::withOpacity(AppTheme::txtSecondary(this), 0.08));
    if (m_state == State::loaded && !m_image.isNull()) {
        painter.setClipPath(clip);
        const QSizeF fill =
            QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        const QRectF target((width() - fill.width()) / 2, (height() - fill.height()) / 2,
                            fill.width(), fill.height());
        painter.drawImage(target, m_image);
        return;
    }
    if (m_state == State::failed || m_state == State::idle) {
        const double icon = ZoomScope::px(this, 18);
        AppIcons::paint(painter, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon),
                        AppIcons::image, AppTheme::txtTertiary(this));
    }
}
