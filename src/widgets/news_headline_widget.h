#pragma once

#include "theme/ui/ink_tap_surface.h"

#include <QString>

#include <functional>
#include <optional>

class StyledTextLabel;

// An article's headline (17-pixel near-black type: medium in dark, semi-bold in light). With an
// address it is a link: the pointing hand, and a tap (or Enter) calls `onOpen` with it.
class NewsHeadlineWidget final : public InkTapSurface {
    Q_OBJECT
public:
    NewsHeadlineWidget(const QString& headline, std::optional<QString> url,
                       std::function<void(const QString&)> onOpen, QWidget* parent = nullptr);

    [[nodiscard]] QString headline() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    StyledTextLabel* m_label = nullptr;
};
