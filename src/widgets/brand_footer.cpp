#include "widgets/brand_footer.h"

#include "services/platform/app_version.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"

BrandFooter::BrandFooter(QWidget* parent)
    : StyledTextLabel(
          QString(), TextStyles::badgeLabel.withWeight(300).withHeight(1.4),
          [](const QWidget* context) {
              return AppTheme::withOpacity(AppTheme::txtTertiary(context), kOpacity);
          },
          parent)
{
    setObjectName(QStringLiteral("BrandFooter"));
    setAlignment(Qt::AlignHCenter);
    setWordWrap(false);
    refresh();
}

void BrandFooter::refresh()
{
    const QString text = AppVersion::displayString();
    if (text != this->text()) {
        setText(text);
        updateGeometry();
    }
}

QSize BrandFooter::sizeHint() const
{
    return text().isEmpty() ? QSize(0, 0) : StyledTextLabel::sizeHint();
}

void BrandFooter::showEvent(QShowEvent* event)
{
    refresh();
    StyledTextLabel::showEvent(event);
}
