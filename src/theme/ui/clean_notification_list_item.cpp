#include "theme/ui/clean_notification_list_item.h"

#include "theme/app_theme.h"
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
constexpr double kPadding = 20;

// The unread marker: a disc of 8 in the unread colour.
class UnreadDot final : public QWidget {
public:
    UnreadDot()
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const int s = ZoomScope::pxi(this, CleanNotificationListItem::kDotSize);
        return {s, s};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::color(CleanNotificationListItem::kUnreadColor));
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
};
} // namespace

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
    setOnTap(options.onTap);
    const bool read = options.isRead;
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    m_glyph = new LineIconView(iconForType(options.type), 22, [read](const QWidget* w) {
        return read ? AppTheme::txtTertiary(w) : AppTheme::color(kUnreadColor);
    });
    row->addWidget(topAlignedBox(m_glyph, 2));
    row->addWidget(new ScaledGap(0, 16));

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    m_title = new ClampedTextLabel(
        options.title, TextStyles::bodyLarge.withHeight(1.3).withWeight(read ? 400 : 500),
        [](const QWidget* w) { return AppTheme::txtPrimary(w); }, 2);
    column->addWidget(m_title);
    column->addWidget(new ScaledGap(6));
    column->addWidget(new ClampedTextLabel(
        options.message, TextStyles::bodySmall.withHeight(1.5),
        [](const QWidget* w) { return AppTheme::txtSecondary(w); }, 2));
    column->addWidget(new ScaledGap(8));
    m_time = new StyledTextLabel(formatRelativeTime(options.createdAt),
                                 TextStyles::labelSmall.withSize(11),
                                 [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    m_time->setWordWrap(false);
    column->addWidget(m_time);
    row->addLayout(column, 1);
    if (!read) {
        m_dot = new UnreadDot;
        row->addWidget(topAlignedBox(m_dot, 8, 12));
    }
    setAccessibleName(options.title);
    setAccessibleDescription(read ? QStringLiteral("Read") : QStringLiteral("Unread"));
    setPadding(QMarginsF(kPadding, kPadding, kPadding, kPadding));
}

QString CleanNotificationListItem::timeText() const
{
    return m_time->text();
}

QColor CleanNotificationListItem::fillColor() const
{
    return m_read ? QColor(Qt::transparent) : AppTheme::bgSecondary(this);
}

void CleanNotificationListItem::paintBackground(QPainter& painter, const QPainterPath& outline)
{
    if (!m_read) {
        painter.fillPath(outline, fillColor());
    }
}
