#pragma once

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/chat_service.h"
#include "widgets/chat/chat_bubble_host_config.h"
#include "widgets/chat/chat_message_bubble_builder.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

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
};

// The messages of a chat service, one bubble each (ChatMessageBubbleBuilder), in a scrolling
// column that builds only what it shows: the rows within the viewport and a margin around it
// have widgets; every other row is a height, estimated from its message until the row has been
// laid out once and then remembered for that width. Scrolling builds rows as they come near
// and releases those far away (except a row holding the focus).
//
// The service's changed() is applied at most once per frame: messages are matched by id and
// compared by a cheap signature, and only rows whose signature changed are touched; a built
// assistant row is updated in place, so a streamed token re-renders only the end of its own
// bubble. While the view is at its end it stays there as rows grow; otherwise the first
// visible row keeps its place on screen.
class TranscriptView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    using Options = TranscriptViewOptions;

    explicit TranscriptView(ChatService* service, Options options = {}, QWidget* parent = nullptr);
    ~TranscriptView() override;

    // Applies a pending change of the service at once (otherwise it waits for the next frame).
    void syncNow();
    void scrollToEnd();
    [[nodiscard]] bool isPinnedToEnd() const { return m_pinned; }

    [[nodiscard]] int rowCount() const { return int(m_rows.size()); }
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

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Signature {
        const void* contentData = nullptr;
        qsizetype contentSize = -1;
        size_t contentHash = 0;
        const void* metadataData = nullptr;
        size_t metadataHash = 0;
        int status = 0;
        bool first = false;
        bool last = false;
        std::optional<QString> statusMessage;
        [[nodiscard]] bool sameAs(const Signature& other) const;
    };
    struct Row {
        QString id;
        Signature signature;
        QWidget* view = nullptr;
        int height = 0;
        bool measured = false;
        // Measured heights by content width; cleared when the message changes.
        QHash<int, int> heights;
    };

    [[nodiscard]] static Signature signatureOf(const Message& message, bool first, bool last,
                                               const std::optional<QString>& statusMessage,
                                               const Signature* previous);
    [[nodiscard]] ChatMessageBubbleBuilder builder() const;
    [[nodiscard]] std::optional<QString> statusFor(int index, int total) const;
    [[nodiscard]] int contentWidth() const;
    [[nodiscard]] int estimateHeight(const Message& message, int width) const;
    void scheduleSync();
    void sync();
    void layoutRows();
    void buildRow(int index, const Message& message);
    void releaseRow(Row& row);
    void measureRow(Row& row, int width);
    void recomputeTops();
    void setScrollValue(int value);
    [[nodiscard]] int firstRowAt(int y) const;

    QPointer<ChatService> m_service;
    Options m_options;
    QList<Message> m_messages;
    std::vector<Row> m_rows;
    std::vector<int> m_tops;
    QTimer m_frame;
    bool m_pinned = true;
    bool m_adjusting = false;
    bool m_layingOut = false;
    int m_layoutWidth = -1;
    int m_rowBuilds = 0;
    int m_rowUpdates = 0;
    int m_syncs = 0;
};
