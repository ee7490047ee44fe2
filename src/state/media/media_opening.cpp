#include "state/media/media_opening.h"

#include "services/app_wide/ui_bridge.h"
#include "utils/log_categories.h"

#include <QUrl>

namespace MediaOpening {

bool openVideoOutside(const QString& url)
{
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qCWarning(lcUi, "[MediaTile] refused to open a %s: link", qPrintable(scheme));
        return false;
    }
    return UiBridge::instance().openExternal(address);
}

} // namespace MediaOpening
