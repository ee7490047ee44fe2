#pragma once

#include "services/net/request_scope.h"
#include "state/studio/editor_save_run.h"
#include "theme/ui/elegant_popup_handle.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <qcorotask.h>

#include <memory>

class DeckArtifact;
class DeckEditorWebView;
class PrimaryButton;
class QStackedLayout;
class TopBarIconButton;

// The full-screen editor of one deck: the deck's own page in a web view (its splash, logo,
// split and share controls hidden), watched every 2 seconds for unsaved edits, saved with the
// fingerprint the deck was opened with, and exported as PowerPoint or PDF from what is stored.
// A save refused because the deck changed elsewhere offers "Reload", which reads the stored
// deck's record again so that the next save still carries a fingerprint (of the newer deck).
// Copy and paste keys pressed outside the web view and outside the program's own text fields
// are sent into the deck page.
class DeckEditorPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDirtyPollMs = 2000;

    explicit DeckEditorPage(std::shared_ptr<DeckArtifact> deck, QWidget* parent = nullptr);
    ~DeckEditorPage() override;

    [[nodiscard]] const std::shared_ptr<DeckArtifact>& deck() const { return m_deck; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool loadFailed() const { return m_loadFailed; }
    [[nodiscard]] bool isSaving() const { return m_saveRun.isSaving(); }
    [[nodiscard]] bool isExporting() const { return m_exportRun.isPending(); }
    [[nodiscard]] bool isDirty() const { return m_dirty; }
    [[nodiscard]] PrimaryButton* saveButton() const { return m_save; }
    [[nodiscard]] const QTimer& dirtyPoll() const { return m_poll; }
    // Null while the error panel stands in its place, or when the web module is missing.
    [[nodiscard]] DeckEditorWebView* webView() const;

    QCoro::Task<void> checkDirty();
    QCoro::Task<void> save();
    QCoro::Task<void> exportAs(QString format);
    QCoro::Task<void> handleBackPress();
    void retryLoad();
    // Whether a key press would be sent into the deck page (and then is).
    bool forwardClipboardKey(const QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void createView();
    void onLoadStop();
    void onLoadFailed();
    QCoro::Task<void> afterLoadStop();
    QCoro::Task<void> reloadFromServer();
    // The save itself, with a refusal's "Reload" question.
    QCoro::Task<void> runSave();
    // The export itself, up to the saved file.
    QCoro::Task<void> runExport(QString format);
    void openExportMenu();
    void sync();
    void leave();

    std::shared_ptr<DeckArtifact> m_deck;
    QPointer<DeckEditorWebView> m_view;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_viewSlot = nullptr;
    QWidget* m_loadingPanel = nullptr;
    QWidget* m_errorPanel = nullptr;
    PrimaryButton* m_save = nullptr;
    TopBarIconButton* m_export = nullptr;
    QWidget* m_exportSpinner = nullptr;
    ElegantPopupHandle m_menu;
    QTimer m_poll;
    // The deck's web page loading (its view's load, and the record read before a reload).
    bool m_loading = true;
    bool m_loadFailed = false;
    // A save under way, up to its "Reload" question's answer.
    EditorSaveRun m_saveRun;
    // An export under way, up to its file's place; the page's end aborts its request.
    PendingRequest m_exportRun;
    bool m_dirty = false;
    bool m_closing = false;
};
