#pragma once

#include <QColor>
#include <QWidget>

class MarkdownTextView;

// The tinted rounded box of a relevance line (blue) or a why-this-matters paragraph (green):
// a thin border and a faint fill in its role's colour around a markdown view, with 8 of
// space above and below.
class MarkdownCalloutBox final : public QWidget {
    Q_OBJECT
public:
    enum class Role { relevance, whyThisMatters };

    MarkdownCalloutBox(Role role, QWidget* parent = nullptr);

    [[nodiscard]] Role role() const { return m_role; }
    [[nodiscard]] MarkdownTextView* view() const { return m_view; }
    [[nodiscard]] QColor fill() const;
    [[nodiscard]] QColor border() const;
    // Sets the padding for the zoom around the box.
    void updateMetrics();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The role's colour (relevance blue or success green) at the 8-bit `alpha`.
    [[nodiscard]] QColor tone(int alpha) const;

    Role m_role;
    MarkdownTextView* m_view = nullptr;
};
