#pragma once

#include "state/supporters/my_supporters_controller.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <memory>

class AppScaffold;
class ElegantListControls;
class ElegantTextField;
class PageStates;
class QScrollArea;
class QVBoxLayout;

// "My Supporters": counts by level, the local search, the level and tag filters the service
// applies, the supporter cards (built as they scroll into view; the next page is asked for
// within 200 px of the end) and a detail sheet per supporter with its tags.
class MySupportersPageV2 final : public QWidget {
    Q_OBJECT
public:
    // Cards built at a time as the list scrolls.
    static constexpr int kCardChunk = 2;
    static constexpr int kNearEnd = 200;
    // Cards are built this far ahead of the end of what is built.
    static constexpr int kBuildAhead = 600;
    // The least height of a card with the gap after it, for the first cards of a list.
    static constexpr int kMinCardHeight = 88;

    explicit MySupportersPageV2(std::unique_ptr<MySupportersController> controller,
                                QWidget* parent = nullptr);
    ~MySupportersPageV2() override;

    [[nodiscard]] MySupportersController* controller() const { return m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] ElegantTextField* searchField() const;
    [[nodiscard]] QScrollArea* scrollArea() const;
    [[nodiscard]] ElegantListControls* filterControls() const;
    // The cards built so far.
    [[nodiscard]] int builtCards() const { return m_built; }
    // The stat tiles' labels with their counts ("Total 12", ...).
    [[nodiscard]] QStringList statTexts() const;
    // Opens the detail sheet of the shown supporter at `index`.
    QCoro::Task<void> openDetail(int index);
    // Asks for the tag to add to `supporter`; adds it on "Add".
    QCoro::Task<void> askForTag(EnrichedSupporter supporter);

private:
    void refresh();
    [[nodiscard]] QWidget* buildContent();
    void updateContent();
    void rebuildStats();
    void rebuildList();
    void buildMoreCards(int count);
    void onScrolled();

    MySupportersController* m_controller = nullptr;
    PageStates* m_states = nullptr;
    QPointer<ElegantTextField> m_search;
    QPointer<QScrollArea> m_scroll;
    QPointer<ElegantListControls> m_controls;
    QPointer<QWidget> m_stats;
    QPointer<QWidget> m_list;
    QPointer<QWidget> m_moreSpinner;
    QPointer<QWidget> m_sheetBody;
    int m_built = 0;
    // What the built cards show: the filters and the first supporter, and how many there were.
    QString m_listKey;
    qsizetype m_listSize = 0;
};
