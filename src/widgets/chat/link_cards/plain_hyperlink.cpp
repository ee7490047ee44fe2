#include "widgets/chat/link_cards/plain_hyperlink.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"
#include "utils/log_categories.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/chat/link_cards/link_card_actions.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <exception>

namespace {

constexpr double kVerticalSpace = 4;
constexpr int kFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

} // namespace

PlainHyperlink::Tags PlainHyperlink::routerTags()
{
    return {QStringLiteral("[LinkCardRouter] in-app push failed for "),
            QStringLiteral("[LinkCardRouter] launch failed for "), true};
}

PlainHyperlink::PlainHyperlink(QString url, QString label, Tags tags, QWidget* parent)
    : QWidget(parent)
    , m_url(std::move(url))
    , m_label(std::move(label))
    , m_tags(std::move(tags))
{
    setObjectName(QStringLiteral("plainHyperlink"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(m_label);
    setToolTip(m_url);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QFont PlainHyperlink::linkFont() const
{
    QFont font = ZoomScope::font(this, AppTheme::bodyMedium.withWeight(500));
    font.setUnderline(true);
    return font;
}

QSize PlainHyperlink::sizeHint() const
{
    const QFontMetrics metrics(linkFont());
    const int w = metrics.horizontalAdvance(m_label) + 2;
    return {w, heightForWidth(w)};
}

int PlainHyperlink::heightForWidth(int width) const
{
    const QFontMetrics metrics(linkFont());
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, std::max(1, width), 10000), kFlags, m_label);
    return bounds.height() + 2 * ZoomScope::pxi(this, kVerticalSpace);
}

void PlainHyperlink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(linkFont());
    painter.setPen(AppTheme::tokens(this).accent);
    const int space = ZoomScope::pxi(this, kVerticalSpace);
    painter.drawText(rect().adjusted(0, space, 0, -space), kFlags, m_label);
    if (hasFocus()) {
        painter.setPen(QPen(AppTheme::tokens(this).focusRing, 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PlainHyperlink::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        handleTap();
    }
}

void PlainHyperlink::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        handleTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PlainHyperlink::handleTap()
{
    // Copies: the link may be destroyed by the navigation.
    const QString url = m_url;
    const Tags tags = m_tags;
    const QString subject = tags.withUrl ? url + QStringLiteral(": ") : QString();
    if (url.startsWith(QLatin1Char('/'))) {
        LinkCardActions::push(url, tags.pushFailed + subject);
        return;
    }
    LinkCardActions::guarded(tags.launchFailed + subject,
                             [&] { ChatLinkEnvironment::launchExternal(url); });
}
