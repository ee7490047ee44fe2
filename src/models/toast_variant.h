#pragma once

#include <QString>

// The kind of a toast.
enum class ToastVariant { success, info, warning, error };

// "success", "info", "warning", "error". Not toString: a global toString(Enum) returning
// QString breaks QCOMPARE.
[[nodiscard]] QString toastVariantName(ToastVariant variant);
