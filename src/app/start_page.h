#pragma once

#include <QWidget>

// The page shown at a location until its real page exists: the app's name, the location and
// what the app is doing.
class StartPage final : public QWidget {
    Q_OBJECT
public:
    explicit StartPage(const QString& location, QWidget* parent = nullptr);
};
