#pragma once

#include "models/json_object.h"
#include "models/message.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "utils/content_extraction.h"
#include "widgets/chat/reasoning_box.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class ArtifactCardStack;
class ContentMessageCard;
class MessageHoverActions;
class ClampedTextLabel;
class QVBoxLayout;
class QVariantAnimation;
class UnifiedMarkdownWidget;

// One assistant-side message, top to bottom: the reasoning box (when there is reasoning, a tool
// step, a live status or a duration), the body (markdown, or a content card when the message
// carries card data, then the cards of its artifacts), a "Stopped" note, and under a hover
// region the action row (copy, time), absent while the reply is pending.
//
// update() takes a newer copy of the same message and changes only what differs: a streamed
// chunk re-renders the markdown's growing end and refreshes the reasoning box's inputs, keeping
// its expanded state. The body is replaced, fading in over 220 ms, only when its key changes
// ("content_" + id, or "empty" while there is neither text nor card data).
class AssistantMessageContent final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAppearMs = 220;
    static constexpr int kArtifactGap = 8;

    AssistantMessageContent(const Message& message, bool pending,
                            const std::optional<QString>& statusMessage,
                            ArtifactPanelController* panel, QWidget* parent = nullptr);
    ~AssistantMessageContent() override;

    void update(const Message& message, bool pending, const std::optional<QString>& statusMessage);

    // The card metadata: the extraction's source name, source URL and relevance reason (each
    // when found), overwritten by every entry of the message metadata.
    [[nodiscard]] static JsonObject mergedCardMetadata(const Message& message,
                                                       const ExtractedContentData& extraction);
    // Whether the body is a content card rather than markdown.
    [[nodiscard]] static bool hasCardData(const Message& message);
    [[nodiscard]] static bool hasCardData(const JsonObject& merged,
                                          const ExtractedContentData& extraction);
    // Whether a reasoning box shows above the body, and what it is given.
    [[nodiscard]] static bool showsReasoning(const Message& message, bool pending,
                                             const std::optional<QString>& statusMessage);
    [[nodiscard]] static ReasoningBox::Inputs
    reasoningInputs(const Message& message, bool pending,
                    const std::optional<QString>& statusMessage);
    // Whether any thinking round has reasoning text or a step (the interrupt cards' header).
    [[nodiscard]] static bool hasReasoningRounds(const QList<ThinkingRound>& rounds);

    [[nodiscard]] const Message& message() const { return m_message; }
    [[nodiscard]] ReasoningBox* reasoningBox() const { return m_reasoning; }
    // "content_" + id, or "empty".
    [[nodiscard]] QString bodyKey() const { return m_bodyKey; }
    [[nodiscard]] QWidget* body() const { return m_body; }
    [[nodiscard]] UnifiedMarkdownWidget* markdown() const { return m_markdown; }
    [[nodiscard]] ContentMessageCard* contentCard() const { return m_card; }
    [[nodiscard]] ArtifactCardStack* artifactStack() const { return m_artifacts; }
    [[nodiscard]] ClampedTextLabel* stoppedNote() const { return m_stopped; }
    [[nodiscard]] QWidget* actionRow() const { return m_actions; }
    [[nodiscard]] MessageHoverActions* hoverRegion() const { return m_hover; }
    // How many times the body was built (a streamed chunk must not rebuild it).
    [[nodiscard]] int bodyBuilds() const { return m_bodyBuilds; }

private:
    void syncReasoning(bool pending, const std::optional<QString>& statusMessage);
    void syncBody(bool animate);
    void syncActions(bool pending);
    void buildBody();
    void playAppear();

    Message m_message;
    QPointer<ArtifactPanelController> m_panel;
    QVBoxLayout* m_column = nullptr;
    ReasoningBox* m_reasoning = nullptr;
    MessageHoverActions* m_hover = nullptr;
    QWidget* m_bodyHost = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QWidget* m_body = nullptr;
    QString m_bodyKey;
    bool m_bodyIsCard = false;
    QString m_cardText;
    ContentExtractionScan m_scan;
    JsonObject m_cardMetadata;
    QStringList m_artifactIds;
    UnifiedMarkdownWidget* m_markdown = nullptr;
    ContentMessageCard* m_card = nullptr;
    ArtifactCardStack* m_artifacts = nullptr;
    ClampedTextLabel* m_stopped = nullptr;
    QWidget* m_actions = nullptr;
    std::optional<bool> m_actionsPending;
    QString m_actionsContent;
    QVariantAnimation* m_appear = nullptr;
    int m_bodyBuilds = 0;
};
