#pragma once

#include "theme/ui/elegant_popup_handle.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class ElegantDropdownButton;

// One choice of an ElegantSelect; values compare with QVariant equality.
struct ElegantSelectOption {
    QVariant value;
    QString label;
};

// A select field: a 40 px dropdown pill (bgSecondary) showing the label of the first option
// whose value equals value(), or the placeholder ("Select") when none does. A tap (or Space /
// Enter with focus) opens the program's popup menu anchored at the pill, one row per option,
// each marked selected when its value equals value(). A choice emits changed(value) once; the
// select keeps no value of its own, so the caller sets it back with setValue().
// Disabled (setEnabled(false)): the pill at 50 % opacity, taps do nothing.
class ElegantSelect final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kPillHeight = 40;
    static constexpr double kDefaultMenuWidth = 240;

    explicit ElegantSelect(QList<ElegantSelectOption> options = {}, QVariant value = {},
                           QWidget* parent = nullptr);

    void setOptions(QList<ElegantSelectOption> options);
    [[nodiscard]] const QList<ElegantSelectOption>& options() const { return m_options; }
    void setValue(const QVariant& value);
    [[nodiscard]] QVariant value() const { return m_value; }
    void setPlaceholder(const QString& placeholder);
    [[nodiscard]] QString placeholder() const { return m_placeholder; }
    void setMenuWidth(double width) { m_menuWidth = width; }
    [[nodiscard]] double menuWidth() const { return m_menuWidth; }

    // The text the pill shows.
    [[nodiscard]] QString shownText() const;
    // The pill, which the popup is anchored to for the select's whole life.
    [[nodiscard]] ElegantDropdownButton* pill() const { return m_pill; }
    // Opens the menu as a tap does; an already dismissed handle when disabled or not shown.
    ElegantPopupHandle openMenu();

Q_SIGNALS:
    void changed(const QVariant& value);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    QList<ElegantSelectOption> m_options;
    QVariant m_value;
    QString m_placeholder;
    double m_menuWidth = kDefaultMenuWidth;
    ElegantDropdownButton* m_pill;
};
