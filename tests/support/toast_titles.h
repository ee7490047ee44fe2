#pragma once

#include "theme/ui/toast_log.h"

#include <QStringList>

// The titles of the toasts shown so far, oldest first.
inline QStringList shownToastTitles()
{
    QStringList titles;
    for (const ToastRecord& record : ToastLog::entries()) {
        titles.append(record.title);
    }
    return titles;
}
