#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class HttpReply;

// The signed-in user's picture as a 40 × 40 circle with a 1 px border in the light border
// colour: the image at `address` cover-fitted once loaded, else (no address, not http or https,
// or a failed load) the profile asset tinted in the secondary text colour, 8 px in. The
// download belongs to the circle and is aborted when it goes. Takes no input.
class ProfileAvatarCircle final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSize = 40;
    static constexpr double kAssetInset = 8;

    explicit ProfileAvatarCircle(const QString& address, QWidget* parent = nullptr);
    ~ProfileAvatarCircle() override;

    [[nodiscard]] bool showsImage() const { return !m_image.isNull(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QPointer<HttpReply> m_reply;
};
