#pragma once

#include <QString>
#include <QWidget>

// The sources of one tracker type ("news", "twitter", "youtube", "facebook", "instagram",
// "reddit") that the assistant watches. Until the tracking lists arrive it shows the type's
// title and an empty list.
class TrackerListPage final : public QWidget {
    Q_OBJECT
public:
    explicit TrackerListPage(QString type, QWidget* parent = nullptr);

    // Pushes the page onto the page stack around `context`; nothing without one.
    static void open(QWidget* context, const QString& type);

    [[nodiscard]] const QString& type() const { return m_type; }
    // "News", "Twitter", "YouTube", "Facebook", "Instagram", "Reddit"; the type itself otherwise.
    [[nodiscard]] static QString titleFor(const QString& type);

private:
    QString m_type;
};
