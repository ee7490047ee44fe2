#include "pages/supporters/supporter_page_parts.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/supporter_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/tinted_badge.h"
#include "theme/ui/toasts.h"
#include "theme/zoom_scope.h"
#include "widgets/common/context_utils.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace SupporterParts {

namespace {

// The QR picture kept at its aspect inside a square.
class QrPicture final : public QWidget {
public:
    QrPicture(QImage image, double side)
        : m_image(std::move(image))
        , m_side(side)
    {
        setFixedSize(ZoomScope::pxi(this, side), ZoomScope::pxi(this, side));
        setAccessibleName(QStringLiteral("QR code"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QRectF target(rect());
        if (m_image.isNull()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::bgSecondary(this));
            painter.drawRoundedRect(target, ZoomScope::px(this, 12), ZoomScope::px(this, 12));
            return;
        }
        const QSizeF fitted = QSizeF(m_image.size()).scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.drawImage(target, m_image);
    }

private:
    QImage m_image;
    double m_side;
};

} // namespace

QVBoxLayout* column(QWidget* owner, double spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ZoomScope::pxi(owner, spacing));
    return layout;
}

QWidget* scrolling(QWidget* content)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    area->setWidget(content);
    ThemedScrollBar::install(area);
    return area;
}

QWidget* text(const QString& text, const TextStyle& style, Tone tone, bool oneLine,
              Qt::Alignment align)
{
    auto* label = new StyledTextLabel(text, style, std::move(tone));
    label->setWordWrap(!oneLine);
    label->setAlignment(align);
    return label;
}

InitialAvatar::InitialAvatar(QString letter, double diameter, Tone tone, bool ringed,
                             QWidget* parent)
    : QWidget(parent)
    , m_letter(std::move(letter))
    , m_diameter(diameter)
    , m_tone(std::move(tone))
    , m_ringed(ringed)
{
    setFixedSize(ZoomScope::pxi(this, diameter), ZoomScope::pxi(this, diameter));
    setAccessibleName(m_letter);
}

QSize InitialAvatar::sizeHint() const
{
    return {ZoomScope::pxi(this, m_diameter), ZoomScope::pxi(this, m_diameter)};
}

void InitialAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tone = m_tone ? m_tone(this) : AppTheme::txtSecondary(this);
    QColor fill = tone;
    fill.setAlphaF(0.1);
    const double ring = m_ringed ? ZoomScope::px(this, 2) : 0;
    const QRectF box = QRectF(rect()).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2);
    if (m_ringed) {
        QColor ringColour = tone;
        ringColour.setAlphaF(0.4);
        painter.setPen(QPen(ringColour, ring));
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(fill);
    painter.drawEllipse(box);
    QFont font = painter.font();
    font.setPixelSize(std::max(1, int(ZoomScope::px(this, m_diameter * 0.4))));
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(tone);
    painter.drawText(box, Qt::AlignCenter, m_letter);
}

CleanContainer* box(QWidget* child)
{
    auto* container = new CleanContainer(child);
    container->setFixedLogicalWidth(CleanContainer::kFill);
    return container;
}

QWidget* fullWidth(QWidget* button)
{
    button->setSizePolicy(QSizePolicy::Expanding, button->sizePolicy().verticalPolicy());
    return button;
}

QWidget* qrImage(const std::optional<QByteArray>& bytes, double side)
{
    QImage image;
    if (bytes) {
        image.loadFromData(*bytes);
    }
    if (!image.isNull()) {
        return new QrPicture(std::move(image), side);
    }
    auto* box = new QrPicture(QImage(), side);
    auto* layout = column(box);
    auto* icon = new LineIconView(AppIcons::layoutGrid, 64, [](const QWidget* w) {
        QColor faint = AppTheme::txtTertiary(w);
        faint.setAlphaF(0.5);
        return faint;
    });
    layout->addWidget(icon, 0, Qt::AlignCenter);
    box->setAccessibleName(QStringLiteral("No QR code"));
    return box;
}

void toast(QWidget* page, ToastVariant variant, const QString& title, const QString& message)
{
    if (ContextUtils::isStillShown(page)) {
        showToast(page, title, message, variant);
    }
}

QCoro::Task<bool> confirmRegeneration(QWidget* page)
{
    auto asking = showElegantConfirm(
        page, QStringLiteral("Regenerate your Keld Card"), QStringLiteral("Yes. Generate New."),
        {.body = QStringLiteral("This will make your current QR code link invalid. People with "
                                "the old link won't be able to join. Are you sure that you want "
                                "to continue?"),
         .cancelLabel = QStringLiteral("No. Cancel."),
         .destructive = true});
    const std::optional<bool> answer = co_await std::move(asking);
    co_return answer == true;
}

} // namespace SupporterParts
