#include "widgets/pending_action/pending_action_contents.h"

#include "models/pending_action_record.h"
#include "models/pending_action_texts.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace PendingActionContents {

using namespace PendingActionParts;
namespace Record = PendingActionRecord;
namespace Texts = PendingActionTexts;

namespace {

constexpr double kKeyWidthForCalendar = 88;

void kvForCalendar(QVBoxLayout* layout, const QString& label, const QString& value)
{
    if (value.isEmpty()) {
        return;
    }
    addGap(layout, 6);
    layout->addWidget(keyValueLine(label, value, kKeyWidthForCalendar));
}

QWidget* eventCardForCalendar(const QString& title, const QList<std::pair<QString, QString>>& lines,
                              QWidget* extra = nullptr)
{
    auto* event = card();
    event->setObjectName(QStringLiteral("pendingActionEventCard"));
    QVBoxLayout* body = cardBody(event);
    auto* titleLabel = text(title, TextStyles::headlineMedium);
    titleLabel->setObjectName(QStringLiteral("pendingActionEventTitle"));
    body->addWidget(titleLabel);
    for (const auto& [label, value] : lines) {
        kvForCalendar(body, label, value);
    }
    if (extra) {
        addGap(body, 8);
        body->addWidget(extra);
    }
    return event;
}

QWidget* reasoningCardForCalendar(const Json& payload, const QString& fallback)
{
    auto* reasoning = card();
    reasoning->setObjectName(QStringLiteral("pendingActionReasoningCard"));
    QVBoxLayout* body = cardBody(reasoning);
    body->addWidget(new ElegantSectionLabel(QStringLiteral("What I am seeing")));
    addGap(body, 8);
    const QString text0 = Record::text(payload, "reasoning");
    const QStringList bullets = Texts::asStringList(
        payload.contains("reasoningBullets") ? &payload["reasoningBullets"] : nullptr);
    if (!text0.isEmpty()) {
        body->addWidget(text(text0, TextStyles::bodyMedium.withHeight(1.45)));
    }
    if (!text0.isEmpty() && !bullets.isEmpty()) {
        addGap(body, 12);
    }
    for (const QString& bullet : bullets) {
        body->addWidget(new ElegantBulletRow(bullet));
        addGap(body, 6);
    }
    if (text0.isEmpty() && bullets.isEmpty()) {
        body->addWidget(text(fallback, TextStyles::bodyMedium, secondaryText()));
    }
    return reasoning;
}

QWidget* nextStepCardForCalendar(QWidget* lead, const QString& draftMessage,
                                 QWidget* after = nullptr)
{
    auto* next = card();
    next->setObjectName(QStringLiteral("pendingActionNextStepCard"));
    QVBoxLayout* body = cardBody(next);
    body->addWidget(new ElegantSectionLabel(QStringLiteral("What I would do next")));
    addGap(body, 8);
    body->addWidget(lead);
    if (!draftMessage.isEmpty()) {
        addGap(body, 12);
        body->addWidget(draftMessageBlock(draftMessage));
    }
    if (after) {
        addGap(body, 12);
        body->addWidget(after);
    }
    return next;
}

QWidget* awaitingCardForCalendar()
{
    auto* awaiting = cleanCard();
    awaiting->setObjectName(QStringLiteral("pendingActionAwaitingLeader"));
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new LineIconView(AppIcons::users, 22, secondaryText()), 0, Qt::AlignTop);
    layout->addWidget(new ScaledGap(0, 12));
    auto* lines = column();
    columnLayout(lines)->addWidget(
        text(QStringLiteral("Draft sent to leader for approval"), TextStyles::titleMediumStrong));
    addGap(columnLayout(lines), 4);
    columnLayout(lines)->addWidget(
        text(QStringLiteral(
                 "Calendar decisions are leader-only in V1. They'll see your draft and confirm."),
             TextStyles::bodySmall, secondaryText()));
    layout->addWidget(lines, 1);
    awaiting->setChild(row);
    return awaiting;
}

QWidget* controlsCardForCalendar(const QList<QWidget*>& controls, bool wrap)
{
    auto* container = cleanCard();
    container->setObjectName(QStringLiteral("pendingActionDecisionRow"));
    container->setChild(endAligned(controls, wrap));
    return container;
}

QWidget* lastForCalendar(const PendingActionContentInputs& inputs,
                         const std::function<QWidget*()>& controls)
{
    const QString status = Record::status(inputs.record);
    if (Record::isProcessedStatus(status)) {
        return alreadyProcessedCard(status);
    }
    if (!inputs.isCalendarLeader) {
        return awaitingCardForCalendar();
    }
    return controls();
}

QWidget* frameForCalendar(const QList<QWidget*>& sections)
{
    auto* content = column();
    QVBoxLayout* layout = columnLayout(content);
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (i > 0) {
            addGap(layout, 12);
        }
        layout->addWidget(sections.at(i));
    }
    return content;
}

QString suggestionOfForCalendar(const Json& payload, const char* fallback)
{
    const std::optional<QString> code = Record::firstPresent(payload, {"suggestedAction"});
    return code ? code->toLower() : QString::fromLatin1(fallback);
}

QWidget* conflictRowForCalendar(const Texts::CalendarEvent& event, bool highlighted,
                                const QString& chipLabel, Texts::Tone tone)
{
    const ElegantTone elegantTone = toneOf(tone);
    auto* box = new TintBox(
        [highlighted, elegantTone](const QWidget*) {
            return highlighted ? AppTheme::withOpacity(elegantToneColor(elegantTone).rgba(), 0.08)
                               : QColor(Qt::transparent);
        },
        {}, 6, QMarginsF(12, 12, 12, 12));
    box->setObjectName(highlighted ? QStringLiteral("pendingActionConflictKept")
                                   : QStringLiteral("pendingActionConflictRow"));
    auto* chipRow = new QWidget;
    auto* chipLayout = new QHBoxLayout(chipRow);
    chipLayout->setContentsMargins(0, 0, 0, 0);
    chipLayout->setSpacing(0);
    chipLayout->addWidget(chip({chipLabel, tone}, false));
    if (highlighted) {
        chipLayout->addWidget(new ScaledGap(0, 8));
        chipLayout->addWidget(text(
            QStringLiteral("I'd keep this one"), TextStyles::caption.withWeight(600),
            [elegantTone](const QWidget*) { return elegantToneColor(elegantTone); }, false));
    }
    chipLayout->addStretch(1);
    box->body()->addWidget(chipRow);
    addGap(box->body(), 8);
    box->body()->addWidget(text(event.title, TextStyles::nameTitle));
    kvForCalendar(box->body(), QStringLiteral("Organizer"), event.organizer);
    kvForCalendar(box->body(), QStringLiteral("When"), event.when);
    kvForCalendar(box->body(), QStringLiteral("Duration"), event.duration);
    return box;
}

} // namespace

QWidget* calendarAction(const PendingActionContentInputs& inputs, const QString& type)
{
    const Json payload = Record::payload(inputs.record);
    const Json event = Record::objectAt(payload, "eventData");
    const bool cancel = type == QLatin1String("CALENDAR_DELETE");
    const bool update = type == QLatin1String("CALENDAR_UPDATE");
    const QString fallbackTitle = cancel   ? QStringLiteral("Cancel event")
                                  : update ? QStringLiteral("Update event")
                                           : QStringLiteral("New event");
    const QString headerTitle = cancel   ? QStringLiteral("I drafted a cancellation")
                                : update ? QStringLiteral("I drafted an update")
                                         : QStringLiteral("I drafted a new event");
    const QString primaryLabel = cancel   ? QStringLiteral("Cancel this event")
                                 : update ? QStringLiteral("Update this event")
                                          : QStringLiteral("Create this event");
    QString title = Record::firstPresent(event, {"title", "summary"})
                        .value_or(Record::firstPresent(payload, {"title"}).value_or(fallbackTitle));
    const QStringList attendees =
        Texts::asStringList(event.contains("attendees") ? &event["attendees"] : nullptr);
    const auto orEmpty = [](const std::optional<QString>& v) { return v.value_or(QString()); };
    const auto eventOrPayload = [&](const char* eventKey, const char* payloadKey) {
        if (auto value = Record::firstPresent(event, {eventKey})) {
            return *value;
        }
        return Record::firstPresent(payload, {payloadKey}).value_or(QString());
    };

    auto* next =
        new ElegantAdvisoryCard(cancel ? QStringLiteral("Now") : QStringLiteral("Today"),
                                primaryLabel, cancel ? ElegantTone::warning : ElegantTone::neutral);
    const auto controls = [&inputs, primaryLabel] {
        return controlsCardForCalendar(
            {outlineButton(QStringLiteral("Skip"), inputs.decline, inputs.isProcessing),
             outlineButton(QStringLiteral("Edit on calendar"),
                           inputs.push ? std::function<void()>([open = inputs.push] {
                               open(QStringLiteral("/calendar"));
                           })
                                       : std::function<void()>(),
                           inputs.isProcessing),
             primaryButton(primaryLabel, QStringLiteral("Sending..."), inputs.approve,
                           inputs.isProcessing)},
            true);
    };
    return frameForCalendar({
        actionTypeHeader(headerTitle, AppIcons::calendar, {}, Record::status(inputs.record)),
        eventCardForCalendar(
            title, {{QStringLiteral("When"), eventOrPayload("startTime", "proposedTime")},
                    {QStringLiteral("Duration"), eventOrPayload("duration", "durationLabel")},
                    {QStringLiteral("Where"), orEmpty(Record::firstPresent(event, {"location"}))},
                    {QStringLiteral("Attendees"), attendees.join(QStringLiteral(", "))}}),
        reasoningCardForCalendar(
            payload,
            cancel ? QStringLiteral(
                         "This event hasn't been earning its slot — I drafted a cancellation.")
                   : QStringLiteral("I drafted this based on your recent calendar pattern — "
                                    "review before sending.")),
        nextStepCardForCalendar(next, Record::text(payload, "draftMessage")),
        lastForCalendar(inputs, controls),
    });
}

QWidget* calendarRsvp(const PendingActionContentInputs& inputs, const QString& type)
{
    const Json payload = Record::payload(inputs.record);
    const Json event = Record::objectAt(payload, "eventData");
    const auto either = [&](std::initializer_list<const char*> fromPayload,
                            std::initializer_list<const char*> fromEvent) {
        if (auto value = Record::firstPresent(payload, fromPayload)) {
            return *value;
        }
        return Record::firstPresent(event, fromEvent).value_or(QString());
    };
    QString title = Record::firstPresent(payload, {"title"})
                        .value_or(Record::firstPresent(event, {"title", "summary"})
                                      .value_or(QStringLiteral("Calendar invite")));
    const QString organizer = either({"organizer", "organizerEmail"}, {"organizer"});
    const QString when = either({"proposedTime", "startTime"}, {"startTime"});
    const QString duration = either({"durationLabel", "duration"}, {"duration"});
    const QString code = suggestionOfForCalendar(payload, "accept");
    const QString draft =
        Record::firstPresent(payload, {"draftMessage", "draftReplyText"}).value_or(QString());
    const QStringList conflicts = Texts::conflictTitles(
        payload.contains("conflictsWith") ? &payload["conflictsWith"] : nullptr);
    const QString alternative =
        Record::firstPresent(payload, {"proposedAlternativeTime", "alternativeTime"})
            .value_or(QString());
    const bool proposing =
        code == QLatin1String("propose_alternative") || code == QLatin1String("propose_new_time");

    QWidget* conflictChip = nullptr;
    if (const auto label = Texts::conflictChipLabel(conflicts)) {
        conflictChip = leftAligned(chip({*label, Texts::Tone::warning}, false));
    }
    QWidget* alternativeLine = nullptr;
    if (!alternative.isEmpty()) {
        alternativeLine = keyValueLine(QStringLiteral("Alternative I drafted"), alternative, 160);
    }
    const auto controls = [&inputs, code, proposing] {
        QList<QWidget*> buttons{
            outlineButton(QStringLiteral("Decline"), inputs.decline, inputs.isProcessing)};
        if (!proposing) {
            buttons.append(outlineButton(QStringLiteral("Propose new time"),
                                         inputs.proposeAlternative, inputs.isProcessing));
        }
        const QString primary = proposing                          ? QStringLiteral("Send proposal")
                                : code == QLatin1String("decline") ? QStringLiteral("Send decline")
                                                                   : QStringLiteral("Accept");
        buttons.append(primaryButton(primary, QStringLiteral("Sending..."), inputs.approve,
                                     inputs.isProcessing));
        return controlsCardForCalendar(buttons, true);
    };
    return frameForCalendar({
        actionTypeHeader(type == QLatin1String("CALENDAR_PROPOSE_NEW_TIME")
                             ? QStringLiteral("Propose a different time")
                             : QStringLiteral("Respond to an invite"),
                         AppIcons::mail, organizer, Record::status(inputs.record)),
        eventCardForCalendar(title,
                             {{QStringLiteral("Organizer"), organizer},
                              {QStringLiteral("When"), when},
                              {QStringLiteral("Duration"), duration}},
                             conflictChip),
        reasoningCardForCalendar(
            payload, QStringLiteral("I drafted a response — review it below before sending.")),
        nextStepCardForCalendar(leftAligned(chip(Texts::suggestedActionChip(code), true)), draft,
                                alternativeLine),
        lastForCalendar(inputs, controls),
    });
}

QWidget* calendarConflict(const PendingActionContentInputs& inputs)
{
    const Json payload = Record::payload(inputs.record);
    const QString fallbackTitle = Record::firstPresent(payload, {"title", "newEventTitle"})
                                      .value_or(QStringLiteral("Calendar conflict"));
    const Json newEventSource = payload.contains("newEvent") && !payload["newEvent"].is_null()
                                    ? payload["newEvent"]
                                    : payload;
    const Texts::CalendarEvent newEvent = Texts::conflictEvent(newEventSource, fallbackTitle);
    const Texts::CalendarEvent existing = Texts::existingConflictEvent(payload);
    const QString code = suggestionOfForCalendar(payload, "keep_new");
    const bool keepNew =
        code == QLatin1String("keep_new") || code == QLatin1String("keep_new_decline_existing");
    const bool keepExisting = code == QLatin1String("keep_existing") ||
                              code == QLatin1String("keep_existing_decline_new");

    auto* conflictCard = card();
    conflictCard->setObjectName(QStringLiteral("pendingActionConflictCard"));
    QVBoxLayout* body = cardBody(conflictCard);
    body->addWidget(new ElegantSectionLabel(QStringLiteral("Two events want the same slot")));
    addGap(body, 8);
    body->addWidget(conflictRowForCalendar(newEvent, keepNew, QStringLiteral("The new invite"),
                                           Texts::Tone::info));
    addGap(body, 12);
    body->addWidget(new ElegantDivider);
    addGap(body, 12);
    body->addWidget(conflictRowForCalendar(
        existing, keepExisting, QStringLiteral("Already on your calendar"), Texts::Tone::neutral));
    const auto controls = [&inputs] {
        return controlsCardForCalendar(
            {outlineButton(QStringLiteral("Decline both"), inputs.decline, inputs.isProcessing),
             primaryButton(QStringLiteral("Resolve as drafted"), QStringLiteral("Sending..."),
                           inputs.approve, inputs.isProcessing)},
            false);
    };
    return frameForCalendar({
        actionTypeHeader(QStringLiteral("Resolve a calendar conflict"),
                         AppIcons::triangleExclamationPoint, newEvent.organizer,
                         Record::status(inputs.record)),
        conflictCard,
        reasoningCardForCalendar(
            payload, QStringLiteral("Both events want the same window — pick which one stays.")),
        nextStepCardForCalendar(leftAligned(chip(Texts::suggestedActionChip(code), true)),
                                Record::text(payload, "draftMessage")),
        lastForCalendar(inputs, controls),
    });
}

} // namespace PendingActionContents
