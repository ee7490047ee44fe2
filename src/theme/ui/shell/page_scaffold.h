#pragma once

#include "theme/ui/shell/page_chrome.h"
#include "theme/ui/shell/page_chrome_registry.h"

#include <QPointer>
#include <QWidget>

// Publishes a page's chrome to PageChromeRegistry for the shell's top bar and shows `child`
// unchanged (no look of its own). Publishes on construction, republishes from setChrome() when
// the chrome differs by PageChrome::publishesSameAs, and removes its entry when destroyed.
class PageScaffold final : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `child`.
    PageScaffold(QWidget* child, PageChrome chrome, QWidget* parent = nullptr);
    ~PageScaffold() override;

    // The page's rebuild with new parameters: republishes only when something differs.
    void setChrome(PageChrome chrome);
    // Copies of the current chrome with one field changed, through setChrome().
    void setTitle(std::optional<QString> title);
    void setActions(PageChrome::Actions actions);

    [[nodiscard]] const PageChrome& chrome() const { return m_chrome; }
    [[nodiscard]] const PageChromeRegistry::Handle& handle() const { return m_handle; }
    [[nodiscard]] QWidget* child() const { return m_child; }

private:
    PageChrome m_chrome;
    PageChromeRegistry::Handle m_handle;
    QPointer<QWidget> m_child;
};
