#include "widgets/chat/strategy_sheet/strategy_draft_v2_sheet.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/expandable_reveal.h"
#include "widgets/chat/rotating_chevron.h"
#include "widgets/chat/strategy_draft_parts.h"
#include "widgets/chat/strategy_sheet/source_cadence_row.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr double kDividerGap = 16;
constexpr int kRevealMs = 200;

void strategyDraftV2SheetAddDivider(QVBoxLayout* column)
{
    StrategyDraftParts::addDivider(column, kDividerGap);
}

QWidget* fieldLabel(const QString& text)
{
    return StrategyDraftParts::text(text, TextStyles::chipLabelStrong, &AppTheme::txtPrimary,
                                    QStringLiteral("strategySheetFieldLabel"));
}

QWidget* routineLine(const CommittedRoutineRef& routine)
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("strategySheetRoutine"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 3, 0, 3);
    row->setSpacing(10);
    row->addWidget(StrategyDraftParts::rowGlyph(AppIcons::check, 15), 0, Qt::AlignTop);
    auto* texts = new QHBoxLayout;
    texts->setSpacing(0);
    auto* name = new StyledTextLabel(routine.name(), TextStyles::cardText.withWeight(500),
                                     &AppTheme::txtPrimary);
    name->setObjectName(QStringLiteral("strategySheetRoutineName"));
    name->setWordWrap(false);
    texts->addWidget(name, 0, Qt::AlignBaseline);
    QString spoken = routine.name();
    if (const QString cadence = routine.cadenceLabel().trimmed(); !cadence.isEmpty()) {
        auto* when =
            new StyledTextLabel(QStringLiteral("  \u00B7  ") + cadence,
                                TextStyles::note.withHeight(1.45), &AppTheme::txtSecondary);
        when->setObjectName(QStringLiteral("strategySheetRoutineCadence"));
        when->setWordWrap(false);
        texts->addWidget(when, 0, Qt::AlignBaseline);
        spoken += QStringLiteral(", ") + cadence;
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);
    line->setAccessibleName(spoken);
    return line;
}

// A section of source rows, one a stream, each also kept in `rows`.
QWidget* streamBlock(const QString& objectName, const AppIcon& glyph, const QString& title,
                     const QList<CommittedStreamRef>& streams, QList<SourceCadenceRow*>& rows)
{
    QList<QWidget*> shown;
    for (const CommittedStreamRef& stream : streams) {
        auto* row = new SourceCadenceRow(stream);
        rows.append(row);
        shown.append(row);
    }
    return StrategyDraftParts::section(objectName, glyph, title, 2, 6, shown);
}

} // namespace

StrategyDraftV2Sheet::StrategyDraftV2Sheet(StrategyDraftPayloadV2 draft, bool busy,
                                           Finalize onFinalize, std::function<void()> onRefine,
                                           QWidget* parent)
    : StrategyDraftAnswers(QStringLiteral("strategyDraftV2Sheet"), busy, std::move(onRefine),
                           parent)
    , m_draft(std::move(draft))
    , m_onFinalize(std::move(onFinalize))
{
    build();
    refreshBusy();
}

void StrategyDraftV2Sheet::build()
{
    namespace Parts = StrategyDraftParts;
    QVBoxLayout* column = Parts::sheet(this, QStringLiteral("Ready to go live"));

    if (const auto& attach = m_draft.attachToStrategy()) {
        QString text =
            attach->name() + QStringLiteral(". Confirming adds this goal to that plan instead of "
                                            "starting a new one.");
        if (m_draft.paused()) {
            text += QStringLiteral(" That plan is paused right now, so this goal will wait until "
                                   "you resume it.");
        }
        m_attachNotice =
            new ElegantAdvisoryCard(QStringLiteral("Folds into"), text, ElegantTone::info);
        m_attachNotice->setObjectName(QStringLiteral("strategySheetAttachNotice"));
        m_attachNotice->setAccessibleName(QStringLiteral("Folds into: ") + text);
        column->addWidget(m_attachNotice);
        column->addWidget(new ScaledGap(16));
    }

    column->addWidget(fieldLabel(QStringLiteral("Plan name")));
    column->addWidget(new ScaledGap(8));
    m_name = new ElegantTextField;
    m_name->setObjectName(QStringLiteral("strategySheetName"));
    m_name->setAccessibleName(QStringLiteral("Plan name"));
    m_name->setHintText(QStringLiteral("e.g. \"Grow my Twitter presence\""));
    m_name->setTextCapitalization(ElegantTextField::Capitalization::none);
    m_name->setText(m_draft.proposedName());
    column->addWidget(m_name);

    QList<CommittedStreamRef> watch;
    QList<CommittedStreamRef> calendars;
    for (const CommittedStreamRef& stream : m_draft.streams()) {
        (stream.isCalendar() ? calendars : watch).append(stream);
    }
    const bool hasRoutines = !m_draft.routines().isEmpty();
    if (!m_draft.streams().isEmpty() || hasRoutines) {
        strategyDraftV2SheetAddDivider(column);
        if (!watch.isEmpty()) {
            column->addWidget(streamBlock(QStringLiteral("strategySheetWatchBlock"), Parts::kRadio,
                                          QStringLiteral("What I'll watch for you"), watch,
                                          m_watchRows));
        }
        if (!watch.isEmpty() && hasRoutines) {
            column->addWidget(new ScaledGap(14));
        }
        if (hasRoutines) {
            QList<QWidget*> lines;
            for (const CommittedRoutineRef& routine : m_draft.routines()) {
                lines.append(routineLine(routine));
            }
            column->addWidget(Parts::section(QStringLiteral("strategySheetRoutinesBlock"),
                                             Parts::kCalendarClock, QStringLiteral("What I'll do"),
                                             2, 6, lines));
        }
        if (hasRoutines && !calendars.isEmpty()) {
            column->addWidget(new ScaledGap(14));
        }
        if (!calendars.isEmpty()) {
            column->addWidget(streamBlock(QStringLiteral("strategySheetCalendarBlock"),
                                          Parts::kCalendarDays, QStringLiteral("Key dates"),
                                          calendars, m_calendarRows));
        }
    }

    strategyDraftV2SheetAddDivider(column);
    m_noteToggle = new InkTapSurface;
    m_noteToggle->setObjectName(QStringLiteral("strategySheetNoteToggle"));
    m_noteToggle->setAccessibleName(QStringLiteral("Add a note"));
    m_noteToggle->setRadius(CornerRadii::all(6));
    auto* toggleRow = new QHBoxLayout(m_noteToggle);
    toggleRow->setSpacing(8);
    toggleRow->addWidget(new StyledTextLabel(QStringLiteral("Add a note"),
                                             TextStyles::rowTitle.withWeight(500),
                                             &AppTheme::txtSecondary),
                         1);
    m_noteChevron = new RotatingChevron(16);
    toggleRow->addWidget(m_noteChevron, 0, Qt::AlignVCenter);
    m_noteToggle->setPadding(QMarginsF(2, 6, 4, 6));
    m_noteToggle->setOnTap([this] { toggleNote(); });
    column->addWidget(m_noteToggle);

    m_noteReveal = new ExpandableReveal(kRevealMs);
    auto* noteBox = new QWidget;
    auto* noteColumn = new QVBoxLayout(noteBox);
    noteColumn->setContentsMargins(0, 8, 0, 0);
    m_narrative = new ElegantTextField;
    m_narrative->setObjectName(QStringLiteral("strategySheetNote"));
    m_narrative->setAccessibleName(QStringLiteral("Note"));
    m_narrative->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    m_narrative->setMinLines(2);
    m_narrative->setMaxLines(5);
    m_narrative->setTextCapitalization(ElegantTextField::Capitalization::none);
    m_narrative->setHintText(QStringLiteral("A line or two on what this plan does for you"));
    m_narrative->setText(m_draft.proposedNarrative());
    noteColumn->addWidget(m_narrative);
    m_noteReveal->setContent(noteBox);
    column->addWidget(m_noteReveal);

    strategyDraftV2SheetAddDivider(column);
    addAnswers(column);
}

bool StrategyDraftV2Sheet::isNoteOpen() const
{
    return m_noteReveal->isOpen();
}

void StrategyDraftV2Sheet::toggleNote()
{
    const bool open = !m_noteReveal->isOpen();
    m_noteReveal->setOpen(open);
    m_noteChevron->setOpen(open);
    if (open && !isBusy()) {
        m_narrative->editor()->setFocus(Qt::OtherFocusReason);
    }
}

void StrategyDraftV2Sheet::refreshBusy()
{
    m_name->setEnabled(!isBusy());
    m_narrative->setEnabled(!isBusy());
    refreshAnswers([this] { handleLockIn(); });
}

QString StrategyDraftV2Sheet::lockInName() const
{
    const QString name = m_name->text().trimmed();
    return name.isEmpty() ? m_draft.proposedName().trimmed() : name;
}

QString StrategyDraftV2Sheet::lockInNarrative() const
{
    const QString narrative = m_narrative->text().trimmed();
    return narrative.isEmpty() ? m_draft.proposedNarrative().trimmed() : narrative;
}

void StrategyDraftV2Sheet::handleLockIn()
{
    if (isBusy() || !m_onFinalize) {
        return;
    }
    // Copies: the callback may replace this sheet.
    const Finalize run = m_onFinalize;
    run(lockInName(), lockInNarrative());
}
