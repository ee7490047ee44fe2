#include "pages/studio/magazine_editor_page.h"

#include "utils/json_read.h"

#include "pages/studio/magazine_story_edit_form.h"
#include "pages/studio/studio_missing_artifact_page.h"
#include "services/artifacts/artifact_io.h"
#include "services/artifacts/deck_magazine_io.h"
#include "services/artifacts/write_lease.h"
#include "services/net/translate_error.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "state/magazine_spec_loader.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"
#include "utils/settled.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <qcorosignal.h>

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

namespace MagazineEditorParts {

const QString kEditorialClassic = u"editorial-classic"_s;

MagazineEditorPage::ImagePicker& imagePicker()
{
    static MagazineEditorPage::ImagePicker picker;
    return picker;
}

QString pickImage(QWidget* context)
{
    if (const auto& picker = imagePicker()) {
        return picker(context);
    }
    return QFileDialog::getOpenFileName(context, u"Choose an image"_s, {},
                                        u"Images (*.png *.jpg *.jpeg *.webp *.gif)"_s);
}

// The first object of `list` in the spec whose "id" is `id`, or null.
Json* objectWithId(Json& spec, const char* list, const QString& id)
{
    if (!spec.is_object() || !spec.contains(list) || !spec[list].is_array()) {
        return nullptr;
    }
    for (Json& entry : spec[list]) {
        if (entry.is_object() && JsonRead::lenientText(entry, "id").value_or(QString()) == id) {
            return &entry;
        }
    }
    return nullptr;
}

// The bar's button of `action`, or a spinner named as it while `busy`.
QWidget* topBarAction(const ScreenAction& action, bool busy, const QObject* context)
{
    if (busy) {
        auto* spinner = new CircularLoader;
        spinner->setLoaderSize(16);
        spinner->setAccessibleName(action.accessibleName);
        return spinner;
    }
    return ScreenFrame::actionButton(action, context, nullptr);
}

} // namespace MagazineEditorParts

using namespace MagazineEditorParts;

void MagazineEditorPage::setImagePickerForTesting(ImagePicker picker)
{
    imagePicker() = std::move(picker);
}

MagazineEditorPage::MagazineEditorPage(std::shared_ptr<MagazineArtifact> artifact,
                                       Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_artifact(std::move(artifact))
    , m_environment(std::move(environment))
{
    setObjectName(u"MagazineEditorPage"_s);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
    AsyncErrors::detach(bootstrap());
}

MagazineEditorPage::~MagazineEditorPage() = default;

QList<MagazineStoryDraft> MagazineEditorPage::stories() const
{
    QList<MagazineStoryDraft> out;
    if (m_spec && m_spec->is_object() && m_spec->contains("stories") &&
        (*m_spec)["stories"].is_array()) {
        for (const Json& story : (*m_spec)["stories"]) {
            if (story.is_object()) {
                out.append(MagazineStoryDraft(story));
            }
        }
    }
    return out;
}

QList<MagazineSlotDraft> MagazineEditorPage::slotDrafts() const
{
    QList<MagazineSlotDraft> out;
    if (m_spec && m_spec->is_object() && m_spec->contains("slots") &&
        (*m_spec)["slots"].is_array()) {
        for (const Json& slot : (*m_spec)["slots"]) {
            if (slot.is_object()) {
                out.append(MagazineSlotDraft(slot));
            }
        }
    }
    return out;
}

std::optional<MagazineStoryDraft> MagazineEditorPage::storyById(const QString& id) const
{
    // Read in place: the tabs ask once per page and slot, and copying every story each time
    // made the page plan of a long issue slow.
    if (!m_spec || !m_spec->is_object()) {
        return std::nullopt;
    }
    const auto list = m_spec->find("stories");
    if (list == m_spec->end() || !list->is_array()) {
        return std::nullopt;
    }
    const std::string wanted = id.toStdString();
    for (const Json& story : *list) {
        const auto storyId = story.is_object() ? story.find("id") : story.end();
        if (story.is_object() && storyId != story.end() && storyId->is_string() &&
            storyId->get_ref<const std::string&>() == wanted) {
            return MagazineStoryDraft(story);
        }
    }
    return std::nullopt;
}

QString MagazineEditorPage::issueTitle() const
{
    if (m_spec && m_spec->is_object() && m_spec->contains("issue")) {
        if (const auto title = JsonRead::lenientText((*m_spec)["issue"], "title")) {
            return *title;
        }
    }
    return m_artifact->title();
}

QString MagazineEditorPage::currentDesignLanguage() const
{
    if (m_spec && m_spec->is_object() && m_spec->contains("issue")) {
        if (const auto language = JsonRead::lenientText((*m_spec)["issue"], "designLanguage")) {
            return *language;
        }
    }
    return kEditorialClassic;
}

void MagazineEditorPage::setTab(Tab tab)
{
    if (m_tab == tab) {
        return;
    }
    m_tab = tab;
    if (m_editor && m_shown == m_editor && m_tabStack) {
        showTab();
    } else {
        rebuild();
    }
}

void MagazineEditorPage::showTab()
{
    QPointer<QWidget> body = m_tabBodies.value(int(m_tab));
    if (!body) {
        body = buildTab(m_tab);
        m_tabStack->layout()->addWidget(body);
        m_tabBodies.insert(int(m_tab), body);
    }
    if (m_tabControl) {
        m_tabControl->setValue(int(m_tab));
    }
    // Not through a stacked layout: that one turns updates off and on again over every body
    // kept, walking each of their widgets twice per switch. A hidden body keeps its updates off
    // instead, so hiding and showing its widgets asks for no repaint one by one; the body shown
    // turns them on again and is repainted whole.
    for (const QPointer<QWidget>& other : std::as_const(m_tabBodies)) {
        if (other && other != body && !other->isHidden()) {
            other->setUpdatesEnabled(false);
            other->hide();
        }
    }
    body->show();
    body->setUpdatesEnabled(true);
    Q_EMIT rebuilt();
}

void MagazineEditorPage::setPendingDesign(const QString& language)
{
    m_pendingDesign = language;
    rebuild();
}

void MagazineEditorPage::setBusy(const QString& key, bool busy)
{
    if (busy) {
        m_busy.insert(key);
    } else {
        m_busy.remove(key);
    }
    rebuild();
}

std::optional<QString> MagazineEditorPage::expectedFingerprint() const
{
    const std::optional<QString>& fingerprint = m_artifact->contentFingerprint();
    if (!fingerprint || fingerprint->isEmpty()) {
        return std::nullopt;
    }
    return fingerprint;
}

namespace {

// The issue's layout and its current stored identity. Both start at once; each is awaited, the
// first failure counts.
QCoro::Task<std::pair<Json, MagazineSaveResult>> fetchIssue(QString id)
{
    auto specTask = settle([id] { return MagazineSpecLoader::fetchMagazineSpec(id); });
    auto currentTask = settle([id] { return DeckMagazineIO::rethemeMagazine(id); });
    Settled<Json> spec = co_await std::move(specTask);
    Settled<MagazineSaveResult> current = co_await std::move(currentTask);
    if (spec.failure) {
        std::rethrow_exception(spec.failure);
    }
    if (current.failure) {
        std::rethrow_exception(current.failure);
    }
    co_return std::pair<Json, MagazineSaveResult>(std::move(*spec.value),
                                                  std::move(*current.value));
}

} // namespace

QCoro::Task<void> MagazineEditorPage::bootstrap()
{
    const QString id = m_artifact->backendArtifactId();
    auto loading = m_load.run([id] { return fetchIssue(id); });
    const RequestOutcome<std::pair<Json, MagazineSaveResult>> outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        m_error = friendlyErrorMessage(outcome.error(), u"open this issue"_s);
        rebuild();
        co_return;
    }
    m_spec = outcome.value().first;
    applySaveResult(outcome.value().second);
}

void MagazineEditorPage::applySaveResult(const MagazineSaveResult& result)
{
    const BoundArtifact& bound = result.boundArtifact;
    const QString url = bound.downloadUrl() && !bound.downloadUrl()->isEmpty()
                            ? *bound.downloadUrl()
                            : m_artifact->url();
    const QString fingerprint = bound.fingerprint() && !bound.fingerprint()->isEmpty()
                                    ? *bound.fingerprint()
                                    : m_artifact->contentFingerprint().value_or(QString());
    m_artifact->updateAfterSave(fingerprint, url);
    m_pagination = result.paginationMap;
    rebuild();
}

QCoro::Task<void> MagazineEditorPage::applyOps(QList<Json> operations,
                                               std::optional<QString> busyKey,
                                               LocalApply onLocalApply)
{
    QPointer<MagazineEditorPage> self(this);
    const std::shared_ptr<MagazineArtifact> artifact = m_artifact;
    if (busyKey) {
        setBusy(*busyKey, true);
    }
    // One operation at a time: each is sent with the fingerprint the previous one left.
    while (self && m_operationRunning) {
        co_await qCoro(this, &MagazineEditorPage::operationEnded);
    }
    if (!self) {
        co_return;
    }
    m_operationRunning = true;
    std::optional<QString> stale;
    bool failed = false;
    QString detail;
    try {
        const std::optional<QString> expected = expectedFingerprint();
        const QString id = artifact->backendArtifactId();
        const MagazineSaveResult result =
            co_await DeckMagazineIO::editMagazine(expected, id, operations);
        if (self) {
            if (onLocalApply && m_spec) {
                onLocalApply(*m_spec);
            }
            applySaveResult(result);
        } else {
            // Left meanwhile: the stored issue still has a new identity.
            const BoundArtifact& bound = result.boundArtifact;
            artifact->updateAfterSave(
                bound.fingerprint().value_or(artifact->contentFingerprint().value_or(QString())),
                bound.downloadUrl().value_or(artifact->url()));
        }
    } catch (const StaleDocumentException& error) {
        stale = error.message();
    } catch (const std::exception& error) {
        failed = true;
        detail = deckErrorMessage(error);
    }
    if (!self) {
        co_return;
    }
    m_operationRunning = false;
    Q_EMIT operationEnded();
    if (stale) {
        co_await askToReload(*stale);
    } else if (failed) {
        showError(this, u"Couldn't save that change"_s, detail);
        co_await reload();
    }
    if (self && busyKey) {
        setBusy(*busyKey, false);
    }
}

QCoro::Task<void> MagazineEditorPage::askToReload(QString message)
{
    QPointer<MagazineEditorPage> self(this);
    ElegantConfirmOptions options;
    options.body = message;
    options.cancelLabel = u"Not now"_s;
    const std::optional<bool> reloadNow =
        co_await showElegantConfirm(this, u"This issue changed"_s, u"Reload"_s, options);
    if (self && reloadNow == true) {
        co_await reload();
    }
}

QCoro::Task<void> MagazineEditorPage::reload()
{
    m_artifact->forgetFingerprint();
    m_error.reset();
    m_spec.reset();
    m_pagination.reset();
    rebuild();
    co_await bootstrap();
}

QCoro::Task<void> MagazineEditorPage::applyRetheme()
{
    if (!m_pendingDesign) {
        co_return;
    }
    QPointer<MagazineEditorPage> self(this);
    const QString language = *m_pendingDesign;
    setBusy(u"retheme"_s, true);
    std::optional<QString> stale;
    try {
        const QString id = m_artifact->backendArtifactId();
        const std::optional<QString> expected = expectedFingerprint();
        const MagazineSaveResult result =
            co_await DeckMagazineIO::rethemeMagazine(id, language, expected);
        if (self) {
            if (m_spec && m_spec->is_object() && m_spec->contains("issue") &&
                (*m_spec)["issue"].is_object()) {
                (*m_spec)["issue"]["designLanguage"] = language.toStdString();
            }
            applySaveResult(result);
            showSuccess(this, u"Design updated"_s);
            m_pendingDesign.reset();
        }
    } catch (const StaleDocumentException& error) {
        stale = error.message();
    } catch (const std::exception& error) {
        if (self) {
            showError(this, u"Couldn't update the design"_s, deckErrorMessage(error));
        }
    }
    if (self && stale) {
        co_await askToReload(*stale);
    }
    if (self) {
        setBusy(u"retheme"_s, false);
    }
}

QCoro::Task<void> MagazineEditorPage::download()
{
    QPointer<MagazineEditorPage> self(this);
    setBusy(u"download"_s, true);
    try {
        const QString url = m_artifact->url();
        const QByteArray bytes = co_await ArtifactIO::fetchUrl(url, true, true);
        if (self) {
            const QString name =
                ArtifactIO::documentFilename(issueTitle(), DocumentFormat::magazine);
            const std::optional<QString> path =
                co_await ArtifactIO::saveBytesAs(bytes, name, DocumentFormat::magazine);
            if (self && path) {
                showSuccess(this, u"Saved"_s);
            }
        }
    } catch (const std::exception& error) {
        if (self) {
            showError(this, u"Couldn't download this issue"_s, deckErrorMessage(error));
        }
    }
    if (self) {
        setBusy(u"download"_s, false);
    }
}

QCoro::Task<void> MagazineEditorPage::exportPdf()
{
    QPointer<MagazineEditorPage> self(this);
    setBusy(u"export"_s, true);
    try {
        const QString id = m_artifact->backendArtifactId();
        const QByteArray bytes = co_await DeckMagazineIO::exportMagazinePdf(id);
        if (self) {
            const QString name = ArtifactIO::documentFilename(issueTitle(), DocumentFormat::pdf);
            const std::optional<QString> path =
                co_await ArtifactIO::saveBytesAs(bytes, name, DocumentFormat::pdf);
            if (self && path) {
                showSuccess(this, u"Saved"_s);
            }
        }
    } catch (const MagazineExportUnavailableException& error) {
        if (self) {
            showError(this, u"Couldn't export this issue"_s, error.message());
        }
    } catch (const std::exception& error) {
        if (self) {
            showError(this, u"Could not export"_s, deckErrorMessage(error));
        }
    }
    if (self) {
        setBusy(u"export"_s, false);
    }
}

void MagazineEditorPage::reorderStory(int oldIndex, int dropIndex)
{
    if (!m_spec || !m_spec->is_object() || !m_spec->contains("stories") ||
        !(*m_spec)["stories"].is_array() || (*m_spec)["stories"].empty()) {
        return;
    }
    Json& list = (*m_spec)["stories"];
    const int count = static_cast<int>(list.size());
    if (oldIndex < 0 || oldIndex >= count) {
        return;
    }
    int target = dropIndex > oldIndex ? dropIndex - 1 : dropIndex;
    target = std::clamp(target, 0, count - 1);
    Json moved = list[static_cast<size_t>(oldIndex)];
    const QString id = JsonRead::lenientText(moved, "id").value_or(QString());
    list.erase(list.begin() + oldIndex);
    list.insert(list.begin() + target, moved);
    rebuild();
    Json operation{
        {"operation", "reorder-story"}, {"storyId", id.toStdString()}, {"toIndex", target}};
    AsyncErrors::detach(applyOps({operation}));
}

QCoro::Task<void> MagazineEditorPage::swapTemplate(QString storyId, QString templateId)
{
    const std::optional<MagazineStoryDraft> story = storyById(storyId);
    if (story && story->templateId() == templateId) {
        co_return;
    }
    Json operation{{"operation", "swap-template"},
                   {"storyId", storyId.toStdString()},
                   {"template", templateId.toStdString()}};
    const LocalApply local = [storyId, templateId](Json& spec) {
        if (Json* entry = objectWithId(spec, "stories", storyId)) {
            (*entry)["template"] = templateId.toStdString();
        }
    };
    const QList<Json> operations{operation};
    const std::optional<QString> busyKey = u"template:"_s + storyId;
    co_await applyOps(operations, busyKey, local);
}

QCoro::Task<void> MagazineEditorPage::removeStory(QString storyId)
{
    QPointer<MagazineEditorPage> self(this);
    const QString headline =
        storyById(storyId).value_or(MagazineStoryDraft(Json::object())).headline();
    ElegantConfirmOptions options;
    options.body = u"\""_s + headline +
                   u"\" will be taken out of the issue and every page re-flows around it."_s;
    options.destructive = true;
    const std::optional<bool> confirmed =
        co_await showElegantConfirm(this, u"Remove this story?"_s, u"Remove"_s, options);
    if (!self || confirmed != true) {
        co_return;
    }
    Json operation{{"operation", "remove-story"}, {"storyId", storyId.toStdString()}};
    const LocalApply local = [storyId](Json& spec) {
        if (!spec.is_object() || !spec.contains("stories") || !spec["stories"].is_array()) {
            return;
        }
        Json kept = Json::array();
        for (const Json& entry : spec["stories"]) {
            if (!(entry.is_object() &&
                  JsonRead::lenientText(entry, "id").value_or(QString()) == storyId)) {
                kept.push_back(entry);
            }
        }
        spec["stories"] = kept;
    };
    const QList<Json> operations{operation};
    const std::optional<QString> busyKey = u"story:"_s + storyId;
    co_await applyOps(operations, busyKey, local);
}

QCoro::Task<void> MagazineEditorPage::editStory(QString storyId)
{
    QPointer<MagazineEditorPage> self(this);
    const std::optional<MagazineStoryDraft> story = storyById(storyId);
    if (!story) {
        co_return;
    }
    auto* form = new MagazineStoryEditForm(*story);
    const std::optional<QString> edited = co_await showElegantFullSheet<QString>(this, form);
    if (!self || !edited) {
        co_return;
    }
    const Json object = Json::parse(edited->toStdString(), nullptr, false);
    if (!object.is_object()) {
        co_return;
    }
    Json operation{
        {"operation", "edit-story"}, {"storyId", storyId.toStdString()}, {"story", object}};
    const LocalApply local = [storyId, object](Json& spec) {
        if (Json* entry = objectWithId(spec, "stories", storyId)) {
            *entry = object;
        }
    };
    const QList<Json> operations{operation};
    const std::optional<QString> busyKey = u"story:"_s + storyId;
    co_await applyOps(operations, busyKey, local);
}

QCoro::Task<void> MagazineEditorPage::fillSlot(QString slotId)
{
    QPointer<MagazineEditorPage> self(this);
    QString path;
    try {
        path = pickImage(this);
    } catch (const std::exception& error) {
        showError(this, u"Couldn't open the file picker"_s, deckErrorMessage(error));
        co_return;
    }
    if (!self || path.isEmpty()) {
        co_return;
    }
    const QString busyKey = u"slot:"_s + slotId;
    setBusy(busyKey, true);
    try {
        const QFileInfo info(path);
        Attachment::Fields fields;
        fields.fileName = info.fileName();
        fields.fileType = AttachmentFileType::Image;
        fields.mimeType = MagazineTexts::mimeForImageExtension(info.suffix());
        fields.size = info.size();
        fields.localPath = path;
        fields.uploadStatus = UploadStatus::Pending;
        fields.uploadProgress = 0;
        const Attachment attachment(fields);
        const Attachment uploaded = co_await m_environment.uploadFile(attachment);
        if (uploaded.uploadStatus() != UploadStatus::Success || uploaded.id().isEmpty()) {
            throw DeckMagazineError(
                uploaded.errorMessage().value_or(u"Couldn't upload that artwork."_s));
        }
        if (self) {
            const Json fill{{"kind", "supplied"}, {"assetId", uploaded.id().toStdString()}};
            Json operation{
                {"operation", "fill-slot"}, {"slotId", slotId.toStdString()}, {"fill", fill}};
            const LocalApply local = [slotId, fill](Json& spec) {
                if (Json* entry = objectWithId(spec, "slots", slotId)) {
                    (*entry)["fill"] = fill;
                }
            };
            const QList<Json> operations{operation};
            co_await applyOps(operations, std::nullopt, local);
        }
    } catch (const std::exception& error) {
        if (self) {
            showError(this, u"Couldn't fill this space"_s, deckErrorMessage(error));
        }
    }
    if (self) {
        setBusy(busyKey, false);
    }
}

QCoro::Task<void> MagazineEditorPage::clearSlot(QString slotId)
{
    QPointer<MagazineEditorPage> self(this);
    ElegantConfirmOptions options;
    options.body = u"Whatever fills this space today will be removed. The page shows a marked "
                   u"empty space until something else fills it."_s;
    options.destructive = true;
    const std::optional<bool> confirmed =
        co_await showElegantConfirm(this, u"Clear this space?"_s, u"Clear"_s, options);
    if (!self || confirmed != true) {
        co_return;
    }
    Json operation{{"operation", "clear-slot"}, {"slotId", slotId.toStdString()}};
    const LocalApply local = [slotId](Json& spec) {
        if (Json* entry = objectWithId(spec, "slots", slotId)) {
            (*entry)["fill"] = Json{{"kind", "unfilled"}};
        }
    };
    const QList<Json> operations{operation};
    const std::optional<QString> busyKey = u"slot:"_s + slotId;
    co_await applyOps(operations, busyKey, local);
}

namespace {

// The names of a widget and of each widget around it, up to `top`. The widget's own accessible
// name is left out: a control may name itself by what it shows (a select by its choice).
QStringList focusPath(const QWidget* widget, const QWidget* top)
{
    QStringList path{widget->objectName()};
    for (const QWidget* at = widget->parentWidget(); at && at != top; at = at->parentWidget()) {
        path.append(at->objectName() + QLatin1Char('|') + at->accessibleName());
    }
    return path;
}

} // namespace

void MagazineEditorPage::rebuild()
{
    QWidget* next = nullptr;
    if (m_error) {
        next = new StudioMissingArtifactPage(u"Magazine issue"_s, AppIcons::newspaper, *m_error);
    } else if (isLoading() || !m_spec) {
        auto* screen = new QWidget;
        screen->setObjectName(u"magazineLoading"_s);
        auto* column = new QVBoxLayout(screen);
        column->setContentsMargins(0, 0, 0, 0);
        PageTopBar::Params bar;
        bar.title = u"Magazine issue"_s;
        bar.showBack = true;
        column->addWidget(new PageTopBar(bar));
        column->addStretch(1);
        auto* spinner = new CircularLoader;
        spinner->setLoaderSize(20);
        column->addWidget(spinner, 0, Qt::AlignHCenter);
        column->addSpacing(12);
        auto* text =
            new StyledTextLabel(u"Opening…"_s, TextStyles::bodySmall, &AppTheme::txtSecondary);
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
        column->addStretch(1);
        next = screen;
    } else {
        next = buildEditor();
    }
    // The control with the focus goes with the old screen: its twin on the new one takes the
    // focus, else the new screen's first control, so the keyboard never falls to the window's own
    // buttons. A twin is found by its name and the names (for the code and for assistive
    // technology) of every widget around it. A twin still disabled by the edit under way is
    // remembered, and takes the focus back on the rebuild that enables it.
    std::optional<QStringList> focused;
    if (QWidget* widget = QApplication::focusWidget();
        widget && m_shown && m_shown->isAncestorOf(widget)) {
        focused = m_pendingFocus && widget == m_focusFallback ? *m_pendingFocus
                                                              : focusPath(widget, m_shown);
    }
    m_pendingFocus.reset();
    m_focusFallback = nullptr;
    if (m_shown) {
        m_layout->removeWidget(m_shown);
        m_shown->hide();
        m_shown->deleteLater();
    }
    if (next != m_editor) {
        m_editor.clear();
        m_tabBodies.clear();
    }
    m_shown = next;
    m_layout->addWidget(next);
    if (focused) {
        next->show();
        QWidget* twin = nullptr;
        QWidget* first = nullptr;
        for (QWidget* widget : next->findChildren<QWidget*>()) {
            const bool takesFocus = (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled();
            if (!first && takesFocus) {
                first = widget;
            }
            // A disabled control may refuse the focus altogether: it is matched by its names.
            if (!twin && focusPath(widget, next) == *focused) {
                twin = widget;
            }
        }
        if (twin && twin->isEnabled() && (twin->focusPolicy() & Qt::TabFocus)) {
            twin->setFocus(Qt::OtherFocusReason);
        } else {
            if (twin) {
                m_pendingFocus = focused;
            }
            if (first) {
                first->setFocus(Qt::OtherFocusReason);
                m_focusFallback = first;
            }
        }
    }
    Q_EMIT rebuilt();
}

QWidget* MagazineEditorPage::buildEditor()
{
    auto* editor = new QWidget;
    editor->setObjectName(u"magazineEditor"_s);
    auto* column = new QVBoxLayout(editor);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<MagazineEditorPage> self(this);
    PageTopBar::Params bar;
    bar.title = issueTitle();
    bar.showBack = true;
    bar.actions = {
        topBarAction({.icon = AppIcons::file,
                      .tooltip = u"Export PDF"_s,
                      .accessibleName = u"Export PDF"_s,
                      .onPressed = [this] { AsyncErrors::detach(exportPdf()); }},
                     m_busy.contains(u"export"_s), this),
        topBarAction({.icon = AppIcons::arrowDownToLine,
                      .tooltip = u"Download"_s,
                      .accessibleName = u"Download"_s,
                      .onPressed = [this] { AsyncErrors::detach(download()); }},
                     m_busy.contains(u"download"_s), this),
    };
    column->addWidget(new PageTopBar(bar));

    auto* tabs = new ElegantSegmentedControl({{int(Tab::pages), u"Pages"_s},
                                              {int(Tab::stories), u"Stories"_s},
                                              {int(Tab::adSpaces), u"Ad spaces"_s},
                                              {int(Tab::design), u"Design"_s}},
                                             int(m_tab));
    tabs->setObjectName(u"magazineTabs"_s);
    m_tabControl = tabs;
    tabs->setAccessibleName(u"Sections"_s);
    tabs->setMaximumWidth(640);
    connect(tabs, &ElegantSegmentedControl::changed, this, [self](const QVariant& value) {
        if (self) {
            // After the control's own handling: the switch rebuilds the control itself.
            QMetaObject::invokeMethod(
                self,
                [self, value] {
                    if (self) {
                        self->setTab(Tab(value.toInt()));
                    }
                },
                Qt::QueuedConnection);
        }
    });
    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(16, 12, 16, 12);
    tabRow->addStretch(1);
    tabRow->addWidget(tabs, 4);
    tabRow->addStretch(1);
    column->addLayout(tabRow);

    // The other tabs are built when first shown, and kept (hidden) until the next rebuild; the
    // holder's layout gives its whole room to the one body shown.
    auto* stack = new QWidget;
    stack->setObjectName(u"magazineTabBody"_s);
    auto* bodies = new QVBoxLayout(stack);
    bodies->setContentsMargins(0, 0, 0, 0);
    bodies->setSpacing(0);
    QWidget* body = buildTab(m_tab);
    bodies->addWidget(body);
    column->addWidget(stack, 1);
    m_editor = editor;
    m_tabStack = stack;
    m_tabBodies.clear();
    m_tabBodies.insert(int(m_tab), body);
    return editor;
}

QWidget* MagazineEditorPage::buildTab(Tab tab)
{
    switch (tab) {
    case Tab::pages:
        return MagazineTabs::buildPagesTab(this);
    case Tab::stories:
        return MagazineTabs::buildStoriesTab(this);
    case Tab::adSpaces:
        return MagazineTabs::buildAdSpacesTab(this);
    case Tab::design:
        break;
    }
    return buildDesignTab();
}

QWidget* MagazineEditorPage::buildDesignTab()
{
    auto* card = new QWidget;
    auto* inner = new QVBoxLayout(card);
    inner->setSpacing(12);
    inner->addWidget(
        new StyledTextLabel(u"Design language"_s, TextStyles::cardHeading, &AppTheme::txtPrimary));
    auto* explain = new ClampedTextLabel(
        u"Re-lays the whole issue in a different visual language. Your content, stories, and ad "
        u"spaces stay exactly as they are."_s,
        TextStyles::readingText, &AppTheme::txtSecondary);
    // The card is 640 wide: the text's lines are known before the first layout pass.
    explain->setMinimumHeight(explain->heightForWidth(560));
    inner->addWidget(explain);
    auto* languages = new ElegantSegmentedControl(
        {{u"editorial-classic"_s, u"Editorial classic"_s}, {u"modern-grid"_s, u"Modern grid"_s}},
        m_pendingDesign.value_or(currentDesignLanguage()));
    languages->setObjectName(u"magazineDesignLanguage"_s);
    languages->setAccessibleName(u"Design language"_s);
    QPointer<MagazineEditorPage> self(this);
    connect(languages, &ElegantSegmentedControl::changed, this, [self](const QVariant& value) {
        if (self) {
            QMetaObject::invokeMethod(
                self,
                [self, value] {
                    if (self) {
                        self->setPendingDesign(value.toString());
                    }
                },
                Qt::QueuedConnection);
        }
    });
    inner->addWidget(languages, 0, Qt::AlignLeft);
    const bool busy = m_busy.contains(u"retheme"_s);
    auto* apply = new PrimaryButton(busy ? u"Applying…"_s : u"Apply design"_s, {});
    apply->setObjectName(u"magazineApplyDesign"_s);
    if (!busy && m_pendingDesign) {
        apply->setOnPressed([self] {
            if (self) {
                AsyncErrors::detach(self->applyRetheme());
            }
        });
    }
    inner->addWidget(apply, 0, Qt::AlignLeft);
    auto* framed = new ElegantCard(card);
    framed->setFixedWidth(640);

    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 24);
    column->addWidget(framed, 0, Qt::AlignHCenter);
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}
