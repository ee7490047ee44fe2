#include "utils/console.h"

#include "utils/log_categories.h"

#include <QDebug>

void consolePrint(const QString& text)
{
    consolePrint(lcMain(), text);
}

void consolePrint(const QLoggingCategory& category, const QString& text)
{
    if (category.isInfoEnabled()) {
        QMessageLogger(nullptr, 0, nullptr, category.categoryName()).info().noquote() << text;
    }
}

void debugPrint(const QString& text)
{
    debugPrint(lcMain(), text);
}

void debugPrint(const QLoggingCategory& category, const QString& text)
{
    if (category.isDebugEnabled()) {
        QMessageLogger(nullptr, 0, nullptr, category.categoryName()).debug().noquote() << text;
    }
}
