#pragma once

#include <QMetaType>

// The answer to "leave with unsaved changes?".
enum class UnsavedChangesChoice { save, discard, cancel };

Q_DECLARE_METATYPE(UnsavedChangesChoice)
