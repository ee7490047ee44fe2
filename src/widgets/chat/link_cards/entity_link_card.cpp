#include "widgets/chat/link_cards/entity_link_card.h"

#include "models/contact.h"
#include "models/decision.h"
#include "models/goal.h"
#include "models/json_object.h"
#include "models/note.h"
#include "models/report_detail.h"
#include "models/strategy.h"
#include "models/task.h"
#include "state/domain_services/contact_service.h"
#include "services/rest/analytics/reports_service.h"
#include "services/rest/office/goal_service.h"
#include "services/rest/office/strategy_service.h"
#include "services/rest/office/task_service.h"
#include "services/rest/office/team_service.h"
#include "state/domain_services/note_service.h"
#include "state/decision_lookup.h"
#include "theme/app_theme.h"
#include "theme/ui/kit/state_parts.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"
#include "utils/settled.h"
#include "utils/timestamp.h"
#include "widgets/chat/link_cards/link_card_actions.h"
#include "widgets/chat/link_cards/link_card_row.h"
#include "widgets/chat/link_cards/plain_hyperlink.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <array>
#include <exception>
#include <stdexcept>

namespace {

EntityLinkCard::Fetcher& fetcherSlot()
{
    static EntityLinkCard::Fetcher fetcher;
    return fetcher;
}

bool hasText(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

// The text form of a member map's value, when present (not null).
std::optional<QString> memberText(const JsonObject& member, const char* key)
{
    if (const nlohmann::ordered_json* value = member.find(key)) {
        return JsonRead::textForm(*value);
    }
    return std::nullopt;
}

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
    // The fetch starts once the card is in place, so even a kind without a fetch shows its
    // skeleton for one turn before the plain link.
    QTimer::singleShot(0, this, [this] { AsyncErrors::detach(fetch()); });
}

AppIcon EntityLinkCard::iconFor(LinkKind kind)
{
    char16_t glyph = 0xE102;
    switch (kind) {
    case LinkKind::task:
        glyph = 0xE06C;
        break;
    case LinkKind::goal:
        glyph = 0xE180;
        break;
    case LinkKind::decision:
        glyph = 0xE0D1;
        break;
    case LinkKind::note:
        glyph = 0xE575;
        break;
    case LinkKind::subject:
    case LinkKind::contact:
        glyph = 0xE19F;
        break;
    case LinkKind::strategy:
        glyph = 0xE412;
        break;
    case LinkKind::report:
    case LinkKind::playbook:
        glyph = 0xE0CC;
        break;
    case LinkKind::inputStream:
        glyph = 0xE0BA;
        break;
    case LinkKind::calendarEvent:
        glyph = 0xE063;
        break;
    case LinkKind::teamMember:
        glyph = 0xE1A4;
        break;
    case LinkKind::broadcast:
        glyph = 0xE235;
        break;
    default:
        break;
    }
    return AppIcons::byCodePoint(glyph).value_or(AppIcons::file);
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
    // The title and subtitle bars: 160 by 12, then 100 by 10 (fainter), 6 apart.
    row->setMiddleWidget(new SkeletonBlock(
        {SkeletonShape::bar({0, 0, 160, 12}, 3), SkeletonShape::bar({0, 18, 100, 10}, 3, true)},
        SkeletonStyles::linkCard, 28));
    row->setAccessibleName(m_label);
    showRow(row);
}

void EntityLinkCard::showLoaded(const EntityDisplay& display)
{
    auto* row = new LinkCardRow;
    row->setObjectName(QStringLiteral("entityRow"));
    row->setLeadingIcon(iconFor(m_kind));
    row->setTitle(display.title.trimmed().isEmpty() ? m_label : display.title);
    row->setSubtitle(display.subtitle.value_or(QString()).trimmed());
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
    const Fetcher fetcher = fetcherSlot() ? fetcherSlot() : Fetcher(&EntityLinkCard::dispatchFetch);
    const LinkKind kind = m_kind;
    const QString id = m_entityId;
    auto fetching = settle([&] { return fetcher(kind, id); });
    auto fetched = co_await std::move(fetching);
    std::optional<EntityDisplay> display;
    if (fetched.failure) {
        qCWarning(lcUi).noquote() << QStringLiteral("[EntityLinkCard] fetch ") + toString(kind) +
                                         QStringLiteral(" ") + id + QStringLiteral(" failed: ") +
                                         AsyncErrors::describe(fetched.failure);
    } else {
        display = std::move(*fetched.value);
    }
    if (!self) {
        co_return;
    }
    if (display) {
        m_state = State::loaded;
        showLoaded(*display);
    } else {
        m_state = State::failed;
        showFallback();
    }
    Q_EMIT stateChanged(m_state);
}

QCoro::Task<std::optional<EntityDisplay>> EntityLinkCard::dispatchFetch(LinkKind kind, QString id)
{
    std::optional<EntityDisplay> display;
    switch (kind) {
    case LinkKind::task: {
        const TaskService service;
        const std::optional<Task> task = co_await service.getTaskById(id);
        if (task) {
            display = EntityDisplay{task->title(), describeTask(*task)};
        }
        break;
    }
    case LinkKind::goal: {
        const GoalService service;
        const std::optional<Goal> goal = co_await service.getGoal(id);
        if (goal) {
            display = EntityDisplay{goal->name(), describeGoal(*goal)};
        }
        break;
    }
    case LinkKind::decision: {
        const std::optional<Decision> decision = co_await DecisionLookup::byId(id);
        if (decision) {
            // An empty description leaves the title to the link's label.
            display = EntityDisplay{decision->description(), describeDecision(*decision)};
        }
        break;
    }
    case LinkKind::note: {
        NoteService service;
        const std::optional<Note> note = co_await service.getNote(id);
        if (note) {
            const bool playbook = isPlaybookNote(*note);
            QString title = note->title();
            if (title.isEmpty()) {
                title = playbook ? QStringLiteral("Playbook") : QStringLiteral("Note");
            }
            const QString description = describeNote(*note);
            display = EntityDisplay{
                title, playbook ? QStringLiteral("Playbook \u00B7 ") + description : description};
        }
        break;
    }
    case LinkKind::strategy: {
        const StrategyService service;
        const std::optional<Strategy> strategy = co_await service.getStrategy(id);
        if (strategy) {
            display = EntityDisplay{strategy->name(), describeStrategy(*strategy)};
        }
        break;
    }
    case LinkKind::report: {
        const ReportsService service;
        const ReportDetail report = co_await service.getReport(id);
        QString title = report.title();
        if (title.isEmpty()) {
            title = report.anchorSubjectName().value_or(QStringLiteral("Report"));
        }
        display = EntityDisplay{title, describeReport(report)};
        break;
    }
    case LinkKind::contact: {
        const ContactService service;
        const Contact contact = co_await service.getContact(id);
        display = EntityDisplay{contact.name(), describeContact(contact)};
        break;
    }
    case LinkKind::teamMember: {
        const TeamService service;
        const std::optional<JsonObject> member = co_await service.getTeamMemberDetails(id);
        if (member) {
            display = describeTeamMember(*member);
        }
        break;
    }
    default:
        // Subjects, input streams, playbooks, calendar events and broadcasts have no fetch.
        break;
    }
    co_return display;
}

QString EntityLinkCard::describeTask(const Task& task)
{
    QString text = prettyTaskStatus(task.status());
    if (task.dueDate()) {
        text += QStringLiteral(" - due ") + shortDate(*task.dueDate());
    }
    return text;
}

QString EntityLinkCard::prettyTaskStatus(const QString& status)
{
    const QString upper = status.toUpper();
    if (upper == QLatin1String("PENDING")) {
        return QStringLiteral("Pending");
    }
    if (upper == QLatin1String("IN_PROGRESS")) {
        return QStringLiteral("Working on it");
    }
    if (upper == QLatin1String("BLOCKED")) {
        return QStringLiteral("Blocked");
    }
    if (upper == QLatin1String("COMPLETED")) {
        return QStringLiteral("Done");
    }
    if (upper == QLatin1String("CANCELLED")) {
        return QStringLiteral("Cancelled");
    }
    if (status.isEmpty()) {
        throw std::invalid_argument("the task has no status");
    }
    return status.left(1).toUpper() + status.mid(1).toLower();
}

QString EntityLinkCard::describeGoal(const Goal& goal)
{
    QString text;
    switch (goal.status()) {
    case GoalStatus::pending:
        text = QStringLiteral("Pending");
        break;
    case GoalStatus::active:
        text = QStringLiteral("Active");
        break;
    case GoalStatus::offPace:
        text = QStringLiteral("Off pace");
        break;
    case GoalStatus::onPace:
        text = QStringLiteral("On pace");
        break;
    case GoalStatus::achieved:
        text = QStringLiteral("Achieved");
        break;
    case GoalStatus::abandoned:
        text = QStringLiteral("Abandoned");
        break;
    }
    if (goal.horizonEnd()) {
        text += QStringLiteral(" - by ") + shortDate(*goal.horizonEnd());
    }
    return text;
}

QString EntityLinkCard::describeDecision(const Decision& decision)
{
    QString text;
    switch (decision.status()) {
    case DecisionStatus::ACTIVE:
        text = QStringLiteral("Active");
        break;
    case DecisionStatus::PAUSED:
        text = QStringLiteral("Paused");
        break;
    case DecisionStatus::COMPLETED:
        text = QStringLiteral("Completed");
        break;
    case DecisionStatus::ARCHIVED:
        text = QStringLiteral("Archived");
        break;
    }
    const qint64 count = decision.triggerCount();
    if (count == 1) {
        text += QStringLiteral(" - triggered once");
    } else if (count > 1) {
        text += QStringLiteral(" - triggered %1 times").arg(count);
    }
    return text;
}

QString EntityLinkCard::describeNote(const Note& note)
{
    constexpr qsizetype kMaxLength = 80;
    const QStringList lines = note.content().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            continue;
        }
        if (trimmed.size() <= kMaxLength) {
            return trimmed;
        }
        return trimmed.left(kMaxLength) + QStringLiteral("...");
    }
    return QStringLiteral("Updated ") + shortDate(note.updatedAt());
}

bool EntityLinkCard::isPlaybookNote(const Note& note)
{
    for (const QString& tag : note.tags()) {
        if (tag.startsWith(QLatin1String("playbook:"))) {
            return true;
        }
    }
    return false;
}

QString EntityLinkCard::describeStrategy(const Strategy& strategy)
{
    switch (strategy.status()) {
    case StrategyStatus::pending:
        return QStringLiteral("Draft");
    case StrategyStatus::active:
        return QStringLiteral("Running");
    case StrategyStatus::paused:
        return QStringLiteral("Paused");
    case StrategyStatus::achieved:
        return QStringLiteral("Reached the goal");
    case StrategyStatus::abandoned:
        return QStringLiteral("Stopped");
    case StrategyStatus::superseded:
        return QStringLiteral("Replaced");
    }
    return {};
}

QString EntityLinkCard::describeReport(const ReportDetail& report)
{
    QString period;
    if (report.periodLabel()) {
        period = *report.periodLabel();
    } else {
        switch (report.period()) {
        case ReportPeriod::daily:
            period = QStringLiteral("Daily");
            break;
        case ReportPeriod::weekly:
            period = QStringLiteral("Weekly");
            break;
        case ReportPeriod::monthly:
            period = QStringLiteral("Monthly");
            break;
        case ReportPeriod::lifetime:
            period = QStringLiteral("Lifetime");
            break;
        case ReportPeriod::unknown:
            period = QStringLiteral("Report");
            break;
        }
    }
    if (hasText(report.anchorSubjectName())) {
        return *report.anchorSubjectName() + QStringLiteral(" - ") + period;
    }
    return period;
}

QString EntityLinkCard::describeContact(const Contact& contact)
{
    if (hasText(contact.organization())) {
        if (hasText(contact.title())) {
            return *contact.title() + QStringLiteral(" at ") + *contact.organization();
        }
        return *contact.organization();
    }
    if (hasText(contact.email())) {
        return *contact.email();
    }
    if (hasText(contact.phone())) {
        return *contact.phone();
    }
    if (!contact.description().isEmpty()) {
        return contact.description();
    }
    return QStringLiteral("Contact");
}

std::optional<EntityDisplay> EntityLinkCard::describeTeamMember(const JsonObject& member)
{
    std::optional<QString> name = memberText(member, "name");
    if (!name) {
        name = memberText(member, "firstName");
    }
    if (!name) {
        name = memberText(member, "email");
    }
    if (!name || name->isEmpty()) {
        return std::nullopt;
    }
    QString subtitle = QStringLiteral("Team member");
    if (const std::optional<QString> role = memberText(member, "role"); hasText(role)) {
        subtitle = *role;
    } else if (const std::optional<QString> email = memberText(member, "email"); hasText(email)) {
        subtitle = *email;
    }
    return EntityDisplay{*name, subtitle};
}

QString EntityLinkCard::shortDate(const Timestamp& date)
{
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate day = date.toQDateTime().date();
    QString text = QString::number(day.day()) + QLatin1Char(' ') +
                   QLatin1String(kMonths.at(std::size_t(day.month() - 1)));
    const int currentYear = Timestamp::now().toLocal().toQDateTime().date().year();
    if (day.year() != currentYear) {
        text += QLatin1Char(' ') + QString::number(day.year());
    }
    return text;
}
