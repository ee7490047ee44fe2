#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class IndeterminateSpinner;

// The 44 by 44 picture of an image link card: loaded from the URL (http and https only,
// within the loader's byte and pixel limits), cropped to fill, with rounded corners, on a
// ground tinted with the secondary text colour at 8 %. A spinner shows while bytes arrive; an
// image icon when loading failed. Loading starts when the card is first shown.
class LinkThumbnail final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSide = 44;

    explicit LinkThumbnail(QString url, QWidget* parent = nullptr);

    enum class State { idle, loading, loaded, failed };
    [[nodiscard]] State state() const { return m_state; }

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void stateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void setState(State state);

    QString m_url;
    QImage m_image;
    State m_state = State::idle;
    IndeterminateSpinner* m_spinner = nullptr;
};
