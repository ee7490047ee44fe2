#include "pages/notes/notes_page.h"

#include "pages/reports/report_parts.h"
#include "services/net/translate_error.h"
#include "state/navigation_sink.h"
#include "state/notes/note_rules.h"
#include "theme/control_styles.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme//app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/friendly_error_view.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "widgets/pagination/paginated_list_view.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QCoro::Task<bool> confirmNotesDelete(QWidget* context, QString question)
{
    auto asking = showElegantConfirm(context, u"Delete Notes"_s, u"Delete"_s,
                                     {.body = question, .destructive = true});
    const std::optional<bool> answer = co_await std::move(asking);
    co_return answer == std::optional(true);
}

ReportParts::ColorSource notesAccent()
{
    return [](const QWidget* w) { return AppTheme::accentAdapted(w, AppTheme::infoClr(w)); };
}

} // namespace

NotesPage::NotesPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"NotesPage"_s);
    if (!m_env.push) {
        m_env.push = [](const QString& location) { NavigationSink::instance().push(location); };
    }
    if (!m_env.confirmDelete) {
        m_env.confirmDelete = confirmNotesDelete;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_barSlot = new QVBoxLayout;
    m_barSlot->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_barSlot);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);
    m_search = new ElegantTextField;
    m_search->setObjectName(u"notesSearch"_s);
    m_search->setHintText(u"Search notes..."_s);
    m_search->setAccessibleName(u"Search notes"_s);
    connect(m_search, &ElegantTextField::textEdited, m_controller.get(),
            &NotesListController::setSearchText);
    QBoxLayout* searchRow = nullptr;
    QWidget* searchBox = ReportParts::column(&searchRow, 0, QMargins(16, 0, 16, 0));
    searchRow->addWidget(m_search);
    column->addWidget(ReportParts::centred(searchBox, 1280));
    m_listSlot = new QVBoxLayout;
    m_listSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_listSlot, 1);
    m_context = new ContextualListView(m_env.screenContext, contextInputs(), body);
    layout->addWidget(m_context, 1);

    connect(m_controller.get(), &NotesListController::changed, this, [this] {
        rebuildBar();
        refreshRows();
        m_context->setInputs(contextInputs());
    });
    connect(m_controller.get(), &NotesListController::identityChanged, this,
            &NotesPage::rebuildList);
    connect(m_controller.get(), &NotesListController::toast, this,
            [this](bool ok, const QString& message) {
                if (ok) {
                    showSuccess(this, message);
                } else {
                    showError(this, message);
                }
            });
    rebuildBar();
    rebuildList();
}

NotesPage::~NotesPage()
{
    if (m_list) {
        delete m_list.data();
    }
    m_controller.reset();
}

ContextualListView::Inputs NotesPage::contextInputs() const
{
    return ContextualListView::inputsFor<Note>(
        u"notes.list"_s, u"notes.list"_s, u"Notes"_s, u"notes"_s, m_controller->loadedNotes(),
        NoteRules::listEntity,
        [](const QList<Note>& notes) { return NoteRules::listSummary(notes.size()); },
        NoteRules::listSummary(0));
}

void NotesPage::rebuildBar()
{
    const QString key = m_controller->title() + (m_controller->isDeleting() ? u"|busy"_s : u""_s);
    if (key == m_barKey) {
        return;
    }
    m_barKey = key;
    while (QLayoutItem* item = m_barSlot->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    PageTopBar::Params params;
    params.title = m_controller->title();
    params.showBack = true;
    params.onBack = [this] { back(); };
    if (m_controller->isSelecting()) {
        if (m_controller->isDeleting()) {
            auto* ring = new CircularLoader;
            ring->setLoaderSize(20);
            ring->setObjectName(u"notesDeleting"_s);
            params.actions = {ring};
        } else {
            params.actions = {
                ScreenFrame::actionButton({.icon = AppIcons::trash2,
                                           .accessibleName = u"Delete selected notes"_s,
                                           .onPressed = [this] { deleteSelected(); },
                                           .objectName = u"notesDelete"_s},
                                          this, nullptr)};
        }
    } else {
        params.actions = {
            ScreenFrame::actionButton({.icon = AppIcons::plus,
                                       .accessibleName = u"New note"_s,
                                       .onPressed = [this] { m_env.push(u"/notes/new"_s); },
                                       .objectName = u"notesNew"_s},
                                      this, nullptr)};
    }
    auto* bar = new PageTopBar(std::move(params));
    bar->setObjectName(u"notesTopBar"_s);
    m_barSlot->addWidget(bar);
}

void NotesPage::rebuildList()
{
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    const QString query = m_controller->activeQuery();
    PaginatedListView<Note>::Options options;
    options.fetchPage = [query](PaginationParams params) {
        return NotesListController::fetchPage(params, query);
    };
    options.itemBuilder = [this](QWidget*, const Note& note, int) { return buildCard(note); };
    QPointer<NotesPage> self(this);
    options.onItemsLoaded = [self](const QList<Note>& notes) {
        if (self) {
            self->m_controller->itemsLoaded(notes);
        }
    };
    ElegantEmptyState::Options empty;
    empty.icon = AppIcons::fileText;
    if (query.isEmpty()) {
        empty.title = u"No notes yet"_s;
        empty.message = u"Create your first note to get started."_s;
        auto* create = new PrimaryButton(u"Create note"_s, [this] { m_env.push(u"/notes/new"_s); });
        create->setObjectName(u"notesCreate"_s);
        empty.action = create;
    } else {
        empty.title = u"No notes found"_s;
        empty.message = u"Try adjusting your search terms."_s;
    }
    auto* emptyState = new ElegantEmptyState(empty);
    emptyState->setObjectName(u"notesEmpty"_s);
    options.common.emptyState = emptyState;
    options.common.errorBuilder = [](const std::exception_ptr& error, std::function<void()> retry) {
        auto* view =
            new FriendlyErrorView(translateError(error, u"your notes"_s), std::move(retry));
        view->setObjectName(u"notesError"_s);
        return view;
    };
    options.common.skeletonBuilder = [] {
        auto* card = new ElegantCard(CardStyles::report);
        card->layout()->addWidget(new SkeletonLine(0, 20, SkeletonStyles::reportBar));
        card->layout()->addWidget(new SkeletonLine(0, 16, SkeletonStyles::reportBar));
        card->layout()->addWidget(new SkeletonLine(260, 16, SkeletonStyles::reportBar));
        return card;
    };
    options.common.skeletonCount = 6;
    options.common.padding = QMarginsF(16, 0, 16, 0);
    options.common.pageSize = NoteRules::kPageSize;
    options.common.loadMoreThreshold = 0.85;
    auto* list = new PaginatedListView<Note>(std::move(options));
    list->setObjectName(u"notesList"_s);
    m_list = list;
    m_listSlot->addWidget(list);
}

void NotesPage::refreshRows()
{
    if (!m_list || !m_list->list()) {
        return;
    }
    LazyListView* rows = m_list->list();
    for (int index : rows->builtRows()) {
        rows->rebuildRow(index);
    }
}

QWidget* NotesPage::buildCard(const Note& note)
{
    const bool selecting = m_controller->isSelecting();
    const bool selected = m_controller->selection().contains(note.id());
    auto* card = new ElegantCard(CardStyles::reportTight);
    if (selected) {
        card->setAccentBar(notesAccent());
    }
    card->setOnTap([this, id = note.id()] { tap(id); });
    card->setAccessibleName(note.title());
    card->setObjectName(selected ? u"noteCardSelected"_s : u"noteCard"_s);
    card->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(card, &QWidget::customContextMenuRequested, this,
            [this, id = note.id()] { longPress(id); });
    QString title = note.title();
    if (selecting) {
        title = (selected ? u"☑ "_s : u"☐ "_s) + title;
    }
    if (note.isPrivate()) {
        title += u"  · Private"_s;
    }
    StyledTextLabel* heading =
        ReportParts::text(title, TextStyles::rowTitle, ReportParts::primary());
    heading->setObjectName(u"noteTitle"_s);
    heading->setWordWrap(false);
    card->layout()->addWidget(heading);
    card->layout()->addWidget(ReportParts::text(note.contentPreview(), TextStyles::bodySmall,
                                                ReportParts::secondary(), nullptr, 2));
    QBoxLayout* footer = nullptr;
    QWidget* row = ReportParts::row(&footer, 6);
    for (const QString& tag : note.tags().mid(0, 3)) {
        auto* chip = new ElegantToneChip(tag, ChipStyles::reportPicked);
        chip->setObjectName(u"noteTag"_s);
        footer->addWidget(chip);
    }
    footer->addStretch(1);
    footer->addWidget(
        ReportParts::text(note.formattedCreatedAt(), TextStyles::caption, ReportParts::tertiary()));
    card->layout()->addWidget(row);
    auto* box = new QWidget;
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 12);
    boxLayout->addWidget(card);
    return box;
}

void NotesPage::longPress(const QString& id)
{
    m_controller->startSelection(id);
}

void NotesPage::tap(const QString& id)
{
    if (m_controller->isSelecting()) {
        m_controller->toggleSelection(id);
        return;
    }
    m_env.push(u"/notes/"_s + id);
}

void NotesPage::deleteSelected()
{
    if (m_controller->selection().isEmpty()) {
        return;
    }
    auto run = [](QPointer<NotesPage> page, QString question) -> QCoro::Task<void> {
        auto asking = page->m_env.confirmDelete(page, question);
        const bool confirmed = co_await std::move(asking);
        if (!page || !confirmed) {
            co_return;
        }
        auto deleting = page->m_controller->deleteSelected();
        co_await std::move(deleting);
    };
    AsyncErrors::detach(run(this, NoteRules::bulkDeleteQuestion(m_controller->selection().size())));
}

void NotesPage::back()
{
    if (!m_controller->allowPop()) {
        return;
    }
    auto env = PageBackButton::defaultEnvironment(this);
    if (env.canPop && env.canPop() && env.pop) {
        env.pop();
    } else if (env.go) {
        env.go(u"/dashboard"_s);
    }
}
