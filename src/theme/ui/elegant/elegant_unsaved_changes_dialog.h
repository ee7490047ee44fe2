#pragma once

#include "theme/ui/elegant/unsaved_changes_choice.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

class QWidget;

// The three-way question before leaving unsaved work: the title, the message, and "Discard",
// "Cancel" (TextActionButtons) and "Save" (PrimaryButton) from left to right, aligned to the
// end. Resolves to the button's choice, or nothing on Escape or a tap outside (treat it like
// cancel). Enter saves. Does not count as an open modal.
QCoro::Task<std::optional<UnsavedChangesChoice>>
showElegantUnsavedChanges(QWidget* context, QString message,
                          QString title = QStringLiteral("Unsaved changes"));
