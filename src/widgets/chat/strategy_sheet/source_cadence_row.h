#pragma once

#include "models/cadence_adjustment.h"
#include "models/committed_stream_ref.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class IndeterminateSpinner;
class InkTapSurface;
class LineIconView;
class StyledTextLabel;
class QWidget;

// One watched source of a strategy draft that the service already set up: its name, how often
// it is checked, and a trigger that opens the cadence picker. A pick is saved on the service at
// once (PATCH of the input stream); while it is saved the trigger shows a progress ring and
// ignores taps. The service may apply another cadence: the row then shows that cadence and the
// service's explanation under the line. A failed save returns to the previous cadence and says
// so for 3 seconds at the bottom of the window.
class SourceCadenceRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFailureToastMs = 3000;

    explicit SourceCadenceRow(CommittedStreamRef stream, QWidget* parent = nullptr);

    [[nodiscard]] qint64 cadenceMinutes() const { return m_cadenceMinutes; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] const std::optional<CadenceAdjustment>& adjustment() const
    {
        return m_adjustment;
    }
    // The cadence text shown on the trigger ("" while saving).
    [[nodiscard]] QString shownCadence() const;
    // The service's explanation shown under the line, or "".
    [[nodiscard]] QString shownNotice() const;
    [[nodiscard]] InkTapSurface* trigger() const { return m_trigger; }

    // A choice from the picker: saves it unless a save is running or it is the current one.
    void pickCadence(qint64 minutes);
    // Opens the picker at the trigger.
    void showCadencePicker();

private:
    QCoro::Task<void> save(qint64 previous, qint64 minutes);
    void refresh();

    CommittedStreamRef m_stream;
    qint64 m_cadenceMinutes;
    bool m_saving = false;
    std::optional<CadenceAdjustment> m_adjustment;

    InkTapSurface* m_trigger = nullptr;
    StyledTextLabel* m_cadenceText = nullptr;
    LineIconView* m_chevron = nullptr;
    IndeterminateSpinner* m_spinner = nullptr;
    QWidget* m_notice = nullptr;
    StyledTextLabel* m_noticeText = nullptr;
};
