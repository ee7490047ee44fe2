#pragma once

#include "models/interrupt_payload.h"
#include "models/message.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/proposals/proposal_field_schema.h"
#include "widgets/proposals/tolerant_record.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <utility>
#include <optional>

class ElegantSegmentedControl;
class ElegantSelect;
class QWidget;
struct ElegantSegmentedOption;
struct ElegantSelectOption;

// Pieces the single-proposal kinds (document, video, story project, presentation, presentation
// edit) share: reading the payload and drawing the plain parts of their cards.
namespace SingleProposal {

// Text that is shown, not edited: body text in `color`, wrapping.
[[nodiscard]] StyledTextLabel* plainText(const QString& text, StyledTextLabel::ColorSource color,
                                         const QString& objectName);
[[nodiscard]] StyledTextLabel::ColorSource primaryText();
[[nodiscard]] StyledTextLabel::ColorSource secondaryText();
[[nodiscard]] StyledTextLabel::ColorSource tertiaryText();

// `control` at its own width at the start of a full-width row.
[[nodiscard]] QWidget* startAligned(QWidget* control);

// A segmented control with `current` selected (none when no option matches) that reports a
// tap on a segment to `pick`; named for assistive technology.
[[nodiscard]] ElegantSegmentedControl* segmented(QList<ElegantSegmentedOption> options,
                                                 const QVariant& current,
                                                 std::function<void(const QVariant&)> pick,
                                                 const QString& accessibleName);
// A select with the placeholder "Select", enabled, its menu 240 wide.
[[nodiscard]] ElegantSelect* select(QList<ElegantSelectOption> options, const QVariant& current,
                                    std::function<void(const QVariant&)> pick,
                                    const QString& accessibleName);

// A value of a fixed choice and the label of its segment.
struct Choice {
    const char* value;
    const char* label;
};
// The segments of `choices`, in their order.
[[nodiscard]] QList<ElegantSegmentedOption> choiceSegments(std::initializer_list<Choice> choices);
// Regular, Good and Best.
[[nodiscard]] QList<ElegantSegmentedOption> qualitySegments();
// Straightforward, Creative and Highly creative.
[[nodiscard]] QList<ElegantSegmentedOption> writingSegments();

// A field block whose control is a segmented control at its own width, named as `label`.
[[nodiscard]] ProposalFieldSchema segmentField(const QString& key, const QString& label,
                                               const QString& description,
                                               QList<ElegantSegmentedOption> options,
                                               const QVariant& current,
                                               std::function<void(const QVariant&)> pick);

// `presets` with `current` added, ascending, without duplicates.
[[nodiscard]] QList<qint64> presetsWith(const QList<qint64>& presets, qint64 current);
// The "Length" control at its own width: while `current` is one of `presets`, segments labelled
// `segmentLabel`, else a select of `presetsWith(presets, current)` labelled `selectLabel` (in
// both, %1 is the number).
[[nodiscard]] QWidget* lengthControl(const QList<qint64>& presets, qint64 current,
                                     const QString& segmentLabel, const QString& selectLabel,
                                     std::function<void(const QVariant&)> pick);

// The text `table` gives `value` (matched exactly); empty for a value outside the table.
[[nodiscard]] QString tableText(const QString& value,
                                std::initializer_list<std::pair<const char*, const char*>> table);

// A payload item with a saved draft entry (the item as the confirm event sends it) laid over its
// fields, for a draft of the same proposal (the same proposal id) whose result can still be read;
// else the item as it is. `leftOutWhenBlank` are the keys the confirm event leaves out when they
// are blank: they are taken from the item first, so that a cleared one stays cleared.
template <class Record>
[[nodiscard]] nlohmann::ordered_json
restoreSavedEdits(const nlohmann::ordered_json& item, const nlohmann::ordered_json& saved,
                  std::initializer_list<const char*> leftOutWhenBlank = {})
{
    const auto proposed = readTolerantRecord<Record>(item);
    const auto edited = readTolerantRecord<Record>(saved);
    if (!proposed || !edited || proposed->proposalId() != edited->proposalId()) {
        return item;
    }
    nlohmann::ordered_json restored = item;
    for (const char* key : leftOutWhenBlank) {
        restored.erase(key);
    }
    restored = withSavedFields(std::move(restored), saved);
    return readTolerantRecord<Record>(restored) ? restored : item;
}

} // namespace SingleProposal
