#include "widgets/youtube_source_widget.h"

#include "theme/app_theme.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/remote_image_view.h"

#include <QEvent>
#include <QVBoxLayout>

YouTubeSourceWidget::YouTubeSourceWidget(const QString& title, std::optional<QString> thumbnailUrl,
                                         std::optional<QString> url,
                                         std::function<void(const QString&)> onOpen,
                                         QWidget* parent)
    : InkTapSurface(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (thumbnailUrl && !thumbnailUrl->isEmpty()) {
        m_thumbnail = new RemoteImageView(*thumbnailUrl, 10, true, false);
        column->addWidget(m_thumbnail);
        column->addSpacing(10);
    }
    m_title = new StyledTextLabel(title, AppTheme::labelLarge, [](const QWidget* w) {
        return AppTheme::warmTextNearBlackClr(w);
    });
    column->addWidget(m_title);
    setRadius(CornerRadii::all(10));
    setHoverWash(false);
    setAccessibleName(title);
    if (url && !url->isEmpty() && onOpen) {
        setAccessibleDescription(QStringLiteral("Opens the video"));
        setOnTap([url = *url, onOpen] { onOpen(url); });
    }
    restyle();
}

QString YouTubeSourceWidget::title() const
{
    return m_title->text();
}

void YouTubeSourceWidget::changeEvent(QEvent* event)
{
    InkTapSurface::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
}

void YouTubeSourceWidget::resizeEvent(QResizeEvent* event)
{
    InkTapSurface::resizeEvent(event);
    if (m_thumbnail) {
        m_thumbnail->setFixedHeight(width() * 9 / 16);
    }
}

void YouTubeSourceWidget::restyle()
{
    m_title->setTextStyle(AppTheme::labelLarge.withWeight(AppTheme::isDark(this) ? 500 : 600));
}
