#pragma once

#include <qcorotask.h>

class QWidget;

// The manual update check behind "Check for Updates…": runs the check and shows its outcome
// over `context`'s window. Completes when the check and its feedback are done.
QCoro::Task<void> runUserInitiatedUpdateCheck(QWidget* context);
