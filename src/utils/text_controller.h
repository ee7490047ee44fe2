#pragma once

#include <QObject>
#include <QString>

// The text of an input field held outside the field, so the page that owns it can read it,
// listen to it and clear it while the field only edits it. Several fields may show one
// controller; every change, from a field or from code, emits textChanged().
class TextController final : public QObject {
    Q_OBJECT
public:
    explicit TextController(QString text = {}, QObject* parent = nullptr);

    [[nodiscard]] const QString& text() const { return m_text; }
    // Emits textChanged() only when the text differs.
    void setText(const QString& text);
    void clear() { setText({}); }

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    QString m_text;
};
