#include "state/scheduled/scheduled_rules.h"

#include "services/net/dio_exception.h"
#include "utils/cadence_label.h"
#include "utils/relative_time.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace ScheduledRules {

namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::optional<QDateTime> scheduledIsoTime(const QString& text)
{
    QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!time.isValid()) {
        time = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    }
    if (!time.isValid()) {
        return std::nullopt;
    }
    return time;
}

QString plural(qint64 count, const QString& one, const QString& many)
{
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

} // namespace

QString loadErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DioException& e) {
        return e.message().isEmpty() ? u"Something went wrong."_s : e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return u"Something went wrong."_s;
}

QString routineScheduleLine(const Routine& routine)
{
    const QString lastRun = routine.lastFiredAt()
                                ? u"Last run "_s + formatRelativeTime(*routine.lastFiredAt())
                                : u"Not run yet"_s;
    return cadenceLabel(routine.cronExpression(), routine.intervalMinutes()) + u" · "_s + lastRun;
}

qint64 planStepLimit(qsizetype stepCount, std::optional<qint64> maxSteps)
{
    if (maxSteps && *maxSteps < stepCount) {
        return *maxSteps;
    }
    return stepCount;
}

QString planCountsLine(const Sequence& plan)
{
    QString line =
        plural(planStepLimit(plan.steps().size(), plan.maxSteps()), u"touch"_s, u"touches"_s);
    if (const std::optional<qint64> people = plan.enrollmentCount()) {
        line += u" · "_s + plural(*people, u"person"_s, u"people"_s);
    }
    return line;
}

QString stepProgress(qint64 currentStep, qint64 stepLimit)
{
    if (stepLimit < 1) {
        return {};
    }
    const qint64 step = std::clamp<qint64>(currentStep + 1, 1, stepLimit);
    return u"Step "_s + QString::number(step) + u" of "_s + QString::number(stepLimit);
}

qint64 stepDay(qint64 offsetMinutes)
{
    qint64 day = offsetMinutes / 1440;
    if (offsetMinutes % 1440 != 0 && offsetMinutes < 0) {
        --day;
    }
    return day;
}

QString emailCountLabel(qint64 count)
{
    return plural(count, u"email"_s, u"emails"_s);
}

QString libraryCategoryLabel(const QString& category)
{
    static const QRegularExpression kSeparators(u"[-_]"_s);
    QStringList words;
    for (const QString& piece : category.split(kSeparators, Qt::SkipEmptyParts)) {
        words.append(piece.left(1).toUpper() + piece.mid(1).toLower());
    }
    return words.isEmpty() ? u"Other"_s : words.join(u' ');
}

QString broadcastAge(const QString& iso, qint64 nowMillis)
{
    if (iso.isEmpty()) {
        return {};
    }
    const std::optional<QDateTime> time = scheduledIsoTime(iso);
    if (!time) {
        return iso;
    }
    const qint64 seconds = (nowMillis - time->toMSecsSinceEpoch()) / 1000;
    if (seconds < 60) {
        return u"Just now"_s;
    }
    if (seconds < 3600) {
        return QString::number(seconds / 60) + u"m ago"_s;
    }
    if (seconds < 86400) {
        return QString::number(seconds / 3600) + u"h ago"_s;
    }
    if (seconds < 7 * 86400) {
        return QString::number(seconds / 86400) + u"d ago"_s;
    }
    // A text with Z or an offset gives its UTC date; one without a zone, the date it names.
    const QDate date = time->timeSpec() == Qt::LocalTime ? time->date() : time->toUTC().date();
    return QString::number(date.day()) + u'/' + QString::number(date.month()) + u'/' +
           QString::number(date.year());
}

QString sagaDateTime(const QString& iso)
{
    if (iso.isEmpty()) {
        return {};
    }
    const std::optional<QDateTime> time = scheduledIsoTime(iso);
    if (!time) {
        return iso;
    }
    const QDate date = time->date();
    return QString::number(date.day()) + u'/' + QString::number(date.month()) + u'/' +
           QString::number(date.year()) + u' ' + time->time().toString(u"HH:mm"_s);
}

QString projectDate(const QString& text)
{
    QDate date = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (!date.isValid()) {
        if (const std::optional<QDateTime> time = scheduledIsoTime(text)) {
            date = time->date();
        }
    }
    if (!date.isValid()) {
        return text;
    }
    return QString::number(date.day()) + u' ' + QString::fromLatin1(kMonths[date.month() - 1]) +
           u' ' + QString::number(date.year());
}

QList<MemberGroup> groupMembers(const QList<ProjectMember>& members)
{
    static const QList<std::pair<QString, QString>> kKnown = {
        {u"note"_s, u"Notes"_s},
        {u"routine"_s, u"Scheduled check-ins"_s},
        {u"sequence"_s, u"Follow-up plans"_s},
        {u"subject"_s, u"Tracked topics"_s},
        {u"task"_s, u"Tasks"_s}};
    QList<MemberGroup> known;
    for (const auto& [kind, label] : kKnown) {
        known.append({kind, label, {}});
    }
    QList<MemberGroup> others;
    for (const ProjectMember& member : members) {
        auto joins = [&member](const MemberGroup& group) {
            return group.kind == member.memberKind();
        };
        auto slot = std::find_if(known.begin(), known.end(), joins);
        if (slot == known.end()) {
            slot = std::find_if(others.begin(), others.end(), joins);
            if (slot == others.end()) {
                others.append({member.memberKind(), member.memberKind(), {}});
                slot = others.end() - 1;
            }
        }
        slot->members.append(member);
    }
    QList<MemberGroup> groups;
    for (MemberGroup& group : known) {
        if (!group.members.isEmpty()) {
            groups.append(std::move(group));
        }
    }
    groups.append(others);
    return groups;
}

PlatformLook platformLook(const QString& platform)
{
    static const QList<std::pair<QString, QString>> kKnown = {{u"twitter"_s, u"Twitter/X"_s},
                                                              {u"instagram"_s, u"Instagram"_s},
                                                              {u"facebook"_s, u"Facebook"_s},
                                                              {u"linkedin"_s, u"LinkedIn"_s},
                                                              {u"youtube"_s, u"YouTube"_s}};
    const QString key = platform.toLower();
    for (const auto& [known, name] : kKnown) {
        if (key == known) {
            return {name, known};
        }
    }
    if (platform.isEmpty()) {
        return {u"Unknown"_s, {}};
    }
    return {platform.left(1).toUpper() + platform.mid(1), {}};
}

StatusTone statusTone(const QString& status, bool post)
{
    const QString key = status.toUpper();
    if (key == (post ? u"SUCCESS"_s : u"COMPLETED"_s)) {
        return StatusTone::success;
    }
    if (key == (post ? u"EXECUTING"_s : u"IN_PROGRESS"_s)) {
        return StatusTone::brand;
    }
    if (key == u"FAILED"_s) {
        return StatusTone::failure;
    }
    if (post && key == u"PENDING_APPROVAL"_s) {
        return StatusTone::accent;
    }
    return StatusTone::neutral;
}

QString statusLabel(const QString& status)
{
    QString label = status;
    return label.replace(u'_', u' ');
}

QString initialOf(const QString& name)
{
    return name.isEmpty() ? QString() : name.left(1).toUpper();
}

} // namespace ScheduledRules
