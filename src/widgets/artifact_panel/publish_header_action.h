#pragma once

#include "state/connections/publish_sheet_controller.h"

#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <qcorotask.h>

class ElegantTextField;
class FloatingComposerSession;
class QVBoxLayout;

enum class PublishArtifactKind { deck, image, video, markdown };

// What the publish sheet chose: the platform keys in the order they were ticked, and the note
// as typed.
struct PublishSubmission {
    QStringList platforms;
    QString note;
};
Q_DECLARE_METATYPE(PublishSubmission)

// The body of the "Publish" sheet: the platforms of the kind (only connected ones can be
// ticked; the connections are read through the sheet's controller when the sheet opens), a note,
// "Cancel" and "Publish" (enabled while a platform is ticked).
class PublishSheetBody final : public QWidget {
    Q_OBJECT
public:
    // The body takes `controller` over; null: one over the shared connection service.
    explicit PublishSheetBody(PublishArtifactKind kind,
                              std::unique_ptr<PublishSheetController> controller = {},
                              QWidget* parent = nullptr);

    [[nodiscard]] bool isLoading() const { return m_controller->isLoading(); }
    [[nodiscard]] bool isConnected(const QString& key) const;
    [[nodiscard]] const QStringList& selected() const { return m_selected; }
    [[nodiscard]] bool canPublish() const { return !m_selected.isEmpty(); }
    [[nodiscard]] ElegantTextField* noteField() const { return m_note; }
    void toggle(const QString& key);
    void submit();

Q_SIGNALS:
    void loaded();

private:
    void rebuild();

    PublishArtifactKind m_kind;
    PublishSheetController* m_controller;
    QStringList m_selected;
    QVBoxLayout* m_rows;
    ElegantTextField* m_note;
    QWidget* m_publish;
};

// The header's "Publish" action: asks the agent, through the chat attached to the shell's
// composer, to draft posts for the chosen platforms ("Publish this to LinkedIn and Twitter."),
// with the document's id and its fingerprint at the moment of sending. Enabled only with a
// document id, a conversation and an attached chat.
class PublishHeaderAction final : public QWidget {
    Q_OBJECT
public:
    PublishHeaderAction(FloatingComposerSession* composer, std::optional<QString> backendArtifactId,
                        std::optional<QString> conversationId, PublishArtifactKind kind,
                        std::function<QString()> fingerprint, double iconSize = 18,
                        QWidget* parent = nullptr);

    [[nodiscard]] bool isActionEnabled() const;
    // The platform keys offered for a kind, in their order.
    [[nodiscard]] static QStringList platformsFor(PublishArtifactKind kind);
    [[nodiscard]] static QString displayName(const QString& key);
    // "", "A", "A and B", "A, B, and C".
    [[nodiscard]] static QString joinWithAnd(const QStringList& names);
    // The turn's text; none when no platform was chosen.
    [[nodiscard]] static std::optional<QString> composeMessage(const PublishSubmission& submission);
    void open();
    [[nodiscard]] QCoro::Task<bool> send(PublishSubmission submission);

private:
    void rebuild();
    [[nodiscard]] QCoro::Task<void> runOpen();

    QPointer<FloatingComposerSession> m_composer;
    std::optional<QString> m_documentId;
    std::optional<QString> m_conversationId;
    PublishArtifactKind m_kind;
    std::function<QString()> m_fingerprint;
    double m_iconSize;
    QWidget* m_button = nullptr;
};
