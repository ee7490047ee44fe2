#pragma once

#include "theme/app_icons.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class StyledTextLabel;

// One argument a page is given: its name and its value, absent when the location or the
// navigation did not supply one (an empty text is a value, not an absence).
struct PlaceholderArgument {
    QString name;
    std::optional<QString> value;

    [[nodiscard]] bool operator==(const PlaceholderArgument&) const = default;
};

// The calm stand-in of a page: an optional icon, a centred title, the route pattern that built
// it and the arguments the page was given as a small key/value list. Routes whose real page is
// still to come build one of these titled with that page's class name.
//
// area() builds the other form, a page that is only its name by design (the Automation area):
// an app bar with the title, and in the middle the icon at 100 with the title 20 below it in
// the medium headline. Nothing on it reacts to input.
class PlaceholderPage final : public QWidget {
    Q_OBJECT
public:
    PlaceholderPage(const QString& title, const QString& pattern,
                    const QList<PlaceholderArgument>& arguments, QWidget* parent = nullptr);

    // `pattern` is the route that built it (not shown).
    [[nodiscard]] static PlaceholderPage* area(const QString& title, const AppIcon& icon,
                                               const QString& pattern, QWidget* parent = nullptr);

    // Shown above the title; none by default (the stand-in form only).
    void setIcon(const AppIcon& icon);
    [[nodiscard]] std::optional<AppIcon> icon() const { return m_icon; }

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QString pattern() const { return m_pattern; }
    [[nodiscard]] const QList<PlaceholderArgument>& arguments() const { return m_arguments; }
    // The argument of that name; nullptr when the page was not given one of that name.
    [[nodiscard]] const PlaceholderArgument* argument(const QString& name) const;

    // How an argument's value reads in the list.
    [[nodiscard]] static QString displayValue(const std::optional<QString>& value);

private:
    struct AreaForm {};
    PlaceholderPage(AreaForm, const QString& title, const AppIcon& icon, const QString& pattern,
                    QWidget* parent);

    QString m_title;
    QString m_pattern;
    QList<PlaceholderArgument> m_arguments;
    std::optional<AppIcon> m_icon;
    QWidget* m_body = nullptr;
    QWidget* m_iconView = nullptr;
};
