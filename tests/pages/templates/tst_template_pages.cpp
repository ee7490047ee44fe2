#include "support/await_task.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "services/tst_dio_client_support.h"
#include "pages/templates/template_test_pages.h"

#include "pages/templates/template_form_pages.h"
#include "pages/templates/template_form_parts.h"
#include "pages/templates/template_list_pages.h"
#include "pages/templates/whatsapp_template_form_page.h"
#include "state/templates/template_form_controller.h"
#include "state/templates/template_list_controller.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/page_search_field.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/shell/setup_list_page.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "widgets/templates/template_list_row.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(TemplateChannel)

namespace {

using TemplatePagesReply = FakeService::Reply;
using TemplatePagesJson = nlohmann::ordered_json;

const QString kTemplatePagesPath = u"/messaging/templates"_s;

TemplatePagesJson templatePagesList(const TemplatePagesJson& items)
{
    return TemplatePagesJson{{"status", "success"}, {"data", {{"items", items}}}};
}

TemplateListPage* templatePagesList(TemplateChannel channel, bool confirm,
                                    QStringList* opened = nullptr)
{
    TemplateListPage::Environment environment;
    environment.confirm = [confirm](QWidget*, QString, QString) -> QCoro::Task<bool> {
        co_return confirm;
    };
    environment.openForm = [opened](std::optional<MessageTemplate> t) -> QCoro::Task<void> {
        if (opened) {
            opened->append(t ? t->id() : u"new"_s);
        }
        co_return;
    };
    return templateTestListPage(channel, std::move(environment));
}

QList<TemplateListRow*> templatePagesRows(const QWidget* page)
{
    QList<TemplateListRow*> rows;
    for (TemplateListRow* row : page->findChildren<TemplateListRow*>()) {
        if (row->isVisibleTo(page)) {
            rows.append(row);
        }
    }
    return rows;
}

// The shown widget of that name, if any.
QWidget* templatePagesShown(const QWidget* root, const QString& name)
{
    for (QWidget* widget : root->findChildren<QWidget*>(name)) {
        if (widget->isVisibleTo(root)) {
            return widget;
        }
    }
    return nullptr;
}

QStringList templatePagesTexts(const QWidget* root, const QString& name)
{
    QStringList out;
    for (const StyledTextLabel* label : root->findChildren<StyledTextLabel*>(name)) {
        if (label->isVisibleTo(root)) {
            out.append(label->text());
        }
    }
    return out;
}

std::unique_ptr<TemplateFormController> templatePagesForm(TemplateChannel channel,
                                                          std::optional<MessageTemplate> editing)
{
    return std::make_unique<TemplateFormController>(
        TemplateFormController::Inputs{.channel = channel, .editing = std::move(editing)});
}

} // namespace

// The template lists and forms as the user meets them, against the fake service.
class TestTemplatePages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A row's name and subtitle keep to one line each, cut with an ellipsis, so the rows of a
    // narrow window keep one height.
    void rowTextsKeepToOneLine()
    {
        const QString longName = QString(u"festival_reminder_"_s).repeated(8);
        const QString longSubtitle = QString(u"English \u00b7 Marketing \u00b7 "_s).repeated(8);
        TemplateListRow row(
            {.messageTemplate = MessageTemplate::fromJson(
                 {{"id", "w1"}, {"templateName", longName.toStdString()}, {"status", "APPROVED"}}),
             .subtitle = longSubtitle});
        row.resize(420, row.sizeHint().height());
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        for (const char* name : {"templateName", "templateSubtitle"}) {
            auto* label = row.findChild<StyledTextLabel*>(QString::fromLatin1(name));
            QVERIFY2(label, name);
            const QStringList drawn = label->shownLines(label->width());
            QCOMPARE(drawn.size(), qsizetype(1));
            QVERIFY2(drawn.first().endsWith(u'\u2026'), qPrintable(drawn.first()));
        }
    }

    // The row's menu opens under its button and hands the choice to the row; a choice made
    // once the row is gone (the page built it anew) reaches nothing.
    void rowMenuOpensUnderItsButton_data()
    {
        QTest::addColumn<bool>("rowGone");
        QTest::addColumn<QStringList>("reached");
        QTest::newRow("row standing") << false << QStringList{u"delete"_s};
        QTest::newRow("row gone") << true << QStringList{};
    }
    void rowMenuOpensUnderItsButton()
    {
        QFETCH(bool, rowGone);
        QFETCH(QStringList, reached);
        auto chosen = std::make_shared<QStringList>();
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        auto* row = new TemplateListRow(
            {.messageTemplate = MessageTemplate::fromJson(
                 {{"id", "w1"}, {"templateName", "order"}, {"status", "APPROVED"}}),
             .subtitle = u"English"_s,
             .editable = true,
             .onEdit = [chosen] { chosen->append(u"edit"_s); },
             .onDelete = [chosen] { chosen->append(u"delete"_s); }});
        column->addWidget(row);
        column->addStretch(1);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(600, 400)));
        QVERIFY(host);
        TopBarIconButton* button = row->menuButton();
        QTRY_VERIFY(button->isVisible() && !button->size().isEmpty());
        QTest::mouseClick(button, Qt::LeftButton);
        OverlayHost::Entry* entry = host->topEntry(OverlayHost::Layer::popup);
        QVERIFY(entry);
        const QPointer<ElegantPopupMenu> menu = qobject_cast<ElegantPopupMenu*>(entry->content());
        QVERIFY(menu);
        const QRect card = menu->geometry().marginsRemoved(menu->shadowMargins());
        const QRect under(button->mapTo(host.get(), QPoint(0, 0)), button->size());
        QVERIFY2(card.top() >= under.bottom(),
                 qPrintable(u"%1 over %2"_s.arg(card.top()).arg(under.bottom())));
        QCOMPARE(card.right(), under.right());
        if (rowGone) {
            // The menu closes on the next turn: a choice in this one finds the row gone.
            delete row;
            QVERIFY(menu);
        }
        QTest::mouseClick(menu->rowWidget(1), Qt::LeftButton);
        QTRY_VERIFY(!host->topEntry(OverlayHost::Layer::popup));
        QCOMPARE(*chosen, reached);
    }

    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
        TemplateListController::forgetLastAutoSync();
    }
    void cleanup() { m_fixture.tearDown(); }

    void rowsShowTheirChipAndMenu_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("editable");
        QTest::newRow("failed") << u"FAILED"_s << u"Unavailable"_s << u"Edit"_s << false;
        QTest::newRow("pending") << u"PENDING_APPROVAL"_s << u"Waiting for WhatsApp review"_s
                                 << u"Edit (review in progress)"_s << false;
        QTest::newRow("rejected") << u"REJECTED"_s << u"Not approved"_s << u"Edit"_s << true;
    }
    void rowsShowTheirChipAndMenu()
    {
        QFETCH(QString, status);
        QFETCH(QString, chip);
        QFETCH(QString, edit);
        QFETCH(bool, editable);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", kTemplatePagesPath,
                TemplatePagesReply::json(templatePagesList(
                    TemplatePagesJson::array({{{"id", "w1"},
                                               {"templateName", "<b>order</b>"},
                                               {"status", status.toStdString()},
                                               {"rejectionReason", "Too <i>promotional</i>"},
                                               {"language", "en"},
                                               {"category", "UTILITY"}}}))));
        fake.on("POST", kTemplatePagesPath + u"/sync"_s, TemplatePagesReply::json({}));
        QStringList opened;
        auto* page = templatePagesList(TemplateChannel::whatsApp, false, &opened);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(templatePagesRows(page).size(), 1, 5000);
        TemplateListRow* row = templatePagesRows(page).first();
        QCOMPARE(row->chip()->label(), chip);
        // Names and reasons stay plain text.
        QCOMPARE(templatePagesTexts(row, u"templateName"_s), QStringList{u"<b>order</b>"_s});
        QCOMPARE(templatePagesTexts(row, u"templateSubtitle"_s),
                 QStringList{u"English \u00b7 Utility"_s});
        if (status == u"REJECTED"_s) {
            QCOMPARE(row->chip()->tooltipLayers(), QStringList{u"Too <i>promotional</i>"_s});
            QVERIFY(row->chip()->toolTip().contains(u"&lt;i&gt;"_s));
        } else {
            QVERIFY(row->chip()->tooltipLayers().isEmpty());
        }
        const QList<ElegantPopupItem> entries = row->menuEntries();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).label, edit);
        QCOMPARE(entries.at(0).enabled, editable);
        QCOMPARE(entries.at(1).label, u"Remove"_s);
        QVERIFY(entries.at(1).destructive && entries.at(1).enabled);
        row->choose(u"edit"_s);
        QCOMPARE(opened, editable ? QStringList{u"w1"_s} : QStringList{});
    }

    // The bar above the rows at the window sizes the app opens in, beside the shell's rail and
    // menu column: every control reads its whole label, the search field its whole hint.
    void controlsShowTheirWholeLabels_data()
    {
        QTest::addColumn<TemplateChannel>("channel");
        QTest::addColumn<QSize>("window");
        const QList<QPair<const char*, TemplateChannel>> channels{
            {"whatsapp", TemplateChannel::whatsApp},
            {"email", TemplateChannel::email},
            {"sms", TemplateChannel::sms},
            {"voice", TemplateChannel::voice}};
        for (const auto& [name, channel] : channels) {
            for (const QSize window : {QSize(1440, 900), QSize(1280, 800), QSize(1024, 768)}) {
                QTest::addRow("%s at %dx%d", name, window.width(), window.height())
                    << channel << window;
            }
        }
    }
    void controlsShowTheirWholeLabels()
    {
        QFETCH(TemplateChannel, channel);
        QFETCH(QSize, window);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", kTemplatePagesPath,
                TemplatePagesReply::json(templatePagesList(
                    TemplatePagesJson::array({{{"id", "t1"},
                                               {"templateName", "order_update"},
                                               {"status", "APPROVED"},
                                               {"language", "en"},
                                               {"category", "UTILITY"},
                                               {"content", {{"subject", "Your order"}}}}}))));
        fake.on("POST", kTemplatePagesPath + u"/sync"_s, TemplatePagesReply::json({}));
        // The shell's rail and menu column stand left of the page.
        auto* root = new QWidget;
        auto* row = new QHBoxLayout(root);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* chrome = new QWidget;
        chrome->setFixedWidth(72 + 280);
        row->addWidget(chrome);
        auto* page = templatePagesList(channel, false);
        row->addWidget(page, 1);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(root, window));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(templatePagesRows(page).size(), 1, 5000);
        // The WhatsApp list checks the statuses as it opens; the bar is built again after it.
        const auto shownBar = [page, channel]() -> ElegantListControls* {
            auto* bar =
                page->listPage() ? page->listPage()->findChild<ElegantListControls*>() : nullptr;
            if (!bar || !bar->isVisible() ||
                (channel == TemplateChannel::whatsApp &&
                 !templatePagesShown(bar, u"templateCheckStatus"_s))) {
                return nullptr;
            }
            return bar;
        };
        // What is cut, once the bar has been laid out; empty when every label reads whole.
        const auto cut = [&shownBar]() -> QString {
            ElegantListControls* bar = shownBar();
            if (!bar) {
                return u"no bar"_s;
            }
            QList<QWidget*> controls;
            for (ElegantDropdownButton* pill : bar->filterPills()) {
                controls.append(pill);
            }
            controls.append(bar->sortPill());
            for (QWidget* action : bar->controlsArea()->findChildren<QWidget*>()) {
                if (action->objectName().startsWith(u"template"_s) && action->isVisible()) {
                    controls.append(action);
                }
            }
            QStringList out;
            for (QWidget* control : std::as_const(controls)) {
                if (control->width() < control->sizeHint().width()) {
                    out.append(u"%1 is %2 wide for a label of %3"_s.arg(control->accessibleName())
                                   .arg(control->width())
                                   .arg(control->sizeHint().width()));
                }
            }
            const QLineEdit* edit = bar->searchField()->editor();
            const int hint = QFontMetrics(edit->font()).horizontalAdvance(edit->placeholderText());
            if (edit->contentsRect().width() < hint + 8) {
                out.append(u"the search field holds %1 of a %2-wide hint"_s
                               .arg(edit->contentsRect().width())
                               .arg(hint));
            }
            if (!bar->controlsArea()->findChild<QWidget*>(u"templateNew"_s)) {
                out.append(u"no New template"_s);
            }
            return out.join(u"; "_s);
        };
        QTRY_COMPARE(cut(), QString());
    }

    void smsDraftChipAndFilterWithNoMatch()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", kTemplatePagesPath,
                TemplatePagesReply::json(templatePagesList(TemplatePagesJson::array(
                    {{{"id", "s1"}, {"templateName", "otp"}, {"status", "DRAFT"}}}))));
        QStringList opened;
        auto* page = templatePagesList(TemplateChannel::sms, false, &opened);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(templatePagesRows(page).size(), 1, 5000);
        TemplateListRow* row = templatePagesRows(page).first();
        QCOMPARE(row->chip()->label(), u"Waiting for approval ID"_s);
        QCOMPARE(
            row->chip()->tooltipLayers(),
            QStringList{u"SMS in India needs a DLT-approved template ID before it can be sent."_s});
        // A draft can be edited to add its carrier id.
        row->choose(u"edit"_s);
        QCOMPARE(opened, QStringList{u"s1"_s});
        page->controller().setStatusFilter(u"APPROVED"_s);
        QTRY_VERIFY(templatePagesRows(page).isEmpty());
        QTRY_COMPARE(templatePagesTexts(page, u"templateNoMatch"_s),
                     QStringList{u"Nothing matches your search."_s});
        QVERIFY(page->listPage()->showsControls());
    }

    void searchKeepsTheBarAndFiltersTheRows()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", kTemplatePagesPath,
                TemplatePagesReply::json(templatePagesList(
                    TemplatePagesJson::array({{{"id", "e1"},
                                               {"templateName", "welcome"},
                                               {"content", {{"subject", "Hi there"}}}},
                                              {{"id", "e2"},
                                               {"templateName", "invoice"},
                                               {"content", {{"subject", "Your bill"}}}}}))));
        auto* page = templatePagesList(TemplateChannel::email, false);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(templatePagesRows(page).size(), 2, 5000);
        const QPointer<SetupListPage> before = page->listPage();
        page->searchController()->setText(u" BILL"_s);
        QTRY_COMPARE(templatePagesRows(page).size(), 1);
        QCOMPARE(templatePagesRows(page).first()->messageTemplate().id(), u"e2"_s);
        QCOMPARE(page->listPage(), before.data());
    }

    void aConfirmedRemovalDropsTheRowWithoutAReload_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("confirmed") << true << 200 << 1 << QStringList{u"Template removed."_s};
        QTest::newRow("cancelled") << false << 200 << 2 << QStringList{};
        QTest::newRow("failed")
            << true << 500 << 2
            << QStringList{u"I had trouble removing that template. Please try again."_s};
    }
    void aConfirmedRemovalDropsTheRowWithoutAReload()
    {
        QFETCH(bool, confirm);
        QFETCH(int, status);
        QFETCH(int, rows);
        QFETCH(QStringList, toasts);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", kTemplatePagesPath,
                TemplatePagesReply::json(templatePagesList(
                    TemplatePagesJson::array({{{"id", "v1"}, {"templateName", "reminder"}},
                                              {{"id", "v2"}, {"templateName", "survey"}}}))));
        fake.on("DELETE", kTemplatePagesPath + u"/v1"_s,
                TemplatePagesReply::json({{"status", "success"}}, status));
        auto* page = templatePagesList(TemplateChannel::voice, confirm);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(templatePagesRows(page).size(), 2, 5000);
        TemplateListRow* row = nullptr;
        for (TemplateListRow* candidate : templatePagesRows(page)) {
            if (candidate->messageTemplate().id() == u"v1"_s) {
                row = candidate;
            }
        }
        QVERIFY(row);
        row->choose(u"delete"_s);
        if (confirm) {
            QTRY_COMPARE(fake.count("DELETE", kTemplatePagesPath + u"/v1"_s), 1);
        }
        QTRY_COMPARE(shownToastTitles(), toasts);
        QTRY_COMPARE(templatePagesRows(page).size(), rows);
        QCOMPARE(fake.count("GET", kTemplatePagesPath), 1);
        QCOMPARE(fake.count("DELETE", kTemplatePagesPath + u"/v1"_s), confirm ? 1 : 0);
    }

    void checkStatusSyncsAndRemovingTheLastTemplateEmptiesThePage()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", kTemplatePagesPath,
                TemplatePagesReply::json(templatePagesList(
                    TemplatePagesJson::array({{{"id", "w1"}, {"templateName", "hello"}}}))));
        fake.on("POST", kTemplatePagesPath + u"/sync"_s,
                TemplatePagesReply::json({{"data", {{"imported", 2}, {"updated", 1}}}}));
        fake.on("DELETE", kTemplatePagesPath + u"/w1"_s,
                TemplatePagesReply::json({{"success", true}}));
        auto* page = templatePagesList(TemplateChannel::whatsApp, true);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        // Opening syncs once and reloads after it.
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("GET", kTemplatePagesPath), 2, 5000);
        QCOMPARE(fake.count("POST", kTemplatePagesPath + u"/sync"_s), 1);
        QTRY_COMPARE_WITH_TIMEOUT(fake.repliesUnderWay(), 0, 5000);
        QTRY_COMPARE(templatePagesRows(page).size(), 1);
        // The bar of the last build: earlier ones are on their way out.
        QWidget* check = nullptr;
        QTRY_VERIFY((check = templatePagesShown(page, u"templateCheckStatus"_s)) != nullptr);
        // Space on the focused action, as a keyboard user presses it.
        QTest::keyClick(check, Qt::Key_Space);
        QTRY_COMPARE(fake.count("POST", kTemplatePagesPath + u"/sync"_s), 2);
        QTRY_COMPARE(shownToastTitles(), QStringList{u"2 new, 1 updated from WhatsApp"_s});
        QTRY_COMPARE(fake.count("GET", kTemplatePagesPath), 3);
        QCOMPARE(fake.count("POST", kTemplatePagesPath + u"/sync"_s), 2);
        QTRY_COMPARE_WITH_TIMEOUT(fake.repliesUnderWay(), 0, 5000);
        QTRY_VERIFY(templatePagesShown(page, u"templateCheckStatus"_s));
        QTRY_COMPARE(templatePagesRows(page).size(), 1);
        templatePagesRows(page).first()->choose(u"delete"_s);
        QTRY_VERIFY(templatePagesShown(page, u"templateEmpty"_s));
        QVERIFY(!page->listPage()->showsControls());
        QCOMPARE(fake.count("GET", kTemplatePagesPath), 3);
    }

    void whatsAppNameKeepsOnlyItsCharacters()
    {
        auto* page = new WhatsAppTemplateFormPage(
            {templatePagesForm(TemplateChannel::whatsApp, std::nullopt)});
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        QWidget* editor = page->nameField()->editor();
        editor->setFocus();
        QTest::keyClicks(editor, u"A -b"_s);
        QCOMPARE(page->nameField()->text(), u"b"_s);
        QCOMPARE(page->draft().name, u"b"_s);
    }

    void examplesFollowTheBody()
    {
        auto* page = new WhatsAppTemplateFormPage(
            {templatePagesForm(TemplateChannel::whatsApp, std::nullopt)});
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        auto* body = qobject_cast<QPlainTextEdit*>(page->bodyField()->editor());
        QVERIFY(body);
        body->setFocus();
        QTest::keyClicks(body, u"Hi {{2}}"_s);
        QCOMPARE(page->draft().examples.keys(), QList<qint64>{2});
        QTest::keyClicks(page->exampleField(2)->editor(), u"Asha"_s);
        QTextCursor cursor = body->textCursor();
        cursor.setPosition(3);
        body->setTextCursor(cursor);
        page->insertBlank();
        QCOMPARE(page->bodyField()->text(), u"Hi {{3}}{{2}}"_s);
        QCOMPARE(body->textCursor().position(), 8);
        QCOMPARE(page->draft().examples.keys(), (QList<qint64>{2, 3}));
        // The surviving blank keeps its example; the new one starts empty.
        QCOMPARE(page->exampleField(2)->text(), u"Asha"_s);
        QCOMPARE(page->exampleField(3)->text(), QString());
        QVERIFY(page->exampleField(2)->labelText() == u"Blank {{2}} example"_s);
    }

    void approvedEditLocksNameLanguageAndCategory_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("categoryLocked");
        QTest::newRow("approved") << u"APPROVED"_s << true;
        QTest::newRow("paused") << u"PAUSED"_s << false;
    }
    void approvedEditLocksNameLanguageAndCategory()
    {
        QFETCH(QString, status);
        QFETCH(bool, categoryLocked);
        const MessageTemplate stored = MessageTemplate::fromJson(
            {{"id", "w1"},
             {"templateName", "order_update"},
             {"status", status.toStdString()},
             {"language", "en_GB"},
             {"category", "AUTHENTICATION"},
             {"content",
              {{"components",
                TemplatePagesJson::array({{{"type", "BODY"}, {"text", "Hi {{1}}"}},
                                          {{"type", "FOOTER"}, {"text", "Bye"}}})}}}});
        auto* page =
            new WhatsAppTemplateFormPage({templatePagesForm(TemplateChannel::whatsApp, stored)});
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        QVERIFY(!page->nameField()->isEnabled());
        QVERIFY(page->languageField()->isLocked());
        QCOMPARE(page->languageField()->shownText(), u"English (UK)"_s);
        QCOMPARE(page->categoryField()->isLocked(), categoryLocked);
        // A category outside the menu shows as stored.
        QCOMPARE(page->categoryField()->shownText(), u"AUTHENTICATION"_s);
        QCOMPARE(page->findChildren<StyledTextLabel*>(u"templateEditBanner"_s).size(),
                 categoryLocked ? 1 : 0);
        // Stored examples are not loaded: every blank asks again.
        QCOMPARE(page->exampleFields().size(), 1);
        QCOMPARE(page->exampleField(1)->text(), QString());
        QVERIFY(page->draft().footerOn);
    }

    void fieldErrorsShowAndNothingIsSent()
    {
        FakeService& fake = m_fixture.fake();
        auto* page =
            new EmailTemplateFormPage({templatePagesForm(TemplateChannel::email, std::nullopt)});
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        const qsizetype before = fake.requests().size();
        page->submit();
        QCOMPARE(page->nameField()->shownError(), u"Please enter a name"_s);
        QCOMPARE(page->subjectField()->shownError(), u"Please enter a subject"_s);
        QCOMPARE(page->bodyField()->shownError(), u"Please enter some body text"_s);
        QCOMPARE(page->languageField()->shownText(), u"English"_s);
        QCOMPARE(fake.requests().size(), before);
    }

    // "Please add body text" shows on submit without moving the button (the field keeps the
    // error's line), and goes with the first character typed into the body.
    void aBodyErrorGoesWhenTheBodyIsTyped()
    {
        auto* page = new WhatsAppTemplateFormPage(
            {templatePagesForm(TemplateChannel::whatsApp, std::nullopt)});
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        const int bodyHeight = page->bodyField()->height();
        page->submit();
        QCOMPARE(page->bodyField()->shownError(), u"Please add body text"_s);
        QCoreApplication::processEvents();
        QCOMPARE(page->bodyField()->height(), bodyHeight);
        QWidget* body = page->bodyField()->editor();
        body->setFocus();
        QTest::keyClicks(body, u"H"_s);
        QCOMPARE(page->bodyField()->shownError(), QString());
        QCOMPARE(page->nameField()->shownError(), u"Please enter a name"_s);
        QTest::keyClicks(page->nameField()->editor(), u"o"_s);
        QCOMPARE(page->nameField()->shownError(), QString());
    }

    void aSavedFormClosesAndAFailedOneStays()
    {
        FakeService& fake = m_fixture.fake();
        fake.on(
            "POST", kTemplatePagesPath,
            QList<TemplatePagesReply>{TemplatePagesReply::json({{"message", "Name taken"}}, 400),
                                      TemplatePagesReply::json({{"status", "success"}})});
        auto* page =
            new SmsTemplateFormPage({templatePagesForm(TemplateChannel::sms, std::nullopt)});
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        page->nameField()->setText(u"otp"_s);
        page->textField()->setText(u"Code {{1}}"_s);
        QSignalSpy saved(&page->controller(), &TemplateFormController::saved);
        page->submit();
        QTRY_COMPARE(shownToastTitles(), QStringList{u"Name taken"_s});
        QCOMPARE(page->textField()->text(), u"Code {{1}}"_s);
        QCOMPARE(saved.count(), 0);
        page->submit();
        QTRY_COMPARE(saved.count(), 1);
        QCOMPARE(shownToastTitles().last(), u"Template saved."_s);
        QCOMPARE(
            fake.requestsTo("POST", kTemplatePagesPath).last().body,
            QByteArray(R"({"channel":"SMS","vendor":"tyro","templateName":"otp",)"
                       R"("language":"en","content":{"text":"Code {{1}}"},"variables":["1"]})"));
    }

    void voiceKeepsOneQuestionRow()
    {
        auto* page =
            new VoiceTemplateFormPage({templatePagesForm(TemplateChannel::voice, std::nullopt)});
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        QCOMPARE(page->questionFields().size(), 1);
        QCOMPARE(page->removableQuestionCount(), 0);
        page->addQuestion();
        QCOMPARE(page->questionFields().size(), 2);
        QCOMPARE(page->removableQuestionCount(), 2);
        QCOMPARE(page->questionFields().at(1)->labelText(), u"Question 2"_s);
        page->removeQuestion(0);
        QCOMPARE(page->questionFields().size(), 1);
        QCOMPARE(page->removableQuestionCount(), 0);
        page->removeQuestion(0);
        QCOMPARE(page->questionFields().size(), 1);
    }

    // The status chips and the odd rows' tint copy their shapes from kept pictures; after a change
    // of theme or zoom they must paint as they do with nothing kept. Draft chips take their fill
    // from the theme.
    void rowPicturesFollowALookChange_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("zoom");
        QTest::newRow("to dark") << true << 1.0;
        QTest::newRow("to 150 %") << false << 1.5;
        QTest::newRow("to dark at 150 %") << true << 1.5;
    }
    void rowPicturesFollowALookChange()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        auto* root = new Gallery::Backdrop;
        Gallery::applyLook(root, false, 1.0);
        auto* layout = new QVBoxLayout(root);
        for (const char* status : {"DRAFT", "APPROVED", "REJECTED"}) {
            TemplateListRow::Params params{
                MessageTemplate::fromJson({{"id", status},
                                           {"templateName", std::string("order_") + status},
                                           {"status", status},
                                           {"language", "en"}}),
                true, u"English"_s};
            layout->addWidget(new TemplateListRow(std::move(params)));
        }
        layout->addStretch();
        std::unique_ptr<OverlayHost> host(openOverlayWindow(root, QSize(700, 300)));
        QVERIFY(host);
        const auto shot = [root] {
            QImage image(root->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            root->render(&image);
            return image;
        };
        const QImage before = shot();
        Gallery::applyLook(root, dark, zoom);
        finishAnimations(host.get());
        const QImage kept = shot();
        QVERIFY(kept != before);
        QPixmapCache::clear();
        QCOMPARE(kept, shot());
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestTemplatePages);
#include "tst_template_pages.moc"
