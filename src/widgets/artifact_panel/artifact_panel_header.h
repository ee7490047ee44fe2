#pragma once

#include "theme/ui/elegant_popup_handle.h"
#include "theme/ui/elegant_popup_menu.h"

#include <QHash>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class ArtifactPanelController;
class ArtifactViewModeController;
class FloatingComposerSession;
class QHBoxLayout;
struct OpenArtifact;

// The 48-pixel bar at the top of the artifact panel: the format glyph (a click copies the
// document's link), the unsaved-changes dot, the edit/preview toggle of markdown, and the
// actions of the open document: Copy, Save (under the write lease), Download (a menu of formats
// for markdown and CSV), More, "Render video" (markdown: asks the assistant, through the chat
// attached to the shell's composer, to turn the script into a narrated video), "Edit video"
// (video: sets up the encoder tools when needed and opens the video for editing in the panel),
// and Close. While a document loads, or its load failed, it shows
// the loading title and Close. It reads the controller whenever refresh() is called (the panel
// calls it on every change) and rebuilds its controls only when what they show changed.
class ArtifactPanelHeader final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    static constexpr int kLinkCopiedMs = 1600;

    ArtifactPanelHeader(ArtifactPanelController* controller, ArtifactViewModeController* viewMode,
                        QWidget* parent = nullptr);
    ~ArtifactPanelHeader() override;

    void refresh();
    // The shell's composer, whose attached chat "Render video" sends into; without one that
    // action stays disabled.
    void setComposerSession(FloatingComposerSession* composer);

    // The save control's tooltip for the controller's state now.
    [[nodiscard]] static QString saveTooltip(const ArtifactPanelController& controller);
    // Whether Save may run now: a saveable source and a held lease.
    [[nodiscard]] static bool canSave(const ArtifactPanelController& controller);
    // "q3_launch-plan.md" -> "Q3 launch plan"; a name that cleans to nothing stays.
    [[nodiscard]] static QString prettifyFileName(const QString& name);
    // The action names of the controls after the flexible space, left to right ("Copy",
    // "Save", "Download", "More", "Render video", "Edit video", "Close", "|" for a divider,
    // "Edit/Preview" for the toggle).
    [[nodiscard]] QStringList actionNames() const;
    // The actions that moved into the More menu, short of room in the row, left to right.
    [[nodiscard]] QStringList overflowActions() const { return m_overflow; }
    [[nodiscard]] bool isLinkCopied() const { return m_linkCopied; }
    [[nodiscard]] const ElegantPopupHandle& downloadMenu() const { return m_downloadMenu; }
    [[nodiscard]] const ElegantPopupHandle& moreMenu() const { return m_moreMenu; }
    // The More menu's entries: its own actions (values MoreAction), then the actions that moved
    // into it (values their names).
    [[nodiscard]] QList<ElegantPopupItem> moreMenuItems() const;
    // What a choice of a More menu entry does.
    void chooseMoreEntry(const QVariant& value);
    [[nodiscard]] bool isMoreBusy() const { return m_moreBusy; }

    // The More menu's actions (tests run them directly).
    enum class MoreAction { addToConversation, saveAsNew, exportSheetAsCsv, discard };
    [[nodiscard]] QList<MoreAction> moreActions() const;
    [[nodiscard]] static QString moreActionLabel(const ArtifactPanelController& controller,
                                                 MoreAction action);
    void runMoreAction(MoreAction action);
    void copyLink();
    // "Edit video" and "Render video" (tests run them directly).
    void editVideo();
    void renderVideo();
    [[nodiscard]] bool isRenderSending() const { return m_renderSending; }
    // Ends the busy state of "Render video" once its send has started or failed.
    void finishRenderVideo();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] QString signature() const;
    void rebuild();
    void buildRow();
    // The least fitting form of the row for the width now (see m_fit); rebuilt only when that
    // changes or is not known yet.
    void settleFit();
    [[nodiscard]] bool isCompact() const { return m_fit >= kCompact; }
    // The 4 pixels between two actions, left out while the row is compact.
    void addGap();
    // A divider between groups of actions: 8 pixels each side, 4 while the row is compact.
    void addDivider();
    void buildPlaceholder();
    void buildFull(const OpenArtifact& open);
    void addAction(QWidget* widget, const QString& name);
    // An action of the row that moves into the More menu when even narrow buttons do not fit.
    void addMovable(QWidget* widget, const QString& name);
    // The control of `slot` made for `key` by an earlier build, else a new one from `make`: the
    // stateful actions (busy flags, version lists, manuscript lookups) live across rebuilds
    // while they are made for the same thing.
    QWidget* kept(const QString& slot, const QString& key, const std::function<QWidget*()>& make);
    void addPlacedActions(const OpenArtifact& open, bool editable);
    void toggleDownloadMenu(QWidget* anchor);
    void toggleMoreMenu(QWidget* anchor);
    void save();
    void copy();
    void exportNative();
    void exportMarkdown();
    void downloadConverted(const QString& target);
    void close();
    [[nodiscard]] bool canRenderVideo() const;
    [[nodiscard]] std::optional<QString> actionConversationId() const;

    QPointer<ArtifactPanelController> m_controller;
    QPointer<ArtifactViewModeController> m_viewMode;
    QPointer<FloatingComposerSession> m_composer;
    struct KeptControl {
        QString key;
        QPointer<QWidget> widget;
        bool used = false;
    };
    QHash<QString, KeptControl> m_kept;
    QHBoxLayout* m_row;
    QStringList m_actionNames;
    // The actions that may move into the More menu, left to right, and those that did.
    QList<QPair<QString, QPointer<QWidget>>> m_movable;
    QStringList m_overflow;
    QPointer<QWidget> m_moreButton;
    QString m_signature;
    std::optional<QString> m_openId;
    ElegantPopupHandle m_downloadMenu;
    ElegantPopupHandle m_moreMenu;
    QTimer m_linkCopiedTimer;
    bool m_linkCopied = false;
    // How the row makes room, so that no action is squeezed (the toggle's chips would overlap):
    // full; compact (no gaps between actions, narrower margins and dividers' sides); compact with
    // narrow icon buttons; and beyond, that with the last k movable actions in the More menu
    // (kNarrow + k).
    static constexpr int kFull = 0;
    static constexpr int kCompact = 1;
    static constexpr int kNarrow = 2;
    int m_fit = kFull;
    // The least width of the row in each form, as built for what it shows now.
    QHash<int, int> m_needs;
    bool m_settling = false;
    bool m_moreBusy = false;
    bool m_renderSending = false;
};
