#include "pages/auth/auth_notice_box.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPainter>

AuthNoticeBox::AuthNoticeBox(Tone tone, QWidget* parent)
    : QWidget(parent)
    , m_tone(tone)
{
    setObjectName(tone == Tone::error ? QStringLiteral("AuthErrorBox")
                                      : QStringLiteral("AuthSuccessBox"));
    const auto colour = [this](const QWidget*) { return toneColor(); };
    auto* row = new QHBoxLayout(this);
    const int pad = ZoomScope::pxi(this, 12);
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(ZoomScope::pxi(this, 10));
    auto* icon = new LineIconView(tone == Tone::error ? AppIcons::circleExclamationPoint
                                                      : AppIcons::circleCheck,
                                  kIconSize, colour, this);
    row->addWidget(icon, 0, Qt::AlignTop);
    m_text = new StyledTextLabel(QString(), AppTheme::labelMedium, colour, this);
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
    setAccessibleName(tone == Tone::error ? tr("Error") : tr("Success"));
    hide();
}

QColor AuthNoticeBox::toneColor() const
{
    return m_tone == Tone::error ? AppTheme::accentText(this, AppTheme::tokens(this).statusDanger)
                                 : AppTheme::accentText(this, AppTheme::tokens(this).toneSuccess);
}

void AuthNoticeBox::setMessage(const std::optional<QString>& message)
{
    const QString text = message.value_or(QString());
    const bool changed = text != m_text->text();
    m_text->setText(text);
    setAccessibleDescription(text);
    setVisible(!text.isEmpty());
    if (changed && !text.isEmpty() && isVisible()) {
        QAccessibleEvent event(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }
}

QString AuthNoticeBox::message() const
{
    return m_text->text();
}

void AuthNoticeBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor edge = toneColor();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = ZoomScope::px(this, kRadius);
    painter.setPen(QPen(AppTheme::withOpacity(edge, 0.35), 1));
    painter.setBrush(m_tone == Tone::error ? AppTheme::tokens(this).noticeErrorFill
                                           : AppTheme::tokens(this).noticeSuccessFill);
    painter.drawRoundedRect(box, radius, radius);
}
