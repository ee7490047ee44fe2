#include "pages/notes/note_detail_page.h"

#include "pages/reports/report_parts.h"
#include "state/navigation_sink.h"
#include "state/notes/note_rules.h"
#include "state/router_state.h"
#include "theme/control_styles.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme//app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/elegant_unsaved_changes_dialog.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/mixins/single_entity_screen_context.h"

#include <QDateTime>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The note's text while it is edited, in the body type every other text field uses, at the zoom
// and in the colours of the theme around it. The font and colours are read again when the
// editor is shown, moved, restyled or repainted under another theme.
class NoteContentEdit final : public QPlainTextEdit {
public:
    NoteContentEdit()
    {
        ThemedScrollBar::install(this);
        setFrameShape(QFrame::NoFrame);
        viewport()->setAutoFillBackground(false);
        setStyleSheet(u"QPlainTextEdit{background:transparent;}"_s);
        connect(&ZoomScope::notifier(), &ZoomScope::factorChanged, this, [this] { restyle(); });
        restyle();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QPlainTextEdit::showEvent(event);
        restyle();
    }
    void changeEvent(QEvent* event) override
    {
        QPlainTextEdit::changeEvent(event);
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::ParentChange) {
            restyle();
        }
    }
    void paintEvent(QPaintEvent* event) override
    {
        if (qHash(AppTheme::tokens(this)) != m_styledTokens) {
            restyle();
        }
        QPlainTextEdit::paintEvent(event);
    }

private:
    void restyle()
    {
        m_styledTokens = qHash(AppTheme::tokens(this));
        const QFont font = ZoomScope::font(this, TextStyles::bodyMedium);
        if (this->font() != font) {
            setFont(font);
        }
        QPalette colours = palette();
        colours.setColor(QPalette::Text, AppTheme::txtPrimary(this));
        colours.setColor(QPalette::PlaceholderText, AppTheme::txtTertiary(this));
        if (colours != palette()) {
            setPalette(colours);
        }
    }

    size_t m_styledTokens = 0;
};

QCoro::Task<std::optional<NoteDetailPage::Details>> askNoteDetails(QWidget* context,
                                                                   NoteDetailPage::Details prefill)
{
    auto* surface = new ElegantDialogSurface(nullptr);
    const QPointer<ElegantDialogSurface> guard(surface);
    auto* title = new ElegantTextField;
    title->setObjectName(u"noteDetailsTitle"_s);
    title->setLabelText(u"Title"_s);
    title->setHintText(u"Enter note title"_s);
    title->setText(prefill.title.isEmpty() ? NoteRules::defaultTitle(QDateTime::currentDateTime())
                                           : prefill.title);
    auto* tags = new ElegantTextField;
    tags->setObjectName(u"noteDetailsTags"_s);
    tags->setLabelText(u"Tags (comma separated)"_s);
    tags->setHintText(u"work, ideas, important"_s);
    tags->setText(prefill.tags.join(u", "_s));
    auto* privacy = new ElegantSwitch(prefill.isPrivate, u"Private note"_s);
    privacy->setObjectName(u"noteDetailsPrivate"_s);
    QObject::connect(privacy, &ElegantSwitch::toggled, privacy,
                     [privacy](bool on) { privacy->setValue(on); });
    QWidget* cancel = ElegantDialogSurface::makeSecondaryButton(
        u"Cancel"_s, [guard] { ElegantDialogSurface::popWith(guard); });
    const auto save = [guard, title, tags, privacy] {
        QVariantMap values;
        values[u"title"_s] = NoteRules::dialogTitle(title->text(), QDateTime::currentDateTime());
        values[u"tags"_s] = NoteRules::splitTags(tags->text());
        values[u"private"_s] = privacy->value();
        ElegantDialogSurface::popWith(guard, values);
    };
    PrimaryButton* saveButton = ElegantDialogSurface::makePrimaryButton(u"Save Note"_s, save);
    saveButton->setObjectName(u"noteDetailsSave"_s);
    surface->setContent(ElegantDialogSurface::makeColumn(
        {ElegantDialogSurface::makeTitle(u"Note Details"_s), title, tags, privacy,
         ElegantDialogSurface::makeButtonRow({cancel, saveButton}, {12})},
        {16, 12, 12, 16}));
    surface->setMainAction(save, title);
    auto running = ElegantDialogSurface::run(context, surface, {});
    const std::optional<QVariant> value = co_await std::move(running);
    if (!value || !value->canConvert<QVariantMap>()) {
        co_return std::nullopt;
    }
    const QVariantMap values = value->toMap();
    if (!values.contains(u"title"_s)) {
        co_return std::nullopt;
    }
    co_return NoteDetailPage::Details{values.value(u"title"_s).toString(),
                                      values.value(u"tags"_s).toStringList(),
                                      values.value(u"private"_s).toBool()};
}

QCoro::Task<NoteDetailPage::LeaveChoice> askNoteLeave(QWidget* context)
{
    auto asking = showElegantUnsavedChanges(
        context, u"Do you want to save your note before leaving?"_s, u"Unsaved Changes"_s);
    const std::optional<UnsavedChangesChoice> choice = co_await std::move(asking);
    if (choice == UnsavedChangesChoice::save) {
        co_return NoteDetailPage::LeaveChoice::save;
    }
    if (choice == UnsavedChangesChoice::discard) {
        co_return NoteDetailPage::LeaveChoice::discard;
    }
    co_return NoteDetailPage::LeaveChoice::cancel;
}

QCoro::Task<bool> confirmNoteDelete(QWidget* context)
{
    auto asking = showElegantConfirm(
        context, u"Delete Note"_s, u"Delete"_s,
        {.body = u"Are you sure you want to delete this note? This action cannot be undone."_s,
         .destructive = true});
    const std::optional<bool> answer = co_await std::move(asking);
    co_return answer == std::optional(true);
}

} // namespace

NoteDetailPage::NoteDetailPage(const RouterState& state, Environment environment,
                               ScreenContextRegistrar::Lookup lookup, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"NoteDetailPage"_s);
    if (!m_env.go) {
        m_env.go = [](const QString& location) { NavigationSink::instance().go(location); };
    }
    if (!m_env.leave) {
        m_env.leave = [this] {
            auto env = PageBackButton::defaultEnvironment(this);
            if (env.canPop && env.canPop() && env.pop) {
                env.pop();
            } else {
                m_env.go(u"/notes"_s);
            }
        };
    }
    if (!m_env.askDetails) {
        m_env.askDetails = askNoteDetails;
    }
    if (!m_env.askLeave) {
        m_env.askLeave = askNoteLeave;
    }
    if (!m_env.confirmDelete) {
        m_env.confirmDelete = confirmNoteDelete;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_barSlot = new QVBoxLayout;
    m_barSlot->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_barSlot);
    m_bodySlot = new QVBoxLayout;
    m_bodySlot->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_bodySlot, 1);
    const QString source = u"notes.detail"_s;
    SingleEntityScreenContext::SerializeEntity entity = [this]() -> std::optional<JsonObject> {
        if (!m_controller->note()) {
            return std::nullopt;
        }
        return NoteRules::detailEntity(*m_controller->note());
    };
    m_context =
        lookup
            ? std::make_unique<SingleEntityScreenContext>(this, std::move(lookup), state.path,
                                                          source, std::move(entity))
            : std::make_unique<SingleEntityScreenContext>(this, state, source, std::move(entity));
    connect(m_controller.get(), &NoteDetailController::changed, this, &NoteDetailPage::sync);
    connect(m_controller.get(), &NoteDetailController::toast, this,
            [this](int kind, const QString& message) {
                if (kind == 0) {
                    showSuccess(this, message);
                } else if (kind == 1) {
                    showError(this, message);
                } else {
                    showWarning(this, message);
                }
            });
    connect(m_controller.get(), &NoteDetailController::relocated, this,
            [this](const QString& location) { m_env.go(location); });
    sync();
    if (m_controller->isNew() && m_editor) {
        QPointer<QPlainTextEdit> editor = m_editor;
        QMetaObject::invokeMethod(
            this,
            [editor] {
                if (editor)
                    editor->setFocus();
            },
            Qt::QueuedConnection);
    }
    AsyncErrors::detach(m_controller->load());
}

NoteDetailPage::~NoteDetailPage()
{
    m_context.reset();
    m_controller.reset();
}

void NoteDetailPage::sync()
{
    rebuildBar();
    rebuildBody();
}

void NoteDetailPage::rebuildBar()
{
    NoteDetailController& c = *m_controller;
    const QString key = c.title() + u'|' + QString::number(c.isEditing()) +
                        QString::number(c.isSaving()) + QString::number(c.canEdit());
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
    params.title = c.title();
    params.showBack = true;
    params.fallbackRoute = u"/notes"_s;
    params.onBack = [this] { AsyncErrors::detach(handleBack()); };
    if (c.isEditing()) {
        if (c.isSaving()) {
            auto* ring = new CircularLoader;
            ring->setLoaderSize(20);
            ring->setObjectName(u"noteSaving"_s);
            params.actions = {ring};
        } else {
            params.actions = {ScreenFrame::actionButton(
                {.icon = AppIcons::check,
                 .accessibleName = u"Save note"_s,
                 .onPressed =
                     [this] {
                         auto saving = [](QPointer<NoteDetailPage> page) -> QCoro::Task<void> {
                             auto running = page->saveNote();
                             co_await std::move(running);
                         };
                         AsyncErrors::detach(saving(this));
                     },
                 .objectName = u"noteSave"_s},
                this, nullptr)};
        }
    } else if (c.canEdit()) {
        params.actions = {
            ScreenFrame::actionButton({.icon = AppIcons::pencil,
                                       .accessibleName = u"Edit note"_s,
                                       .onPressed = [this] { m_controller->startEditing(); },
                                       .objectName = u"noteEdit"_s},
                                      this, nullptr),
            ScreenFrame::actionButton({.icon = AppIcons::trash2,
                                       .accessibleName = u"Delete"_s,
                                       .onPressed = [this] { deleteNote(); },
                                       .objectName = u"noteDelete"_s},
                                      this, nullptr)};
    }
    auto* bar = new PageTopBar(std::move(params));
    bar->setObjectName(u"noteTopBar"_s);
    m_barSlot->addWidget(bar);
}

void NoteDetailPage::rebuildBody()
{
    NoteDetailController& c = *m_controller;
    const QString key =
        QString::number(c.isLoading()) + QString::number(c.isEditing()) +
        (c.note() ? c.note()->id() + c.note()->updatedAt().toIso8601() + c.note()->content()
                  : QString());
    if (key == m_bodyKey) {
        return;
    }
    m_bodyKey = key;
    // The text being edited survives a rebuild (a failed save keeps it).
    const QString typed = m_editor ? m_editor->toPlainText() : QString();
    while (QLayoutItem* item = m_bodySlot->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_editor.clear();
    QBoxLayout* layout = nullptr;
    QWidget* column = ReportParts::column(&layout, 12, QMargins(24, 16, 24, 32));
    if (c.isLoading()) {
        auto* card = new ElegantCard(CardStyles::reportPlaceholder);
        card->setObjectName(u"noteSkeleton"_s);
        card->layout()->addWidget(new SkeletonLine(0, 24, SkeletonStyles::reportBar));
        for (int i = 0; i < 8; ++i) {
            card->layout()->addWidget(
                new SkeletonLine(i == 7 ? 200 : 0, 16, SkeletonStyles::reportBar));
        }
        layout->addWidget(card);
        layout->addStretch(1);
    } else if (c.isEditing()) {
        auto* editor = new NoteContentEdit;
        editor->setObjectName(u"noteEditor"_s);
        editor->setPlaceholderText(u"Start writing..."_s);
        editor->setAccessibleName(u"Note content"_s);
        editor->setPlainText(!typed.isEmpty() ? typed
                                              : (c.note() ? c.note()->content() : QString()));
        m_editor = editor;
        auto* card = new ElegantCard(CardStyles::report);
        card->layout()->addWidget(editor);
        layout->addWidget(card, 1);
    } else if (!c.note()) {
        layout->addStretch(1);
        layout->addWidget(ReportParts::text(u"Note not found"_s, TextStyles::bodyLarge,
                                            ReportParts::secondary(), "noteNotFound"),
                          0, Qt::AlignHCenter);
        layout->addStretch(1);
    } else {
        const Note& note = *c.note();
        auto* card = new ElegantCard(CardStyles::reportReading);
        card->setObjectName(u"noteView"_s);
        card->layout()->addWidget(ReportParts::text(note.title(), TextStyles::headlineSmall,
                                                    ReportParts::primary(), "noteViewTitle"));
        card->layout()->addWidget(
            ReportParts::text(u"Created "_s + note.formattedCreatedAt() +
                                  (note.isPrivate() ? u"  ·  Private"_s : QString()),
                              TextStyles::caption, ReportParts::tertiary()));
        if (!note.tags().isEmpty()) {
            auto* chips = new QWidget;
            auto* wrap = new WrapLayout(chips, 6, 6);
            for (const QString& tag : note.tags()) {
                auto* chip = new ElegantToneChip(tag, ChipStyles::reportPicked);
                chip->setObjectName(u"noteViewTag"_s);
                wrap->addWidget(chip);
            }
            card->layout()->addWidget(chips);
        }
        card->layout()->addWidget(ReportParts::text(note.content(), TextStyles::bodyMedium,
                                                    ReportParts::primary(), "noteViewContent"));
        layout->addWidget(card);
        layout->addStretch(1);
    }
    m_bodySlot->addWidget(ReportParts::centred(column, 900));
}

QCoro::Task<bool> NoteDetailPage::saveNote()
{
    QPointer<NoteDetailPage> self(this);
    const QString content = m_editor ? m_editor->toPlainText() : QString();
    std::optional<Details> details;
    if (m_controller->needsDetailsDialog()) {
        const std::optional<Note>& note = m_controller->note();
        Details prefill{note ? note->title() : QString(), note ? note->tags() : QStringList(),
                        note ? note->isPrivate() : false};
        auto asking = m_env.askDetails(this, prefill);
        details = co_await std::move(asking);
        if (!self || !details) {
            co_return false;
        }
    }
    auto saving =
        details ? m_controller->save(content, details->title, details->tags, details->isPrivate)
                : m_controller->save(content);
    const NoteDetailController::SaveResult result = co_await std::move(saving);
    co_return result == NoteDetailController::SaveResult::saved ||
        result == NoteDetailController::SaveResult::created;
}

QCoro::Task<void> NoteDetailPage::handleBack()
{
    QPointer<NoteDetailPage> self(this);
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
    }
    const QString content = m_editor ? m_editor->toPlainText() : QString();
    if (m_controller->isEditing() && m_controller->hasUnsavedChanges(content)) {
        auto asking = m_env.askLeave(this);
        const LeaveChoice choice = co_await std::move(asking);
        if (!self) {
            co_return;
        }
        if (choice == LeaveChoice::cancel) {
            co_return;
        }
        if (choice == LeaveChoice::save) {
            auto saving = saveNote();
            co_await std::move(saving);
            if (!self || m_controller->isEditing()) {
                co_return;
            }
        }
    }
    m_env.leave();
}

void NoteDetailPage::deleteNote()
{
    if (!m_controller->canDelete()) {
        return;
    }
    auto run = [](QPointer<NoteDetailPage> page) -> QCoro::Task<void> {
        auto asking = page->m_env.confirmDelete(page);
        const bool confirmed = co_await std::move(asking);
        if (!page || !confirmed) {
            co_return;
        }
        auto removing = page->m_controller->remove();
        co_await std::move(removing);
    };
    AsyncErrors::detach(run(this));
}
