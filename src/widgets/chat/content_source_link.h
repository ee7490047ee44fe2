#pragma once

#include "theme/ui/ink_tap_surface.h"

#include <QString>

#include <functional>

// The source label of a content card's header: the source name in the card's accent text
// colour (medium weight in the dark theme, semi-bold in the light one), cut with an ellipsis.
// With an address it is underlined at 30 % and a click, Enter or Space calls `onOpen`;
// without one it is plain text that takes no input.
class ContentSourceLink final : public InkTapSurface {
    Q_OBJECT
public:
    ContentSourceLink(QString name, bool linked, std::function<void()> onOpen,
                      QWidget* parent = nullptr);

    [[nodiscard]] const QString& name() const { return m_name; }
    [[nodiscard]] bool isLinked() const { return m_linked; }
    [[nodiscard]] QFont labelFont() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_name;
    bool m_linked;
};
