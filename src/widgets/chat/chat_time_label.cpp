#include "widgets/chat/chat_time_label.h"

#include "utils/timestamp.h"

#include <QDateTime>
#include <QLocale>

QString chatTimeLabel(const Timestamp& time)
{
    // The C locale spells the day halves "AM" and "PM" whatever the user's language.
    return QLocale::c().toString(time.toQDateTime().toLocalTime().time(),
                                 QStringLiteral("h:mm AP"));
}
