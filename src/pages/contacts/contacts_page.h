#pragma once

#include "state/people/contacts_controller.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>

class ElegantSegmentedControl;
class PageSearchField;
class PageStates;
class ScreenFrame;
class QStackedLayout;
class QVBoxLayout;
class TextController;

// The page at "/contacts": the "People" and "Lists" tabs, each a table of 25 a page under the
// shared search field, the filter sheet of the tab shown and the sheet of creation choices (one
// sheet at a time). A row opens its contact or list.
class ContactsPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<ContactsController> controller;
        // Pushes a location above this page.
        std::function<void(const QString& location)> push;
    };

    explicit ContactsPage(Environment environment, QWidget* parent = nullptr);
    ~ContactsPage() override;

    [[nodiscard]] ContactsController* controller() const { return m_controller.get(); }
    [[nodiscard]] ContactsController::Tab currentTab() const { return m_tab; }
    void setCurrentTab(ContactsController::Tab tab);
    [[nodiscard]] PageSearchField* searchField() const { return m_search; }
    [[nodiscard]] bool isSheetOpen() const { return m_sheetOpen; }

    QCoro::Task<void> showFilterOptions();
    QCoro::Task<void> showCreateOptions();

Q_SIGNALS:
    void searchFocusChanged(bool focused);

private:
    struct TabView;

    void refreshTab(ContactsController::Tab tab);
    void fillPeople(TabView& view);
    void fillLists(TabView& view);
    void showEmpty(TabView& view, ContactsController::Tab tab);
    void placeFooter(TabView& view, ContactsController::Tab tab);
    [[nodiscard]] TabView& viewOf(ContactsController::Tab tab);

    std::unique_ptr<ContactsController> m_controller;
    Environment m_env;
    std::unique_ptr<TextController> m_searchText;
    ContactsController::Tab m_tab = ContactsController::Tab::people;
    ScreenFrame* m_frame = nullptr;
    ElegantSegmentedControl* m_tabs = nullptr;
    PageSearchField* m_search = nullptr;
    QStackedLayout* m_stack = nullptr;
    std::unique_ptr<TabView> m_people;
    std::unique_ptr<TabView> m_lists;
    bool m_sheetOpen = false;
    bool m_searchFocused = false;
};
