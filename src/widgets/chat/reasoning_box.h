#pragma once

#include "models/json_object.h"
#include "models/thinking_round.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ExpandableReveal;
class InkTapSurface;
class LineIconView;
class QHBoxLayout;
class QTimer;
class QVBoxLayout;
class ShimmerText;
class TimelineRowShell;

// The quiet line above an assistant reply that says what the agent is doing or did. While the
// reply streams it names the current reasoning line, tool step, batch, source or status,
// shimmers and counts the elapsed time once a second; once complete it reads as a summary
// ("Thought for 12s · 3 steps · 2 sources"). A click (or Enter / Space) on the line opens the
// timeline beneath it: one row per reasoning text, tool step or batch, or, with only sources,
// the log of those sources. When the live run ends the box closes. With nothing to show it
// takes no space.
class ReasoningBox final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QList<ThinkingRound> rounds;
        QList<JsonObject> sources;
        std::optional<QString> statusMessage;
        std::optional<QString> durationLabel;
        bool isPending = false;
        bool hasAnswerText = false;
    };

    static constexpr int kTickMs = 1000;
    static constexpr int kPanelRevealMs = 200;

    explicit ReasoningBox(Inputs inputs, QWidget* parent = nullptr);
    ~ReasoningBox() override;

    // A new build with new inputs: keeps the open state, starts or stops the ticker (closing
    // the box when the live run ends) and rebuilds only the rows that changed.
    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    [[nodiscard]] bool isLive() const;
    [[nodiscard]] bool canExpand() const;
    // Nothing to show: the box takes no space.
    [[nodiscard]] bool isEmpty() const;
    void setExpanded(bool expanded);
    void toggleExpanded();

    // The line as it reads now (the elapsed time included).
    [[nodiscard]] QString lineText() const;
    [[nodiscard]] bool isTicking() const;
    [[nodiscard]] InkTapSurface* quietRow() const { return m_row; }
    [[nodiscard]] ShimmerText* lineWidget() const { return m_line; }
    [[nodiscard]] ExpandableReveal* panel() const { return m_panel; }
    // The rows of the open timeline, in order; each row's object name is its identity key.
    [[nodiscard]] QList<TimelineRowShell*> rows() const;

    // The clock of the elapsed time, in epoch milliseconds (tests set their own); a running
    // live phase counts again from the new clock's now.
    void setClock(std::function<qint64()> nowMs);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        QString key;
        QString fingerprint;
        bool hasNext = false;
        TimelineRowShell* shell = nullptr;
    };
    struct RowSpec;

    void apply(bool wasLive);
    void refreshLine();
    void rebuildLineWidget();
    void startElapsed();
    void stopElapsed();
    void rebuildTimeline();
    [[nodiscard]] QList<RowSpec> rowSpecs() const;
    [[nodiscard]] TimelineRowShell* makeRow(const RowSpec& spec, bool animate);
    void rememberRow(const Row& row);

    Inputs m_inputs;
    bool m_expanded = false;
    std::function<qint64()> m_now;
    std::optional<qint64> m_liveStart;
    QTimer* m_ticker = nullptr;

    InkTapSurface* m_row = nullptr;
    QHBoxLayout* m_rowLayout = nullptr;
    ShimmerText* m_line = nullptr;
    bool m_lineShimmers = false;
    LineIconView* m_chevron = nullptr;
    ExpandableReveal* m_panel = nullptr;
    QWidget* m_timeline = nullptr;
    QVBoxLayout* m_timelineLayout = nullptr;
    QList<Row> m_rows;
    bool m_timelineStale = true;
    // Open states of rows and of the step rows inside batches, by identity key.
    QHash<QString, bool> m_rowOpen;
    QHash<QString, QHash<QString, bool>> m_batchChildOpen;
};
