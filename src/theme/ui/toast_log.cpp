#include "theme/ui/toast_log.h"

namespace {

QList<ToastRecord>& records()
{
    static QList<ToastRecord> list;
    return list;
}

} // namespace

QList<ToastRecord> ToastLog::entries()
{
    return records();
}

void ToastLog::clear()
{
    records().clear();
}

void ToastLog::record(ToastRecord record)
{
    auto& list = records();
    list.append(std::move(record));
    while (list.size() > kCapacity) {
        list.removeFirst();
    }
}
