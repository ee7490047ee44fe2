#pragma once

#include "theme/ui/ink_tap_surface.h"

#include <QString>

#include <functional>
#include <optional>

class RemoteImageView;
class StyledTextLabel;

// A video's thumbnail (16 : 9, cropped, radius 10; the muted warm surface when it fails) over
// its title in 16-pixel near-black type. With an address the whole block is a link.
class YouTubeSourceWidget final : public InkTapSurface {
    Q_OBJECT
public:
    YouTubeSourceWidget(const QString& title, std::optional<QString> thumbnailUrl,
                        std::optional<QString> url, std::function<void(const QString&)> onOpen,
                        QWidget* parent = nullptr);

    [[nodiscard]] RemoteImageView* thumbnail() const { return m_thumbnail; }
    [[nodiscard]] QString title() const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();

    RemoteImageView* m_thumbnail = nullptr;
    StyledTextLabel* m_title = nullptr;
};
