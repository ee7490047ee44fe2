#include "support/await_task.h"
#include "support/test_registry.h"

#include "controller_close_check.h"
#include "services/tst_dio_client_support.h"

#include "repositories/contact_list_repository.h"
#include "services/net/dio_client.h"
#include "services/rest/knowledge/scope_service.h"
#include "services/rest/office/pipeline_service.h"
#include "state/domain_services/contact_list_service.h"
#include "state/domain_services/contact_service.h"
#include "state/people/contact_detail_controller.h"
#include "state/people/contact_editor_controller.h"
#include "state/people/contact_list_detail_controller.h"
#include "state/people/contact_picker_controller.h"
#include "state/people/contacts_controller.h"
#include "state/people/new_contact_list_controller.h"
#include "state/people/pipeline_controller.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

Reply pageOf(const Json& items, int page = 1, int totalPages = 1)
{
    return Reply::json(Json{{"status", "success"},
                            {"data",
                             {{"items", items},
                              {"pagination",
                               {{"page", page},
                                {"limit", 25},
                                {"total", int(items.size())},
                                {"totalPages", totalPages},
                                {"hasNext", page < totalPages}}}}}});
}

Json contactsJson(std::initializer_list<const char*> names)
{
    Json items = Json::array();
    for (const char* name : names) {
        items.push_back(Json{{"id", std::string("c-") + name}, {"name", name}, {"type", "PUBLIC"}});
    }
    return items;
}

Json membersJson(std::initializer_list<const char*> contactIds)
{
    Json items = Json::array();
    int n = 0;
    for (const char* id : contactIds) {
        items.push_back(Json{{"id", "m" + std::to_string(++n)},
                             {"contactListId", "l1"},
                             {"contactId", id},
                             {"contact", {{"id", id}, {"name", id}}}});
    }
    return items;
}

Reply listReply()
{
    return Reply::json(Json{
        {"status", "success"},
        {"data", {{"id", "l1"}, {"name", "Ward heads"}, {"type", "PRIVATE"}, {"memberCount", 3}}}});
}

Reply contactReply(const Json& fields)
{
    Json data{{"id", "c1"}, {"name", "Leena Rao"}, {"description", "Designer"}, {"type", "PUBLIC"}};
    for (const auto& [key, value] : fields.items()) {
        data[key] = value;
    }
    return Reply::json(Json{{"status", "success"}, {"data", data}});
}

QString searchOf(const FakeService::RecordedRequest& request)
{
    return request.query.toString(QUrl::FullyDecoded);
}

// The list service of one test, over the shared client that test set up.
struct ListServices {
    ContactListRepository repository{DioClient::instance()};
    ContactListService service{repository};
};

std::unique_ptr<ListServices>& listServices()
{
    static std::unique_ptr<ListServices> services;
    return services;
}

ContactListService& listService()
{
    return listServices()->service;
}

std::unique_ptr<ContactsController> contactsController(bool mayManage = true)
{
    ContactsController::Inputs inputs;
    inputs.combinedContacts = [](PaginationParams r, std::optional<QString> s) {
        return ContactService().getCombinedContacts(r, std::move(s));
    };
    inputs.publicContacts = [](PaginationParams r, std::optional<QString> s) {
        return ContactService().getPublicContacts(r, std::move(s));
    };
    inputs.myContacts = [](PaginationParams r, std::optional<QString> s) {
        return ContactService().getMyContacts(r, std::move(s));
    };
    inputs.combinedLists = [](PaginationParams r, std::optional<QString> s) {
        return listService().getCombinedContactLists(r, std::move(s));
    };
    inputs.publicLists = [](PaginationParams r, std::optional<QString> s) {
        return listService().getPublicContactLists(r, std::move(s));
    };
    inputs.myLists = [](PaginationParams r, std::optional<QString> s) {
        return listService().getMyContactLists(r, std::move(s));
    };
    inputs.mayManageContacts = mayManage;
    inputs.mayManageLists = mayManage;
    return std::make_unique<ContactsController>(std::move(inputs));
}

std::unique_ptr<ContactEditorController> editor(const QString& id, bool mayManage = true)
{
    ContactEditorController::Inputs inputs;
    inputs.contactId = id;
    inputs.getContact = [](QString contactId) { return ContactService().getContact(contactId); };
    inputs.createContact = [](ContactService::NewContact values) {
        return ContactService().createContact(std::move(values));
    };
    inputs.updateContact = [](QString contactId, ContactService::ContactUpdate update) {
        return ContactService().updateContact(std::move(contactId), std::move(update));
    };
    inputs.mayManage = mayManage;
    return std::make_unique<ContactEditorController>(std::move(inputs));
}

std::unique_ptr<ContactListDetailController> listDetail()
{
    ContactListDetailController::Inputs inputs;
    inputs.listId = u"l1"_s;
    inputs.getList = [](QString id) { return listService().getContactList(id); };
    inputs.getMembers = [](QString id, PaginationParams r, std::optional<QString> s) {
        return listService().getContactListMembers(id, r, std::move(s));
    };
    inputs.removeMember = [](QString id, QString c) {
        return listService().removeContactFromList(id, c);
    };
    inputs.removeMembers = [](QString id, QStringList c) {
        return listService().removeContactsFromListBulk(id, c);
    };
    inputs.addMembers = [](QString id, QStringList c) {
        return listService().addContactsToListBulk(id, c);
    };
    inputs.deleteList = [](QString id) { return listService().deleteContactList(id); };
    return std::make_unique<ContactListDetailController>(std::move(inputs));
}

SpecialDay day(SpecialDayType type, QDate date, std::optional<QString> label = std::nullopt)
{
    return SpecialDay(
        SpecialDay::Fields{.type = type,
                           .customLabel = std::move(label),
                           .date = Timestamp::fromQDateTime(QDateTime(date, QTime(9, 30)))});
}

} // namespace

class TestPeopleControllers final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        listServices() = std::make_unique<ListServices>();
        FakeService& fake = m_fixture.fake();
        for (const char* path : {"/contacts/combined", "/contacts/public", "/contacts/mine"}) {
            fake.on("GET", QString::fromLatin1(path), pageOf(contactsJson({"Ann"})));
        }
        for (const char* path :
             {"/contact-lists/combined", "/contact-lists/public", "/contact-lists/mine"}) {
            fake.on("GET", QString::fromLatin1(path), pageOf(Json::array()));
        }
    }
    void cleanup()
    {
        listServices().reset();
        m_fixture.tearDown();
    }

    // The search is applied trimmed after the pause, to both tabs at page 1, only when it
    // differs from the applied one; the clear button with no applied query sends nothing.
    void search_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("clearAfter");
        QTest::addColumn<QString>("query");
        QTest::newRow("blanks send nothing") << QStringList{u"   "_s} << false << QString();
        QTest::newRow("typed and erased within the pause")
            << QStringList{u"a"_s, u"ab"_s, u"a"_s, QString()} << false << QString();
        QTest::newRow("one search")
            << QStringList{u" x "_s} << false << u"page=1&limit=25&search=x"_s;
        QTest::newRow("clear with nothing applied") << QStringList{} << true << QString();
    }
    void search()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, clearAfter);
        QFETCH(QString, query);
        auto controller = contactsController();
        controller->start();
        FakeService& fake = m_fixture.fake();
        QTRY_COMPARE(fake.count("GET", u"/contact-lists/combined"_s), 1);
        QTRY_VERIFY(!controller->isLoading(ContactsController::Tab::people));
        fake.clearRequests();
        for (const QString& text : typed) {
            controller->setSearchText(text);
        }
        if (clearAfter) {
            controller->clearSearch();
        }
        QTest::qWait(ContactsController::kSearchDelayMs + 150);
        if (query.isEmpty()) {
            QCOMPARE(fake.requests().size(), 0);
            return;
        }
        QTRY_COMPARE(fake.count("GET", u"/contacts/combined"_s), 1);
        QTRY_COMPARE(fake.count("GET", u"/contact-lists/combined"_s), 1);
        QCOMPARE(searchOf(fake.requestsTo("GET", u"/contacts/combined"_s).first()), query);
        QCOMPARE(searchOf(fake.requestsTo("GET", u"/contact-lists/combined"_s).first()), query);
        QCOMPARE(controller->appliedQuery(), u"x"_s);
    }

    // Each tab reads the collection of its own filter.
    void filters_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("path");
        using F = ContactsController::Filter;
        QTest::newRow("people public") << 0 << int(F::publicOnly) << u"/contacts/public"_s;
        QTest::newRow("people private") << 0 << int(F::privateOnly) << u"/contacts/mine"_s;
        QTest::newRow("lists private") << 1 << int(F::privateOnly) << u"/contact-lists/mine"_s;
        QTest::newRow("lists public") << 1 << int(F::publicOnly) << u"/contact-lists/public"_s;
    }
    void filters()
    {
        QFETCH(int, tab);
        QFETCH(int, filter);
        QFETCH(QString, path);
        auto controller = contactsController();
        FakeService& fake = m_fixture.fake();
        const auto which = ContactsController::Tab(tab);
        const auto other =
            tab == 0 ? ContactsController::Tab::lists : ContactsController::Tab::people;
        controller->setFilter(which, ContactsController::Filter(filter));
        QTRY_COMPARE(fake.count("GET", path), 1);
        QCOMPARE(searchOf(fake.requestsTo("GET", path).first()), u"page=1&limit=25"_s);
        QCOMPARE(int(controller->filter(which)), filter);
        QCOMPARE(controller->filter(other), ContactsController::Filter::none);
    }

    // Of two overlapping loads of one tab, the older reply arriving last is not shown.
    void newestLoadWins()
    {
        FakeService& fake = m_fixture.fake();
        fake.on(
            "GET", u"/contacts/combined"_s,
            QList<Reply>{pageOf(contactsJson({"Old"})).withDelay(std::chrono::milliseconds(400)),
                         pageOf(contactsJson({"New"}))});
        auto controller = contactsController();
        auto first = controller->loadPage(ContactsController::Tab::people, 1);
        QTRY_COMPARE(fake.count("GET", u"/contacts/combined"_s), 1);
        auto second = controller->loadPage(ContactsController::Tab::people, 2);
        TestAwait::awaitTask(std::move(second));
        TestAwait::awaitTask(std::move(first));
        QTest::qWait(500);
        QCOMPARE(controller->people().rows.size(), 1);
        QCOMPARE(controller->people().rows.first().name(), u"New"_s);
        QCOMPARE(controller->people().page, 2);
    }

    // A failed load keeps the rows of the last good one.
    void failedLoadKeepsRows()
    {
        FakeService& fake = m_fixture.fake();
        auto controller = contactsController();
        TestAwait::awaitTask(controller->loadPage(ContactsController::Tab::people, 1));
        fake.on("GET", u"/contacts/combined"_s, Reply::empty(500));
        TestAwait::awaitTask(controller->loadPage(ContactsController::Tab::people, 2));
        QCOMPARE(controller->people().rows.size(), 1);
        QCOMPARE(controller->people().page, 1);
        QVERIFY(!controller->isLoading(ContactsController::Tab::people));
    }

    // The POST of a new contact: keys in order, empty texts left out, tags split, special days
    // with their labels and dates.
    void newContactBody()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("POST", u"/contacts"_s, contactReply({}));
        auto controller = editor({});
        QSignalSpy saved(controller.get(), &ContactEditorController::saved);
        ContactFormValues values;
        values.name = u" Leena "_s;
        values.description = u"Designer"_s;
        values.phone = u"+91 555"_s;
        values.tags = u"a, ,b,,"_s;
        values.specialDays = {day(SpecialDayType::Other, QDate(2025, 3, 5), u""_s),
                              day(SpecialDayType::Birthday, QDate(1990, 12, 1))};
        TestAwait::awaitTask(controller->save(values));
        QCOMPARE(saved.count(), 1);
        const Json body = fake.requestsTo("POST", u"/contacts"_s).first().json();
        QCOMPARE(body.dump(), Json({{"type", "PUBLIC"},
                                    {"name", "Leena"},
                                    {"description", "Designer"},
                                    {"phone", "+91 555"},
                                    {"tags", {"a", "b"}},
                                    {"specialDays",
                                     {{{"label", "Other"}, {"date", "2025-03-05"}},
                                      {{"label", "Birthday"}, {"date", "1990-12-01"}}}}})
                                  .dump());
        // Once saved, a second save sends nothing.
        TestAwait::awaitTask(controller->save(values));
        QCOMPARE(fake.count("POST", u"/contacts"_s), 1);
    }

    // New form: any typed character or a special day is unsaved; the switch alone is not.
    void newContactUnsaved()
    {
        auto controller = editor({});
        ContactFormValues values;
        values.isPrivate = true;
        QVERIFY(!controller->hasUnsavedChanges(values));
        values.title = u" "_s;
        QVERIFY(controller->hasUnsavedChanges(values));
        values.title.clear();
        values.specialDays = {day(SpecialDayType::Birthday, QDate(1990, 1, 1))};
        QVERIFY(controller->hasUnsavedChanges(values));
    }

    // The edit's PUT always carries tags and special days, never metadata or WhatsApp, and an
    // emptied e-mail as null; untouched there are no changes, a replaced day is one.
    void editContact()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/contacts/c1"_s,
                contactReply({{"email", "leena@rao.in"},
                              {"whatsapp", "555"},
                              {"tags", {"vip"}},
                              {"metadata", {{"websites", Json::array()}}},
                              {"specialDays", {{{"label", "Birthday"}, {"date", "1990-06-01"}}}}}));
        fake.on("PUT", u"/contacts/c1"_s, contactReply({}));
        auto controller = editor(u"c1"_s);
        QCOMPARE(controller->phase(), ContactEditorController::Phase::loading);
        TestAwait::awaitTask(controller->load());
        QCOMPARE(controller->phase(), ContactEditorController::Phase::editing);
        ContactFormValues values = ContactFormValues::of(*controller->contact());
        QVERIFY(!controller->hasUnsavedChanges(values));
        values.specialDays = {day(SpecialDayType::WorkAnniversary, QDate(2020, 6, 1))};
        QVERIFY(controller->hasUnsavedChanges(values));
        values.specialDays.clear();
        values.tags.clear();
        values.email.clear();
        TestAwait::awaitTask(controller->save(values));
        const Json body = fake.requestsTo("PUT", u"/contacts/c1"_s).first().json();
        QCOMPARE(body.dump(), Json({{"type", "PUBLIC"},
                                    {"name", "Leena Rao"},
                                    {"description", "Designer"},
                                    {"email", nullptr},
                                    {"phone", nullptr},
                                    {"organization", nullptr},
                                    {"title", nullptr},
                                    {"tags", Json::array()},
                                    {"specialDays", Json::array()}})
                                  .dump());
    }

    // Without the management permission no write is sent.
    void refusedWithoutPermission()
    {
        FakeService& fake = m_fixture.fake();
        auto controller = editor({}, false);
        QSignalSpy failed(controller.get(), &ContactEditorController::saveFailed);
        ContactFormValues values;
        values.name = u"A"_s;
        values.description = u"B"_s;
        TestAwait::awaitTask(controller->save(values));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(fake.count("POST", u"/contacts"_s), 0);
        QVERIFY(!contactsController(false)->mayManageContacts());
    }

    // A 500 on the second of three lists keeps the first and stops.
    void addToListsStopsAtFirstFailure()
    {
        FakeService& fake = m_fixture.fake();
        fake.on(
            "POST", u"/contact-lists/l1/members"_s,
            Reply::json({{"status", "success"},
                         {"data", {{"id", "m"}, {"contactListId", "l1"}, {"contactId", "c1"}}}}));
        fake.on("POST", u"/contact-lists/l2/members"_s, Reply::empty(500));
        fake.on("POST", u"/contact-lists/l3/members"_s, Reply::json({{"status", "success"}}));
        ContactDetailController::Inputs inputs;
        inputs.contactId = u"c1"_s;
        inputs.addToList = [](QString list, QString contact) -> QCoro::Task<void> {
            auto adding = listService().addContactToList(list, contact);
            co_await std::move(adding);
        };
        ContactDetailController controller(std::move(inputs));
        const auto result =
            TestAwait::awaitTask(controller.addToLists({u"l1"_s, u"l2"_s, u"l3"_s}));
        QVERIFY(result && !result->ok);
        QCOMPARE(fake.count("POST", u"/contact-lists/l1/members"_s), 1);
        QCOMPARE(fake.count("POST", u"/contact-lists/l2/members"_s), 1);
        QCOMPARE(fake.count("POST", u"/contact-lists/l3/members"_s), 0);
    }

    // Removing the only member of page 3 reads page 2 again, with the record.
    void removeLastOnPage()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/contact-lists/l1"_s, listReply());
        fake.on("GET", u"/contact-lists/l1/members"_s, pageOf(membersJson({"c9"}), 3, 3));
        fake.on("DELETE", u"/contact-lists/l1/members/c9"_s, Reply::json({{"status", "success"}}));
        auto controller = listDetail();
        TestAwait::awaitTask(controller->load());
        TestAwait::awaitTask(controller->loadMembers(3));
        QCOMPARE(controller->page(), 3);
        fake.clearRequests();
        const auto result = TestAwait::awaitTask(controller->removeMember(u"c9"_s));
        QVERIFY(result && result->ok);
        const auto members = fake.requestsTo("GET", u"/contact-lists/l1/members"_s);
        QCOMPARE(members.size(), 1);
        QCOMPARE(searchOf(members.first()), u"page=2&limit=25"_s);
        QCOMPARE(fake.count("GET", u"/contact-lists/l1"_s), 1);
    }

    // A bulk removal answered 404 goes one by one and stops at the second's failure, keeping
    // the selection.
    void bulkRemovalFallsBack()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/contact-lists/l1"_s, listReply());
        fake.on("GET", u"/contact-lists/l1/members"_s,
                pageOf(membersJson({"c1", "c2", "c1", "c3"})));
        fake.on("POST", u"/contact-lists/l1/members/bulk/remove"_s, Reply::empty(404));
        fake.on("DELETE", u"/contact-lists/l1/members/c1"_s, Reply::json({{"status", "success"}}));
        fake.on("DELETE", u"/contact-lists/l1/members/c2"_s, Reply::empty(500));
        auto controller = listDetail();
        TestAwait::awaitTask(controller->load());
        QCOMPARE(controller->rows().size(), 3);
        controller->selectAllOnPage();
        QCOMPARE(controller->selection(), (QStringList{"c1", "c2", "c3"}));
        const auto result = TestAwait::awaitTask(controller->removeSelected());
        QVERIFY(result && !result->ok);
        QCOMPARE(fake.count("DELETE", u"/contact-lists/l1/members/c3"_s), 0);
        QVERIFY(controller->isSelecting());
        QCOMPARE(controller->selection().size(), 3);
        QVERIFY(!controller->isRemoving());
    }

    // Deselecting the last row ends selection mode.
    void selection()
    {
        auto controller = listDetail();
        controller->startSelection(u"c1"_s);
        controller->toggleSelection(u"c2"_s);
        QCOMPARE(controller->selection(), (QStringList{"c1", "c2"}));
        controller->toggleSelection(u"c1"_s);
        controller->toggleSelection(u"c2"_s);
        QVERIFY(!controller->isSelecting());
    }

    // The sheet asks for page 2 once from 80 % of the scroll, and keeps ticking order across a
    // search.
    void pickerPages()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/contacts/combined"_s,
                QList<Reply>{
                    pageOf(contactsJson({"A", "B"}), 1, 3),
                    pageOf(contactsJson({"C"}), 2, 3).withDelay(std::chrono::milliseconds(200))});
        ContactPickerController picker(
            ContactPickerController::Inputs{[](PaginationParams r, std::optional<QString> s) {
                return ContactService().getCombinedContacts(r, std::move(s));
            }});
        TestAwait::awaitTask(picker.loadFirstPage());
        picker.onScrolled(70, 100);
        QCOMPARE(fake.count("GET", u"/contacts/combined"_s), 1);
        picker.onScrolled(80, 100);
        picker.onScrolled(95, 100);
        QTRY_COMPARE(fake.count("GET", u"/contacts/combined"_s), 2);
        QTRY_COMPARE(picker.contacts().size(), 3);
        QCOMPARE(searchOf(fake.requestsTo("GET", u"/contacts/combined"_s).last()),
                 u"page=2&limit=25"_s);
        picker.toggle(u"c-B"_s);
        picker.toggle(u"c-A"_s);
        picker.toggle(u"c-B"_s);
        picker.toggle(u"c-B"_s);
        QCOMPARE(picker.selection(), (QStringList{"c-A", "c-B"}));
    }

    // One save at a time; blank tags send no "tags".
    void newListSavesOnce()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("POST", u"/contact-lists"_s,
                Reply::json({{"status", "success"}, {"data", {{"id", "l9"}, {"name", "N"}}}})
                    .withDelay(std::chrono::milliseconds(200)));
        NewContactListController controller(NewContactListController::Inputs{
            [](ContactListType type, QString name, std::optional<QString> description,
               std::optional<QStringList> tags) {
                return listService().createContactList(type, name, description, tags);
            }});
        QSignalSpy saved(&controller, &NewContactListController::saved);
        auto first = controller.save(ContactListType::Private, u" Ward "_s, u"  "_s, u" , "_s);
        QVERIFY(controller.isSaving());
        TestAwait::awaitTask(controller.save(ContactListType::Private, u"Ward"_s, {}, {}));
        TestAwait::awaitTask(std::move(first));
        QCOMPARE(saved.count(), 1);
        QCOMPARE(fake.count("POST", u"/contact-lists"_s), 1);
        QCOMPARE(fake.requestsTo("POST", u"/contact-lists"_s).first().json().dump(),
                 Json({{"type", "PRIVATE"}, {"name", "Ward"}}).dump());
    }

    // A subject of the sector "Sales" gives the prospects; "ops" gives the empty phase.
    void pipeline_data()
    {
        QTest::addColumn<QString>("sector");
        QTest::addColumn<int>("phase");
        QTest::newRow("Sales") << u"Sales"_s << int(PipelineController::Phase::content);
        QTest::newRow("ops") << u"ops"_s << int(PipelineController::Phase::empty);
    }
    void pipeline()
    {
        QFETCH(QString, sector);
        QFETCH(int, phase);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/user/operates-subjects"_s,
                Reply::json({{"data",
                              {{{"id", "s1"},
                                {"name", "Deals"},
                                {"metadata", {{"sector", sector.toStdString()}}}}}}}));
        fake.on("GET", u"/dashboard/widget-observations"_s,
                Reply::json({{"rows", {{{"name", "Acme"}}}}}));
        PipelineController controller(PipelineController::Inputs{[]() -> QCoro::Task<PipelineData> {
            ScopeService scope(DioClient::instance());
            PipelineService service(scope);
            auto loading = service.loadPipeline();
            co_return co_await std::move(loading);
        }});
        QCOMPARE(controller.phase(), PipelineController::Phase::loading);
        TestAwait::awaitTask(controller.load());
        QCOMPARE(int(controller.phase()), phase);
    }

    // A page closed mid-request sends its cancel and changes nothing after.
    void closedMidRequest()
    {
        ControllerCloseCheck::closesMidRequest<ContactsController>(
            m_fixture.fake(), "GET", u"/contacts/combined"_s, contactsController(),
            [](ContactsController& c) {
                AsyncErrors::detach(c.loadPage(ContactsController::Tab::people, 1));
            });
    }
    void listClosedMidRequest()
    {
        m_fixture.fake().on("GET", u"/contact-lists/l1"_s, listReply());
        ControllerCloseCheck::closesMidRequest<ContactListDetailController>(
            m_fixture.fake(), "GET", u"/contact-lists/l1/members"_s, listDetail(),
            [](ContactListDetailController& c) { AsyncErrors::detach(c.load()); });
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestPeopleControllers);
#include "tst_people_controllers.moc"
