#pragma once

#include "services/rest/knowledge/competitor_service.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class QScrollArea;
class QVBoxLayout;
class TextController;

// "/profile/competitors": one card per competitor person, searchable by name, handle, display
// name and label; add on several channels at once, remove a person with all its channels
// (concurrent DELETEs; the card returns whole when any of them fails), open the detail page.
// A failed read shows an error with "Retry", never the empty state.
class CompetitorsPage final : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, failed, loaded };
    static constexpr double kTwoColumnWidth = 720;

    // Reads, adds and removes through `service`.
    explicit CompetitorsPage(CompetitorService service, QWidget* parent = nullptr);
    ~CompetitorsPage() override;

    QCoro::Task<void> load();
    QCoro::Task<void> add();
    QCoro::Task<void> remove(CompetitorPerson person);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] const QList<CompetitorPerson>& persons() const { return m_persons; }
    [[nodiscard]] TextController* searchController() const { return m_search; }
    // The persons the search lets through, in list order.
    [[nodiscard]] QList<CompetitorPerson> displayedPersons() const;
    [[nodiscard]] static QList<CompetitorPerson> matching(const QList<CompetitorPerson>& persons,
                                                          const QString& search);
    // "Stop tracking <name> across all N channel(s)?"
    [[nodiscard]] static QString removeQuestion(const CompetitorPerson& person);

    // Builds the body again: the cards of every person, then the search applied.
    void rebuildBody();
    // Shows the cards the search lets through (what one keystroke costs).
    void applySearch();
    // Whether the "Nothing matches your search." line is shown.
    [[nodiscard]] bool showsNoMatch() const;
    // How many cards the search lets through (they are built as they scroll into view).
    [[nodiscard]] int shownCount() const;

private:
    void rebuild();
    [[nodiscard]] QWidget* buildCard(const CompetitorPerson& person);

    CompetitorService m_service;
    QList<CompetitorPerson> m_persons;
    State m_state = State::loading;
    TextController* m_search = nullptr;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_controls;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_grid;
    QPointer<QWidget> m_noMatch;
};
