#pragma once

#include "theme/ui/motion_curves.h"

#include <QEasingCurve>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <utility>

class QVariantAnimation;

// One segment of an ElegantSegmentedControl; values compare with QVariant equality.
struct ElegantSegmentedOption {
    QVariant value;
    QString label;
};

// How an ElegantSegmentedControl moves to a new selection: the thumb slides over thumbMs on
// thumbCurve while the labels change style over styleMs on styleCurve. With less motion both
// land at once.
struct ElegantSegmentedTiming {
    int thumbMs = 240;
    QEasingCurve thumbCurve = QEasingCurve(QEasingCurve::OutCubic);
    int styleMs = 180;
    QEasingCurve styleCurve = easeOutCurve();

    // Every control's unless told otherwise (the values above): the thumb 240 ms ease-out
    // cubic, the labels 180 ms ease-out.
    [[nodiscard]] static ElegantSegmentedTiming standard();
    // A small two-way toggle in a dialog: thumb and labels together over 120 ms, on the same
    // curves.
    [[nodiscard]] static ElegantSegmentedTiming quick();

    friend bool operator==(const ElegantSegmentedTiming&, const ElegantSegmentedTiming&) = default;
};

// A pill track of equally wide segments (the widest label in labelMedium at weight 600, plus
// 40) with a card-coloured thumb under the segment whose value equals value(); none when no
// option matches. It keeps no value of its own: a tap on a segment emits changed(value), also
// for the segment already selected, and the caller sets the value back with setValue(). With
// the keyboard focus, Left / Right report the neighbouring segment and Home / End the first
// and last.
//
// Track padding 4 in txtTertiary at 10 %, segments 32.8 high; the thumb slides and the labels
// change style (txtPrimary at 600 when selected, txtTertiary at 500 otherwise) as the timing
// says, ElegantSegmentedTiming::standard() unless set.
class ElegantSegmentedControl final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kPadding = 4;
    static constexpr double kSegmentHeight = 32.8;
    static constexpr double kExtraWidth = 40;

    explicit ElegantSegmentedControl(QList<ElegantSegmentedOption> options = {},
                                     QVariant value = {}, QWidget* parent = nullptr);

    void setOptions(QList<ElegantSegmentedOption> options);
    [[nodiscard]] const QList<ElegantSegmentedOption>& options() const { return m_options; }
    void setValue(const QVariant& value);
    [[nodiscard]] QVariant value() const { return m_value; }
    // For the next change of selection; one under way keeps its own.
    void setTiming(ElegantSegmentedTiming timing) { m_timing = std::move(timing); }
    [[nodiscard]] const ElegantSegmentedTiming& timing() const { return m_timing; }
    // Whether the thumb or the labels are on their way to a new selection.
    [[nodiscard]] bool isMoving() const;

    // The index of the first option equal to value(), or -1.
    [[nodiscard]] int selectedIndex() const { return m_selected; }
    // One segment's width at the current zoom.
    [[nodiscard]] double segmentWidth() const;
    // Segment `index` in widget coordinates.
    [[nodiscard]] QRectF segmentRect(int index) const;
    // The thumb's rectangle (empty without a selected segment), at its animated place.
    [[nodiscard]] QRectF thumbRect() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void changed(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] int indexAt(const QPointF& point) const;
    [[nodiscard]] double thumbPosition() const;
    [[nodiscard]] double styleOf(int index) const;
    void select(int index, bool animate);
    void report(int index);

    QList<ElegantSegmentedOption> m_options;
    QVariant m_value;
    int m_selected = -1;
    int m_pressed = -1;
    bool m_focusVisible = false;
    ElegantSegmentedTiming m_timing = ElegantSegmentedTiming::standard();
    QVariantAnimation* m_thumb;
    QVariantAnimation* m_style;
    // Per segment, the selection style (0 unselected, 1 selected) at the start of m_style.
    QList<double> m_styleFrom;
};
