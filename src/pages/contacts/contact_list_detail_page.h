#pragma once

#include "state/people/contact_list_detail_controller.h"
#include "state/people/contact_picker_controller.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>

class PageSearchField;
class PageStates;
class ScreenFrame;
class SingleEntityScreenContext;
class TextController;

// The page at "/contact-lists/:id": the list's header, a search over its members, one page of
// members at a time, removal of one member, a selection across pages for removing many (ended
// by Escape while the frame's back leaves), the add-members sheet, and deleting the list.
// Publishes the list as "contact_lists.detail" while one is held.
class ContactListDetailPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kSourceId = "contact_lists.detail";

    struct Environment {
        std::unique_ptr<ContactListDetailController> controller;
        // A fresh controller for each add-members sheet.
        std::function<std::unique_ptr<ContactPickerController>()> picker;
        std::function<void(const QString& location)> push;
        ScreenContextRegistrar::Lookup screenContext;
        QString path;
    };

    explicit ContactListDetailPage(Environment environment, QWidget* parent = nullptr);
    ~ContactListDetailPage() override;

    [[nodiscard]] ContactListDetailController* controller() const { return m_controller.get(); }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] const SingleEntityScreenContext& screenContext() const
    {
        return *m_screenContext;
    }

    QCoro::Task<void> addMembers();
    QCoro::Task<void> removeMember(QString contactId);
    QCoro::Task<void> removeSelected();
    QCoro::Task<void> deleteList();

Q_SIGNALS:
    void modeChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildHeader(const ContactList& list);
    [[nodiscard]] QWidget* buildRows();

    std::unique_ptr<ContactListDetailController> m_controller;
    Environment m_env;
    std::unique_ptr<TextController> m_searchText;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    QPointer<QWidget> m_content;
    std::unique_ptr<SingleEntityScreenContext> m_screenContext;
};
