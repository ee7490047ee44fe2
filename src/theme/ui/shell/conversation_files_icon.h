#pragma once

#include "models/bound_artifact.h"
#include "theme/ui/elegant_popup_handle.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

class ArtifactPanelController;
class DecoratedTapSurface;
class QHBoxLayout;
class StyledTextLabel;

// The files control of one conversation: how many files are bound to it, and a popup listing
// them; a chosen file opens in the artifact panel. Without files (also before the first load
// has answered) it takes no room and no input.
//
// The list is loaded when the control is made, when it gets another conversation, and whenever
// the panel controller raises its conversation-artifacts counter for this conversation or for
// none; with a controller it comes through the controller, which reads the bound
// conversation's list once per binding. Loads may overlap: only the newest one started is
// applied. A failed load reads as no files (the service answers an empty list).
class ConversationFilesIcon final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTooltipDelayMs = 500;
    static constexpr int kSkeletonRows = 3;

    ConversationFilesIcon(QString conversationId, double popupWidth,
                          ArtifactPanelController* controller = nullptr, QWidget* parent = nullptr);
    ~ConversationFilesIcon() override;

    [[nodiscard]] const QString& conversationId() const { return m_conversationId; }
    [[nodiscard]] double popupWidth() const { return m_popupWidth; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const QList<BoundArtifact>& files() const { return m_files; }
    [[nodiscard]] QString badgeText() const;
    [[nodiscard]] DecoratedTapSurface* button() const { return m_button; }
    [[nodiscard]] const ElegantPopupHandle& popup() const { return m_popup; }

    void setConversationId(const QString& conversationId);
    // For the next popup.
    void setPopupWidth(double width) { m_popupWidth = width; }
    void setController(ArtifactPanelController* controller);
    // Opens the popup against the button (nothing without files).
    void openPopup();
    // Closes the popup and asks the controller to open the file.
    void openFile(const BoundArtifact& file);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // The loading flag or the list changed.
    void filesChanged();

private:
    void reload();
    [[nodiscard]] QCoro::Task<void> load();
    void onControllerChanged();
    void sync();

    QString m_conversationId;
    double m_popupWidth;
    QPointer<ArtifactPanelController> m_controller;
    QMetaObject::Connection m_listener;
    int m_seenRefresh = 0;
    bool m_loading = true;
    QList<BoundArtifact> m_files;
    quint64 m_generation = 0;
    DecoratedTapSurface* m_button = nullptr;
    StyledTextLabel* m_badge = nullptr;
    ElegantPopupHandle m_popup;
};
