#pragma once

#include "services/rest/knowledge/competitor_service.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

class QWidget;

// The competitors page's dialog that adds one competitor on several channels at once: an
// optional label and one handle field per platform of CompetitorText::platformSpecs(), each
// cleaned on every keystroke. "Add" sends one POST per filled channel, all at once, and closes
// with true and one summary toast when at least one was added; a total failure keeps the dialog
// open with an error toast.
namespace AddCompetitorDialog {

// True when something was added, false after "Cancel", nothing when dismissed otherwise. Adds
// through `service`.
[[nodiscard]] QCoro::Task<std::optional<bool>> show(QWidget* context, CompetitorService service);

// The summary of S added out of T channels (S >= 1): "Added 1 channel", "Added 3 channels",
// "Added 2, 1 failed".
[[nodiscard]] QString summary(int added, int total);

} // namespace AddCompetitorDialog
