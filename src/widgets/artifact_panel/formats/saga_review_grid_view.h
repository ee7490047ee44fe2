#pragma once

#include "models/saga_review.h"
#include "services/rest/pending_actions/saga_review_api.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <nlohmann/json_fwd.hpp>
#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ChatController;
class ElegantTextField;
class PrimaryButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class SagaReviewGridArtifact;
class StyledTextLabel;
class TextActionButton;

// The panel view of a live broadcast review (SagaReviewGridArtifact): loading skeleton, load
// error with "Try again", or the sheet section by section with one row per item, the large-batch
// banner of a section with more than 20 ready rows, and the action bar at the bottom (send the
// chosen rows, redraft them with guidance, send or hold the rest).
//
// It follows the artifact after the current event. Row controls are kept while a read brings
// equal values for their row, so a poll does not disturb a field being typed in; a row whose
// values changed is rebuilt from them. "Send the rest" and "Hold the rest" answer the chat
// interrupt through the chat of the conversation the review was opened from (found through the
// installed chat lookup); without one, or when the chat refuses the answer, the release or hold
// stands and a warning says the conversation was not told. UI thread only.
class SagaReviewGridView final : public QWidget {
    Q_OBJECT
public:
    // The chat engine showing a conversation, or null when none is open for it.
    using ChatLookup = std::function<ChatController*(const QString& conversationId)>;
    static void setChatLookup(ChatLookup lookup);

    static constexpr int kBannerThreshold = 20;
    static constexpr int kCanaryCount = 5;
    static constexpr double kNarrowWidth = 640;

    SagaReviewGridView(std::shared_ptr<SagaReviewGridArtifact> artifact,
                       std::optional<QString> conversationId, QWidget* parent = nullptr);
    ~SagaReviewGridView() override;

    enum class Body { loading, error, sheet };
    [[nodiscard]] Body body() const { return m_body; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const std::shared_ptr<SagaReviewGridArtifact>& artifact() const
    {
        return m_artifact;
    }
    // How many row tiles have been built or rebuilt so far.
    [[nodiscard]] int rowBuilds() const { return m_rowBuilds; }
    // Applies the artifact's state now (normally after the current event).
    void sync();

    // "N items ready to send", or with F flagged rows "N items — F need a fix before they can go
    // out" (singular forms for 1).
    [[nodiscard]] static QString summaryLine(qint64 totalPosts, int flagged);
    [[nodiscard]] static QString channelLabel(const QString& channel);
    // Empty for a status without a chip ("PENDING" and any unknown one).
    [[nodiscard]] static QString statusLabel(const QString& status);
    [[nodiscard]] static ElegantTone statusTone(const QString& status);
    [[nodiscard]] static QString subtitle(const SagaReviewRow& row);
    [[nodiscard]] static QString resultSummary(const JsonObject& result);
    // The value of a variable as its field shows it: text as is, null as "", else its JSON.
    [[nodiscard]] static QString variableText(const nlohmann::ordered_json& value);

    // Used by the row tiles and banners.
    void noteRowBuilt() { ++m_rowBuilds; }
    void runCanary(QWidget* banner, int count, const QString& noun);
    void runSkip(const QString& postId);
    void runSave(QWidget* tile, const QString& postId, SagaReviewVariables variables);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleSync();
    void buildSheet();
    void syncSheet();
    void syncBar();
    void setBusy(bool busy);
    void toggleRework();
    [[nodiscard]] QCoro::Task<void> sendSelected();
    [[nodiscard]] QCoro::Task<void> submitRework();
    [[nodiscard]] QCoro::Task<void> sendRemainder();
    [[nodiscard]] QCoro::Task<void> holdRemainder();
    enum class Answer { notNeeded, answered, notTold };
    [[nodiscard]] QCoro::Task<Answer> answerInterrupt(bool release);

    std::shared_ptr<SagaReviewGridArtifact> m_artifact;
    std::optional<QString> m_conversationId;
    Body m_body = Body::loading;
    bool m_busy = false;
    bool m_reworkOpen = false;
    bool m_syncPending = false;
    int m_rowBuilds = 0;

    QStackedLayout* m_stack = nullptr;
    QWidget* m_skeleton = nullptr;
    QWidget* m_error = nullptr;
    StyledTextLabel* m_errorText = nullptr;
    QWidget* m_sheet = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_content = nullptr;
    StyledTextLabel* m_summary = nullptr;
    TextActionButton* m_selectAll = nullptr;
    TextActionButton* m_clear = nullptr;
    QVBoxLayout* m_sections = nullptr;
    QList<QWidget*> m_sectionBlocks;

    QWidget* m_selectionBlock = nullptr;
    StyledTextLabel* m_selectedCount = nullptr;
    TextActionButton* m_reworkToggle = nullptr;
    PrimaryButton* m_sendSelected = nullptr;
    QWidget* m_reworkRow = nullptr;
    ElegantTextField* m_guidance = nullptr;
    TextActionButton* m_reworkSend = nullptr;
    StyledTextLabel* m_progress = nullptr;
    TextActionButton* m_holdRest = nullptr;
    PrimaryButton* m_sendRest = nullptr;
};
