#pragma once

#include "models/strategy_draft_payload_v2.h"
#include "widgets/chat/strategy_draft_parts.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class ElegantAdvisoryCard;
class ElegantTextField;
class ExpandableReveal;
class InkTapSurface;
class RotatingChevron;
class SourceCadenceRow;

// A second-version strategy draft, whose pieces the service already set up, for the user to
// name, optionally describe and lock in: the plan name, the watched sources (each saves its own
// cadence), the routines, the calendars read for key dates, a note, then "Tweak something" and
// "Lock it in". The name and note are edited here and handed over only with "Lock it in"; the
// sheet sends nothing itself. While busy the two fields and both buttons are disabled; the
// source rows stay usable.
class StrategyDraftV2Sheet final : public StrategyDraftAnswers {
    Q_OBJECT
public:
    using Finalize = std::function<void(const QString& name, const QString& narrative)>;

    StrategyDraftV2Sheet(StrategyDraftPayloadV2 draft, bool busy, Finalize onFinalize,
                         std::function<void()> onRefine, QWidget* parent = nullptr);

    [[nodiscard]] ElegantTextField* nameField() const { return m_name; }
    [[nodiscard]] ElegantTextField* noteField() const { return m_narrative; }
    // The "Add a note" row that opens the note field.
    [[nodiscard]] InkTapSurface* noteToggle() const { return m_noteToggle; }
    [[nodiscard]] bool isNoteOpen() const;
    [[nodiscard]] ElegantAdvisoryCard* attachNotice() const { return m_attachNotice; }
    [[nodiscard]] const QList<SourceCadenceRow*>& watchRows() const { return m_watchRows; }
    [[nodiscard]] const QList<SourceCadenceRow*>& calendarRows() const { return m_calendarRows; }

    // The plan name and narrative that "Lock it in" hands over: the edited texts trimmed, each
    // falling back to the proposed one (trimmed) when left blank.
    [[nodiscard]] QString lockInName() const;
    [[nodiscard]] QString lockInNarrative() const;

private:
    void build();
    void refreshBusy() override;
    void handleLockIn();
    void toggleNote();

    StrategyDraftPayloadV2 m_draft;
    Finalize m_onFinalize;

    ElegantTextField* m_name = nullptr;
    ElegantTextField* m_narrative = nullptr;
    InkTapSurface* m_noteToggle = nullptr;
    RotatingChevron* m_noteChevron = nullptr;
    ExpandableReveal* m_noteReveal = nullptr;
    ElegantAdvisoryCard* m_attachNotice = nullptr;
    QList<SourceCadenceRow*> m_watchRows;
    QList<SourceCadenceRow*> m_calendarRows;
};
