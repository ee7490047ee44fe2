#pragma once

#include "repositories/input_stream_row.h"
#include "widgets/chat/contextual_list_view.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ElegantToneChip;
class LazyListView;
class InputStreamsController;
class PageStates;
class ScreenFrame;
class StyledTextLabel;
class TextController;

// "Sources I watch" at "/input-streams" (for one "provider", or the failing and paused ones
// with "health" "needs-attention"): one card per input stream with its cadence, anchor and last
// error; pause, resume, change the cadence of, or stop watching a stream; the rules bound to the
// streams; and the way to a new source through the chat composer. What it lists is published to
// the assistant.
class InputStreamsPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<InputStreamsController> controller;
        // Puts a draft into the shell's composer and focuses it.
        std::function<void(const QString& seed)> focusComposer;
        std::function<void(const QString& location)> push;
        ContextualListView::Lookup screenContext;
    };

    explicit InputStreamsPage(Environment environment, QWidget* parent = nullptr);
    ~InputStreamsPage() override;

    [[nodiscard]] InputStreamsController& controller() const { return *m_env.controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] LazyListView* list() const;
    [[nodiscard]] TextController* search() const { return m_search; }
    [[nodiscard]] ContextualListView* contextView() const { return m_context; }

    void watchNewSource();
    void openRules();
    // The cadence dialog; sends the choice when it differs from the current cadence.
    QCoro::Task<void> promptCadence(QString id);
    // Asks first; stops watching the stream when confirmed.
    QCoro::Task<void> stop(QString id);

private:
    void refreshContent();
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildRow(int index);
    [[nodiscard]] QWidget* buildRulesLink();
    void openMenu(QWidget* anchor, const QString& id);
    [[nodiscard]] const InputStreamRow* shownRow(int index) const;

    Environment m_env;
    TextController* m_search = nullptr;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    QPointer<ContextualListView> m_context;
    QPointer<LazyListView> m_list;
    QPointer<QWidget> m_rulesLink;
    QPointer<ElegantToneChip> m_rulesCount;
    QPointer<StyledTextLabel> m_noMatch;
    QList<InputStreamRow> m_shown;
};
