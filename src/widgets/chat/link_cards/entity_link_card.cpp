#include "widgets/chat/link_cards/entity_link_card.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"
#include "widgets/chat/link_cards/link_card_actions.h"
#include "widgets/chat/link_cards/link_card_row.h"
#include "widgets/chat/link_cards/plain_hyperlink.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace {

EntityLinkCard::Fetcher& fetcherSlot()
{
    static EntityLinkCard::Fetcher fetcher;
    return fetcher;
}

// Until the record services answer for every kind, no record is found and the card falls
// back to its plain link.
QCoro::Task<std::optional<EntityLinkSummary>> fetchNothing(LinkKind, QString)
{
    co_return std::nullopt;
}

// The two placeholder bars of the skeleton row.
class SkeletonBars final : public QWidget {
public:
    using QWidget::QWidget;

    [[nodiscard]] QSize sizeHint() const override
    {
        return {ZoomScope::pxi(this, 160), ZoomScope::pxi(this, 28)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QColor secondary = AppTheme::txtSecondary(this);
        const double z = ZoomScope::of(this);
        painter.setBrush(AppTheme::withOpacity(secondary, 0.10));
        painter.drawRoundedRect(QRectF(0, 0, 160 * z, 12 * z), 3 * z, 3 * z);
        painter.setBrush(AppTheme::withOpacity(secondary, 0.06));
        painter.drawRoundedRect(QRectF(0, 18 * z, 100 * z, 10 * z), 3 * z, 3 * z);
    }
};

} // namespace

void EntityLinkCard::setFetcher(Fetcher fetcher)
{
    fetcherSlot() = std::move(fetcher);
}

EntityLinkCard::EntityLinkCard(LinkKind kind, QString entityId, QString url, QString label,
                               QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_entityId(std::move(entityId))
    , m_url(std::move(url))
    , m_label(std::move(label))
{
    setObjectName(QStringLiteral("entityLinkCard"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    showSkeleton();
    AsyncErrors::detach(fetch());
}

AppIcon EntityLinkCard::iconFor(LinkKind kind)
{
    switch (kind) {
    case LinkKind::task:
        return AppIcons::squareCheckBig;
    case LinkKind::goal:
        return AppIcons::trendingUp;
    case LinkKind::decision:
        return AppIcons::circleCheck;
    case LinkKind::note:
        return AppIcons::fileText;
    case LinkKind::subject:
        return AppIcons::hash;
    case LinkKind::strategy:
        return AppIcons::rocket;
    case LinkKind::report:
        return AppIcons::barChart3;
    case LinkKind::inputStream:
        return AppIcons::refreshCw;
    case LinkKind::playbook:
        return AppIcons::newspaper;
    case LinkKind::contact:
        return AppIcons::user;
    case LinkKind::calendarEvent:
        return AppIcons::calendar;
    case LinkKind::teamMember:
        return AppIcons::users;
    case LinkKind::broadcast:
        return AppIcons::send;
    default:
        return AppIcons::link;
    }
}

void EntityLinkCard::showRow(QWidget* row)
{
    if (m_row) {
        m_layout->removeWidget(m_row);
        m_row->deleteLater();
    }
    m_row = row;
    m_layout->addWidget(row);
}

void EntityLinkCard::showSkeleton()
{
    auto* row = new LinkCardRow;
    row->setObjectName(QStringLiteral("entitySkeletonRow"));
    row->setLeadingIcon(iconFor(m_kind), [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    row->setMiddleWidget(new SkeletonBars);
    row->setAccessibleName(m_label);
    showRow(row);
}

void EntityLinkCard::showLoaded(const EntityLinkSummary& summary)
{
    auto* row = new LinkCardRow;
    row->setObjectName(QStringLiteral("entityRow"));
    row->setLeadingIcon(iconFor(m_kind));
    row->setTitle(summary.name.trimmed().isEmpty() ? m_label : summary.name);
    row->setSubtitle(summary.description.trimmed());
    const QString url = m_url;
    row->setOnTap([url] {
        LinkCardActions::push(url, QStringLiteral("[EntityLinkCard] push failed for ") + url +
                                       QStringLiteral(": "));
    });
    showRow(row);
}

void EntityLinkCard::showFallback()
{
    showRow(
        new PlainHyperlink(m_url, m_label,
                           {QStringLiteral("[EntityLinkCard fallback] push failed: "),
                            QStringLiteral("[EntityLinkCard fallback] launch failed: "), false}));
}

QCoro::Task<void> EntityLinkCard::fetch()
{
    QPointer<EntityLinkCard> self(this);
    const Fetcher fetcher = fetcherSlot() ? fetcherSlot() : Fetcher(fetchNothing);
    const LinkKind kind = m_kind;
    const QString id = m_entityId;
    std::optional<EntityLinkSummary> summary;
    try {
        summary = co_await fetcher(kind, id);
    } catch (...) {
        qCWarning(lcUi).noquote() << QStringLiteral("[EntityLinkCard] fetch ") + toString(kind) +
                                         QStringLiteral(" ") + id + QStringLiteral(" failed: ") +
                                         AsyncErrors::describe(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    if (summary) {
        m_state = State::loaded;
        showLoaded(*summary);
    } else {
        m_state = State::failed;
        showFallback();
    }
    Q_EMIT stateChanged(m_state);
}
