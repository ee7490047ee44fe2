#include "app/router/builders/people_builders.h"

#include "app/router/page_results.h"
#include "pages/contacts/contact_detail_page.h"
#include "pages/contacts/contact_form_page.h"
#include "pages/contacts/contact_list_detail_page.h"
#include "pages/contacts/contacts_page.h"
#include "pages/contacts/new_contact_list_page.h"
#include "pages/pipeline/pipeline_page.h"
#include "repositories/contact_list_repository.h"
#include "services/net/dio_client.h"
#include "services/rest/knowledge/scope_service.h"
#include "services/rest/office/pipeline_service.h"
#include "state/domain_services/contact_list_service.h"
#include "state/domain_services/contact_service.h"
#include "state/navigation_sink.h"
#include "state/permission_utils.h"
#include "state/root_state_holders.h"
#include "state/router_state.h"

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

bool mayManage(const RouterState& state, const QString& permission)
{
    return !PermissionUtils::isTeamMember(state.context) ||
           PermissionUtils::hasPermission(state.context, permission);
}

bool mayManageContacts(const RouterState& state)
{
    return mayManage(state, u"contacts_management"_s);
}

bool mayManageLists(const RouterState& state)
{
    return mayManage(state, u"contact_lists_management"_s);
}

QString pathParameter(const RouterState& state, const QString& name)
{
    return state.pathParameters.value(name);
}

// The page's own list service over its repository on the shared client, held by
// the page's controller (through its inputs) and by every call still running.
struct ListServices {
    ContactListRepository repository{DioClient::instance()};
    ContactListService service{repository};
};

std::shared_ptr<ListServices> listServices()
{
    return std::make_shared<ListServices>();
}

QCoro::Task<void> addContactToList(std::shared_ptr<ListServices> lists, QString listId,
                                   QString contactId)
{
    auto adding = lists->service.addContactToList(std::move(listId), std::move(contactId));
    co_await std::move(adding);
}

// The pipeline over a scope service of its own, both held by the load while it
// runs.
QCoro::Task<PipelineData> loadPipeline()
{
    ScopeService scope(DioClient::instance());
    PipelineService service(scope);
    auto loading = service.loadPipeline();
    co_return co_await std::move(loading);
}

ScreenContextRegistrar::Lookup screenContextOf(const RouterState& state)
{
    RootStateHolders* holders = state.holders;
    return [holders]() -> ActiveScreenContext* {
        return holders ? &holders->activeScreenContext() : nullptr;
    };
}

void pushLocation(const QString& location)
{
    NavigationSink::instance().push(location);
}

void goLocation(const QString& location)
{
    NavigationSink::instance().go(location);
}

ContactPickerController::Inputs pickerInputs()
{
    ContactPickerController::Inputs inputs;
    inputs.combinedContacts = [](PaginationParams request, std::optional<QString> search) {
        return ContactService().getCombinedContacts(request, std::move(search));
    };
    return inputs;
}

QWidget* buildContactForm(const RouterState& state, const QString& contactId)
{
    ContactEditorController::Inputs inputs;
    inputs.contactId = contactId;
    inputs.getContact = [](QString id) { return ContactService().getContact(std::move(id)); };
    inputs.createContact = [](ContactService::NewContact values) {
        return ContactService().createContact(std::move(values));
    };
    inputs.updateContact = [](QString id, ContactService::ContactUpdate update) {
        return ContactService().updateContact(std::move(id), std::move(update));
    };
    inputs.mayManage = mayManageContacts(state);
    ContactFormPage::Environment environment;
    environment.controller = std::make_unique<ContactEditorController>(std::move(inputs));
    environment.go = goLocation;
    if (contactId.isEmpty()) {
        return new NewContactPage(std::move(environment));
    }
    return new EditContactPage(std::move(environment));
}

} // namespace

QWidget* buildContactsPage(const RouterState& state)
{
    auto lists = listServices();
    ContactsController::Inputs inputs;
    inputs.combinedContacts = [](PaginationParams request, std::optional<QString> search) {
        return ContactService().getCombinedContacts(request, std::move(search));
    };
    inputs.publicContacts = [](PaginationParams request, std::optional<QString> search) {
        return ContactService().getPublicContacts(request, std::move(search));
    };
    inputs.myContacts = [](PaginationParams request, std::optional<QString> search) {
        return ContactService().getMyContacts(request, std::move(search));
    };
    inputs.combinedLists = [lists](PaginationParams request, std::optional<QString> search) {
        return lists->service.getCombinedContactLists(request, std::move(search));
    };
    inputs.publicLists = [lists](PaginationParams request, std::optional<QString> search) {
        return lists->service.getPublicContactLists(request, std::move(search));
    };
    inputs.myLists = [lists](PaginationParams request, std::optional<QString> search) {
        return lists->service.getMyContactLists(request, std::move(search));
    };
    inputs.mayManageContacts = mayManageContacts(state);
    inputs.mayManageLists = mayManageLists(state);
    ContactsPage::Environment environment;
    environment.controller = std::make_unique<ContactsController>(std::move(inputs));
    environment.push = pushLocation;
    return new ContactsPage(std::move(environment));
}

QWidget* buildNewContactPage(const RouterState& state)
{
    return buildContactForm(state, {});
}

QWidget* buildEditContactPage(const RouterState& state)
{
    return buildContactForm(state, pathParameter(state, u"id"_s));
}

QWidget* buildContactDetailPage(const RouterState& state)
{
    auto lists = listServices();
    ContactDetailController::Inputs inputs;
    inputs.contactId = pathParameter(state, u"id"_s);
    inputs.getContact = [](QString id) { return ContactService().getContact(std::move(id)); };
    inputs.deleteContact = [](QString id) { return ContactService().deleteContact(std::move(id)); };
    inputs.combinedLists = [lists](PaginationParams request) {
        return lists->service.getCombinedContactLists(request);
    };
    inputs.addToList = [lists](QString listId, QString contactId) {
        return addContactToList(lists, std::move(listId), std::move(contactId));
    };
    inputs.removeFromList = [lists](QString listId, QString contactId) {
        return lists->service.removeContactFromList(std::move(listId), std::move(contactId));
    };
    inputs.mayManageContacts = mayManageContacts(state);
    inputs.mayManageLists = mayManageLists(state);
    ContactDetailPage::Environment environment;
    environment.controller = std::make_unique<ContactDetailController>(std::move(inputs));
    environment.openEdit = [](QWidget* context, QString id) -> QCoro::Task<bool> {
        auto opening = pushLocationForResult(context, u"/contacts/"_s + id + u"/edit"_s);
        const std::optional<QVariant> value = co_await std::move(opening);
        co_return value && value->toBool();
    };
    environment.screenContext = screenContextOf(state);
    environment.path = ScreenContextRegistrar::pathOf(state.location);
    return new ContactDetailPage(std::move(environment));
}

QWidget* buildContactListDetailPage(const RouterState& state)
{
    auto lists = listServices();
    ContactListDetailController::Inputs inputs;
    inputs.listId = pathParameter(state, u"id"_s);
    inputs.getList = [lists](QString id) { return lists->service.getContactList(std::move(id)); };
    inputs.getMembers = [lists](QString id, PaginationParams request,
                                std::optional<QString> search) {
        return lists->service.getContactListMembers(std::move(id), request, std::move(search));
    };
    inputs.removeMember = [lists](QString listId, QString contactId) {
        return lists->service.removeContactFromList(std::move(listId), std::move(contactId));
    };
    inputs.removeMembers = [lists](QString listId, QStringList contactIds) {
        return lists->service.removeContactsFromListBulk(std::move(listId), std::move(contactIds));
    };
    inputs.addMembers = [lists](QString listId, QStringList contactIds) {
        return lists->service.addContactsToListBulk(std::move(listId), std::move(contactIds));
    };
    inputs.deleteList = [lists](QString id) {
        return lists->service.deleteContactList(std::move(id));
    };
    inputs.mayManage = mayManageLists(state);
    ContactListDetailPage::Environment environment;
    environment.controller = std::make_unique<ContactListDetailController>(std::move(inputs));
    environment.picker = [] { return std::make_unique<ContactPickerController>(pickerInputs()); };
    environment.push = pushLocation;
    environment.screenContext = screenContextOf(state);
    environment.path = ScreenContextRegistrar::pathOf(state.location);
    return new ContactListDetailPage(std::move(environment));
}

QWidget* buildNewContactListPage(const RouterState& state)
{
    auto lists = listServices();
    NewContactListController::Inputs inputs;
    inputs.createList = [lists](ContactListType type, QString name,
                                std::optional<QString> description,
                                std::optional<QStringList> tags) {
        return lists->service.createContactList(type, std::move(name), std::move(description),
                                                std::move(tags));
    };
    inputs.mayManage = mayManageLists(state);
    NewContactListPage::Environment environment;
    environment.controller = std::make_unique<NewContactListController>(std::move(inputs));
    environment.go = goLocation;
    return new NewContactListPage(std::move(environment));
}

QWidget* buildPipelinePage(const RouterState&)
{
    PipelineController::Inputs inputs;
    inputs.loadPipeline = loadPipeline;
    PipelinePage::Environment environment;
    environment.controller = std::make_unique<PipelineController>(std::move(inputs));
    return new PipelinePage(std::move(environment));
}
