#include "pages/contacts/contact_list_detail_page.h"

#include "pages/contacts/add_members_sheet.h"
#include "pages/contacts/people_page_parts.h"
#include "state/people/people_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/people_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/kit/screen_layout.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_search_field.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/wrap_layout.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "widgets/mixins/single_entity_screen_context.h"
#include "widgets/pagination_footer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kMembersTrailing = 56;

QWidget* membersSelectionMark(bool selected)
{
    auto* mark = new LineIconView(
        selected ? AppIcons::circleCheck : AppIcons::circle, 24, [selected](const QWidget* w) {
            return selected ? AppTheme::accentAdapted(w, QColor(PeopleColours::kIndigo))
                            : AppTheme::txtSecondary(w);
        });
    mark->setFixedSize(28, 28);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    return mark;
}

} // namespace

ContactListDetailPage::ContactListDetailPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
    , m_searchText(std::make_unique<TextController>())
{
    setObjectName(u"ContactListDetailPage"_s);
    setFocusPolicy(Qt::StrongFocus);
    Q_ASSERT(m_controller);
    const QPointer<ContactListDetailPage> self(this);
    ContactListDetailController* controller = m_controller.get();
    connect(m_searchText.get(), &TextController::textChanged, controller,
            &ContactListDetailController::setSearchText);

    // The bar's controls follow the selection mode: its count and spinner beside the icon buttons
    // in one row.
    const auto selectingIdle = [this] {
        return m_controller->isSelecting() && !m_controller->isRemoving();
    };
    const auto browsing = [this] { return !m_controller->isSelecting(); };
    const auto managing = [this] {
        return !m_controller->isSelecting() && m_controller->mayManage();
    };
    const auto idle = [this] { return !m_controller->isLoading(); };
    const QList<ScreenAction> buttons{
        {.icon = AppIcons::squareCheckBig,
         .accessibleName = u"Select all"_s,
         .onPressed = [this] { m_controller->selectAllOnPage(); },
         .visible = selectingIdle},
        {.icon = AppIcons::close,
         .accessibleName = u"Clear selection"_s,
         .onPressed = [this] { m_controller->clearSelection(); },
         .visible = selectingIdle},
        {.icon = AppIcons::trash2,
         .accessibleName = u"Remove selected"_s,
         .onPressed = [this] { AsyncErrors::detach(removeSelected()); },
         .visible = selectingIdle},
        {.icon = AppIcons::plus,
         .accessibleName = u"Add members"_s,
         .onPressed = [this] { AsyncErrors::detach(addMembers()); },
         .enabled = idle,
         .visible = managing},
        {.icon = AppIcons::refreshCw,
         .accessibleName = u"Reload"_s,
         .onPressed = [this] { AsyncErrors::detach(m_controller->load()); },
         .enabled = idle,
         .visible = browsing},
        {.icon = AppIcons::trash2,
         .accessibleName = u"Delete list"_s,
         .onPressed = [this] { AsyncErrors::detach(deleteList()); },
         .enabled = idle,
         .visible = managing},
    };
    // The shell's bar keeps the factory and may build from it once the page is gone.
    const PageChrome::ActionFactory bar = [self, buttons](QWidget* parent) -> QWidget* {
        if (!self) {
            return nullptr;
        }
        ContactListDetailPage* page = self;
        auto* box = new QWidget(parent);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* count = new StyledTextLabel(QString(), TextStyles::labelStrong);
        count->setObjectName(u"selectionCount"_s);
        auto* spinner = new IndeterminateSpinner(20, 2, box);
        row->addWidget(count);
        row->addWidget(spinner);
        // Built in the order they stand in, so the focus chain follows the bar.
        QList<TopBarIconButton*> built;
        for (const ScreenAction& action : buttons) {
            built.append(ScreenFrame::actionButton(action, page, box));
            row->addWidget(built.last());
        }
        const auto follow = [page, count, spinner, built, buttons] {
            ContactListDetailController* c = page->m_controller.get();
            const bool selecting = c->isSelecting();
            count->setText(QString::number(c->selection().size()) + u" selected"_s);
            count->setVisible(selecting);
            spinner->setVisible(selecting && c->isRemoving());
            for (qsizetype i = 0; i < built.size(); ++i) {
                ScreenFrame::applyActionState(built.at(i), buttons.at(i));
            }
        };
        follow();
        connect(page, &ContactListDetailPage::modeChanged, box, follow);
        return box;
    };
    m_frame = ScreenFrame::install(
        this, {.title = u"List"_s,
               .showBack = true,
               .scrollable = true,
               .extraActions = {bar},
               .states =
                   {
                       .loading = {},
                       .empty = {},
                       .error = errorStateCard({.icon = AppIcons::circleExclamationPoint,
                                                .title = u"Failed to load list"_s},
                                               StateCardStyles::listLoadError, u"listError"_s),
                       .content = [this] { return buildContent(); },
                   },
               // A pull loads the shown page of members again; over the error view (nothing loaded)
               // it loads the page as the top bar's reload does.
               .onRefresh = [self]() -> QCoro::Task<void> {
                   if (!self) {
                       co_return;
                   }
                   ContactListDetailController* c = self->m_controller.get();
                   if (c->error()) {
                       co_await c->load();
                   } else {
                       co_await c->loadMembers(c->page());
                   }
               }});
    m_states = m_frame->states();

    SingleEntityScreenContext::SerializeEntity entity = [this]() -> std::optional<JsonObject> {
        if (!m_controller->list()) {
            return std::nullopt;
        }
        return PeopleRules::listEntity(*m_controller->list());
    };
    m_screenContext = std::make_unique<SingleEntityScreenContext>(
        this, m_env.screenContext, m_env.path, QString::fromLatin1(kSourceId), std::move(entity));
    // The bar follows the mode before the body shows the phase.
    connect(controller, &ContactListDetailController::changed, this,
            &ContactListDetailPage::modeChanged);
    PhaseSource phases = loadPhasesOf(controller);
    // The rows, the header and the pager are built anew from every change.
    phases.rebuildContent = true;
    m_frame->bind(controller, std::move(phases));
    connect(
        controller, &ContactListDetailController::membersFailed, this,
        [this](const QString& message) { showError(this, u"Failed to load members"_s, message); });
    Q_EMIT modeChanged();
    m_frame->refresh();
    AsyncErrors::detach(controller->load());
}

ContactListDetailPage::~ContactListDetailPage()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

void ContactListDetailPage::keyPressEvent(QKeyEvent* event)
{
    // Escape is the system's back: in selection mode it ends the selection instead of leaving.
    if (event->key() == Qt::Key_Escape && m_controller->isSelecting()) {
        m_controller->clearSelection();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QWidget* ContactListDetailPage::buildContent()
{
    auto* content = new QWidget;
    content->setObjectName(u"listContent"_s);
    QBoxLayout* column = Kit::fillColumn(content, {.margins = {16, 12, 16, 8}, .spacing = 12}, {});
    auto* search = new PageSearchField(m_searchText.get(), u"Search members\u2026"_s);
    search->setObjectName(u"membersSearch"_s);
    search->setAccessibleName(u"Search members"_s);
    ContactListDetailController* controller = m_controller.get();
    search->setOnClear([controller] { controller->clearSearch(); });
    column->addWidget(search);
    auto* scrolled = new QWidget;
    auto* scrolledColumn = new QVBoxLayout(scrolled);
    scrolledColumn->setContentsMargins(0, 0, 0, 0);
    scrolledColumn->setSpacing(12);
    if (m_controller->list()) {
        scrolledColumn->addWidget(buildHeader(*m_controller->list()));
    }
    scrolledColumn->addWidget(buildRows());
    scrolledColumn->addStretch(1);
    column->addWidget(scrolled, 1);
    if (m_controller->totalPages() > 1) {
        const QPointer<ContactListDetailPage> self(this);
        auto* footer = new PaginationFooter(
            m_controller->page(), m_controller->totalPages(), [self](int page) {
                if (self) {
                    AsyncErrors::detach(
                        [](ContactListDetailController* c, int p) -> QCoro::Task<void> {
                            auto loading = c->loadMembers(p);
                            co_await std::move(loading);
                        }(self->m_controller.get(), page));
                }
            });
        footer->setObjectName(u"membersFooter"_s);
        column->addWidget(footer);
    }
    return content;
}

QWidget* ContactListDetailPage::buildHeader(const ContactList& list)
{
    auto* header = new QWidget;
    header->setObjectName(u"listHeader"_s);
    QBoxLayout* column = Kit::fillColumn(header, {.spacing = 8}, {});
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    auto* badge = PeopleParts::letterAvatar(QString(), 44);
    auto* badgeLayout = new QHBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(new LineIconView(AppIcons::users, 20,
                                            [](const QWidget* w) {
                                                return AppTheme::accentAdapted(
                                                    w, QColor(PeopleColours::kIndigo));
                                            }),
                           0, Qt::AlignCenter);
    line->addWidget(badge);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new StyledTextLabel(list.name(), TextStyles::headlineSmall));
    texts->addWidget(
        new StyledTextLabel(list.memberCountText(), TextStyles::bodySmall,
                            [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    line->addLayout(texts, 1);
    line->addWidget(PeopleParts::mutedIcon(
        PeopleParts::visibilityIcon(list.type() == ContactListType::Private), 18));
    column->addLayout(line);
    if (list.description() && !list.description()->isEmpty()) {
        column->addWidget(new StyledTextLabel(*list.description(), TextStyles::bodyMedium));
    }
    if (!list.tags().isEmpty()) {
        auto* wrap = new QWidget;
        auto* flow = new WrapLayout(wrap, 8, 8);
        for (const QString& tag : list.tags()) {
            flow->addWidget(new ElegantToneChip(tag, ElegantTone::neutral));
        }
        column->addWidget(wrap);
    }
    return new ElegantCard(header);
}

QWidget* ContactListDetailPage::buildRows()
{
    auto* table = new QWidget;
    table->setObjectName(u"membersTable"_s);
    QBoxLayout* column = Kit::fillColumn(table, {}, {});
    const QList<int> stretches{3, 3, 3, 2};
    column->addWidget(
        PeopleParts::tableHeader({u"Name"_s, u"Title / Organization"_s, u"Email"_s, u"Phone"_s},
                                 stretches, kMembersTrailing));
    if (m_controller->isLoadingMembers()) {
        auto* spinner = new IndeterminateSpinner(24, 2.5);
        spinner->setObjectName(u"membersSpinner"_s);
        column->addWidget(spinner, 0, Qt::AlignHCenter);
        return table;
    }
    const QList<ContactListMember> rows = m_controller->rows();
    if (rows.isEmpty()) {
        auto* none = new StyledTextLabel(
            m_controller->appliedQuery().isEmpty() ? u"No members yet"_s : u"No matching members"_s,
            TextStyles::bodyMedium, [](const QWidget* w) { return AppTheme::txtSecondary(w); });
        none->setObjectName(u"membersEmpty"_s);
        none->setAlignment(Qt::AlignHCenter);
        column->addSpacing(24);
        column->addWidget(none);
        return table;
    }
    const QPointer<ContactListDetailPage> self(this);
    const bool selecting = m_controller->isSelecting();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ContactListMember& member = rows[i];
        const QString key = PeopleRules::memberKey(member);
        const QString contactId = member.contactId();
        const QString name = PeopleRules::memberName(member);
        const bool selected = m_controller->selection().contains(contactId);
        auto* row = new PeopleParts::TableRow(i % 2 == 1, i == rows.size() - 1);
        row->setObjectName(u"memberRow"_s);
        row->setAccessibleName(name);
        auto* lead = new QWidget;
        lead->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* leadLine = new QHBoxLayout(lead);
        leadLine->setContentsMargins(0, 0, 0, 0);
        leadLine->setSpacing(10);
        leadLine->addWidget(selecting
                                ? membersSelectionMark(selected)
                                : PeopleParts::letterAvatar(PeopleRules::avatarLetter(name), 28));
        leadLine->addWidget(PeopleParts::mutedCell(name, true), 1, Qt::AlignVCenter);
        row->addCell(lead, 3);
        const std::optional<Contact>& contact = member.contact();
        row->addCell(PeopleParts::mutedCell(contact ? contact->displayTitle() : QString()), 3);
        row->addCell(
            PeopleParts::mutedCell(contact ? contact->email().value_or(QString()) : QString()), 3);
        row->addCell(
            PeopleParts::mutedCell(contact ? contact->phone().value_or(QString()) : QString()), 2);
        if (selecting || !m_controller->mayManage()) {
            row->addCell(PeopleParts::mutedIcon(AppIcons::moreHorizontal, 16), 0, kMembersTrailing);
        } else {
            auto* remove = new TopBarIconButton(
                AppIcons::close, u"Remove from list"_s, this,
                [this, contactId] { AsyncErrors::detach(removeMember(contactId)); }, row);
            remove->setObjectName(u"removeMember"_s);
            row->addCell(remove, 0, kMembersTrailing);
        }
        row->setOnTap([self, contactId, key] {
            if (!self) {
                return;
            }
            if (self->m_controller->isSelecting()) {
                self->m_controller->toggleSelection(contactId);
            } else if (self->m_env.push) {
                self->m_env.push(u"/contacts/"_s + key);
            }
        });
        if (m_controller->mayManage()) {
            row->setOnLongPress([self, contactId] {
                if (self) {
                    self->m_controller->startSelection(contactId);
                }
            });
        }
        column->addWidget(row);
    }
    return table;
}

QCoro::Task<void> ContactListDetailPage::addMembers()
{
    if (!m_env.picker) {
        co_return;
    }
    const QPointer<ContactListDetailPage> self(this);
    auto asking = AddMembersSheet::ask(this, m_env.picker());
    const std::optional<QStringList> ids = co_await std::move(asking);
    if (!self || !ids || ids->isEmpty()) {
        co_return;
    }
    const qsizetype count = ids->size();
    auto adding = m_controller->addMembers(*ids);
    const auto result = co_await std::move(adding);
    if (!self || !result) {
        co_return;
    }
    if (!result->ok) {
        showError(this, u"Failed to add"_s, result->message);
        co_return;
    }
    showSuccess(this, u"Added "_s + QString::number(count) + u" member"_s +
                          (count == 1 ? u""_s : u"s"_s));
}

QCoro::Task<void> ContactListDetailPage::removeMember(QString contactId)
{
    const QPointer<ContactListDetailPage> self(this);
    auto removing = m_controller->removeMember(contactId);
    const auto result = co_await std::move(removing);
    if (!self || !result) {
        co_return;
    }
    if (!result->ok) {
        showError(this, u"Failed to remove"_s, result->message);
        co_return;
    }
    showSuccess(this, u"Removed"_s);
}

QCoro::Task<void> ContactListDetailPage::removeSelected()
{
    const qsizetype count = m_controller->selection().size();
    if (count == 0) {
        co_return;
    }
    ContactListDetailController* controller = m_controller.get();
    auto removing = PeopleParts::confirmedChange(
        this,
        {.title = u"Remove Members"_s,
         .confirmLabel = u"Remove"_s,
         .body = u"Remove "_s + QString::number(count) + u" selected member(s) from this list?"_s,
         .failedTitle = u"Failed to remove selected members"_s,
         .withMessage = false},
        [controller] { return controller->removeSelected(); });
    if (!co_await std::move(removing)) {
        co_return;
    }
    showSuccess(this, u"Removed "_s + QString::number(count) + u" member(s)"_s);
}

QCoro::Task<void> ContactListDetailPage::deleteList()
{
    ContactListDetailController* controller = m_controller.get();
    auto deleting = PeopleParts::confirmedChange(this,
                                                 {.title = u"Delete List?"_s,
                                                  .confirmLabel = u"Delete"_s,
                                                  .body = u"This action cannot be undone."_s,
                                                  .failedTitle = u"Failed to delete"_s},
                                                 [controller] { return controller->deleteList(); });
    if (co_await std::move(deleting)) {
        PeopleParts::popPage(this);
    }
}
