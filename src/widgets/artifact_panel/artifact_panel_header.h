#pragma once

#include "theme/ui/elegant_popup_handle.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>

class ArtifactPanelController;
class ArtifactViewModeController;
class QHBoxLayout;
struct OpenArtifact;

// The 48-pixel bar at the top of the artifact panel: the format glyph (a click copies the
// document's link), the unsaved-changes dot, the edit/preview toggle of markdown, and the
// actions of the open document: Copy, Save (under the write lease), Download (a menu of formats
// for markdown and CSV), More, and Close. While a document loads, or its load failed, it shows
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

    // The save control's tooltip for the controller's state now.
    [[nodiscard]] static QString saveTooltip(const ArtifactPanelController& controller);
    // Whether Save may run now: a saveable source and a held lease.
    [[nodiscard]] static bool canSave(const ArtifactPanelController& controller);
    // "q3_launch-plan.md" -> "Q3 launch plan"; a name that cleans to nothing stays.
    [[nodiscard]] static QString prettifyFileName(const QString& name);
    // The action names of the controls after the flexible space, left to right ("Copy",
    // "Save", "Download", "More", "Close", "|" for a divider, "Edit/Preview" for the toggle).
    [[nodiscard]] QStringList actionNames() const;
    [[nodiscard]] bool isLinkCopied() const { return m_linkCopied; }
    [[nodiscard]] const ElegantPopupHandle& downloadMenu() const { return m_downloadMenu; }
    [[nodiscard]] const ElegantPopupHandle& moreMenu() const { return m_moreMenu; }
    [[nodiscard]] bool isMoreBusy() const { return m_moreBusy; }

    // The More menu's actions (tests run them directly).
    enum class MoreAction { addToConversation, saveAsNew, exportSheetAsCsv, discard };
    [[nodiscard]] QList<MoreAction> moreActions() const;
    [[nodiscard]] static QString moreActionLabel(const ArtifactPanelController& controller,
                                                 MoreAction action);
    void runMoreAction(MoreAction action);
    void copyLink();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QString signature() const;
    void rebuild();
    void buildPlaceholder();
    void buildFull(const OpenArtifact& open);
    void addAction(QWidget* widget, const QString& name);
    void toggleDownloadMenu(QWidget* anchor);
    void toggleMoreMenu(QWidget* anchor);
    void save();
    void copy();
    void exportNative();
    void exportMarkdown();
    void downloadConverted(const QString& target);
    void close();

    QPointer<ArtifactPanelController> m_controller;
    QPointer<ArtifactViewModeController> m_viewMode;
    QHBoxLayout* m_row;
    QStringList m_actionNames;
    QString m_signature;
    std::optional<QString> m_openId;
    ElegantPopupHandle m_downloadMenu;
    ElegantPopupHandle m_moreMenu;
    QTimer m_linkCopiedTimer;
    bool m_linkCopied = false;
    bool m_moreBusy = false;
};
