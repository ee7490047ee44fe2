#pragma once

#include "state/reports/digest_controllers.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class PageScaffold;
class PageStates;
class ScreenFrame;
class QSlider;
class StyledTextLabel;
class LazyListView;
class SingleEntityScreenContext;
struct RouterState;

// The digest history: cards grouped by day, the next page asked for 200 px before the end.
class DigestsListPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLoadMoreDistance = 200;

    struct Environment {
        std::unique_ptr<DigestsHistoryController> controller;
        std::function<void(const QString& location)> open;
    };

    explicit DigestsListPage(Environment environment, QWidget* parent = nullptr);
    ~DigestsListPage() override;

    [[nodiscard]] DigestsHistoryController& controller() const { return *m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    // The history's list while it shows (it builds only the rows near the view).
    [[nodiscard]] LazyListView* list() const;

private:
    // One row of the list: a day's heading, a digest's card, or the loader at the end.
    struct HistoryRow {
        enum class Kind { heading, card, loader } kind = Kind::card;
        // The heading's text, or the digest's id.
        QString key;
        qsizetype digest = -1;
    };
    void fillList();
    void onScroll(double offset, double maxExtent);
    [[nodiscard]] QList<HistoryRow> historyRows() const;
    [[nodiscard]] QWidget* buildRow(int index);
    [[nodiscard]] QWidget* buildCard(const Digest& digest);

    std::unique_ptr<DigestsHistoryController> m_controller;
    std::function<void(const QString&)> m_open;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    QPointer<LazyListView> m_list;
    // What the list shows: the days' headings and the cards grouped under them, then the loader
    // while a next page loads.
    QList<HistoryRow> m_rows;
    // The digests the rows were made from (cards refer to them by index).
    QList<Digest> m_shown;
};

// One digest: date and time, the player of its spoken version and its markdown. Publishes
// "digests.detail" while a digest is shown.
class DigestDetailPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<DigestController> controller;
        std::function<void(const QString& location)> open;
    };

    DigestDetailPage(const RouterState& state, Environment environment,
                     ScreenContextRegistrar::Lookup lookup = {}, QWidget* parent = nullptr);
    ~DigestDetailPage() override;

    [[nodiscard]] DigestController& controller() const { return *m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }

private:
    void sync();
    void syncChrome();
    void syncPlayer();
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildPlayer();

    std::unique_ptr<DigestController> m_controller;
    std::function<void(const QString&)> m_open;
    PageStates* m_states = nullptr;
    PageScaffold* m_scaffold = nullptr;
    QString m_chromeKey;
    QPointer<QWidget> m_player;
    // The player card's parts that follow the player without rebuilding the card.
    QPointer<StyledTextLabel> m_playerTitle;
    QPointer<StyledTextLabel> m_playerSubtitle;
    QPointer<QSlider> m_slider;
    QString m_playerKey;
    std::unique_ptr<SingleEntityScreenContext> m_screenContext;
};
