#pragma once

#include <QWidget>

class ScrollGutters;

// A whole page in a centred band at most 1280 logical pixels wide (at the zoom around it), with
// no least gutter: narrower areas give the page their full width. The gutters beside the band
// scroll the page's list (ScrollGutters). Routes wrap full pages in it.
class PageWidthBand final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxWidth = 1280;

    // Takes ownership of `child`.
    explicit PageWidthBand(QWidget* child, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* child() const { return m_child; }
    [[nodiscard]] ScrollGutters* gutters() const { return m_gutters; }

private:
    QWidget* m_child = nullptr;
    ScrollGutters* m_gutters = nullptr;
};
