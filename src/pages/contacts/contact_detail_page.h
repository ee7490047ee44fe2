#pragma once

#include "state/people/contact_detail_controller.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>

class PageStates;
class ScreenFrame;
class SingleEntityScreenContext;

// The page at "/contacts/:id": who the person is, every way to reach them, addresses, web and
// social profiles, special days with their countdown, tags and the lists they belong to. Edits
// through the edit page (read again when it answers true), adds to lists, removes from one and
// deletes. Publishes the contact as "contacts.detail" while one is held.
class ContactDetailPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kSourceId = "contacts.detail";

    struct Environment {
        std::unique_ptr<ContactDetailController> controller;
        // Opens the edit page of the contact; true when it saved.
        std::function<QCoro::Task<bool>(QWidget* context, QString contactId)> openEdit;
        ScreenContextRegistrar::Lookup screenContext;
        QString path;
    };

    explicit ContactDetailPage(Environment environment, QWidget* parent = nullptr);
    ~ContactDetailPage() override;

    [[nodiscard]] ContactDetailController* controller() const { return m_controller.get(); }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] const SingleEntityScreenContext& screenContext() const
    {
        return *m_screenContext;
    }

    QCoro::Task<void> openEdit();
    QCoro::Task<void> openAddToList();
    QCoro::Task<void> removeFromList(QString listId, QString listName);
    QCoro::Task<void> confirmDelete();

Q_SIGNALS:
    void actionsChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Delete takes no press for a double-click interval from now.
    void holdDelete();
    [[nodiscard]] QWidget* buildDetails(const Contact& contact);
    [[nodiscard]] QWidget* buildHeader(const Contact& contact);
    [[nodiscard]] QWidget* buildInfoCard(const Contact& contact);
    [[nodiscard]] QWidget* buildAddresses(const Contact& contact);
    [[nodiscard]] QWidget* buildWebAndSocial(const Contact& contact);
    [[nodiscard]] QWidget* buildSpecialDays(const Contact& contact);
    [[nodiscard]] QWidget* buildLists(const Contact& contact);

    std::unique_ptr<ContactDetailController> m_controller;
    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    std::unique_ptr<SingleEntityScreenContext> m_screenContext;
    // Before this time (Clock milliseconds) a press on Delete does nothing.
    qint64 m_deleteHeldUntil = 0;
};
