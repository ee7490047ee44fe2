#pragma once

#include <QString>
#include <QWidget>

// One line of the reasoning box's source log: the text in the 12-pixel muted warm style, at most
// two lines with an ellipsis, 1 below the row's top; a shimmering text while the turn is live.
class SourceLogRowContent final : public QWidget {
    Q_OBJECT
public:
    SourceLogRowContent(const QString& text, bool live, QWidget* parent = nullptr);

    [[nodiscard]] bool isLive() const { return m_live; }
    // The text widget: a ShimmerText when live, else a ClampedTextLabel.
    [[nodiscard]] QWidget* textWidget() const { return m_text; }

private:
    bool m_live;
    QWidget* m_text = nullptr;
};
