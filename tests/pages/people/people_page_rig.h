#pragma once

#include "people_page_fixtures.h"

#include "pages/contacts/contact_detail_page.h"
#include "pages/contacts/contact_form_page.h"
#include "pages/contacts/contact_list_detail_page.h"
#include "pages/contacts/contacts_page.h"
#include "pages/contacts/new_contact_list_page.h"
#include "pages/pipeline/pipeline_page.h"

#include <memory>
#include <stdexcept>

#include <qcorotimer.h>

// The people pages over controllers whose inputs answer the fixtures in memory.
namespace PeopleRig {

using namespace PeopleFixtures;

inline QCoro::Task<PaginatedResponse<Contact>> contactsPage(PaginationParams,
                                                            std::optional<QString>)
{
    co_return pageOf(contacts(), 1, 3);
}

inline QCoro::Task<PaginatedResponse<Contact>> noContacts(PaginationParams, std::optional<QString>)
{
    co_return pageOf(QList<Contact>());
}

inline QCoro::Task<PaginatedResponse<ContactList>> listsPage(PaginationParams,
                                                             std::optional<QString>)
{
    co_return pageOf(lists());
}

inline QCoro::Task<PaginatedResponse<ContactList>> noLists(PaginationParams, std::optional<QString>)
{
    co_return pageOf(QList<ContactList>());
}

// Reads that are still on their way for the length of a test.
inline QCoro::Task<PaginatedResponse<Contact>> slowContacts(PaginationParams,
                                                            std::optional<QString>)
{
    co_await QCoro::sleepFor(std::chrono::seconds(10));
    co_return pageOf(QList<Contact>());
}
inline QCoro::Task<PaginatedResponse<ContactList>> slowLists(PaginationParams,
                                                             std::optional<QString>)
{
    co_await QCoro::sleepFor(std::chrono::seconds(10));
    co_return pageOf(QList<ContactList>());
}
inline QCoro::Task<Contact> slowContact(QString)
{
    co_await QCoro::sleepFor(std::chrono::seconds(10));
    co_return fullContact();
}

inline std::unique_ptr<ContactsPage> slowContactsScreen()
{
    ContactsController::Inputs inputs;
    inputs.combinedContacts = slowContacts;
    inputs.publicContacts = slowContacts;
    inputs.myContacts = slowContacts;
    inputs.combinedLists = slowLists;
    inputs.publicLists = slowLists;
    inputs.myLists = slowLists;
    ContactsPage::Environment environment;
    environment.controller = std::make_unique<ContactsController>(std::move(inputs));
    environment.push = [](const QString&) {};
    return std::make_unique<ContactsPage>(std::move(environment));
}

inline std::unique_ptr<ContactDetailPage> slowDetailScreen()
{
    ContactDetailController::Inputs inputs;
    inputs.contactId = u"c1"_qs;
    inputs.getContact = slowContact;
    ContactDetailPage::Environment environment;
    environment.controller = std::make_unique<ContactDetailController>(std::move(inputs));
    return std::make_unique<ContactDetailPage>(std::move(environment));
}

inline std::unique_ptr<ContactsPage> contactsScreen(bool empty = false)
{
    ContactsController::Inputs inputs;
    inputs.combinedContacts = empty ? noContacts : contactsPage;
    inputs.publicContacts = contactsPage;
    inputs.myContacts = contactsPage;
    inputs.combinedLists = empty ? noLists : listsPage;
    inputs.publicLists = listsPage;
    inputs.myLists = listsPage;
    ContactsPage::Environment environment;
    environment.controller = std::make_unique<ContactsController>(std::move(inputs));
    environment.push = [](const QString&) {};
    return std::make_unique<ContactsPage>(std::move(environment));
}

inline QCoro::Task<Contact> storedContact(QString)
{
    co_return fullContact();
}

inline QCoro::Task<Contact> createdContact(ContactService::NewContact)
{
    co_return fullContact();
}

inline QCoro::Task<Contact> updatedContact(QString, ContactService::ContactUpdate)
{
    co_return fullContact();
}

// The form over counters of the saves it sends.
struct FormRig {
    std::shared_ptr<int> saves = std::make_shared<int>(0);
    std::shared_ptr<QStringList> wentTo = std::make_shared<QStringList>();

    std::unique_ptr<ContactFormPage> make(const QString& contactId)
    {
        ContactEditorController::Inputs inputs;
        inputs.contactId = contactId;
        inputs.getContact = storedContact;
        auto saves = this->saves;
        inputs.createContact = [saves](ContactService::NewContact values) {
            ++*saves;
            return createdContact(std::move(values));
        };
        inputs.updateContact = [saves](QString id, ContactService::ContactUpdate update) {
            ++*saves;
            return updatedContact(std::move(id), std::move(update));
        };
        ContactFormPage::Environment environment;
        environment.controller = std::make_unique<ContactEditorController>(std::move(inputs));
        auto wentTo = this->wentTo;
        environment.go = [wentTo](const QString& location) { wentTo->append(location); };
        if (contactId.isEmpty()) {
            return std::make_unique<NewContactPage>(std::move(environment));
        }
        return std::make_unique<EditContactPage>(std::move(environment));
    }
};

inline std::unique_ptr<ContactDetailPage> detailScreen(bool mayManage = true)
{
    ContactDetailController::Inputs inputs;
    inputs.contactId = u"c1"_qs;
    inputs.getContact = storedContact;
    inputs.mayManageContacts = mayManage;
    inputs.mayManageLists = mayManage;
    ContactDetailPage::Environment environment;
    environment.controller = std::make_unique<ContactDetailController>(std::move(inputs));
    return std::make_unique<ContactDetailPage>(std::move(environment));
}

inline QCoro::Task<ContactList> storedList(QString)
{
    co_return list();
}

inline QCoro::Task<PaginatedResponse<ContactListMember>> membersPage(QString, PaginationParams,
                                                                     std::optional<QString>)
{
    co_return pageOf(members(), 1, 4);
}

inline std::unique_ptr<ContactListDetailPage> listScreen(bool mayManage = true)
{
    ContactListDetailController::Inputs inputs;
    inputs.listId = u"l1"_qs;
    inputs.getList = storedList;
    inputs.getMembers = membersPage;
    inputs.mayManage = mayManage;
    ContactListDetailPage::Environment environment;
    environment.controller = std::make_unique<ContactListDetailController>(std::move(inputs));
    environment.picker = [] {
        return std::make_unique<ContactPickerController>(
            ContactPickerController::Inputs{contactsPage});
    };
    environment.push = [](const QString&) {};
    return std::make_unique<ContactListDetailPage>(std::move(environment));
}

inline std::unique_ptr<NewContactListPage> newListScreen()
{
    NewContactListPage::Environment environment;
    environment.controller =
        std::make_unique<NewContactListController>(NewContactListController::Inputs{
            [](ContactListType, QString, std::optional<QString>, std::optional<QStringList>) {
                return storedList({});
            }});
    environment.go = [](const QString&) {};
    return std::make_unique<NewContactListPage>(std::move(environment));
}

inline QCoro::Task<PipelineData> salesPipeline()
{
    co_return PipelineData{
        .hasSalesSubject = true, .salesSubjectName = u"Deals"_qs, .prospects = prospects()};
}

inline QCoro::Task<PipelineData> noPipeline()
{
    co_return PipelineData{};
}

inline QCoro::Task<PipelineData> failingPipeline()
{
    throw std::runtime_error("The pipeline could not be read");
    co_return PipelineData{};
}

// A pipeline read that is still on its way for the length of a test.
inline QCoro::Task<PipelineData> slowPipeline()
{
    co_await QCoro::sleepFor(std::chrono::seconds(10));
    co_return PipelineData{};
}

inline std::unique_ptr<PipelinePage> pipelineScreen(QCoro::Task<PipelineData> (*load)())
{
    PipelinePage::Environment environment;
    environment.controller = std::make_unique<PipelineController>(PipelineController::Inputs{load});
    return std::make_unique<PipelinePage>(std::move(environment));
}

} // namespace PeopleRig
