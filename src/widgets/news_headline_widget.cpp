#include "widgets/news_headline_widget.h"

#include "theme/app_theme.h"
#include "theme/ui/styled_text_label.h"

#include <QEvent>
#include <QVBoxLayout>

NewsHeadlineWidget::NewsHeadlineWidget(const QString& headline, std::optional<QString> url,
                                       std::function<void(const QString&)> onOpen, QWidget* parent)
    : InkTapSurface(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_label = new StyledTextLabel(headline, AppTheme::bodyLarge, [](const QWidget* w) {
        return AppTheme::warmTextNearBlackClr(w);
    });
    column->addWidget(m_label);
    setRadius(CornerRadii::all(4));
    setHoverWash(false);
    setAccessibleName(headline);
    if (url && !url->isEmpty() && onOpen) {
        setAccessibleDescription(QStringLiteral("Opens the article"));
        setOnTap([url = *url, onOpen] { onOpen(url); });
    }
    restyle();
}

QString NewsHeadlineWidget::headline() const
{
    return m_label->text();
}

void NewsHeadlineWidget::changeEvent(QEvent* event)
{
    InkTapSurface::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
}

void NewsHeadlineWidget::restyle()
{
    m_label->setTextStyle(AppTheme::bodyLarge.withWeight(AppTheme::isDark(this) ? 500 : 600));
}
