#include "pages/profile/playbook_library_page.h"

#include "pages/profile/editor_page_frame.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/setup_list_page.h"
#include "theme/ui/shell/shell_navigator.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/responsive_utils.h"
#include "utils/text_controller.h"
#include "widgets/playbook_chapters_view.h"

#include <QCoroSignal>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

namespace PlaybookLibraryParts {

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

QColor accent(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

bool expandedWindow(const QWidget* widget)
{
    const QWidget* window = widget ? widget->window() : nullptr;
    return window && window->windowHandle() &&
           ResponsiveUtils::isExpandedWidth(ResponsiveUtils::windowWidthOf(window->windowHandle()));
}

QWidget* addedChip()
{
    auto* chip = new ElegantToneChip(QStringLiteral("Added"), ElegantTone::success);
    chip->setObjectName(QStringLiteral("playbookAdded"));
    return chip;
}

} // namespace PlaybookLibraryParts

PlaybookLibraryPage::PlaybookLibraryPage(OpenReader openReader, QWidget* parent)
    : QWidget(parent)
    , m_openReader(std::move(openReader))
    , m_library(new PlaybookLibraryController(this))
    , m_search(new TextController({}, this))
{
    setObjectName(QStringLiteral("PlaybookLibraryPage"));
    if (!m_openReader) {
        m_openReader = &PlaybookReadPage::open;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QPointer<PlaybookLibraryPage> self(this);
    connect(m_search, &TextController::textChanged, this, [self] {
        if (!self) {
            return;
        }
        // Keeps the bar (and the search field's focus): only the rows change.
        if (self->m_page && self->m_page->list() && !self->isLoading() && !self->error() &&
            !self->entries().isEmpty()) {
            self->computeRows();
            self->m_page->list()->resetRows(int(self->m_rows.size()));
        } else {
            self->rebuild();
        }
    });
    m_page = buildListPage();
    layout->addWidget(m_page);
    rebuild();
    connect(m_library, &PlaybookLibraryController::changed, this, &PlaybookLibraryPage::rebuild);
    AsyncErrors::detach(load());
}

PlaybookLibraryPage::~PlaybookLibraryPage() = default;

QString PlaybookLibraryPage::verticalLabel(const QString& vertical)
{
    if (vertical.isEmpty()) {
        return QStringLiteral("Other");
    }
    static const QRegularExpression kSeparators(QStringLiteral("[-_]"));
    QStringList words = vertical.split(kSeparators, Qt::SkipEmptyParts);
    for (QString& word : words) {
        word[0] = word.at(0).toUpper();
    }
    return words.join(QLatin1Char(' '));
}

QStringList PlaybookLibraryPage::verticalOrder(const QList<PlaybookLibraryEntry>& entries)
{
    QStringList order;
    bool anyEmpty = false;
    for (const PlaybookLibraryEntry& entry : entries) {
        if (entry.vertical().isEmpty()) {
            anyEmpty = true;
        } else if (!order.contains(entry.vertical())) {
            order.append(entry.vertical());
        }
    }
    if (anyEmpty) {
        order.append(QString());
    }
    return order;
}

void PlaybookLibraryPage::setVerticalFilter(std::optional<QString> vertical)
{
    m_vertical = std::move(vertical);
    rebuild();
}

QList<PlaybookLibraryEntry> PlaybookLibraryPage::filteredEntries() const
{
    const QString query = m_search->text().trimmed().toLower();
    QList<PlaybookLibraryEntry> out;
    for (const PlaybookLibraryEntry& entry : entries()) {
        if (m_vertical && entry.vertical() != *m_vertical) {
            continue;
        }
        if (!query.isEmpty() && !entry.title().toLower().contains(query) &&
            !entry.vertical().toLower().contains(query)) {
            continue;
        }
        out.append(entry);
    }
    return out;
}

QCoro::Task<void> PlaybookLibraryPage::load(bool silent)
{
    co_await m_library->load(silent);
}

QCoro::Task<void> PlaybookLibraryPage::importEntry(QString tag)
{
    QPointer<PlaybookLibraryPage> self(this);
    const std::optional<bool> imported = co_await m_library->import(std::move(tag));
    if (!self || !imported) {
        co_return;
    }
    if (*imported) {
        showSuccess(self, QStringLiteral("Added to your playbooks."));
    } else {
        showError(self, QStringLiteral("Couldn't add this playbook. Please try again."));
    }
}

QCoro::Task<void> PlaybookLibraryPage::openReadView(PlaybookLibraryEntry entry)
{
    QPointer<PlaybookLibraryPage> self(this);
    const bool added = co_await m_openReader(this, std::move(entry));
    if (self && added) {
        co_await self->load(true);
    }
}

void PlaybookLibraryPage::computeRows()
{
    m_twoColumns = PlaybookLibraryParts::expandedWindow(this);
    m_shown = filteredEntries();
    m_rows.clear();
    if (!isLoading() && !error()) {
        if (entries().isEmpty() || m_shown.isEmpty()) {
            m_rows.append(QList<int>{});
        } else {
            const int step = m_twoColumns ? 2 : 1;
            for (int i = 0; i < m_shown.size(); i += step) {
                QList<int> row{i};
                if (step == 2 && i + 1 < m_shown.size()) {
                    row.append(i + 1);
                }
                m_rows.append(row);
            }
        }
    }
}

void PlaybookLibraryPage::rebuild()
{
    computeRows();
    m_page->setControls(buildControls());
    m_page->refresh();
}

SetupListPage* PlaybookLibraryPage::buildListPage()
{
    QPointer<PlaybookLibraryPage> self(this);
    SetupListPage::Options options;
    options.title = QStringLiteral("Playbook library");
    options.pageId = QStringLiteral("profile.playbooks.library");
    options.introTitle = QStringLiteral("Playbook library");
    options.description =
        QStringLiteral("Ready-made playbooks for your line of work. Add one and I'll follow it.");
    options.example = QStringLiteral("Add \"Restaurant footfall\" and I'll watch for it in every "
                                     "conversation about your business.");
    options.onRefresh = [self]() -> QCoro::Task<void> {
        if (self) {
            co_await self->load(true);
        }
    };
    options.onBack = [self] {
        if (self) {
            EditorPageFrame::leaveOrProfile(self);
        }
    };
    options.skeletonCount = 4;
    options.rowCount = [this] { return int(m_rows.size()); };
    options.itemBuilder = [this](QWidget*, int index) { return buildRow(index); };
    options.showControls = true;
    auto* page = new SetupListPage(options);
    PhaseSource source;
    source.phase = [this] {
        if (isLoading()) {
            return PageStates::Phase::loading;
        }
        return error() ? PageStates::Phase::error : PageStates::Phase::content;
    };
    source.errorText = [this] { return error().value_or(QString()); };
    // The rows are built anew from the data of every change.
    source.rebuildContent = true;
    page->follow(std::move(source));
    return page;
}

ElegantListControls* PlaybookLibraryPage::buildControls()
{
    QPointer<PlaybookLibraryPage> self(this);
    if (entries().isEmpty()) {
        return nullptr;
    }
    ListControlsDropdown filter;
    filter.label = m_vertical ? verticalLabel(*m_vertical) : QStringLiteral("All lines of work");
    ElegantPopupItem all;
    all.label = QStringLiteral("All lines of work");
    all.selected = !m_vertical;
    filter.items.append(all);
    for (const QString& vertical : verticalOrder(entries())) {
        ElegantPopupItem item;
        item.value = vertical;
        item.label = verticalLabel(vertical);
        item.selected = m_vertical == vertical;
        filter.items.append(item);
    }
    filter.onSelected = [self](const QVariant& value) {
        if (self) {
            self->setVerticalFilter(value.isValid() ? std::optional<QString>(value.toString())
                                                    : std::nullopt);
        }
    };
    ElegantListControls::Params params;
    params.searchController = m_search;
    params.searchHint = QStringLiteral("Search playbooks");
    params.filters = {filter};
    return new ElegantListControls(std::move(params));
}

QWidget* PlaybookLibraryPage::buildRow(int index)
{
    if (index < 0 || index >= m_rows.size()) {
        return nullptr;
    }
    const QList<int>& row = m_rows.at(index);
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 16);
    line->setSpacing(16);
    if (row.isEmpty()) {
        if (entries().isEmpty()) {
            ElegantEmptyState::Options empty;
            empty.icon = AppIcons::fileText;
            empty.title = QStringLiteral("No playbooks available right now");
            empty.message =
                QStringLiteral("I couldn't find any playbooks to show. Try again in a moment.");
            auto* state = new ElegantEmptyState(empty);
            state->setObjectName(QStringLiteral("libraryEmpty"));
            line->addWidget(state);
        } else {
            auto* none =
                new StyledTextLabel(QStringLiteral("No playbooks match your search or filter."),
                                    TextStyles::cardText, PlaybookLibraryParts::secondary);
            none->setObjectName(QStringLiteral("libraryNoMatch"));
            none->setAlignment(Qt::AlignHCenter);
            line->addWidget(none);
        }
        return box;
    }
    for (int entryIndex : row) {
        line->addWidget(buildEntryCard(m_shown.at(entryIndex)), 1);
    }
    if (m_twoColumns && row.size() == 1) {
        line->addStretch(1);
    }
    return box;
}

QWidget* PlaybookLibraryPage::buildEntryCard(const PlaybookLibraryEntry& entry)
{
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new LineIconView(AppIcons::fileText, 20, PlaybookLibraryParts::accent), 0,
                    Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* title = new ClampedTextLabel(entry.title(), TextStyles::rowHeading, {}, 2);
    title->setObjectName(QStringLiteral("libraryEntryTitle"));
    column->addWidget(title);
    column->addWidget(new ElegantToneChip(verticalLabel(entry.vertical())), 0, Qt::AlignLeft);
    line->addLayout(column, 1);
    line->addWidget(buildAddAffordance(entry), 0, Qt::AlignVCenter);
    auto* card = new ElegantCard(content);
    card->setObjectName(QStringLiteral("libraryEntry"));
    card->setAccessibleName(entry.title());
    QPointer<PlaybookLibraryPage> self(this);
    card->setOnTap([self, entry] {
        if (self) {
            AsyncErrors::detach(self->openReadView(entry));
        }
    });
    return card;
}

QWidget* PlaybookLibraryPage::buildAddAffordance(const PlaybookLibraryEntry& entry)
{
    if (entry.imported()) {
        return PlaybookLibraryParts::addedChip();
    }
    if (importingTag() && *importingTag() == entry.tag()) {
        auto* spinner = new IndeterminateSpinner(20, 2);
        spinner->setObjectName(QStringLiteral("libraryImporting"));
        return spinner;
    }
    QPointer<PlaybookLibraryPage> self(this);
    const QString tag = entry.tag();
    auto* add = new TextActionButton(QStringLiteral("+ Add"), TextStyles::actionLabel,
                                     PlaybookLibraryParts::accent);
    add->setObjectName(QStringLiteral("libraryAdd"));
    add->setAccessibleName(QStringLiteral("Add to my playbooks"));
    add->setToolTip(QStringLiteral("Add to my playbooks"));
    if (!importingTag()) {
        add->setOnPressed([self, tag] {
            if (self) {
                AsyncErrors::detach(self->importEntry(tag));
            }
        });
    }
    return add;
}

namespace {
// The reader's column: 16 around, 24 below, 16 between its parts.
QWidget* readerColumn(QVBoxLayout** layout)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);
    *layout = column;
    return body;
}

// The loading reader: a short title bar above a card of three lines of text.
QWidget* readerLoading()
{
    QVBoxLayout* column = nullptr;
    QWidget* body = readerColumn(&column);
    auto* skeleton = new QWidget;
    skeleton->setObjectName(QStringLiteral("readerSkeleton"));
    auto* shapes = new QVBoxLayout(skeleton);
    shapes->setContentsMargins(0, 0, 0, 0);
    shapes->setSpacing(16);
    shapes->addWidget(
        new SkeletonBlock({SkeletonShape::bar({0, 0, 180, 20})}, SkeletonStyles::shimmer, 20));
    shapes->addWidget(
        skeletonCards(1,
                      {SkeletonShape::bar({0, 0, 0, 14}), SkeletonShape::bar({0, 26, 0, 14}),
                       SkeletonShape::bar({0, 52, 220, 14})},
                      SkeletonStyles::shimmer));
    column->addWidget(skeleton);
    column->addStretch(1);
    return body;
}

// The failed read: its warning card and "Retry" at the left.
QWidget* readerError(const QString& message, std::function<void()> retry)
{
    QVBoxLayout* column = nullptr;
    QWidget* body = readerColumn(&column);
    column->addWidget(cardedStateCard({.icon = AppIcons::triangleExclamationPoint,
                                       .message = message,
                                       .messageName = QStringLiteral("playbookError")},
                                      StateCardStyles::inlineWarning));
    auto* button =
        new CleanButton(QStringLiteral("Retry"), CleanButtonVariant::outline, std::move(retry));
    button->setObjectName(QStringLiteral("readerRetry"));
    column->addWidget(button, 0, Qt::AlignLeft);
    column->addStretch(1);
    return body;
}

} // namespace

PlaybookReadPage::PlaybookReadPage(QString tag, std::optional<PlaybookLibraryEntry> entry,
                                   QWidget* parent)
    : QWidget(parent)
    , m_entry(std::move(entry))
    , m_reader(new PlaybookReaderController(std::move(tag), m_entry && m_entry->imported(), this))
{
    setObjectName(QStringLiteral("PlaybookReadPage"));
    QPointer<PlaybookReadPage> self(this);
    m_frame =
        ScreenFrame::install(this, {.title = title(),
                                    .showBack = true,
                                    .onBack =
                                        [self] {
                                            if (self) {
                                                self->goBack();
                                            }
                                        },
                                    .scrollable = true,
                                    .states = {.loading = [] { return readerLoading(); },
                                               .error = readerError,
                                               .content = [this] { return buildContent(); }}});
    m_phases.phase = [this] {
        if (isLoading()) {
            return PageStates::Phase::loading;
        }
        return error() ? PageStates::Phase::error : PageStates::Phase::content;
    };
    m_phases.errorText = [this] { return error().value_or(QString()); };
    m_phases.retry = [self] {
        if (self) {
            AsyncErrors::detach(self->load(true));
        }
    };
    // The add button follows the import: the content is built anew on every change.
    m_phases.rebuildContent = true;
    sync();
    connect(m_reader, &PlaybookReaderController::changed, this, &PlaybookReadPage::sync);
    AsyncErrors::detach(load());
}

PlaybookReadPage::~PlaybookReadPage()
{
    if (!m_finished) {
        m_finished = true;
        Q_EMIT closed(false);
    }
}

QCoro::Task<bool> PlaybookReadPage::open(QWidget* context, PlaybookLibraryEntry entry)
{
    RouterNavigator* navigator = shellNavigatorOf(context);
    if (!navigator) {
        co_return false;
    }
    auto* page = new PlaybookReadPage(entry.tag(), entry);
    navigator->push({page});
    const bool imported = co_await qCoro(page, &PlaybookReadPage::closed);
    co_return imported;
}

QString PlaybookReadPage::title() const
{
    if (m_reader->detail() && !m_reader->detail()->title().trimmed().isEmpty()) {
        return m_reader->detail()->title().trimmed();
    }
    if (m_entry && !m_entry->title().trimmed().isEmpty()) {
        return m_entry->title().trimmed();
    }
    return QStringLiteral("Playbook");
}

QString PlaybookReadPage::verticalChip() const
{
    return PlaybookLibraryPage::verticalLabel(m_entry ? m_entry->vertical() : QString());
}

void PlaybookReadPage::goBack()
{
    if (!m_finished) {
        m_finished = true;
        Q_EMIT closed(isImported());
    }
    EditorPageFrame::leaveOrProfile(this);
}

QCoro::Task<void> PlaybookReadPage::load(bool silent)
{
    co_await m_reader->load(silent);
}

QCoro::Task<void> PlaybookReadPage::importPlaybook()
{
    QPointer<PlaybookReadPage> self(this);
    const std::optional<bool> imported = co_await m_reader->import();
    if (!self || !imported) {
        co_return;
    }
    if (*imported) {
        showSuccess(self, QStringLiteral("Added to your playbooks."));
    } else {
        showError(self, QStringLiteral("Couldn't add this playbook. Please try again."));
    }
}

void PlaybookReadPage::sync()
{
    m_frame->setTitle(title());
    applyPhase(m_frame->states(), m_phases);
}

QWidget* PlaybookReadPage::buildContent()
{
    QPointer<PlaybookReadPage> self(this);
    QVBoxLayout* column = nullptr;
    QWidget* body = readerColumn(&column);
    auto* top = new QHBoxLayout;
    auto* chip = new ElegantToneChip(verticalChip());
    chip->setObjectName(QStringLiteral("readerVertical"));
    top->addWidget(chip, 0, Qt::AlignVCenter);
    top->addStretch(1);
    if (isImported()) {
        top->addWidget(PlaybookLibraryParts::addedChip());
    } else {
        auto* add = new PrimaryButton(isImporting() ? QStringLiteral("Adding\u2026")
                                                    : QStringLiteral("Add to my playbooks"));
        add->setObjectName(QStringLiteral("readerAdd"));
        if (!isImporting()) {
            add->setOnPressed([self] {
                if (self) {
                    AsyncErrors::detach(self->importPlaybook());
                }
            });
        }
        top->addWidget(add);
    }
    column->addLayout(top);
    column->addWidget(
        new PlaybookChaptersView(m_reader->detail() ? m_reader->detail()->content() : QString()));
    column->addStretch(1);
    return body;
}
