#include "pages/profile/brand_kit_page.h"

#include "pages/profile/editor_page_frame.h"
#include "pages/profile/widgets/brand_kit_editor.h"
#include "repositories/brand_kit_upload_exception.h"
#include "state/permission_utils.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/box_decoration.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/delayed_tooltip.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/elegant_unsaved_changes_dialog.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/shell/setup_list_page.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace BrandKitPageParts {

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// A borderless surface that takes taps (a card's header line).
DecoratedTapSurface* tapLine()
{
    return new DecoratedTapSurface(Qt::Horizontal, QMarginsF(4, 4, 4, 4), [](const QWidget*) {
        BoxDecoration decoration;
        decoration.radius = CornerRadii::all(6);
        return decoration;
    });
}

} // namespace BrandKitPageParts

BrandKitPage::BrandKitPage(BrandKitRepository repository, Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_environment(std::move(environment))
    , m_repository(std::move(repository))
    , m_list(m_environment.list ? m_environment.list().release()
                                : new BrandKitListController(m_repository))
{
    setObjectName(QStringLiteral("BrandKitPage"));
    m_list->setParent(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = buildListPage();
    layout->addWidget(m_page);
    rebuild();
    connect(m_list, &BrandKitListController::changed, this, &BrandKitPage::refresh);
    AsyncErrors::detach(load());
}

// The editors go with the page; an upload still running finds its editor gone and drops its
// result.
BrandKitPage::~BrandKitPage() = default;

SetupListPage* BrandKitPage::listPage() const
{
    return m_page.data();
}

bool BrandKitPage::canManage() const
{
    if (m_environment.hasPermission) {
        return m_environment.hasPermission(QStringLiteral("brand_kit_management"));
    }
    const NavigationContext context = AppScaffold::navigationFor(this);
    return !PermissionUtils::isTeamMember(context) ||
           PermissionUtils::hasPermission(context, QStringLiteral("brand_kit_management"));
}

QStringList BrandKitPage::editorKeys() const
{
    QStringList keys;
    for (const auto& [key, editor] : m_editors) {
        keys.append(key);
    }
    return keys;
}

std::shared_ptr<BrandKitEditorState> BrandKitPage::editorPtr(const QString& key) const
{
    for (const auto& [open, editor] : m_editors) {
        if (open == key) {
            return editor;
        }
    }
    return nullptr;
}

BrandKitEditorState* BrandKitPage::editor(const QString& key) const
{
    return editorPtr(key).get();
}

const BrandKit* BrandKitPage::kitById(const QString& id) const
{
    for (const BrandKit& kit : kits()) {
        if (kit.id() == id) {
            return &kit;
        }
    }
    return nullptr;
}

void BrandKitPage::dropEditor(const QString& key)
{
    m_expanded.remove(key);
    std::erase_if(m_editors, [&key](const auto& entry) { return entry.first == key; });
}

QCoro::Task<void> BrandKitPage::load(bool silent)
{
    co_await m_list->load(silent);
}

void BrandKitPage::openNewForm()
{
    m_expanded.insert(kNewKey);
    if (!editorPtr(kNewKey)) {
        m_editors.emplace_back(kNewKey, std::make_shared<BrandKitEditorState>());
    }
    refresh();
}

void BrandKitPage::closeNewForm()
{
    dropEditor(kNewKey);
    refresh();
}

QCoro::Task<void> BrandKitPage::toggleExpand(QString id)
{
    if (m_expanded.contains(id)) {
        co_await collapse(id, true);
        co_return;
    }
    const BrandKit* kit = kitById(id);
    if (!kit) {
        co_return;
    }
    m_expanded.insert(id);
    if (!editorPtr(id)) {
        m_editors.emplace_back(
            id, std::make_shared<BrandKitEditorState>(BrandKitEditorState::fromKit(*kit)));
    }
    refresh();
}

QCoro::Task<void> BrandKitPage::collapse(QString id, bool ask)
{
    QPointer<BrandKitPage> self(this);
    const std::shared_ptr<BrandKitEditorState> editor = editorPtr(id);
    if (ask && editor && editor->isDirty()) {
        QCoro::Task<std::optional<UnsavedChangesChoice>> question = showElegantUnsavedChanges(
            this, QStringLiteral("Save your changes to this brand kit before closing it?"));
        const std::optional<UnsavedChangesChoice> choice = co_await std::move(question);
        if (!self) {
            co_return;
        }
        if (!choice || *choice == UnsavedChangesChoice::cancel) {
            co_return;
        }
        if (*choice == UnsavedChangesChoice::save) {
            QCoro::Task<bool> save = saveEditor(id, editor);
            (void)co_await std::move(save);
            if (!self) {
                co_return;
            }
        }
    }
    // Closed after Save even when the save failed.
    self->dropEditor(id);
    self->refresh();
}

QCoro::Task<void> BrandKitPage::saveKit(QString key)
{
    const std::shared_ptr<BrandKitEditorState> editor = editorPtr(key);
    if (!editor) {
        co_return;
    }
    QCoro::Task<bool> save = saveEditor(key, editor);
    (void)co_await std::move(save);
}

QCoro::Task<bool> BrandKitPage::saveEditor(QString key, std::shared_ptr<BrandKitEditorState> editor)
{
    QPointer<BrandKitPage> self(this);
    const QString name = editor->name.trimmed();
    if (name.isEmpty()) {
        showError(this, QStringLiteral("Give this kit a name before saving."));
        co_return false;
    }
    const bool creating = key == kNewKey;
    std::optional<BrandKit> stored;
    if (!creating) {
        const BrandKit* listed = kitById(key);
        // A kit removed elsewhere is not created again under its old form.
        if (!listed) {
            co_return false;
        }
        stored = *listed;
    }
    editor->saving = true;
    refreshCard(key);
    const BrandKitRepository::KitFields fields = editor->saveFields(stored ? &*stored : nullptr);
    bool saved = false;
    try {
        if (creating) {
            QCoro::Task<BrandKit> call = m_repository.create(name, fields);
            BrandKit created = co_await std::move(call);
            if (!self) {
                co_return false;
            }
            if (self->editorPtr(kNewKey) == editor) {
                self->dropEditor(kNewKey);
            }
            self->m_list->prepend(created);
            self->refresh();
            AsyncErrors::detach(self->load(true));
            showSuccess(self, BrandKitPageParts::quoted(name) + QStringLiteral(" created."));
        } else {
            QCoro::Task<BrandKit> call = m_repository.update(key, name, fields);
            BrandKit updated = co_await std::move(call);
            if (!self) {
                co_return false;
            }
            self->m_list->replace(updated);
            editor->markSaved();
            if (updated.isDefault()) {
                AsyncErrors::detach(self->load(true));
            }
            showSuccess(self, BrandKitPageParts::quoted(name) + QStringLiteral(" saved."));
        }
        saved = true;
    } catch (const std::exception&) {
        if (!self) {
            co_return false;
        }
        showError(self, QStringLiteral("Could not save. Please try again."));
    }
    editor->saving = false;
    self->refreshCard(key);
    co_return saved;
}

QCoro::Task<void> BrandKitPage::setDefault(QString id)
{
    if (!canManage()) {
        co_return;
    }
    const BrandKit* kit = kitById(id);
    if (!kit) {
        co_return;
    }
    const QString name = kit->name();
    QPointer<BrandKitPage> self(this);
    try {
        BrandKitRepository::KitFields fields;
        fields.isDefault = true;
        QCoro::Task<BrandKit> call = m_repository.update(id, std::nullopt, fields);
        (void)co_await std::move(call);
        if (!self) {
            co_return;
        }
        AsyncErrors::detach(self->load(true));
        showSuccess(self, BrandKitPageParts::quoted(name) +
                              QStringLiteral(" is now your default brand kit."));
    } catch (const std::exception&) {
        if (self) {
            showError(self, QStringLiteral("Could not set as default. Please try again."));
        }
    }
}

QCoro::Task<void> BrandKitPage::deleteKit(QString id)
{
    if (!canManage()) {
        co_return;
    }
    const BrandKit* kit = kitById(id);
    if (!kit) {
        co_return;
    }
    const QString name = kit->name();
    QPointer<BrandKitPage> self(this);
    ElegantConfirmOptions options;
    options.body = BrandKitPageParts::quoted(name) +
                   QStringLiteral(" and all its settings will be removed. Any "
                                  "files you uploaded stay in your file library.");
    options.destructive = true;
    QCoro::Task<std::optional<bool>> question = showElegantConfirm(
        this, QStringLiteral("Remove this brand kit?"), QStringLiteral("Remove"), options);
    const std::optional<bool> answer = co_await std::move(question);
    if (!self || answer != true) {
        co_return;
    }
    QCoro::Task<bool> call = m_repository.remove(id);
    const bool removed = co_await std::move(call);
    if (!self) {
        co_return;
    }
    if (!removed) {
        showError(self, QStringLiteral("Could not remove the kit. Please try again."));
        co_return;
    }
    self->dropEditor(id);
    self->refresh();
    AsyncErrors::detach(self->load(true));
    showSuccess(self, BrandKitPageParts::quoted(name) + QStringLiteral(" removed."));
}

void BrandKitPage::openKitMenu(const QString& id)
{
    const BrandKit* kit = kitById(id);
    if (!kit || !m_page) {
        return;
    }
    QWidget* anchor = nullptr;
    for (QWidget* button : m_page->findChildren<QWidget*>(QStringLiteral("kitMore"))) {
        // A row being replaced is hidden until it goes.
        if (button->property("kitId").toString() == id && button->isVisible()) {
            anchor = button;
        }
    }
    if (!anchor) {
        return;
    }
    QList<ElegantPopupItem> items;
    ElegantPopupItem edit;
    edit.value = QStringLiteral("edit");
    edit.label = QStringLiteral("Edit");
    edit.icon = AppIcons::pencil;
    items.append(edit);
    if (!kit->isDefault()) {
        ElegantPopupItem makeDefault;
        makeDefault.value = QStringLiteral("setDefault");
        makeDefault.label = QStringLiteral("Set as default");
        makeDefault.icon = AppIcons::star;
        items.append(makeDefault);
    }
    items.append(
        destructivePopupItem(QStringLiteral("delete"), QStringLiteral("Remove"), AppIcons::trash2));
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    showElegantPopup(
        anchor, items, this,
        [this, id](const QVariant& value) {
            const QString action = value.toString();
            if (action == QLatin1String("edit")) {
                if (!m_expanded.contains(id)) {
                    AsyncErrors::detach(toggleExpand(id));
                }
            } else if (action == QLatin1String("setDefault")) {
                AsyncErrors::detach(setDefault(id));
            } else if (action == QLatin1String("delete")) {
                AsyncErrors::detach(deleteKit(id));
            }
        },
        options);
}

bool BrandKitPage::hasUnsavedEdits() const
{
    for (const auto& [key, editor] : m_editors) {
        if (m_expanded.contains(key) && editor->isDirty()) {
            return true;
        }
    }
    return false;
}

QCoro::Task<void> BrandKitPage::handleBackPress()
{
    QPointer<BrandKitPage> self(this);
    if (!hasUnsavedEdits()) {
        navigateBack();
        co_return;
    }
    QCoro::Task<std::optional<UnsavedChangesChoice>> question = showElegantUnsavedChanges(
        this, QStringLiteral("Save your brand kit changes before leaving?"));
    const std::optional<UnsavedChangesChoice> choice = co_await std::move(question);
    if (!self || !choice || *choice == UnsavedChangesChoice::cancel) {
        co_return;
    }
    if (*choice == UnsavedChangesChoice::save) {
        // A snapshot in opening order: saves may close forms meanwhile.
        const auto snapshot = m_editors;
        for (const auto& [key, editor] : snapshot) {
            if (!self) {
                co_return;
            }
            if (!self->m_expanded.contains(key) || !editor->isDirty()) {
                continue;
            }
            if (key != kNewKey && !self->kitById(key)) {
                continue;
            }
            QCoro::Task<bool> save = self->saveEditor(key, editor);
            (void)co_await std::move(save);
        }
        if (!self) {
            co_return;
        }
    }
    self->navigateBack();
}

void BrandKitPage::navigateBack()
{
    EditorPageFrame::leaveOrProfile(this);
}

QCoro::Task<void> BrandKitPage::uploadAsset(QString key, Slot slot, QString path, QString name,
                                            QString mime)
{
    const std::shared_ptr<BrandKitEditorState> editor = editorPtr(key);
    const QString flag = BrandKitEditorState::slotKey(slot);
    if (!editor || editor->isUploading(flag)) {
        co_return;
    }
    QPointer<BrandKitPage> self(this);
    const auto stillOpen = [self, key, editor] { return self && self->editorPtr(key) == editor; };
    editor->uploading.insert(flag, true);
    refreshCard(key);
    try {
        QCoro::Task<QString> call = m_repository.uploadFile(path, name, mime);
        const QString id = co_await std::move(call);
        if (!stillOpen()) {
            co_return;
        }
        editor->fileId(slot) = id;
    } catch (const BrandKitUploadException& error) {
        if (!stillOpen()) {
            co_return;
        }
        showError(self, error.message());
    } catch (const std::exception&) {
        if (!stillOpen()) {
            co_return;
        }
        showError(self, BrandKitUploadException::kDefaultMessage);
    }
    editor->uploading.insert(flag, false);
    self->refreshCard(key);
}

QCoro::Task<void> BrandKitPage::uploadFonts(QString key, QStringList paths)
{
    const std::shared_ptr<BrandKitEditorState> editor = editorPtr(key);
    const QString flag = BrandKitEditorState::kFontKey;
    if (!editor || paths.isEmpty() || editor->isUploading(flag)) {
        co_return;
    }
    QPointer<BrandKitPage> self(this);
    const auto stillOpen = [self, key, editor] { return self && self->editorPtr(key) == editor; };
    editor->uploading.insert(flag, true);
    refreshCard(key);
    try {
        for (const QString& path : paths) {
            const QString name = QFileInfo(path).fileName();
            QCoro::Task<QString> call =
                m_repository.uploadFile(path, name, BrandKitRules::fontMime(name));
            const QString id = co_await std::move(call);
            if (!stillOpen()) {
                co_return;
            }
            editor->fontFileIds.append(id);
            self->refreshCard(key);
        }
    } catch (const BrandKitUploadException& error) {
        if (!stillOpen()) {
            co_return;
        }
        showError(self, error.message());
    } catch (const std::exception&) {
        if (!stillOpen()) {
            co_return;
        }
        showError(self, QStringLiteral("Font upload failed. Please try again."));
    }
    editor->uploading.insert(flag, false);
    self->refreshCard(key);
}

QList<BrandKitPage::Row> BrandKitPage::rows() const
{
    QList<Row> out;
    if (isLoading() || error()) {
        return out;
    }
    const bool newOpen = m_expanded.contains(kNewKey);
    if (!kits().isEmpty() || newOpen) {
        for (const BrandKit& kit : kits()) {
            out.append({Row::Kind::kit, kit.id()});
        }
        if (newOpen) {
            out.append({Row::Kind::newKit, kNewKey});
        }
        if (canManage() && !newOpen) {
            out.append({Row::Kind::addButton, {}});
        }
    } else {
        out.append({Row::Kind::empty, {}});
    }
    return out;
}

void BrandKitPage::refresh()
{
    const bool content = !isLoading() && !error();
    if (!m_page || !content || !m_pageShowsContent) {
        rebuild();
        return;
    }
    m_rows = rows();
    LazyListView* list = m_page->list();
    const double offset = list->scrollOffset();
    list->resetRows(int(m_rows.size()));
    list->layoutNow();
    list->scrollToOffset(offset);
}

void BrandKitPage::refreshCard(const QString& key)
{
    if (!m_page || !m_pageShowsContent) {
        return;
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).id == key) {
            // The card is built again in place: the reader stays where they are in it.
            LazyListView* list = m_page->list();
            const double offset = list->scrollOffset();
            list->rebuildRow(i);
            list->layoutNow();
            list->scrollToOffset(offset);
            return;
        }
    }
}

void BrandKitPage::rebuild()
{
    m_rows = rows();
    m_page->refresh();
    m_pageShowsContent = !isLoading() && !error();
}

SetupListPage* BrandKitPage::buildListPage()
{
    QPointer<BrandKitPage> self(this);
    SetupListPage::Options options;
    options.title = QStringLiteral("Brand Kit");
    options.pageId = QStringLiteral("brand-kit");
    options.eyebrow = QStringLiteral("What is a");
    options.introTitle = QStringLiteral("Brand Kit");
    options.description = QStringLiteral(
        "Your logo, colors, and templates, so everything Keld creates looks like you. Add a kit "
        "for each brand or product line you run, and mark one as your default.");
    options.example =
        QStringLiteral("Your letterhead for proposals, your deck template for pitches.");
    options.onRefresh = [self]() -> QCoro::Task<void> {
        if (self) {
            co_await self->load();
        }
    };
    options.skeletonCount = 3;
    options.rowCount = [this] { return int(m_rows.size()); };
    options.itemBuilder = [this](QWidget*, int index) { return buildRow(index); };
    options.onBack = [self] {
        if (self) {
            AsyncErrors::detach(self->handleBackPress());
        }
    };
    auto* page = new SetupListPage(options);
    PhaseSource source;
    source.phase = [this] {
        if (isLoading()) {
            return PageStates::Phase::loading;
        }
        return error() ? PageStates::Phase::error : PageStates::Phase::content;
    };
    source.errorText = [this] { return error().value_or(QString()); };
    // The page refreshes the list when the phase changes; within the content it updates the
    // rows in place (refresh()).
    source.rebuildContent = true;
    page->follow(std::move(source));
    return page;
}

QWidget* BrandKitPage::buildRow(int index)
{
    if (index < 0 || index >= m_rows.size()) {
        return nullptr;
    }
    const Row row = m_rows.at(index);
    QWidget* content = nullptr;
    switch (row.kind) {
    case Row::Kind::kit:
        if (const BrandKit* kit = kitById(row.id)) {
            content = buildKitCard(*kit);
        }
        break;
    case Row::Kind::newKit:
        content = buildNewKitCard();
        break;
    case Row::Kind::addButton: {
        QPointer<BrandKitPage> self(this);
        auto* add = new PrimaryButton(QStringLiteral("Add brand kit"), [self] {
            if (self) {
                self->openNewForm();
            }
        });
        add->setObjectName(QStringLiteral("addBrandKit"));
        add->setAppIcon(AppIcons::plus);
        auto* box = new QWidget;
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 4, 0, 0);
        line->addWidget(add);
        line->addStretch(1);
        content = box;
        break;
    }
    case Row::Kind::empty: {
        QPointer<BrandKitPage> self(this);
        ElegantEmptyState::Options options;
        options.icon = AppIcons::image;
        options.title = QStringLiteral("No brand kits yet");
        options.message = QStringLiteral("Add your first kit and Keld will use it whenever it "
                                         "creates something on your behalf.");
        if (canManage()) {
            auto* add = new PrimaryButton(QStringLiteral("Add brand kit"), [self] {
                if (self) {
                    self->openNewForm();
                }
            });
            add->setObjectName(QStringLiteral("addBrandKit"));
            options.action = add;
        }
        content = new ElegantEmptyState(options);
        content->setObjectName(QStringLiteral("brandKitEmpty"));
        break;
    }
    }
    if (!content) {
        return nullptr;
    }
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 12);
    column->addWidget(content);
    return box;
}

QWidget* BrandKitPage::buildEditor(const QString& key, bool enabled)
{
    const std::shared_ptr<BrandKitEditorState> editor = editorPtr(key);
    if (!editor) {
        return nullptr;
    }
    QPointer<BrandKitPage> self(this);
    BrandKitEditor::Options options;
    options.state = editor;
    options.enabled = enabled;
    if (enabled) {
        options.onSave = [self, key] {
            if (self) {
                AsyncErrors::detach(self->saveKit(key));
            }
        };
    }
    options.onCancel = [self, key] {
        if (!self) {
            return;
        }
        if (key == kNewKey) {
            self->closeNewForm();
        } else {
            AsyncErrors::detach(self->collapse(key, false));
        }
    };
    options.onChanged = [self, key] {
        if (self) {
            self->refreshCard(key);
        }
    };
    options.onSlotPicked = [self, key](Slot slot, QString path, QString name, QString mime) {
        if (self) {
            AsyncErrors::detach(self->uploadAsset(key, slot, path, name, mime));
        }
    };
    options.onFontsPicked = [self, key](QStringList paths) {
        if (self) {
            AsyncErrors::detach(self->uploadFonts(key, paths));
        }
    };
    auto* form = new BrandKitEditor(options);
    form->setObjectName(QStringLiteral("editor-") + key);
    return form;
}

QWidget* BrandKitPage::buildKitCard(const BrandKit& kit)
{
    QPointer<BrandKitPage> self(this);
    const QString id = kit.id();
    const bool open = m_expanded.contains(id);
    const bool manage = canManage();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    DecoratedTapSurface* header = BrandKitPageParts::tapLine();
    header->setObjectName(QStringLiteral("kitHeader"));
    header->setAccessibleName(kit.name());
    QBoxLayout* line = header->box();
    line->setSpacing(10);
    auto* name = new ClampedTextLabel(
        kit.name(), TextStyles::headlineSmall,
        [](const QWidget* w) { return AppTheme::txtPrimary(w); }, 1);
    name->setObjectName(QStringLiteral("kitName"));
    name->setToolTip(kit.name());
    DelayedTooltip::install(name, 500);
    name->setMinimumWidth(0);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(name, 1);
    if (kit.isDefault()) {
        auto* chip = new ElegantToneChip(QStringLiteral("Default"), ElegantTone::neutral);
        chip->setObjectName(QStringLiteral("kitDefaultChip"));
        line->addWidget(chip, 0, Qt::AlignVCenter);
    }
    if (manage) {
        auto* more = new TopBarIconButton(AppIcons::moreHorizontal, QStringLiteral("More"), this,
                                          [this, id] { openKitMenu(id); });
        more->setObjectName(QStringLiteral("kitMore"));
        more->setProperty("kitId", id);
        line->addWidget(more, 0, Qt::AlignVCenter);
    }
    line->addWidget(new LineIconView(open ? AppIcons::chevronUp : AppIcons::chevronDown, 18,
                                     [](const QWidget* w) { return AppTheme::txtSecondary(w); }),
                    0, Qt::AlignVCenter);
    header->setOnTap([self, id] {
        if (self) {
            AsyncErrors::detach(self->toggleExpand(id));
        }
    });
    column->addWidget(header);

    if (open && editorPtr(id)) {
        column->addWidget(new ElegantDivider(QMarginsF(0, 12, 0, 12), 0.08));
        if (QWidget* form = buildEditor(id, manage)) {
            column->addWidget(form);
        }
    }
    auto* card = new ElegantCard(body);
    card->setObjectName(QStringLiteral("kitCard_") + id);
    return card;
}

QWidget* BrandKitPage::buildNewKitCard()
{
    if (!editorPtr(kNewKey)) {
        return nullptr;
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(
        new StyledTextLabel(QStringLiteral("New brand kit"), TextStyles::headlineSmall,
                            [](const QWidget* w) { return AppTheme::tokens(w).accent; }));
    column->addWidget(new ElegantDivider(QMarginsF(0, 0, 0, 0), 0.08));
    if (QWidget* form = buildEditor(kNewKey, true)) {
        column->addWidget(form);
    }
    auto* card = new ElegantCard(body);
    card->setObjectName(QStringLiteral("kitCard_") + kNewKey);
    return card;
}
