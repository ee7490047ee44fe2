#pragma once

#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/chat/chat_card_actions.h"
#include "state/conversation_data_source.h"
#include "theme/ui/paint_end_clock.h"
#include "widgets/chat/chat_bubble_host_config.h"
#include "widgets/chat/chat_message_bubble_builder.h"

#include <QAbstractAnimation>
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

// How a TranscriptView lays its column out.
struct TranscriptViewOptions {
    ChatBubbleHostConfig config = {};
    ArtifactPanelController* panel = nullptr;
    // The content column's width limit; 0 for none.
    int maxContentWidth = 0;
    int horizontalPadding = 16;
    int topPadding = 8;
    int bottomPadding = 96;
    // Built beyond the viewport, above and below; rows further than twice this are released.
    int overscan = 600;
    // Builds a message's view in place of the default bubble; may return null for a row that
    // shows nothing (zero height). A view that the default builder made (a host may hand one
    // on) is still brought up to date in place while the row's key stays the same. index and
    // total count the messages alone. Without it, a chat message gets the chat's bubble and any
    // other message shows nothing.
    std::function<QWidget*(QWidget* parent, const ConversationMessage& message, int index,
                           int total, const std::optional<QString>& statusMessage)>
        bubbleBuilder = {};
    // Builds the view of an approval cell; null (or unset) for a row that shows nothing.
    std::function<QWidget*(QWidget* parent, const HitlInterruptCell& cell)> cellBuilder = {};
    // Mixed into a message row's signature: the row is built anew when its key changes. The
    // index is the message's among the messages.
    std::function<QString(int index)> rowKey = {};
};

// The messages of a conversation source with its approval cells interleaved by time, one view
// each (a chat message gets its ChatMessageBubbleBuilder bubble), in a scrolling column that
// builds only what it shows: the rows within the viewport and a margin around it
// have widgets; every other row is a height, estimated from its message until the row has been
// laid out once and then remembered for that width. For a new width only the rows around the
// reader's are estimated at once; the others take the mean of those until the first frame is out
// and are estimated then, a chunk per turn of the event loop, the reader's row keeping its place.
// Scrolling builds rows as they come near and releases those far away (except a row holding the
// focus).
//
// The source's changed() is applied at most once per frame: rows are matched by id and
// compared by a cheap signature, and only rows whose signature changed are touched; a built
// assistant row is updated in place, so a streamed token re-renders only the end of its own
// bubble. While the view is at its end it stays there as rows grow; otherwise the first
// visible row keeps its place on screen.
class TranscriptView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    using Options = TranscriptViewOptions;

    explicit TranscriptView(ConversationDataSource* source, Options options = {},
                            QWidget* parent = nullptr);
    // Over a chat, through a source of its own.
    explicit TranscriptView(ChatController* chat, Options options = {}, QWidget* parent = nullptr);
    ~TranscriptView() override;

    // Applies a pending change of the source at once (otherwise it waits for the next frame).
    void syncNow();
    void scrollToEnd();
    [[nodiscard]] bool isPinnedToEnd() const { return m_pinned; }

    // Widgets inside the scrolled content above the first and below the last row; the view
    // takes them over (null removes and deletes the current one). Their heights follow their
    // layouts.
    void setHeader(QWidget* header);
    void setFooter(QWidget* footer);
    [[nodiscard]] QWidget* header() const { return m_header; }
    [[nodiscard]] QWidget* footer() const { return m_footer; }
    // The space below the footer (or the last row).
    void setBottomPadding(int padding);
    [[nodiscard]] int bottomPadding() const { return m_options.bottomPadding; }
    // New host options for the bubbles: every row is built again.
    void setConfig(const ChatBubbleHostConfig& config);
    // Builds every row again (e.g. when what the row keys depend on changed).
    void rebuildAll();

    // Rows are the interleaved messages and cells; without cells a row's index is its message's.
    [[nodiscard]] int rowCount() const { return int(m_rows.size()); }
    // The message index of a row (-1 for a cell row or an index out of range).
    [[nodiscard]] int messageIndexOfRow(int row) const;
    // The built view of a row, or null while it is not built.
    [[nodiscard]] QWidget* rowView(int index) const;
    [[nodiscard]] int builtRowCount() const;
    // Every widget below the viewport (the rows and what they hold).
    [[nodiscard]] int widgetCount() const;
    // The row's top in content coordinates, and the content's height.
    [[nodiscard]] int rowTop(int index) const;
    [[nodiscard]] int contentHeight() const;
    // Counters since construction: rows built, and rows brought up to date in place.
    [[nodiscard]] int rowBuilds() const { return m_rowBuilds; }
    [[nodiscard]] int rowUpdates() const { return m_rowUpdates; }
    [[nodiscard]] int syncs() const { return m_syncs; }
    // Rows whose height is still a first guess, to be estimated after the first frame.
    [[nodiscard]] int roughRowCount() const;

Q_SIGNALS:
    // Every change of the scroll value or range.
    void scrolled();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Signature {
        // Copies of a message share their text and metadata: these hold a reference, and a
        // comparison reads the characters only when two texts of one length are not shared.
        QString content;
        std::optional<JsonObject> metadata;
        int status = 0;
        QString key;
        bool first = false;
        bool last = false;
        std::optional<QString> statusMessage;
        bool cell = false;
        [[nodiscard]] bool sameAs(const Signature& other) const;
    };
    struct Row {
        QString id;
        Signature signature;
        QWidget* view = nullptr;
        // Built, and the builder gave nothing to show.
        bool blank = false;
        int height = 0;
        // The height is a first guess (the mean of the estimated rows) until its own estimate.
        bool rough = false;
        bool measured = false;
        // Measured heights by content width; cleared when the message changes.
        QHash<int, int> heights;
    };

    [[nodiscard]] Signature signatureOf(int index, int total,
                                        const std::optional<QString>& statusMessage) const;
    [[nodiscard]] static Signature signatureOf(const HitlInterruptCell& cell);
    [[nodiscard]] QString keyOf(int index) const;
    [[nodiscard]] QString idOf(int entry) const;
    // A kept row brought up to its entry's signature: a built row is updated in place where it
    // can be, built again otherwise.
    void refreshRow(Row& row, int entry, const ChatMessageBubbleBuilder& bubbles, int width);
    [[nodiscard]] Row newRow(int entry, int width) const;
    [[nodiscard]] ChatMessageBubbleBuilder builder() const;
    [[nodiscard]] std::optional<QString> statusFor(int index, int total) const;
    [[nodiscard]] int contentWidth() const;
    [[nodiscard]] int estimateHeight(int entry, int width) const;
    // Every row not built anew for a new width: the rows around the reader's by their text, the
    // rest by a first guess (rough).
    void estimateAll(int width, int viewportHeight);
    // The next chunk of rough rows by their text, the reader's row keeping its place.
    void estimateRough();
    void scheduleSync();
    void sync();
    // Matches the rows against the entries, keeping and updating those still there.
    void matchRows(const ChatMessageBubbleBuilder& bubbles, int width);
    void layoutRows();
    void buildRow(int index);
    void releaseRow(Row& row);
    void measureRow(Row& row, int width);
    [[nodiscard]] int measureExtra(QWidget* widget, int width) const;
    void adoptExtra(QPointer<QWidget>& slot, QWidget* widget);
    void recomputeTops();
    void setScrollValue(int value);
    [[nodiscard]] int firstRowAt(int y) const;
    [[nodiscard]] int rowsTop() const { return m_options.topPadding + m_headerHeight; }

    void init();

    QPointer<ConversationDataSource> m_source;
    // What the chat behind the source lets its bubbles ask; no chat for other sources.
    ChatCardActions m_chat;
    Options m_options;
    // Read one at a time: a row's message is made when the row is built.
    ConversationMessageList m_messages;
    // Every row is matched against its entry again at the next sync (rebuildAll()).
    bool m_recheckAll = false;
    QList<HitlInterruptCell> m_cells;
    QList<TranscriptEntry> m_entries;
    std::vector<Row> m_rows;
    std::vector<int> m_tops;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_footer;
    int m_headerHeight = 0;
    // The row that a sync keeps in place (by its id) while the layout settles; -1 for none.
    int m_heldAnchor = -1;
    int m_heldOffset = 0;
    int m_footerHeight = 0;
    QTimer m_frame;
    // Estimates the rough rows, a chunk per turn of the event loop.
    QTimer m_estimates;
    bool m_roughPending = false;
    // A sync planned for the next animation tick.
    QAbstractAnimation* m_tick = nullptr;
    // Since the last sync and since a row was last painted: the next sync waits for the rest of
    // a frame after both.
    QElapsedTimer m_sinceSync;
    PaintEndClock m_sincePaint;
    bool m_pinned = true;
    bool m_adjusting = false;
    bool m_layingOut = false;
    int m_layoutWidth = -1;
    int m_rowBuilds = 0;
    int m_rowUpdates = 0;
    int m_syncs = 0;
};
