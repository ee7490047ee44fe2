#pragma once

#include "state/supporters/my_supporters_controller.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <memory>

class AppScaffold;
class ElegantListControls;
class ElegantTextField;
class LazyListView;
class PageStates;
class ScreenFrame;
class QAbstractScrollArea;
class SupporterCard;

// "My Supporters": counts by level, the local search, the level and tag filters the service
// applies, the supporter cards (the next page is asked for within 200 px of the end) and a detail
// sheet per supporter with its tags.
//
// The cards are rows of a LazyListView under the counts, search and filters: only the cards in
// view (and a margin around them) exist, so scrolling a long list builds a card or two a frame
// and lays out only those. A further page or a changed supporter keeps the cards of the rows that
// did not change and the scroll offset; a new search or filter starts the list at its top.
class MySupportersPageV2 final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNearEnd = 200;
    // The gap under each card.
    static constexpr int kCardGap = 12;

    explicit MySupportersPageV2(std::unique_ptr<MySupportersController> controller,
                                QWidget* parent = nullptr);
    ~MySupportersPageV2() override;

    [[nodiscard]] MySupportersController* controller() const { return m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] ElegantTextField* searchField() const;
    // The list's scroll area.
    [[nodiscard]] QAbstractScrollArea* scrollArea() const;
    [[nodiscard]] ElegantListControls* filterControls() const;
    // The cards built now: those in view and a margin around them.
    [[nodiscard]] int builtCards() const;
    // The card of the shown supporter at `index` while it is built, else null.
    [[nodiscard]] SupporterCard* cardAt(int index) const;
    // The stat tiles' labels with their counts ("Total 12", ...).
    [[nodiscard]] QStringList statTexts() const;
    // Opens the detail sheet of the shown supporter at `index`.
    QCoro::Task<void> openDetail(int index);
    // Asks for the tag to add to `supporter`; adds it on "Add".
    QCoro::Task<void> askForTag(EnrichedSupporter supporter);

private:
    [[nodiscard]] QWidget* buildContent();
    void updateContent();
    void rebuildStats();
    void rebuildList(bool sameFilters);
    [[nodiscard]] QWidget* buildCard(int index);
    void onScrolled();

    MySupportersController* m_controller = nullptr;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    QPointer<ElegantTextField> m_search;
    QPointer<LazyListView> m_view;
    QPointer<QWidget> m_empty;
    QPointer<ElegantListControls> m_controls;
    QPointer<QWidget> m_stats;
    QPointer<QWidget> m_moreSpinner;
    QPointer<QWidget> m_sheetBody;
    // The filters the rows were made for, and the supporters they show.
    QString m_filterKey;
    QList<EnrichedSupporter> m_rows;
};
