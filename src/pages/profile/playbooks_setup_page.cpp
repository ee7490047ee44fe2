#include "pages/profile/playbooks_setup_page.h"

#include "services/app_wide/entity_refresh_bus.h"
#include "state/floating_composer_session.h"
#include "state/navigation_sink.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/wrap_layout.h"
#include "theme/ui/decorated_tap_surface.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "widgets/playbook_chapters_view.h"

#include <QDate>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <array>

namespace PlaybooksPageParts {

// Fixed row kinds of the list besides the bucket sections.
const QString kRowSkeleton = QStringLiteral("#skeleton");
const QString kRowError = QStringLiteral("#error");
const QString kRowEmpty = QStringLiteral("#empty");
const QString kRowNoMatch = QStringLiteral("#nomatch");

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

QColor accent(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

QString formatDate(const Timestamp& time)
{
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = time.toQDateTime().date();
    const int month = std::clamp(date.month(), 1, 12);
    return QString::number(date.day()) + QLatin1Char(' ') +
           QString::fromLatin1(kMonths.at(std::size_t(month - 1))) + QLatin1Char(' ') +
           QString::number(date.year());
}

QWidget* placeholderCard()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (int width : {180, 0, 0}) {
        auto* bar = new DecoratedTapSurface(Qt::Horizontal, {}, [](const QWidget* w) {
            BoxDecoration decoration;
            decoration.fill = AppTheme::shimmerBg(w);
            decoration.radius = CornerRadii::all(4);
            return decoration;
        });
        bar->setFixedHeight(width ? 16 : 12);
        if (width) {
            bar->setFixedWidth(width);
        }
        column->addWidget(bar, 0, width ? Qt::AlignLeft : Qt::Alignment());
    }
    auto* card = new ElegantCard(box);
    card->setObjectName(QStringLiteral("playbookSkeleton"));
    return card;
}

QWidget* padded(QWidget* child, double bottom = 12)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, int(bottom));
    column->addWidget(child);
    return box;
}

} // namespace PlaybooksPageParts

PlaybooksSetupPage::PlaybooksSetupPage(QWidget* parent)
    : PlaybooksSetupPage(Environment{}, parent)
{
}

PlaybooksSetupPage::PlaybooksSetupPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_playbooks(m_env.controller ? m_env.controller().release()
                                   : new PlaybooksController(&PlaybooksSetupPage::bucketFor))
    , m_search(new TextController({}, this))
{
    setObjectName(QStringLiteral("PlaybooksSetupPage"));
    m_playbooks->setParent(this);
    connect(m_playbooks, &PlaybooksController::changed, this,
            &PlaybooksSetupPage::onPlaybooksChanged);
    if (!m_env.openLibrary) {
        m_env.openLibrary = [] {
            NavigationSink::instance().push(QStringLiteral("/profile/playbooks/library"));
        };
    }
    if (EntityRefreshBus* bus = m_env.refreshBus) {
        m_goalsVersion = bus->goalsVersion();
        connect(bus, &EntityRefreshBus::changed, this, &PlaybooksSetupPage::onEntityChanged);
    }
    connect(m_search, &TextController::textChanged, this, [this] { refreshRows(); });

    m_list = new LazyListView;
    m_list->setObjectName(QStringLiteral("playbooksList"));
    m_list->setPadding(QMarginsF(16, 12, 16, 24));
    QPointer<PlaybooksSetupPage> self(this);
    m_list->setRowBuilder(
        [self](int index) -> QWidget* { return self ? self->buildRow(index) : nullptr; });
    m_list->setOnRefresh([self]() -> QCoro::Task<void> {
        if (self) {
            co_await self->load();
        }
    });
    auto* controlsSlot = new QWidget;
    controlsSlot->setObjectName(QStringLiteral("playbooksControlsSlot"));
    auto* controlsLayout = new QVBoxLayout(controlsSlot);
    controlsLayout->setContentsMargins(0, 0, 0, 0);
    ElegantListControls::Params params;
    params.searchController = m_search;
    params.searchHint = QStringLiteral("Search playbooks");
    auto* browse = new TextActionButton(QStringLiteral("Browse library"), TextStyles::actionLabel,
                                        PlaybooksPageParts::accent, [self] {
                                            if (self) {
                                                self->m_env.openLibrary();
                                            }
                                        });
    browse->setObjectName(QStringLiteral("browseLibrary"));
    browse->setAccessibleName(QStringLiteral("Browse library"));
    params.actions = {browse};
    auto* newPlaybook = new PrimaryButton(QStringLiteral("New playbook"), [self] {
        if (self) {
            self->addPlaybook();
        }
    });
    newPlaybook->setObjectName(QStringLiteral("newPlaybook"));
    params.primaryAction = newPlaybook;
    m_controls = new ElegantListControls(std::move(params));
    controlsLayout->addWidget(m_controls);

    PageIntroCard::Params intro;
    intro.pageId = QStringLiteral("profile.playbooks");
    intro.eyebrow = QStringLiteral("What are");
    intro.title = QStringLiteral("Playbooks");
    intro.description =
        QStringLiteral("Playbooks and preferences I follow across our conversations. "
                       "Things you'd tell a new EA on day one.");
    intro.example =
        QStringLiteral("\"Never schedule meetings before 11am\" or \"Never quote prices "
                       "to vendors I haven't worked with before.\"");
    // The list shows its own phases and pulls by its own gesture: the frame's states hold it as
    // the content only.
    ScreenFrame* frame = ScreenFrame::install(
        this, {.title = QStringLiteral("What I know about you"),
               .intro = std::move(intro),
               .showBack = true,
               .fullWidth = true,
               .header = controlsSlot,
               .states = {.content = [list = m_list] { return list; }, .keepContent = true}});
    frame->states()->showContent();
    refreshRows();
    AsyncErrors::detach(load());
}

PlaybooksSetupPage::~PlaybooksSetupPage() = default;

const QStringList& PlaybooksSetupPage::bucketOrder()
{
    static const QStringList kOrder{
        QStringLiteral("growth"),   QStringLiteral("restaurant"),
        QStringLiteral("retail"),   QStringLiteral("poultry"),
        QStringLiteral("politics"), QString::fromLatin1(kGeneralBucket)};
    return kOrder;
}

QString PlaybooksSetupPage::sectionTitle(const QString& bucket)
{
    if (bucket == QLatin1String(kGeneralBucket)) {
        return QStringLiteral("General");
    }
    return bucket.isEmpty() ? bucket : bucket.left(1).toUpper() + bucket.mid(1);
}

QString PlaybooksSetupPage::bucketFor(const PlaybookNoteEntry& entry)
{
    const std::optional<QString> category = entry.lineOfWorkCategory();
    if (category && bucketOrder().contains(*category)) {
        return *category;
    }
    return QString::fromLatin1(kGeneralBucket);
}

QString PlaybooksSetupPage::validityLine(const std::optional<Timestamp>& from,
                                         const std::optional<Timestamp>& until)
{
    QStringList parts;
    if (from) {
        parts.append(QStringLiteral("Valid from ") + PlaybooksPageParts::formatDate(*from));
    }
    if (until) {
        parts.append((from ? QStringLiteral("until ") : QStringLiteral("Valid until ")) +
                     PlaybooksPageParts::formatDate(*until));
    }
    return parts.join(QLatin1Char(' '));
}

QString PlaybooksSetupPage::platformLabel(const QString& platform)
{
    static const QMap<QString, QString> kLabels{
        {QStringLiteral("linkedin"), QStringLiteral("LinkedIn")},
        {QStringLiteral("instagram"), QStringLiteral("Instagram")},
        {QStringLiteral("twitter"), QStringLiteral("Twitter")},
        {QStringLiteral("facebook"), QStringLiteral("Facebook")},
        {QStringLiteral("youtube"), QStringLiteral("YouTube")},
        {QStringLiteral("reddit"), QStringLiteral("Reddit")},
        {QStringLiteral("tiktok"), QStringLiteral("TikTok")},
        {QStringLiteral("threads"), QStringLiteral("Threads")},
        {QStringLiteral("whatsapp"), QStringLiteral("WhatsApp")},
        {QStringLiteral("pinterest"), QStringLiteral("Pinterest")},
        {QStringLiteral("snapchat"), QStringLiteral("Snapchat")},
        {QStringLiteral("news"), QStringLiteral("News")}};
    return kLabels.value(platform, platform);
}

bool PlaybooksSetupPage::isFiltering() const
{
    return m_filter.has_value() || !m_search->text().trimmed().isEmpty();
}

bool PlaybooksSetupPage::isEmpty() const
{
    for (const auto& list : buckets()) {
        if (!list.isEmpty()) {
            return false;
        }
    }
    return true;
}

bool PlaybooksSetupPage::isSectionOpen(const QString& bucket) const
{
    return m_expanded.contains(bucket) || isFiltering();
}

QList<PlaybookNoteEntry> PlaybooksSetupPage::visibleEntries(const QString& bucket) const
{
    if (m_filter && *m_filter != bucket) {
        return {};
    }
    const QList<PlaybookNoteEntry> entries = buckets().value(bucket);
    const QString query = m_search->text().trimmed().toLower();
    if (query.isEmpty()) {
        return entries;
    }
    QList<PlaybookNoteEntry> out;
    for (const PlaybookNoteEntry& entry : entries) {
        if (entry.note().title().toLower().contains(query) ||
            entry.note().content().toLower().contains(query)) {
            out.append(entry);
        }
    }
    return out;
}

void PlaybooksSetupPage::onEntityChanged()
{
    const qint64 version = m_env.refreshBus->goalsVersion();
    if (version == m_goalsVersion) {
        return;
    }
    m_goalsVersion = version;
    AsyncErrors::detach(load(true));
}

QCoro::Task<void> PlaybooksSetupPage::load(bool silent)
{
    co_await m_playbooks->load(silent);
}

void PlaybooksSetupPage::onPlaybooksChanged()
{
    // The first load that finds playbooks opens the first section that has any.
    if (!m_autoExpanded && !isLoading() && !error() && !buckets().isEmpty()) {
        m_autoExpanded = true;
        for (const QString& bucket : bucketOrder()) {
            if (!buckets().value(bucket).isEmpty()) {
                m_expanded.insert(bucket);
                break;
            }
        }
    }
    refreshRows();
}

void PlaybooksSetupPage::refreshControls()
{
    if (!m_controls) {
        return;
    }
    const bool show = !isLoading() && !error() && !isEmpty();
    m_controls->parentWidget()->setVisible(show);
    QPointer<PlaybooksSetupPage> self(this);
    ListControlsDropdown filter;
    filter.label = m_filter ? sectionTitle(*m_filter) : QStringLiteral("All categories");
    ElegantPopupItem all;
    all.label = QStringLiteral("All categories");
    all.selected = !m_filter;
    filter.items.append(all);
    for (const QString& bucket : bucketOrder()) {
        ElegantPopupItem item;
        item.value = bucket;
        item.label = sectionTitle(bucket);
        item.selected = m_filter == bucket;
        filter.items.append(item);
    }
    filter.onSelected = [self](const QVariant& value) {
        if (self) {
            self->setCategoryFilter(value.isValid() ? std::optional<QString>(value.toString())
                                                    : std::nullopt);
        }
    };
    m_controls->setFilters({filter});
}

void PlaybooksSetupPage::refreshRows()
{
    using namespace PlaybooksPageParts;
    m_rows.clear();
    if (isLoading()) {
        m_rows = {kRowSkeleton, kRowSkeleton, kRowSkeleton, kRowSkeleton};
    } else if (error()) {
        m_rows = {kRowError};
    } else if (isEmpty()) {
        m_rows = {kRowEmpty};
    } else {
        for (const QString& bucket : bucketOrder()) {
            if (!visibleEntries(bucket).isEmpty()) {
                m_rows.append(bucket);
            }
        }
        if (m_rows.isEmpty()) {
            m_rows = {kRowNoMatch};
        }
    }
    refreshControls();
    m_list->resetRows(int(m_rows.size()));
}

void PlaybooksSetupPage::toggleSection(const QString& bucket)
{
    if (m_expanded.contains(bucket)) {
        m_expanded.remove(bucket);
    } else {
        m_expanded.insert(bucket);
    }
    refreshRows();
}

void PlaybooksSetupPage::setCategoryFilter(std::optional<QString> bucket)
{
    m_filter = std::move(bucket);
    refreshRows();
}

void PlaybooksSetupPage::addPlaybook()
{
    if (m_env.composer) {
        m_env.composer->focus(QString::fromLatin1(kSeed));
    }
}

void PlaybooksSetupPage::startEditing(const QString& noteId)
{
    QString bucket;
    const PlaybookNoteEntry* entry = findEntry(noteId, &bucket);
    if (!entry) {
        return;
    }
    m_editingId = noteId;
    m_editText = entry->note().content();
    refreshRows();
}

void PlaybooksSetupPage::cancelEditing()
{
    m_editingId.reset();
    m_editText.clear();
    refreshRows();
}

void PlaybooksSetupPage::setEditText(const QString& text)
{
    m_editText = text;
}

const PlaybookNoteEntry* PlaybooksSetupPage::findEntry(const QString& noteId, QString* bucket) const
{
    for (auto it = buckets().cbegin(); it != buckets().cend(); ++it) {
        for (const PlaybookNoteEntry& entry : it.value()) {
            if (entry.note().id() == noteId) {
                if (bucket) {
                    *bucket = it.key();
                }
                return &entry;
            }
        }
    }
    return nullptr;
}

QCoro::Task<void> PlaybooksSetupPage::saveEdit()
{
    if (!m_editingId || isSaving()) {
        co_return;
    }
    const QString noteId = *m_editingId;
    QString bucket;
    const PlaybookNoteEntry* entry = findEntry(noteId, &bucket);
    const QString text = m_editText.trimmed();
    if (!entry || text.isEmpty() || text == entry->note().content().trimmed()) {
        cancelEditing();
        co_return;
    }
    QPointer<PlaybooksSetupPage> self(this);
    const std::optional<bool> saved =
        co_await m_playbooks->saveContent(std::move(bucket), entry->note(), text);
    if (!self || !saved) {
        co_return;
    }
    if (!*saved) {
        showError(self, QStringLiteral("Could not save the playbook. Try again."));
        self->refreshRows();
        co_return;
    }
    self->m_editingId.reset();
    self->m_editText.clear();
    showSuccess(self, QStringLiteral("Playbook updated."));
    self->refreshRows();
}

QCoro::Task<void> PlaybooksSetupPage::deleteEntry(QString noteId)
{
    if (noteId.isEmpty()) {
        co_return;
    }
    QPointer<PlaybooksSetupPage> self(this);
    ElegantConfirmOptions options;
    options.body = QStringLiteral("I won't honor this anymore. You can teach me again later.");
    options.destructive = true;
    const std::optional<bool> answer =
        co_await showElegantConfirm(this, QStringLiteral("Remove this playbook?"),
                                    QStringLiteral("Remove"), std::move(options));
    if (!self || answer != std::optional<bool>(true)) {
        co_return;
    }
    const std::optional<bool> removed = co_await m_playbooks->remove(noteId);
    if (!self || !removed) {
        co_return;
    }
    if (!*removed) {
        showError(self, QStringLiteral("Could not remove the playbook. Try again."));
        co_return;
    }
    if (self->m_editingId == noteId) {
        self->m_editingId.reset();
        self->m_editText.clear();
    }
    self->refreshRows();
    showSuccess(self, QStringLiteral("Playbook removed."));
}

QWidget* PlaybooksSetupPage::buildRow(int index)
{
    using namespace PlaybooksPageParts;
    if (index < 0 || index >= m_rows.size()) {
        return nullptr;
    }
    const QString& row = m_rows.at(index);
    QPointer<PlaybooksSetupPage> self(this);
    if (row == kRowSkeleton) {
        return padded(placeholderCard());
    }
    if (row == kRowError) {
        auto* line = new QWidget;
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(10);
        h->addWidget(new LineIconView(AppIcons::triangleExclamationPoint, 18,
                                      [](const QWidget* w) { return AppTheme::warningClr(w); }));
        auto* text = new StyledTextLabel(*error(), TextStyles::cardText);
        text->setObjectName(QStringLiteral("playbooksError"));
        h->addWidget(text, 1);
        auto* retry = new CleanButton(QStringLiteral("Retry"), CleanButtonVariant::outline, [self] {
            if (self) {
                AsyncErrors::detach(self->load());
            }
        });
        retry->setObjectName(QStringLiteral("playbooksRetry"));
        h->addWidget(retry);
        return padded(new ElegantCard(line));
    }
    if (row == kRowEmpty) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        column->addWidget(new StyledTextLabel(QStringLiteral("I haven't learned any playbooks yet"),
                                              TextStyles::cardHeading));
        column->addWidget(new StyledTextLabel(
            QStringLiteral(
                "I'll capture playbooks as you tell me things, like \"I prefer email over "
                "Slack\" or \"Never schedule before 10 AM\". Or tap below and tell me one now."),
            TextStyles::cardText, secondary));
        auto* buttons = new QHBoxLayout;
        auto* add = new PrimaryButton(QStringLiteral("Add a playbook"), [self] {
            if (self) {
                self->addPlaybook();
            }
        });
        add->setObjectName(QStringLiteral("addPlaybook"));
        buttons->addWidget(add);
        auto* browse = new TextActionButton(QStringLiteral("Browse the playbook library"),
                                            TextStyles::actionLabel, accent, [self] {
                                                if (self) {
                                                    self->m_env.openLibrary();
                                                }
                                            });
        browse->setAccessibleName(QStringLiteral("Browse the playbook library"));
        buttons->addWidget(browse);
        buttons->addStretch(1);
        column->addLayout(buttons);
        auto* card = new ElegantCard(box);
        card->setObjectName(QStringLiteral("playbooksEmpty"));
        return padded(card);
    }
    if (row == kRowNoMatch) {
        auto* none =
            new StyledTextLabel(QStringLiteral("No playbooks match your search or filter."),
                                TextStyles::cardText, secondary);
        none->setObjectName(QStringLiteral("playbooksNoMatch"));
        none->setAlignment(Qt::AlignHCenter);
        return padded(none);
    }
    return padded(buildSection(row));
}

QWidget* PlaybooksSetupPage::buildSection(const QString& bucket)
{
    const QList<PlaybookNoteEntry> entries = visibleEntries(bucket);
    const bool open = isSectionOpen(bucket);
    QPointer<PlaybooksSetupPage> self(this);
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(0, 2, 0, 2),
                                           [](const QWidget*) { return BoxDecoration{}; });
    header->setObjectName(QStringLiteral("playbookSectionHeader"));
    header->setAccessibleName(sectionTitle(bucket));
    header->setOnTap([self, bucket] {
        if (self) {
            self->toggleSection(bucket);
        }
    });
    header->box()->setSpacing(10);
    header->box()->addWidget(new StyledTextLabel(sectionTitle(bucket), TextStyles::rowHeading));
    auto* count = new ElegantToneChip(QString::number(entries.size()));
    count->setObjectName(QStringLiteral("playbookSectionCount"));
    header->box()->addWidget(count);
    header->box()->addStretch(1);
    header->box()->addWidget(new LineIconView(open ? AppIcons::chevronUp : AppIcons::chevronDown,
                                              18, PlaybooksPageParts::secondary));
    column->addWidget(header);
    if (open) {
        for (int i = 0; i < entries.size(); ++i) {
            column->addWidget(new ElegantDivider);
            column->addWidget(buildEntryRow(entries.at(i)));
        }
    }
    auto* card = new ElegantCard(box);
    card->setObjectName(QStringLiteral("playbookSection_") + bucket);
    return card;
}

QWidget* PlaybooksSetupPage::buildEntryRow(const PlaybookNoteEntry& entry)
{
    using namespace PlaybooksPageParts;
    if (m_editingId && *m_editingId == entry.note().id()) {
        return buildEditField();
    }
    QPointer<PlaybooksSetupPage> self(this);
    const QString noteId = entry.note().id();
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("playbookRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    const QString content = entry.note().content();
    if (PlaybookChaptersView::hasChapters(content)) {
        column->addWidget(new PlaybookChaptersView(content));
    } else {
        const QString trimmed = content.trimmed();
        auto* text = new DecoratedTapSurface(Qt::Vertical, {},
                                             [](const QWidget*) { return BoxDecoration{}; });
        text->setObjectName(QStringLiteral("playbookText"));
        text->setAccessibleName(QStringLiteral("Edit playbook"));
        auto* label = new StyledTextLabel(
            trimmed.isEmpty() ? QStringLiteral("(no content)") : trimmed, TextStyles::cardText);
        text->box()->addWidget(label);
        text->setOnTap([self, noteId] {
            if (self) {
                self->startEditing(noteId);
            }
        });
        column->addWidget(text);
    }
    if (entry.isTemporary()) {
        const QString validity = validityLine(entry.validFrom(), entry.validUntil());
        if (!validity.isEmpty()) {
            auto* label = new StyledTextLabel(validity, TextStyles::note, secondary);
            label->setObjectName(QStringLiteral("playbookValidity"));
            column->addWidget(label);
        }
    }
    const QStringList platforms = entry.platforms();
    if (!platforms.isEmpty() || entry.subjectId()) {
        auto* chips = new QWidget;
        auto* wrap = new WrapLayout(chips, 6, 6);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (const QString& platform : platforms) {
            wrap->addWidget(new ElegantToneChip(platformLabel(platform)));
        }
        if (entry.subjectId()) {
            const QString name = entry.subjectName().value_or(QString()).trimmed();
            wrap->addWidget(new ElegantToneChip(
                name.isEmpty() ? QStringLiteral("Linked to a person or topic") : name));
        }
        column->addWidget(chips);
    }
    line->addLayout(column, 1);
    // The menu opens under the button; its choice comes from the popup layer, which may hear
    // it after the page is gone, so it runs with the page as its context.
    auto* more = TopBarIconButton::opening(
        AppIcons::moreHorizontal, QStringLiteral("More"), this, [this, noteId](QWidget* anchor) {
            ElegantPopupItem edit;
            edit.value = QStringLiteral("edit");
            edit.label = QStringLiteral("Edit");
            edit.icon = AppIcons::pencil;
            ElegantPopupOptions options;
            options.align = PopupAlign::end;
            showElegantPopup(
                anchor,
                {edit,
                 destructivePopupItem(QStringLiteral("delete"),
                                      QStringLiteral("Remove this playbook"), AppIcons::trash2)},
                this,
                [this, noteId](const QVariant& value) {
                    if (value.toString() == QLatin1String("edit")) {
                        startEditing(noteId);
                    } else if (value.toString() == QLatin1String("delete")) {
                        AsyncErrors::detach(deleteEntry(noteId));
                    }
                },
                options);
        });
    more->setObjectName(QStringLiteral("playbookMore"));
    line->addWidget(more, 0, Qt::AlignTop);
    return row;
}

QWidget* PlaybooksSetupPage::buildEditField()
{
    QPointer<PlaybooksSetupPage> self(this);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("playbookEdit"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* field = new ElegantTextField;
    field->setObjectName(QStringLiteral("playbookEditField"));
    field->setAccessibleName(QStringLiteral("Playbook text"));
    field->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    field->setMinLines(2);
    field->setMaxLines(std::nullopt);
    field->setHintText(QStringLiteral("Keep it short and durable."));
    field->setText(m_editText);
    field->setReadOnly(isSaving());
    field->setAutofocus(true);
    connect(field, &ElegantTextField::textEdited, this, [self](const QString& text) {
        if (self) {
            self->setEditText(text);
        }
    });
    column->addWidget(field);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new TextActionButton(QStringLiteral("Cancel"), TextStyles::actionLabel,
                                        PlaybooksPageParts::secondary);
    cancel->setObjectName(QStringLiteral("playbookEditCancel"));
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    auto* save = new PrimaryButton(isSaving() ? QString() : QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("playbookEditSave"));
    save->setAccessibleName(QStringLiteral("Save"));
    if (isSaving()) {
        auto* spinner = new IndeterminateSpinner(20, 2);
        spinner->setObjectName(QStringLiteral("playbookSaving"));
        buttons->addWidget(spinner);
    } else {
        cancel->setOnPressed([self] {
            if (self) {
                self->cancelEditing();
            }
        });
        save->setOnPressed([self] {
            if (self) {
                AsyncErrors::detach(self->saveEdit());
            }
        });
    }
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
    return box;
}
