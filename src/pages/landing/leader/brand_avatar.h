#pragma once

#include "theme/control_styles.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class HttpReply;

// The identity ring of the landing pages, 68 across at the zoom around it: 3 of the brand
// gradient (the brand top left to the brand secondary bottom right), 2 of the card colour, then
// the picture cover-fitted in a circle, or the same gradient from left to right with the initial
// (white, 22, bold). The initial shows while the picture loads and when it cannot be loaded.
class BrandAvatar final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSize = 68;
    static constexpr ColorRole kGradientStart = &KeldTokens::brand;
    static constexpr ColorRole kGradientEnd = &KeldTokens::brandSecondary;

    static constexpr qint64 kMaxBytes = 5 * 1024 * 1024;

    // Loads the picture at `pictureUrl` (http or https only) when it is not blank.
    explicit BrandAvatar(QString initial, const QString& pictureUrl = {},
                         QWidget* parent = nullptr);
    ~BrandAvatar() override;

    [[nodiscard]] const QString& initial() const { return m_initial; }
    void setPicture(QImage picture);
    [[nodiscard]] bool hasPicture() const { return !m_picture.isNull(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    // The first character of `name`, upper-cased; `fallback` when the name is empty.
    [[nodiscard]] static QString initialOf(const QString& name, const QString& fallback);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void load(const QString& url);

    QString m_initial;
    QImage m_picture;
    QPointer<HttpReply> m_reply;
};
