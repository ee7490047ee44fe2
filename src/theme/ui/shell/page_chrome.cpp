#include "theme/ui/shell/page_chrome.h"

const PageChrome::Actions& PageChrome::noActions()
{
    static const Actions empty = std::make_shared<const QList<ActionFactory>>();
    return empty;
}

PageChrome::Actions PageChrome::makeActions(QList<ActionFactory> factories)
{
    return std::make_shared<const QList<ActionFactory>>(std::move(factories));
}

PageChrome::BackCallback PageChrome::makeBack(std::function<void()> callback)
{
    if (!callback) {
        return {};
    }
    return std::make_shared<const std::function<void()>>(std::move(callback));
}

bool PageChrome::publishesSameAs(const PageChrome& other) const
{
    return title == other.title && onBack == other.onBack && actions == other.actions &&
           showBack == other.showBack && hideShellToggles == other.hideShellToggles;
}
