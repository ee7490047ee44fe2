#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class PaginationPageButton;

// The page row under a list that shows one page at a time: "Prev", a window of page numbers
// with "…" gaps, "Next", wrapping and centred (4 apart, padding 24 × 12). With one page or none
// it is an empty box of zero size. onPageChanged reports the wanted page; the owner moves the
// footer there with setPages (or builds a new one).
class PaginationFooter final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFullWindowMax = 7;
    static constexpr int kWindowRadius = 2;

    PaginationFooter(int currentPage, int totalPages, std::function<void(int page)> onPageChanged,
                     QWidget* parent = nullptr);

    // Shows another page (and count) in place: the buttons are kept and relabelled while the
    // row has the same shape (the same numbers and gaps in the same places), rebuilt otherwise.
    // Pages and counts of more than one page only; a single page has no footer to move.
    void setPages(int currentPage, int totalPages);
    [[nodiscard]] int currentPage() const { return m_current; }
    [[nodiscard]] int totalPages() const { return m_total; }

    // The numbers between "Prev" and "Next"; nothing stands for a gap marker. Every page up to 7
    // pages; otherwise 1, the last page and the pages within 2 of the current one, ascending, with
    // a gap wherever two neighbours are more than 1 apart.
    [[nodiscard]] static QList<std::optional<int>> windowedPages(int currentPage, int totalPages);

    // The texts from left to right ("Prev", "1", "…", ..., "Next"); empty without buttons.
    [[nodiscard]] QStringList texts() const;
    [[nodiscard]] QList<PaginationPageButton*> buttons() const { return m_buttons; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void placeEntries();
    void reportPage(int button) const;
    void applyMetrics();

    std::function<void(int page)> m_onPageChanged;
    int m_current = 0;
    int m_total = 0;
    // The page each button reports, in the order of m_buttons.
    QList<int> m_targets;
    bool m_empty = false;
    QList<PaginationPageButton*> m_buttons;
    QList<QWidget*> m_entries;
};
