#pragma once

#include <QWidget>

// The office pages' loading display: a centred busy ring in the office purple with 24 logical
// pixels of space on every side (not the paged lists' indicator of theme/ui/pagination).
namespace OfficePages {

[[nodiscard]] QWidget* loadingIndicator(QWidget* parent = nullptr);

} // namespace OfficePages
