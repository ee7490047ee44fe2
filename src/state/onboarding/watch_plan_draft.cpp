#include "state/onboarding/watch_plan_draft.h"

#include <QHash>

namespace WatchKinds {

const QList<Kind>& all()
{
    static const QList<Kind> kinds{
        {QStringLiteral("news"), QStringLiteral("News feed"), QStringLiteral("News"),
         QStringLiteral("+ add a news feed URL"), 360, true},
        {QStringLiteral("twitter"), QStringLiteral("Account on X"), QStringLiteral("Accounts on X"),
         QStringLiteral("+ add an X handle"), 360, true},
        {QStringLiteral("instagram"), QStringLiteral("Instagram account"),
         QStringLiteral("Instagram accounts"), QStringLiteral("+ add an Instagram username"), 1440,
         true},
        {QStringLiteral("facebook"), QStringLiteral("Facebook page"),
         QStringLiteral("Facebook pages"), QStringLiteral("+ add a Facebook page URL"), 1440, true},
        {QStringLiteral("linkedin"), QStringLiteral("LinkedIn profile"),
         QStringLiteral("LinkedIn profiles"), QStringLiteral("+ add a LinkedIn profile URL"), 1440,
         true},
        {QStringLiteral("reddit"), QStringLiteral("Reddit community"),
         QStringLiteral("Reddit communities"), QStringLiteral("+ add a Reddit community URL"), 1440,
         true},
        {QStringLiteral("youtube"), QStringLiteral("YouTube channel"),
         QStringLiteral("YouTube channels"), QStringLiteral("+ add a YouTube channel URL"), 0,
         false},
        {QStringLiteral("keyword"), QStringLiteral("Keyword"), QStringLiteral("Keywords"),
         QStringLiteral("+ add a keyword"), 720, true},
    };
    return kinds;
}

std::optional<Kind> find(const QString& kind)
{
    for (const Kind& entry : all()) {
        if (entry.kind == kind) {
            return entry;
        }
    }
    return std::nullopt;
}

QList<CadenceOption> standardOptions()
{
    return {{QStringLiteral("Few times a day"), 360},
            {QStringLiteral("Daily"), 1440},
            {QStringLiteral("Weekly"), 10080}};
}

QString addHint(const QString& kind)
{
    const std::optional<Kind> entry = find(kind);
    return entry ? entry->addHint : QStringLiteral("+ add");
}

qint64 defaultCadenceMinutes(const QString& kind)
{
    const std::optional<Kind> entry = find(kind);
    return entry ? entry->defaultCadenceMinutes : 1440;
}

QList<CadenceOption> defaultCadenceOptions(const QString& kind)
{
    const std::optional<Kind> entry = find(kind);
    return !entry || entry->hasCadence ? standardOptions() : QList<CadenceOption>{};
}

QString singularOrNews(const QString& kind)
{
    const std::optional<Kind> entry = find(kind);
    return entry ? entry->singular : all().first().singular;
}

QString sectionTitle(const QString& kind)
{
    const std::optional<Kind> entry = find(kind);
    return entry ? entry->plural : all().first().singular;
}

QString displayName(const QString& kind)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("news"), QStringLiteral("news feed")},
        {QStringLiteral("twitter"), QStringLiteral("social account")},
        {QStringLiteral("instagram"), QStringLiteral("Instagram account")},
        {QStringLiteral("facebook"), QStringLiteral("Facebook page")},
        {QStringLiteral("linkedin"), QStringLiteral("LinkedIn profile")},
        {QStringLiteral("reddit"), QStringLiteral("Reddit community")},
        {QStringLiteral("keyword"), QStringLiteral("keyword")},
        {QStringLiteral("youtube"), QStringLiteral("YouTube channel")},
        {QStringLiteral("calendar"), QStringLiteral("event date")},
    };
    return names.value(kind, kind);
}

} // namespace WatchKinds

// ---- rows -----------------------------------------------------------------------------------

WatchDraftRow WatchDraftRow::fromApi(const WatchTableRow& row, const QString& kind)
{
    WatchDraftRow draft;
    draft.candidateId = row.candidateId;
    draft.kind = kind;
    draft.label = row.label;
    draft.identifier = row.identifier;
    draft.rationale = row.rationale;
    draft.forGoalIds = row.forGoalIds;
    draft.cadenceOptions = row.cadenceOptions;
    draft.cadenceMinutes = row.defaultCadenceMinutes;
    draft.proposedLabel = row.label;
    draft.proposedCadenceMinutes = row.defaultCadenceMinutes;
    return draft;
}

WatchDraftRow WatchDraftRow::added(const QString& kind, const QString& text,
                                   QList<CadenceOption> options, qint64 cadence)
{
    WatchDraftRow row;
    row.kind = kind;
    row.label = text;
    row.identifier = text;
    row.cadenceOptions = std::move(options);
    row.cadenceMinutes = cadence;
    row.proposedLabel = text;
    row.proposedCadenceMinutes = cadence;
    return row;
}

WatchPlanCommitRow WatchDraftRow::toCommitRow() const
{
    WatchPlanCommitRow row;
    row.candidateId = candidateId;
    row.kind = kind;
    row.identifier = identifier;
    if (!label.isEmpty()) {
        row.label = label;
    }
    if (!cadenceOptions.isEmpty()) {
        row.cadenceMinutes = cadenceMinutes;
    }
    return row;
}

WatchDraftRow::Json WatchDraftRow::editorValues() const
{
    Json json = Json::object();
    json["candidateId"] = candidateId ? Json(candidateId->toStdString()) : Json();
    json["kind"] = kind.toStdString();
    json["identifier"] = identifier.toStdString();
    json["label"] = label.toStdString();
    json["cadenceMinutes"] = cadenceMinutes;
    json["selected"] = selected;
    return json;
}

bool WatchDraftRow::applyPatch(const Json& patched)
{
    if (!patched.is_object()) {
        return false;
    }
    bool changed = false;
    const auto label = patched.find("label");
    if (label != patched.end() && label->is_string()) {
        this->label = QString::fromStdString(label->get<std::string>());
        changed = true;
    }
    const auto cadence = patched.find("cadenceMinutes");
    if (cadence != patched.end() && cadence->is_number_integer()) {
        cadenceMinutes = cadence->get<qint64>();
        changed = true;
    }
    const auto selected = patched.find("selected");
    if (selected != patched.end() && selected->is_boolean()) {
        this->selected = selected->get<bool>();
        changed = true;
    }
    return changed;
}

QString WatchDraftRow::cadenceLabel() const
{
    for (const CadenceOption& option : cadenceOptions) {
        if (option.value == cadenceMinutes) {
            return option.label;
        }
    }
    return QString::number(cadenceMinutes) + u'm';
}

int WatchDraftSection::tickedCount() const
{
    int count = 0;
    for (const WatchDraftRow& row : rows) {
        count += row.selected ? 1 : 0;
    }
    return count;
}

// ---- the draft ------------------------------------------------------------------------------

namespace WatchPlanDraft {

QList<WatchDraftSection> fromPlan(const QList<WatchPlanSection>& sections)
{
    QList<WatchDraftSection> out;
    for (const WatchPlanSection& section : sections) {
        if (section.rows.isEmpty()) {
            continue;
        }
        WatchDraftSection draft{section.key, section.title, section.kind, {}};
        for (const WatchTableRow& row : section.rows) {
            draft.rows.append(WatchDraftRow::fromApi(row, section.kind));
        }
        out.append(std::move(draft));
    }
    return out;
}

QList<WatchPlanCommitRow> commitRows(const QList<WatchDraftSection>& sections)
{
    QList<WatchPlanCommitRow> rows;
    for (const WatchDraftSection& section : sections) {
        for (const WatchDraftRow& row : section.rows) {
            if (row.selected) {
                rows.append(row.toCommitRow());
            }
        }
    }
    return rows;
}

int tickedCount(const QList<WatchDraftSection>& sections)
{
    int count = 0;
    for (const WatchDraftSection& section : sections) {
        count += section.tickedCount();
    }
    return count;
}

bool addToSection(QList<WatchDraftSection>& sections, int index, const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || index < 0 || index >= sections.size()) {
        return false;
    }
    WatchDraftSection& section = sections[index];
    const QList<CadenceOption> options = section.rows.isEmpty()
                                             ? WatchKinds::defaultCadenceOptions(section.kind)
                                             : section.rows.first().cadenceOptions;
    const qint64 cadence = section.rows.isEmpty() ? WatchKinds::defaultCadenceMinutes(section.kind)
                                                  : section.rows.first().cadenceMinutes;
    section.rows.append(WatchDraftRow::added(section.kind, trimmed, options, cadence));
    return true;
}

bool addToKind(QList<WatchDraftSection>& sections, const QString& kind, const QString& text)
{
    if (text.trimmed().isEmpty()) {
        return false;
    }
    for (int i = 0; i < sections.size(); ++i) {
        if (sections.at(i).key == kind) {
            return addToSection(sections, i, text);
        }
    }
    sections.append(WatchDraftSection{kind, WatchKinds::sectionTitle(kind), kind, {}});
    return addToSection(sections, int(sections.size()) - 1, text);
}

namespace {

bool watchDraftSameRow(const WatchDraftRow& a, const WatchDraftRow& b)
{
    if (a.candidateId || b.candidateId) {
        return a.candidateId == b.candidateId;
    }
    return a.identifier == b.identifier;
}

} // namespace

QList<WatchDraftSection> merged(const QList<WatchDraftSection>& edited,
                                QList<WatchDraftSection> fresh)
{
    for (const WatchDraftSection& old : edited) {
        WatchDraftSection* target = nullptr;
        for (WatchDraftSection& section : fresh) {
            if (section.key == old.key) {
                target = &section;
                break;
            }
        }
        QList<WatchDraftRow> orphans;
        for (const WatchDraftRow& row : old.rows) {
            WatchDraftRow* match = nullptr;
            if (target) {
                for (WatchDraftRow& candidate : target->rows) {
                    if (watchDraftSameRow(candidate, row)) {
                        match = &candidate;
                        break;
                    }
                }
            }
            if (match) {
                match->selected = row.selected;
                if (row.label != row.proposedLabel) {
                    match->label = row.label;
                }
                if (row.cadenceMinutes != row.proposedCadenceMinutes) {
                    match->cadenceMinutes = row.cadenceMinutes;
                }
            } else if (!row.candidateId) {
                orphans.append(row);
            }
        }
        if (orphans.isEmpty()) {
            continue;
        }
        if (target) {
            target->rows.append(orphans);
        } else {
            fresh.append(WatchDraftSection{old.key, old.title, old.kind, orphans});
        }
    }
    return fresh;
}

QString failuresNote(const QList<WatchPlanFailure>& failures)
{
    QStringList names;
    for (const WatchPlanFailure& failure : failures) {
        names.append(WatchKinds::displayName(failure.kind));
    }
    return QStringLiteral("I could not gather ") + names.join(QStringLiteral(", ")) +
           QStringLiteral(" suggestions this time. You can add them manually below.");
}

} // namespace WatchPlanDraft
