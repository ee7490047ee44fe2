#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class PaginationPageButton;

// The page row under a list that shows one page at a time: "Prev", a window of page numbers
// with "…" gaps, "Next", wrapping and centred (4 apart, padding 24 × 12). With one page or none
// it is an empty box of zero size. Keeps no state: onPageChanged reports the wanted page and the
// owner builds a new footer for it.
class PaginationFooter final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFullWindowMax = 7;
    static constexpr int kWindowRadius = 2;

    PaginationFooter(int currentPage, int totalPages, std::function<void(int page)> onPageChanged,
                     QWidget* parent = nullptr);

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
    void applyMetrics();

    bool m_empty = false;
    QList<PaginationPageButton*> m_buttons;
    QList<QWidget*> m_entries;
};
