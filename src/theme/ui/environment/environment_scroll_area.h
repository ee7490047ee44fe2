#pragma once

#include <QScrollArea>

// A frameless scroll view over the surface behind it, scrolling in one direction with the
// theme's thin bar; the content is as wide (vertical) or as tall (horizontal) as the view.
class EnvironmentScrollArea final : public QScrollArea {
    Q_OBJECT
public:
    // Takes `content` over.
    EnvironmentScrollArea(Qt::Orientation orientation, QWidget* content, QWidget* parent = nullptr);

    // Gives the content back (reparented to nothing) without deleting it.
    [[nodiscard]] QWidget* releaseContent();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitContent();

    Qt::Orientation m_orientation;
};
