#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

// A picture from an outside address, cropped to fill its box with rounded corners. Fetched over
// http(s) only, within a byte cap (CappedImageFetch). Until it arrives the box shows the
// muted warm surface (with `placeholder`); a picture that fails hides the view when
// `collapseOnFailure`, else leaves the placeholder.
class RemoteImageView final : public QWidget {
    Q_OBJECT
public:
    RemoteImageView(const QString& url, double radius, bool placeholder, bool collapseOnFailure,
                    QWidget* parent = nullptr);

    [[nodiscard]] bool hasImage() const { return !m_image.isNull(); }
    [[nodiscard]] bool hasFailed() const { return m_failed; }
    // Shows a picture without fetching (tests, pictures already at hand).
    void setImage(const QImage& image);

Q_SIGNALS:
    void settled(bool loaded);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load(QString url);

    double m_radius;
    bool m_placeholder;
    bool m_collapseOnFailure;
    bool m_failed = false;
    QImage m_image;
};
