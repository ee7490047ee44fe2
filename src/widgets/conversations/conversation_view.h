#pragma once

#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/conversation_data_source.h"
#include "widgets/chat/chat_bubble_host_config.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

class QScrollBar;
class QStackedLayout;
class StyledTextLabel;
class TranscriptView;

// What a ConversationView shows and how.
struct ConversationViewOptions {
    ConversationDataSource* dataSource = nullptr;
    // Builds one message's view; may return nullptr for a row that shows nothing (zero height).
    // index and total count the messages alone; statusMessage is the source's workflow status
    // for the newest message and none for every other. Unset: the default
    // ChatMessageBubbleBuilder bubble for a chat message, nothing for any other.
    std::function<QWidget*(QWidget* parent, const ConversationMessage& message, int index,
                           int total, const std::optional<QString>& statusMessage)>
        bubbleBuilder = {};
    // Mixed into a row's change signature, so a row rebuilds when something beyond its own message
    // changes (e.g. the neighbours of a grouped row). Unset: none.
    std::function<QString(int index)> rowKey = {};
    int maxContentWidth = 0;               // 0: none
    std::optional<int> bottomPadding = {}; // none: 96
    std::function<QWidget*(QWidget*parent)> emptyState = {}, skeleton = {}, errorState = {};
    ChatBubbleHostConfig config = {};
    ArtifactPanelController* panel = nullptr;
};

// The transcript of one conversation with its states, over any ConversationDataSource. While
// the source's first load runs it shows the skeleton (even beside an error); then, with an
// error, the error state; with neither messages nor approval cells, the empty state; otherwise
// the transcript: at its head a row for older pages (a small spinner while one loads), then
// the accordions of the screen snapshot and of the setup session when the source holds them,
// then the messages and the approval cells interleaved by time, and at its end the source's
// polling label. The workflow status goes to the newest message only.
//
// An approval cell with a drafted reply is a DmReplyHitlCard whose pills answer the cell
// through the source; a failure becomes an error toast, unless the row has left the screen.
//
// After its first frame the view calls the source's initialLoad() once; when the application
// comes back to the foreground it calls onAppResumed(). It disposes of nothing: the host owns
// the source. The view never scrolls by itself beyond keeping the end in view while it is
// there, and never asks for older pages: hosts watch scrolled() and the scroll bar for that.
class ConversationView final : public QWidget {
    Q_OBJECT
public:
    enum class State { skeleton, error, empty, transcript };

    static constexpr int kDefaultBottomPadding = 96;

    explicit ConversationView(ConversationViewOptions options, QWidget* parent = nullptr);
    ~ConversationView() override;

    [[nodiscard]] State state() const;
    // The transcript's vertical bar (offset = value, max = maximum).
    [[nodiscard]] QScrollBar* scrollBar() const;
    [[nodiscard]] TranscriptView* transcript() const;
    void setBottomPadding(std::optional<int> padding);
    void setConfig(const ChatBubbleHostConfig& config);
    // Applies pending source changes at once (otherwise they wait for the next frame).
    void syncNow();

    // The application's state changed: a return to the foreground tells the source.
    void onApplicationStateChanged(Qt::ApplicationState state);

    // The toast title and message of a failed approval action.
    [[nodiscard]] static std::pair<QString, QString> failureToast(std::exception_ptr error,
                                                                  HitlAction action);

    // The widget of the current state (the transcript in State::transcript).
    [[nodiscard]] QWidget* stateWidget() const;
    // The head and end rows of the transcript: the older-pages row (null when absent), the
    // accordions (null when the service holds none) and the polling row (null when no poll runs).
    [[nodiscard]] QWidget* olderRow() const;
    [[nodiscard]] QWidget* snapshotAccordion() const;
    [[nodiscard]] QWidget* setupAccordion() const;
    [[nodiscard]] QWidget* pollingRow() const;
    [[nodiscard]] QString pollingText() const;

Q_SIGNALS:
    // Every change of the scroll value or range.
    void scrolled();

private:
    void scheduleSync();
    void sync();
    void syncState();
    void syncHeader();
    void syncFooter();
    [[nodiscard]] QWidget* held(QWidget* content);
    [[nodiscard]] QWidget* defaultSkeleton();
    [[nodiscard]] QWidget* defaultError(const QString& text);
    [[nodiscard]] QWidget* buildCell(QWidget* parent, const HitlInterruptCell& cell);

    ConversationViewOptions m_options;
    QPointer<ConversationDataSource> m_source;
    Qt::ApplicationState m_appState = Qt::ApplicationActive;
    QStackedLayout* m_stack = nullptr;
    TranscriptView* m_transcript = nullptr;
    QPointer<QWidget> m_skeleton;
    QPointer<QWidget> m_empty;
    QPointer<QWidget> m_error;
    std::optional<QString> m_errorText;
    State m_state = State::transcript;
    // The head of the transcript and what it holds.
    QWidget* m_header = nullptr;
    QPointer<QWidget> m_older;
    QPointer<QWidget> m_olderSpinner;
    QPointer<QWidget> m_snapshot;
    QString m_snapshotKey;
    QPointer<QWidget> m_setup;
    QString m_setupKey;
    // The end of the transcript.
    QWidget* m_footer = nullptr;
    StyledTextLabel* m_pollingLabel = nullptr;
    QTimer m_frame;
};
