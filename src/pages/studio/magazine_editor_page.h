#pragma once

#include "models/attachment.h"
#include "models/deck_magazine_records.h"
#include "pages/studio/magazine_drafts.h"
#include "services/net/request_scope.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QString>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ElegantSegmentedControl;
class MagazineArtifact;
class QVBoxLayout;

// The full-screen editor of one magazine issue. The issue is laid out and stored by the
// service: every change is one edit operation sent to it, answered with the new layout and
// the stored document's new identity. Operations are sent one after another, each with the
// fingerprint the previous one left, so a quick second edit is never refused as a change made
// elsewhere; an empty fingerprint is not sent.
class MagazineEditorPage final : public QWidget {
    Q_OBJECT
public:
    enum class Tab { pages, stories, adSpaces, design };
    using LocalApply = std::function<void(nlohmann::ordered_json& spec)>;
    // Picks one image file; gives its path, or an empty text when cancelled. Throws when the
    // picker cannot be opened. Tests install their own.
    using ImagePicker = std::function<QString(QWidget* context)>;
    static void setImagePickerForTesting(ImagePicker picker);

    // What the page needs from outside, filled by its route builder.
    struct Environment {
        // Uploads a picked artwork file as a new document; gives the attachment as stored.
        std::function<QCoro::Task<Attachment>(Attachment attachment)> uploadFile;
    };

    MagazineEditorPage(std::shared_ptr<MagazineArtifact> artifact, Environment environment,
                       QWidget* parent = nullptr);
    ~MagazineEditorPage() override;

    [[nodiscard]] const std::shared_ptr<MagazineArtifact>& artifact() const { return m_artifact; }
    [[nodiscard]] bool isLoading() const { return m_load.isPending(); }
    [[nodiscard]] const std::optional<QString>& errorText() const { return m_error; }
    [[nodiscard]] const std::optional<nlohmann::ordered_json>& spec() const { return m_spec; }
    [[nodiscard]] const std::optional<MagazinePaginationMap>& pagination() const
    {
        return m_pagination;
    }
    [[nodiscard]] const QSet<QString>& busyKeys() const { return m_busy; }
    [[nodiscard]] Tab tab() const { return m_tab; }
    void setTab(Tab tab);
    [[nodiscard]] const std::optional<QString>& pendingDesign() const { return m_pendingDesign; }
    void setPendingDesign(const QString& language);

    [[nodiscard]] QList<MagazineStoryDraft> stories() const;
    [[nodiscard]] QList<MagazineSlotDraft> slotDrafts() const;
    [[nodiscard]] std::optional<MagazineStoryDraft> storyById(const QString& id) const;
    [[nodiscard]] QString issueTitle() const;
    [[nodiscard]] QString currentDesignLanguage() const;

    // Sends the operations (after any still under way); never fails to its caller.
    QCoro::Task<void> applyOps(QList<nlohmann::ordered_json> operations,
                               std::optional<QString> busyKey = std::nullopt,
                               LocalApply onLocalApply = {});
    QCoro::Task<void> reload();
    QCoro::Task<void> applyRetheme();
    QCoro::Task<void> download();
    QCoro::Task<void> exportPdf();

    // The tabs' actions.
    void reorderStory(int oldIndex, int dropIndex);
    QCoro::Task<void> swapTemplate(QString storyId, QString templateId);
    QCoro::Task<void> removeStory(QString storyId);
    QCoro::Task<void> editStory(QString storyId);
    QCoro::Task<void> fillSlot(QString slotId);
    QCoro::Task<void> clearSlot(QString slotId);

Q_SIGNALS:
    // An operation ended; the next one may start.
    void operationEnded();
    // The page rebuilt its body (for tests).
    void rebuilt();

private:
    QCoro::Task<void> bootstrap();
    void applySaveResult(const MagazineSaveResult& result);
    void setBusy(const QString& key, bool busy);
    [[nodiscard]] std::optional<QString> expectedFingerprint() const;
    QCoro::Task<void> askToReload(QString message);
    void rebuild();
    [[nodiscard]] QWidget* buildEditor();
    [[nodiscard]] QWidget* buildTab(Tab tab);
    [[nodiscard]] QWidget* buildDesignTab();
    // Shows the tab `m_tab` in the editor shown, from the body built before for it when there
    // is one: nothing but the tab changed since.
    void showTab();

    std::shared_ptr<MagazineArtifact> m_artifact;
    Environment m_environment;
    // The issue's load; the page's end aborts it.
    PendingRequest m_load;
    std::optional<QString> m_error;
    std::optional<nlohmann::ordered_json> m_spec;
    std::optional<MagazinePaginationMap> m_pagination;
    QSet<QString> m_busy;
    Tab m_tab = Tab::pages;
    std::optional<QString> m_pendingDesign;
    bool m_operationRunning = false;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_shown = nullptr;
    // The editor of the last rebuild, its tab control, and the tab bodies built for it so far.
    QPointer<QWidget> m_editor;
    QPointer<ElegantSegmentedControl> m_tabControl;
    QPointer<QWidget> m_tabStack;
    QHash<int, QPointer<QWidget>> m_tabBodies;
    // The control that should have the focus once an edit under way enables it again, and the
    // control that holds the focus meanwhile.
    std::optional<QStringList> m_pendingFocus;
    QPointer<QWidget> m_focusFallback;
};

// The tab bodies, built from the page's state on every rebuild.
namespace MagazineTabs {
[[nodiscard]] QWidget* buildPagesTab(MagazineEditorPage* page);
[[nodiscard]] QWidget* buildStoriesTab(MagazineEditorPage* page);
[[nodiscard]] QWidget* buildAdSpacesTab(MagazineEditorPage* page);
} // namespace MagazineTabs
