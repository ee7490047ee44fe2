#include "theme/ui/shell/page_scaffold.h"

#include <QVBoxLayout>

PageScaffold::PageScaffold(QWidget* child, PageChrome chrome, QWidget* parent)
    : QWidget(parent)
    , m_chrome(std::move(chrome))
    , m_child(child)
{
    setObjectName(QStringLiteral("PageScaffold"));
    if (!m_chrome.actions) {
        m_chrome.actions = PageChrome::noActions();
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_child) {
        layout->addWidget(m_child);
    }
    m_handle = PageChromeRegistry::push(m_chrome);
}

PageScaffold::~PageScaffold()
{
    PageChromeRegistry::pop(m_handle);
}

void PageScaffold::setChrome(PageChrome chrome)
{
    if (!chrome.actions) {
        chrome.actions = PageChrome::noActions();
    }
    if (chrome.publishesSameAs(m_chrome)) {
        return;
    }
    m_chrome = std::move(chrome);
    PageChromeRegistry::replace(m_handle, m_chrome);
}

void PageScaffold::setTitle(std::optional<QString> title)
{
    PageChrome next = m_chrome;
    next.title = std::move(title);
    setChrome(std::move(next));
}

void PageScaffold::setActions(PageChrome::Actions actions)
{
    PageChrome next = m_chrome;
    next.actions = std::move(actions);
    setChrome(std::move(next));
}
