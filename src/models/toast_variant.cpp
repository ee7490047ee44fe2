#include "models/toast_variant.h"

QString toastVariantName(ToastVariant variant)
{
    switch (variant) {
    case ToastVariant::success:
        return QStringLiteral("success");
    case ToastVariant::info:
        return QStringLiteral("info");
    case ToastVariant::warning:
        return QStringLiteral("warning");
    case ToastVariant::error:
        return QStringLiteral("error");
    }
    return QStringLiteral("info");
}
