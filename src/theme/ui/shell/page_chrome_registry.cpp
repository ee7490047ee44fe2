#include "theme/ui/shell/page_chrome_registry.h"

namespace {
std::shared_ptr<const PageChrome> emptyChrome()
{
    static const auto empty = std::make_shared<const PageChrome>();
    return empty;
}
} // namespace

PageChromeRegistry& PageChromeRegistry::instance()
{
    static PageChromeRegistry* registry = [] {
        auto* made = new PageChromeRegistry;
        made->m_current = emptyChrome();
        return made;
    }();
    return *registry;
}

void PageChromeRegistry::setCurrent(std::shared_ptr<const PageChrome> chrome)
{
    if (chrome == m_current) {
        return;
    }
    m_current = std::move(chrome);
    Q_EMIT currentChanged();
}

PageChromeRegistry::Handle PageChromeRegistry::push(PageChrome chrome)
{
    PageChromeRegistry& self = instance();
    auto entry = std::make_shared<Entry>();
    entry->chrome = std::make_shared<const PageChrome>(std::move(chrome));
    self.m_stack.append(entry);
    self.setCurrent(entry->chrome);
    return entry;
}

void PageChromeRegistry::replace(const Handle& entry, PageChrome chrome)
{
    if (!entry) {
        return;
    }
    PageChromeRegistry& self = instance();
    entry->chrome = std::make_shared<const PageChrome>(std::move(chrome));
    if (!self.m_stack.isEmpty() && self.m_stack.last() == entry) {
        self.setCurrent(entry->chrome);
    }
}

void PageChromeRegistry::pop(const Handle& entry)
{
    PageChromeRegistry& self = instance();
    self.m_stack.removeAll(entry);
    self.setCurrent(self.m_stack.isEmpty() ? emptyChrome() : self.m_stack.last()->chrome);
}

std::shared_ptr<const PageChrome> PageChromeRegistry::current()
{
    return instance().m_current;
}

QList<PageChromeRegistry::Handle> PageChromeRegistry::stack()
{
    return instance().m_stack;
}

void PageChromeRegistry::resetForTesting()
{
    PageChromeRegistry& self = instance();
    self.m_stack.clear();
    self.m_current = emptyChrome();
}
