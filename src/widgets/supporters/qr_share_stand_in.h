#pragma once

#include "state/supporters/keld_card_controller.h"

#include <QString>

#include <qcorotask.h>

class QWidget;

// The desktop's stand-in for a share sheet: a "Save as…" dialog over `parent`'s window offering
// to keep a copy of the file at `path` where the user chooses. Saved is success, cancelled is
// dismissed; a copy that fails raises with the reason. The file at `path` is left as it is.
namespace QrShareStandIn {

[[nodiscard]] QCoro::Task<QrShareResult> saveAs(QWidget* parent, QString path);

} // namespace QrShareStandIn
