#include "theme/ui/clean_notification_list_item.h"

#include "theme/ui/accessible_role.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_aligned_box.h"
#include "theme/zoom_scope.h"
#include "utils/relative_time.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QVBoxLayout>

#include <utility>

namespace {
// The colour of `role` in the theme around `w` (the unread mark for a null role), at `opacity`
// (the colour's own alpha at 1).
QColor notificationRoleColor(const QWidget* w, ColorRole role, double opacity = 1)
{
    const QColor c = role ? roleColor(AppTheme::tokens(w), role)
                          : AppTheme::color(CleanNotificationListItem::kUnreadColor);
    return opacity >= 1 ? c : AppTheme::withOpacity(c, opacity);
}

// The unread marker: a disc of the record's dot size in its dot colour.
class UnreadDot final : public QWidget {
public:
    explicit UnreadDot(const ListRowStyle& style)
        : m_style(&style)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const int s = ZoomScope::pxi(this, m_style->dotSize);
        return {s, s};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(notificationRoleColor(this, m_style->dot));
        const double s = std::min(width(), height());
        p.drawEllipse(QRectF((width() - s) / 2, (height() - s) / 2, s, s));
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange) {
            updateGeometry();
        }
        QWidget::changeEvent(event);
    }

private:
    const ListRowStyle* m_style;
};
} // namespace

const ListRowStyle& CleanNotificationListItem::styleFor(bool read)
{
    return read ? ListRowStyles::notificationRead : ListRowStyles::notificationUnread;
}

AppIcon CleanNotificationListItem::iconForType(const std::optional<QString>& type)
{
    if (!type) {
        return AppIcons::bell;
    }
    static const QList<std::pair<QStringList, AppIcon>> kTable = {
        {{QStringLiteral("NEW_CONVERSATION"), QStringLiteral("CONVERSATION")},
         AppIcons::messageCircle},
        {{QStringLiteral("CONTENT_READY"), QStringLiteral("DIGEST_READY"),
          QStringLiteral("ARTICLE")},
         AppIcons::fileText},
        {{QStringLiteral("PENDING_APPROVAL"), QStringLiteral("PENDING-APPROVAL"),
          QStringLiteral("APPROVAL")},
         AppIcons::checkCircle},
        {{QStringLiteral("CONTENT_PROPOSAL_READY"), QStringLiteral("CONTENT_PROPOSAL")},
         AppIcons::stars},
        {{QStringLiteral("NEW_TWEET"), QStringLiteral("TWEET"), QStringLiteral("TWITTER"),
          QStringLiteral("X")},
         AppIcons::hash},
        {{QStringLiteral("NEW_NEWS"), QStringLiteral("NEWS"), QStringLiteral("NEWSPAPER")},
         AppIcons::newspaper},
        {{QStringLiteral("ONBOARDING"), QStringLiteral("WELCOME")}, AppIcons::rocket},
        {{QStringLiteral("ACCOUNT"), QStringLiteral("PROFILE")}, AppIcons::user},
        {{QStringLiteral("NEW_YOUTUBE_VIDEO"), QStringLiteral("YOUTUBE"), QStringLiteral("VIDEO")},
         AppIcons::playCircle},
        {{QStringLiteral("NEW_FACEBOOK_POST"), QStringLiteral("FACEBOOK")}, AppIcons::users},
        {{QStringLiteral("NEW_INSTAGRAM_POST"), QStringLiteral("INSTAGRAM"),
          QStringLiteral("NEW_REEL"), QStringLiteral("REEL")},
         AppIcons::camera},
        {{QStringLiteral("NEW_REDDIT_POST"), QStringLiteral("REDDIT")}, AppIcons::messagesSquare},
        {{QStringLiteral("NEW_LINKEDIN_POST"), QStringLiteral("LINKEDIN")}, AppIcons::briefcase},
        {{QStringLiteral("RESPONSE_SUGGESTION"), QStringLiteral("SUGGESTION")},
         AppIcons::lightbulb},
        {{QStringLiteral("WHATSAPP"), QStringLiteral("MESSAGE")}, AppIcons::messageSquare},
        {{QStringLiteral("TELEGRAM")}, AppIcons::send},
        {{QStringLiteral("EMAIL"), QStringLiteral("MAIL")}, AppIcons::mail},
        {{QStringLiteral("TASK"), QStringLiteral("TODO")}, AppIcons::checkCircle},
        {{QStringLiteral("CALENDAR"), QStringLiteral("EVENT")}, AppIcons::calendar},
        {{QStringLiteral("REMINDER"), QStringLiteral("ALERT")}, AppIcons::alarmClock},
        {{QStringLiteral("ANALYTICS"), QStringLiteral("STATS")}, AppIcons::barChart3},
    };
    const QString upper = type->toUpper();
    for (const auto& [names, icon] : kTable) {
        if (names.contains(upper)) {
            return icon;
        }
    }
    return AppIcons::bell;
}

CleanNotificationListItem::CleanNotificationListItem(const Options& options, QWidget* parent)
    : InkTapSurface(parent)
    , m_read(options.isRead)
{
    AccessibleRole::set(this, QAccessible::ListItem);
    setOnTap(options.onTap);
    const bool read = options.isRead;
    // The record is a named variant, which lives for the whole run.
    const ListRowStyle* s = &styleFor(read);
    setRadius(CornerRadii::all(s->radius));
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    m_glyph = new LineIconView(iconForType(options.type), s->iconSize, [s](const QWidget* w) {
        return notificationRoleColor(w, s->icon, s->iconOpacity);
    });
    row->addWidget(topAlignedBox(m_glyph, 2));
    row->addWidget(new ScaledGap(0, s->iconGap));

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    m_title = new ClampedTextLabel(
        options.title, TextStyles::bodyLarge.withHeight(1.3).withWeight(read ? 400 : 500),
        [s](const QWidget* w) { return notificationRoleColor(w, s->title); }, 2);
    column->addWidget(m_title);
    column->addWidget(new ScaledGap(6));
    column->addWidget(new ClampedTextLabel(
        options.message, TextStyles::bodySmall.withHeight(1.5),
        [s](const QWidget* w) { return notificationRoleColor(w, s->subtitle); }, 2));
    column->addWidget(new ScaledGap(8));
    m_time = new StyledTextLabel(
        formatRelativeTime(options.createdAt), TextStyles::labelSmall.withSize(11),
        [s](const QWidget* w) { return notificationRoleColor(w, s->meta); });
    m_time->setWordWrap(false);
    column->addWidget(m_time);
    row->addLayout(column, 1);
    if (!read) {
        m_dot = new UnreadDot(*s);
        row->addWidget(topAlignedBox(m_dot, 8, 12));
    }
    setAccessibleName(options.title);
    setAccessibleDescription(read ? QStringLiteral("Read") : QStringLiteral("Unread"));
    setPadding(s->padding);
}

QString CleanNotificationListItem::timeText() const
{
    return m_time->text();
}

QColor CleanNotificationListItem::fillColor() const
{
    return notificationRoleColor(this, styleFor(m_read).fill);
}

void CleanNotificationListItem::paintBackground(QPainter& painter, const QPainterPath& outline)
{
    const QColor fill = fillColor();
    if (fill.alpha() > 0) {
        painter.fillPath(outline, fill);
    }
}
