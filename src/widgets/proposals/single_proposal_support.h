#pragma once

#include "models/message.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/proposals/tolerant_record.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <functional>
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

} // namespace SingleProposal
