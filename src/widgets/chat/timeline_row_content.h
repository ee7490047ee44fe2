#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class ClampedTextLabel;
class ExpandableReveal;
class InkTapSurface;
class LineIconView;
class QHBoxLayout;

// What the rows of the reasoning timeline have in common: a header line in the 12-pixel muted
// warm style (one line, ellipsis) with marks after it, and, for rows that have one, a detail
// below that opens and closes over 180 ms. The detail is made the first time it opens. Enter or
// Space on the focused header, or a click, toggles it; rows made with `wholeRowToggles` also
// toggle on a click in their open detail.
class TimelineRowContent : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRevealMs = 180;
    using DetailBuilder = std::function<QWidget*()>;

    [[nodiscard]] bool canExpand() const { return bool(m_buildDetail); }
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded, bool animate = true);
    void toggle() { setExpanded(!m_expanded); }

    [[nodiscard]] QString headerText() const;
    [[nodiscard]] InkTapSurface* header() const { return m_header; }
    [[nodiscard]] ExpandableReveal* detail() const { return m_detail; }

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    explicit TimelineRowContent(QWidget* parent = nullptr);

    // The header's text and the marks after it (taken over). Call once.
    void setHeader(const QString& text, const QList<QWidget*>& marks);
    // Gives the row a detail and a chevron of `chevronSize` at `chevronOpacity` after the marks.
    void setDetail(DetailBuilder build, bool wholeRowToggles, double chevronSize,
                   double chevronOpacity);

    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refreshAccessibility();

    InkTapSurface* m_header = nullptr;
    QHBoxLayout* m_headerRow = nullptr;
    ClampedTextLabel* m_headerLabel = nullptr;
    LineIconView* m_chevron = nullptr;
    double m_chevronOpacity = 1;
    ExpandableReveal* m_detail = nullptr;
    DetailBuilder m_buildDetail;
    bool m_wholeRowToggles = false;
    bool m_expanded = false;
};
