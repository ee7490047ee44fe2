#include "support/gallery_support.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "people_page_rig.h"

#include "pages/contacts/add_members_sheet.h"
#include "pages/contacts/special_day_sheet.h"
#include "theme/ui/page_states.h"

#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

class TestGalleryPeople final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void screens_data() { Gallery::addLookRows(); }
    void screens()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        const TestClock clock;
        const QString tag = u"_"_s + Gallery::tag(dark, zoom);
        const auto shoot = [&](QWidget* page, const QString& name, QSize size) {
            Gallery::applyLook(page, dark, zoom);
            QTest::qWait(50);
            QVERIFY(!Gallery::save(page, name + tag, size).isEmpty());
        };

        auto contacts = PeopleRig::contactsScreen();
        QTRY_VERIFY(!contacts->controller()->isLoading(ContactsController::Tab::people));
        shoot(contacts.get(), u"people_contacts"_s, QSize(1200, 820));
        contacts->setCurrentTab(ContactsController::Tab::lists);
        shoot(contacts.get(), u"people_lists"_s, QSize(1200, 820));
        auto empty = PeopleRig::contactsScreen(true);
        QTRY_VERIFY(!empty->controller()->isLoading(ContactsController::Tab::people));
        shoot(empty.get(), u"people_contacts_empty"_s, QSize(1000, 700));

        PeopleRig::FormRig forms;
        auto created = forms.make({});
        shoot(created.get(), u"people_contact_new"_s, QSize(900, 1250));
        auto edited = forms.make(u"c1"_s);
        QTRY_COMPARE(edited->states()->phase(), PageStates::Phase::content);
        shoot(edited.get(), u"people_contact_edit"_s, QSize(900, 1400));

        auto detail = PeopleRig::detailScreen();
        QTRY_COMPARE(detail->states()->phase(), PageStates::Phase::content);
        shoot(detail.get(), u"people_contact_detail"_s, QSize(1000, 2000));

        auto list = PeopleRig::listScreen();
        QTRY_COMPARE(list->states()->phase(), PageStates::Phase::content);
        shoot(list.get(), u"people_list_detail"_s, QSize(1150, 820));
        list->controller()->selectAllOnPage();
        shoot(list.get(), u"people_list_selecting"_s, QSize(1150, 820));

        Gallery::Backdrop sheetBackdrop;
        auto* sheetColumn = new QVBoxLayout(&sheetBackdrop);
        auto* members =
            new AddMembersSheet(std::make_unique<ContactPickerController>(
                                    ContactPickerController::Inputs{PeopleRig::contactsPage}),
                                nullptr);
        sheetColumn->addWidget(members);
        QTRY_VERIFY(!members->controller()->isLoadingFirst());
        members->toggleRow(0);
        members->toggleRow(2);
        shoot(&sheetBackdrop, u"people_add_members_sheet"_s, QSize(620, 640));

        Gallery::Backdrop dayBackdrop;
        auto* dayColumn = new QVBoxLayout(&dayBackdrop);
        dayColumn->setContentsMargins(24, 24, 24, 24);
        auto* day = new SpecialDaySheet({});
        day->setType(SpecialDayType::Other);
        dayColumn->addWidget(day);
        dayColumn->addStretch(1);
        shoot(&dayBackdrop, u"people_special_day_sheet"_s, QSize(560, 460));

        auto newList = PeopleRig::newListScreen();
        shoot(newList.get(), u"people_new_list"_s, QSize(900, 760));

        auto pipeline = PeopleRig::pipelineScreen(PeopleRig::salesPipeline);
        QTRY_COMPARE(pipeline->states()->phase(), PageStates::Phase::content);
        shoot(pipeline.get(), u"people_pipeline"_s, QSize(1100, 900));
        auto noPipeline = PeopleRig::pipelineScreen(PeopleRig::noPipeline);
        QTRY_COMPARE(noPipeline->states()->phase(), PageStates::Phase::empty);
        shoot(noPipeline.get(), u"people_pipeline_empty"_s, QSize(1000, 700));
        auto loadingPipeline = PeopleRig::pipelineScreen(PeopleRig::slowPipeline);
        QCOMPARE(loadingPipeline->states()->phase(), PageStates::Phase::loading);
        shoot(loadingPipeline.get(), u"people_pipeline_loading"_s, QSize(1000, 700));
        auto failing = PeopleRig::pipelineScreen(PeopleRig::failingPipeline);
        QTRY_COMPARE(failing->states()->phase(), PageStates::Phase::error);
        shoot(failing.get(), u"people_pipeline_error"_s, QSize(1000, 700));
    }
};

KELD_TEST(TestGalleryPeople);
#include "tst_gallery_people.moc"
