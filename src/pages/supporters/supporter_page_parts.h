#pragma once

#include "models/toast_variant.h"
#include "theme/text_style.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class CleanContainer;
class QVBoxLayout;

// The small pieces the supporter pages share: columns, avatars with an initial, and the QR
// image. Their placeholders and error cards are the design system's (SkeletonLine, StateCard).
namespace SupporterParts {

using Tone = std::function<QColor(const QWidget*)>;

// A column without margins around `owner` (spacing in logical pixels).
QVBoxLayout* column(QWidget* owner, double spacing = 0);
// `content` in a frameless scroll area whose background shows through.
[[nodiscard]] QWidget* scrolling(QWidget* content);
// A label in `style`, wrapped unless `oneLine`.
[[nodiscard]] QWidget* text(const QString& text, const TextStyle& style, Tone tone = {},
                            bool oneLine = false, Qt::Alignment align = Qt::AlignLeft);

// A circle of `diameter` with `letter` in the tone on its faint fill, ringed in the tone at 40 %
// when `ringed`.
class InitialAvatar final : public QWidget {
public:
    InitialAvatar(QString letter, double diameter, Tone tone, bool ringed,
                  QWidget* parent = nullptr);
    [[nodiscard]] const QString& letter() const { return m_letter; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_letter;
    double m_diameter;
    Tone m_tone;
    bool m_ringed;
};

// A hairline card as wide as its column, holding `child`.
[[nodiscard]] CleanContainer* box(QWidget* child);
// Makes `button` as wide as its column.
QWidget* fullWidth(QWidget* button);

// The QR image scaled into a `side` square, or the placeholder box with a faint icon when
// `bytes` is none or no picture.
[[nodiscard]] QWidget* qrImage(const std::optional<QByteArray>& bytes, double side);

// A toast on `page` while it is still shown.
void toast(QWidget* page, ToastVariant variant, const QString& title, const QString& message);

// Asks whether to make the Keld Card anew (its QR link stops working), destructive; true once
// the user confirms.
[[nodiscard]] QCoro::Task<bool> confirmRegeneration(QWidget* page);

} // namespace SupporterParts
